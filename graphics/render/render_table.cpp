#include "graphics/render/render_table.h"

#include <type_traits>

#include "engine/debug/hooks.h"
#include "graphics/render/render_driver.h"
#include "graphics/surfaces/pixel_buffer.h"

namespace {

// The entry of one slot while no driver is open: it answers as a machine
// without a display, with a zero result.
template <class Fn>
struct NoDriver;
template <class R, class... A>
struct NoDriver<R (*)(A...)> {
  static R call(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

ZXrenderEntries idleTable() {
  ZXrenderEntries e = {};
  ZXrenderForEachSlot(e, []<int slot, class Fn>(Fn& entry, const char*) { entry = &NoDriver<Fn>::call; });
  return e;
}

i32 g_debugView = ZXdebugViewNormal;

// The guard of one slot, with the slot's own signature.
template <class Fn>
struct NotImplemented;
template <class R, class... A>
struct NotImplemented<R (*)(A...)> {
  static R call(A...) { ZXrenderNotImplemented(); }
};

template <class Fn>
void fillWith(Fn& slot, Fn value) {
  if (slot == nullptr) slot = value;
}

// Copies a rectangle of the screen's size between the screen and the screen copy.
void copyScreen(bool toScreen) {
  CXbuf* copy = ZXrenderScreenCopy();
  if (copy == nullptr) return;  // opened without a screen copy: nothing to save or restore
  CXbuf* screen = ZXrenderGetScreenBuffer();
  if (screen == nullptr) return;
  const PLrect all = {0, 0, copy->width, copy->height};
  if (toScreen) screen->blit({0, 0}, *copy, all, 0);
  else copy->blit({0, 0}, *screen, all, 0);
  delete screen;
}

}  // namespace

ZXrenderEntries ZXrenderTable = idleTable();

void ZXrenderUseNoDriver() { ZXrenderTable = idleTable(); }

void ZXrenderNotImplemented() { ZXfatal("RenderFunc not implemented"); }

void ZXrenderCycleDebugView(i32 mode) {
  if (mode == -1) g_debugView = (g_debugView + 1) % 3;
  else g_debugView = mode;
}

i32 ZXrenderGetDebugView() { return g_debugView; }

void ZXrenderResetDebugView() { g_debugView = ZXdebugViewNormal; }

void ZXrenderSaveScreen() { copyScreen(false); }

void ZXrenderRestoreScreen() { copyScreen(true); }

void ZXrenderFillEmptySlots(ZXrenderEntries& entries) {
  fillWith(entries.setDebugView, &ZXrenderCycleDebugView);
  fillWith(entries.queryDebugView, &ZXrenderGetDebugView);
  fillWith(entries.saveScreenSlot, &ZXrenderSaveScreen);
  fillWith(entries.restoreScreenSlot, &ZXrenderRestoreScreen);
  ZXrenderForEachSlot(entries, []<int slot, class Fn>(Fn& entry, const char*) {
    fillWith(entry, &NotImplemented<Fn>::call);
  });
}
