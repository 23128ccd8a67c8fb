/*
 * Keeps providers in a fixed array sorted by priority and calls them in that order. g_current
 * marks the running one, so a nested query resumes behind it; both calling loops restore it
 * afterwards.
 */
#include "engine/resources/providers.h"

#include <algorithm>

#include "engine/debug/hooks.h"

namespace {

struct Entry {
  i32 priority;
  ZXbitProvider provider;
};

Entry g_providers[ZXbitProviderMax];
int g_count = 0;
int g_current = -1;  // the provider that is running

}  // namespace

void ZXbitAddProvider(i32 priority, ZXbitProvider provider) {
  if (g_count >= ZXbitProviderMax) {
    ZXtrace("$$$ more than %i resource providers, one is left out\n", ZXbitProviderMax);
    return;
  }
  // Stops at the first priority not below the new one: adding 20 to 10, 20, 30 places it at index
  // 1, ahead of the older 20.
  int at = 0;
  while (at < g_count && g_providers[at].priority < priority) ++at;
  std::copy_backward(g_providers + at, g_providers + g_count, g_providers + g_count + 1);
  g_providers[at] = {priority, provider};
  g_count++;
}

ZSword ZXbitProviderPass(ZXbitQuery& query) {
  int saved = g_current;
  ZSword answer = 0;
  for (int k = saved + 1; k < g_count && !answer; ++k) {
    g_current = k;
    answer = g_providers[k].provider(query);
  }
  g_current = saved;
  return answer;
}

void ZXbitProviderNotifyAll(ZXbitQuery& query) {
  int saved = g_current;
  for (int k = 0; k < g_count; ++k) {
    g_current = k;
    g_providers[k].provider(query);
  }
  g_current = saved;
}

void ZXbitProvidersReset() {
  g_count = 0;
  g_current = -1;
}
