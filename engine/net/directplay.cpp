/*
 * Creates a level-4 session object or falls back to level 3, and clears both words on release so
 * neither dangles.
 */
#include "engine/net/directplay.h"

#include "engine/debug/hooks.h"

bool CDirectPlay::create(u32 version) {
  if (version >= 6) {
    dp4 = PLnetCreate(4);
    if (dp4) return true;
  }
  dp4 = nullptr;
  ZXtrace("$$$ no dp4\n");
  dp3 = PLnetCreate(3);
  if (dp3) return true;
  ZXtrace("$$$ no dp3\n");
  return false;
}

void CDirectPlay::release() {
  PLnetRelease(dp3);
  PLnetRelease(dp4);
  dp3 = dp4 = nullptr;
}
