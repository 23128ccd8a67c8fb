#include "engine/shell/directx_probe.h"

#include "engine/debug/hooks.h"
#include "platform/directx_probe.h"

namespace {
ZXdxProbe g_probe = nullptr;
}  // namespace

u32 ZXdxGetVersion() {
  if (g_probe) return g_probe();
  PLdirectXAnswer answer = PLdirectXProbe();
  if (answer.failure) ZXtrace("$$$ %s", answer.failure);
  return answer.version;
}

void ZXdxSetProbe(ZXdxProbe probe) { g_probe = probe; }
