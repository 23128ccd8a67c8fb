/*
 * Answers version queries from the installed probe or else the platform layer, and keeps the
 * platform's reason until the next query.
 */
#include "engine/shell/directx_probe.h"

#include "engine/debug/hooks.h"
#include "platform/video/directx_probe.h"

namespace {
ZXdxProbe g_probe = nullptr;
const char* g_reason = "";
}  // namespace

u32 ZXdxGetVersion() {
  // Clears the earlier reason, as the probe path sets none.
  g_reason = "";
  if (g_probe) return g_probe();
  PLdirectXAnswer answer = PLdirectXProbe();
  if (answer.failure) ZXtrace("$$$ %s", answer.failure);
  g_reason = answer.reason;
  return answer.version;
}

const char* ZXdxFailureReason() { return g_reason; }

void ZXdxSetProbe(ZXdxProbe probe) { g_probe = probe; }
