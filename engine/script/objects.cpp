// Objects, classes, states, the scheduler and fatal script errors.

#include "engine/script/objects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/resources/name_directory.h"
#include "engine/script/names.h"
#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

f32 ZS_frame_dt = 0.0f;

namespace {

// A function-local static is built on first use, so static initializers in other files can already
// create objects.
std::vector<ZS_object*>& objectList() {
  static std::vector<ZS_object*> list;
  return list;
}

int g_jumpDepth = 0;
ZS_deleteWatcher g_deleteWatcher = nullptr;

// Ended by null.
std::vector<const ZS_class*>& builtClasses() {
  // The closing null is there from the start and classes are inserted in front of it, so data() is
  // a null-ended array even when no class exists.
  static std::vector<const ZS_class*> list{nullptr};
  return list;
}

constexpr size_t kErrorLineSize = 1000;
char g_errorLine[kErrorLineSize];
size_t g_errorLength = 0;

// Appends to the error line, cutting at its end.
void errorAppend(const char* text, size_t n) {
  // One byte is kept back for the terminator, so the line holds at most 999 characters and longer
  // text is cut.
  size_t room = kErrorLineSize - 1 - g_errorLength;
  if (n > room) n = room;
  std::memcpy(g_errorLine + g_errorLength, text, n);
  g_errorLength += n;
  g_errorLine[g_errorLength] = '\0';
}

// The frame time of a gap of 0 to 100 ms, gap / 1000.0 in f32, looked up:
// a division per object step would be the step's largest cost.
constexpr u32 kFrameDtCapMs = 100;
struct FrameDtTable {
  f32 seconds[kFrameDtCapMs + 1] = {};
  constexpr FrameDtTable() {
    for (u32 ms = 0; ms <= kFrameDtCapMs; ++ms) seconds[ms] = static_cast<f32>(ms) / 1000.0f;
  }
};
constexpr FrameDtTable kFrameDt;
static_assert(kFrameDt.seconds[kFrameDtCapMs] == 0.1f, "a gap of 100 ms is exactly the cap");

}  // namespace

// ---------------------------------------------------------------- classes

ZS_class::ZS_class(const char* name, size_t objectBytes, int runLevel, const ZS_class* parent,
                   std::initializer_list<ZS_slotDef> slots, std::initializer_list<ZS_pointerWords> pointerFields)
    : name_(name) {
  if (runLevel < ZS_runLevelMin || runLevel > ZS_runLevelMax)
    ZXfatal("ZS: class %s has run level %i", name, runLevel);
  // The table reaches up to the highest index named. Without a parent, a class naming slots 0 to 3
  // and 5 gets count 6, and the check for empty slots below then stops on slot 4.
  int count = parent ? parent->slotCount() : ZS_slotFirstOwn;
  for (const ZS_slotDef& s : slots) count = std::max(count, s.index + 1);

  std::vector<ZS_slot> table(static_cast<size_t>(count), nullptr);
  // Parent slots go in first so that the class's own definitions overwrite them.
  if (parent) std::copy(parent->vtable(), parent->vtable() + parent->slotCount(), table.begin());
  for (const ZS_slotDef& s : slots) table[static_cast<size_t>(s.index)] = s.fn;
  for (int i = 0; i < count; ++i)
    if (table[static_cast<size_t>(i)] == nullptr) ZXfatal("ZS: class %s leaves slot %i empty", name, i);

  // The ids are the parent's ancestors plus the parent itself, sorted because ZS_obj_isa searches
  // them by bisection.
  if (parent) {
    ancestorIds_.assign(parent->ancestors_.ids, parent->ancestors_.ids + parent->ancestors_.count);
    ancestorIds_.push_back(parent->id());
    std::sort(ancestorIds_.begin(), ancestorIds_.end());
  }
  // Points into the storage of ancestorIds_, so it is filled only after the last push_back; a
  // later growth would leave it dangling.
  ancestors_ = {parent ? parent->vtable() : nullptr, static_cast<u32>(ancestorIds_.size()),
                ancestorIds_.data()};

  // Rounded up, so a partly used last word still counts.
  const size_t sizeWords = (objectBytes + sizeof(ZSword) - 1) / sizeof(ZSword);
  if (parent) pointerFields_ = parent->pointerFields_;
  for (const ZS_pointerWords& f : pointerFields) {
    // A range may neither touch the object header nor run past the last word of the object.
    if (f.first < sizeof(ZS_object) / sizeof(ZSword) || f.first + f.count > sizeWords)
      ZXfatal("ZS: class %s names pointer words %u to %u outside its fields", name, f.first, f.first + f.count);
    pointerFields_.push_back(f);
  }

  // Four head words, the slots and the end marker. The order of the pushes must match
  // ZS_classHead, since head() and ZS_class_head read these words through that struct.
  words_.reserve(static_cast<size_t>(count) + 5);
  words_.push_back(sizeWords);
  words_.push_back(reinterpret_cast<ZSword>(&ancestors_));
  words_.push_back(static_cast<ZSword>(runLevel));
  words_.push_back(ZXnameRegister(ZXnameIntern(name)));
  for (ZS_slot fn : table) words_.push_back(reinterpret_cast<ZSword>(fn));
  words_.push_back(ZS_slotEnd);
  builtClasses().insert(builtClasses().end() - 1, this);
}

ZS_class::~ZS_class() {
  auto& list = builtClasses();
  // Objects and derived classes point into this class's words, so none of them may be used after
  // this.
  list.erase(std::find(list.begin(), list.end(), this));
}

// The array may move when another class is built, so the pointer should not be kept.
const ZS_class* const* ZS_class_all() { return builtClasses().data(); }

// ---------------------------------------------------------------- objects

ZS_object* ZS_obj_create(const ZS_class& cls) { return ZS_obj_create_vt(cls.vtable()); }

// The zeroed block gives null references, no time in state and a last run of "never". The init
// slot is not called here. New objects go to the end of the list, so indices follow creation
// order.
ZS_object* ZS_obj_create_vt(const ZS_slot* vtable) {
  size_t bytes = ZS_class_head(vtable)->sizeWords * sizeof(ZSword);
  auto* obj = static_cast<ZS_object*>(std::calloc(1, bytes));
  if (obj == nullptr) ZXfatal("ZS: out of memory creating an object of %u bytes", static_cast<unsigned>(bytes));
  obj->vtable = vtable;
  obj->state = reinterpret_cast<ZS_stateFn>(vtable[ZS_slotMain]);
  obj->stateId = ZS_mainStateId;
  objectList().push_back(obj);
  return obj;
}

// The order matters: the watcher and destroy still see a whole, listed object, then the fields
// referring to it are nulled, and only then is the memory freed.
bool ZS_obj_delete(ZS_object* obj) {
  if (obj == nullptr) return false;
  if (g_deleteWatcher) g_deleteWatcher(obj);
  ZS_slotAs<void(ZS_object*)>(obj, ZS_slotDestroy)(obj);
  ZS_objref_release_all(obj);
  auto& list = objectList();
  // Searched after destroy has run, because a destroy that deletes other objects shifts positions.
  auto it = std::find(list.begin(), list.end(), obj);
  if (it != list.end()) list.erase(it);
  std::free(obj);
  return true;
}

void ZS_obj_delete_void(ZS_object* obj) { ZS_obj_delete(obj); }

ZS_deleteWatcher ZS_obj_watch_deletes(ZS_deleteWatcher watcher) {
  ZS_deleteWatcher previous = g_deleteWatcher;
  g_deleteWatcher = watcher;
  return previous;
}

void ZS_obj_delete_all() {
  // Takes the front anew each time, since one deletion may remove further objects.
  auto& list = objectList();
  while (!list.empty()) ZS_obj_delete(list.front());
}

ZS_object* ZS_obj_by_index(i32 index) {
  auto& list = objectList();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

i32 ZS_obj_count() { return static_cast<i32>(objectList().size()); }

i32 ZS_obj_index_of(const ZS_object* obj) {
  auto& list = objectList();
  auto it = std::find(list.begin(), list.end(), obj);
  return it == list.end() ? -1 : static_cast<i32>(it - list.begin());
}

bool ZS_obj_isa(const ZS_object* obj, u32 classId) {
  if (obj == nullptr) return false;
  const ZS_classHead* head = ZS_obj_class(obj);
  // The ancestor list does not hold the class's own id, so that is compared first.
  if (static_cast<u32>(head->classId) == classId) return true;
  const ZS_ancestors* a = head->ancestors;
  return std::binary_search(a->ids, a->ids + a->count, classId);
}

bool ZS_obj_isa_name(const ZS_object* obj, const char* name) { return ZS_obj_isa(obj, ZXnameHash(name)); }

i32 ZS_obj_level(const ZS_object* obj) { return static_cast<i32>(ZS_obj_class(obj)->runLevel); }

// ---------------------------------------------------------------- states

void ZS_state_set(ZS_object* obj, int slot, u32 stateId) {
  // Only switches the pointer: a running state function goes on until it returns or leaves, and
  // the new one runs at the next step.
  obj->state = reinterpret_cast<ZS_stateFn>(obj->vtable[slot]);
  obj->timeInState = 0.0f;
  obj->stateId = stateId;
}

void ZS_state_set_by_id(ZS_object* obj, ZS_lookupFn lookup, u32 stateId) {
  i32 slot = lookup(stateId);
  // An unknown id is traced and the object keeps its current state.
  if (slot == -1) {
    u32 classId = static_cast<u32>(ZS_obj_class(obj)->classId);
    ZXtrace("$$$ state %s/%x auf Objekttype %s/%x unbekannt", ZXnameOrEmpty(stateId), stateId,
            ZXnameOrEmpty(classId), classId);
    return;
  }
  ZS_state_set(obj, slot, stateId);
}

void ZS_state_leave() {
  // Without a mark nothing would catch the throw.
  if (g_jumpDepth <= 0) ZXfatal("ZS: a state was left outside of any running state");
  throw zs_detail::StateLeave{};
}

void zs_detail::markEnter() {
  // Twenty marks may be open at once; entering a twenty-first is fatal.
  if (g_jumpDepth >= ZS_jumpDepthMax)
    ZXfatal("ZS: more than %i nested object steps and dispatches", ZS_jumpDepthMax);
  ++g_jumpDepth;
}

void zs_detail::markExit() { --g_jumpDepth; }

int ZS_jump_depth() { return g_jumpDepth; }

// ---------------------------------------------------------------- scheduler

void ZS_obj_step(ZS_object* obj, i32 timeMs) {
  if (obj->frozen) {
    // The run time moves along while frozen, so the first step after thawing sees a normal gap,
    // not the whole pause.
    if (timeMs >= 0) obj->lastRunMs = static_cast<u32>(timeMs);
    return;
  }
  // A negative time runs the state with no time passing and leaves lastRunMs alone.
  if (timeMs < 0) {
    ZS_frame_dt = 0.0f;
  } else if (obj->lastRunMs == 0) {
    // The first run has no earlier time to measure from, so it gets a zero frame time.
    ZS_frame_dt = 0.0f;
    obj->lastRunMs = static_cast<u32>(timeMs);
  } else {
    // From 1000 to 1016 the gap is 16 and the frame time 0.016. Gaps above 100 ms count as 0.1,
    // and so does a time that went backwards, because the unsigned difference wraps to a huge
    // value.
    u32 gapMs = static_cast<u32>(timeMs) - obj->lastRunMs;
    ZS_frame_dt = gapMs <= kFrameDtCapMs ? kFrameDt.seconds[gapMs] : 0.1f;
    obj->timeInState += ZS_frame_dt;
    obj->lastRunMs = static_cast<u32>(timeMs);
  }
  ZS_stateFn fn = obj->state;
  // The mark is what lets the state function end early through ZS_state_leave.
  ZS_jump_mark([&] { fn(obj); });
}

void ZS_run_levels(i32 timeMs, int firstLevel, int lastLevel) {
  auto& list = objectList();
  for (int level = firstLevel; level <= lastLevel; ++level) {
    size_t i = 0;
    while (i < list.size()) {
      ZS_object* obj = list[i];
      if (obj == nullptr) break;
      if (static_cast<int>(ZS_obj_class(obj)->runLevel) == level) ZS_obj_step(obj, timeMs);
      // Advances only if the object is still in its place. If B in A, B, C deletes itself or A, C
      // moves to index 1 and runs next instead of being skipped. Objects created meanwhile join
      // the end and run in this pass if their level matches.
      if (i < list.size() && list[i] == obj) ++i;
    }
  }
}

// ---------------------------------------------------------------- fatal errors

void ZS_error_begin() {
  g_errorLength = 0;
  g_errorLine[0] = '\0';
}

void ZS_error_text(const char* text) { errorAppend(text, std::strlen(text)); }

void ZS_error_str(const void* zsString) {
  const auto* s = static_cast<const ZS_string*>(zsString);
  // Copied by its stored length, without looking for a terminator.
  errorAppend(s->chars(), ZS_str_len(s));
}

void ZS_error_num(i32 value) {
  char buf[300];
  // The last character already in the line picks the format and is replaced by the number: "id x"
  // followed by 255 becomes "id 0xff".
  char marker = g_errorLength ? g_errorLine[g_errorLength - 1] : '\0';
  u32 v = static_cast<u32>(value);
  switch (marker) {
    case '*': {
      const char* name = ZXbitName(v);
      std::snprintf(buf, sizeof buf, "#%08x(%s)", v, name ? name : "");
      break;
    }
    case 'x':
      std::snprintf(buf, sizeof buf, "0x%x", v);
      break;
    case '~':
      std::snprintf(buf, sizeof buf, "%08x(%s)", v, ZXnameOrEmpty(v));
      break;
    default:
      // An ordinary character is not a marker and must stay in the line.
      marker = '\0';
      std::snprintf(buf, sizeof buf, "%i", value);
  }
  if (marker) g_errorLine[--g_errorLength] = '\0';
  errorAppend(buf, std::strlen(buf));
}

// Passed as an argument, so percent signs in the line are not read as formats.
void ZS_error_raise() { ZXfatal("%s", g_errorLine); }

const char* ZS_error_line() { return g_errorLine; }
