/*
 * Puts a recorder in front of every render entry. RecordingDriver::add fills the table with
 * Recorder::call functions, one per slot, which are plain functions and so find their state
 * through recordingDriver(). Each call logs its arguments, then forwards to the same slot of
 * behaviour. That slot is looked up at call time, so a test may change behaviour after the driver
 * is registered.
 */
#include "tests/support/recording_driver.h"

#include <algorithm>
#include <type_traits>

#include "tests/support/memory_driver.h"

namespace {

template <class T>
void addArg(RecordedCall& call, T value) {
  // A pointer is kept as an address only, so what it points to may have changed by the time a test
  // looks.
  if constexpr (std::is_pointer_v<T>) call.args.emplace_back(static_cast<const void*>(value));
  else if constexpr (std::is_floating_point_v<T>) call.args.emplace_back(static_cast<f64>(value));
  else call.args.emplace_back(static_cast<i64>(value));
}

template <int Slot, class Fn>
struct Recorder;

template <int Slot, class R, class... A>
struct Recorder<Slot, R (*)(A...)> {
  static inline const char* name = "";

  static R call(A... a) {
    RecordingDriver& d = recordingDriver();
    RecordedCall c{Slot, name, {}, {}, {}};
    (addArg(c, a), ...);
    // Decided at compile time, since the copyGeometry overloads fit only the drawing entries'
    // signatures.
    if constexpr (Slot == ZXrenderSlotDraw2D || Slot == ZXrenderSlotDraw3D) copyGeometry(c, a...);
    // Stored before forwarding, so any recorded call that the behaviour itself makes comes later
    // in the list.
    d.calls.push_back(std::move(c));
    R (*next)(A...) = nullptr;
    // The entry type differs from slot to slot, so the assignment is compiled only for the
    // matching one.
    ZXrenderForEachSlot(d.behaviour, [&]<int S, class F>(F& entry, const char*) {
      if constexpr (S == Slot) next = entry;
    });
    if (next) return next(a...);
    if constexpr (!std::is_void_v<R>) return R{};
  }

  static void copyGeometry(RecordedCall& c, i32, const ZXrenderVertex* v, i32 count) {
    if (v && count > 0) c.vertices.assign(v, v + count);
  }
  static void copyGeometry(RecordedCall& c, i32 p, const ZXrenderVertex* v, i32 count, const u16* indices,
                           i32 indexCount) {
    copyGeometry(c, p, v, count);
    if (indices && indexCount > 0) c.indices.assign(indices, indices + indexCount);
  }
};

}  // namespace

RecordingDriver& recordingDriver() {
  static RecordingDriver d = [] {
    RecordingDriver made{{}, memoryDriverEntries()};
    made.behaviour.setDebugView = ZXrenderCycleDebugView;
    made.behaviour.queryDebugView = ZXrenderGetDebugView;
    made.behaviour.saveScreenSlot = ZXrenderSaveScreen;
    made.behaviour.restoreScreenSlot = ZXrenderRestoreScreen;
    return made;
  }();
  return d;
}

i32 RecordingDriver::add(const char* name, const char* id, const std::vector<ZXrenderMode>& modes) {
  ZXrenderEntries recorders = {};
  ZXrenderForEachSlot(recorders, []<int slot, class Fn>(Fn& entry, const char* slotName) {
    // The name is a static of this slot's Recorder and stays empty until the driver is added.
    Recorder<slot, Fn>::name = slotName;
    entry = &Recorder<slot, Fn>::call;
  });
  return memoryDriverRegister(name, id, recorders, modes);
}

int RecordingDriver::count(const std::string& name) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const RecordedCall& c) { return c.name == name; }));
}

std::vector<std::string> RecordingDriver::names() const {
  std::vector<std::string> out;
  for (const RecordedCall& c : calls) out.push_back(c.name);
  return out;
}
