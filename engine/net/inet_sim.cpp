/*
 * Parses the INETSIM text into one static settings record and derives each packet's delay from it.
 */
#include "engine/net/inet_sim.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <cstring>

namespace {
ZXnetSimSettings g_sim = {false, 100, 1500, 100, 1500, 25};
constexpr size_t kValueMax = 199;
}  // namespace

const ZXnetSimSettings& ZXnetSim() { return g_sim; }

ZXnetSimSettings ZXnetSimParse(const char* value) {
  ZXnetSimSettings s = {true, 100, 1500, 100, 1500, 25};
  i32* fields[] = {&s.guaranteedMinMs, &s.guaranteedMaxMs, &s.unguaranteedMinMs, &s.unguaranteedMaxMs,
                   &s.dropPercent};
  char text[kValueMax + 1];
  std::strncpy(text, value, kValueMax);
  text[kValueMax] = '\0';
  char* p = text;
  for (i32* field : fields) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    // A field without a number keeps its default: "50,,200" sets the first to 50, leaves the
    // second at 1500 and sets the third to 200.
    if (end != p) *field = static_cast<i32>(v);
    char* comma = std::strchr(p, ',');
    if (comma == nullptr) break;
    p = comma + 1;
  }
  return s;
}

void ZXnetSimReadSettings() {
  const char* value = std::getenv("INETSIM");
  g_sim = value ? ZXnetSimParse(value) : ZXnetSimSettings{false, 100, 1500, 100, 1500, 25};
}

u32 ZXnetSimDelay(bool guaranteed, i32 r) {
  // In 64 bits: the settings may be any i32, and so may their difference not.
  const i64 lo = guaranteed ? g_sim.guaranteedMinMs : g_sim.unguaranteedMinMs;
  const i64 hi = guaranteed ? g_sim.guaranteedMaxMs : g_sim.unguaranteedMaxMs;
  // Squaring r favours short delays: between 100 and 1500, r = 50 gives 100 + 1400 * 2500 / 10000
  // = 450, and r = 99 gives 1472.
  const i64 delay = lo + (hi - lo) * r * r / 10000;
  return static_cast<u32>(std::clamp<i64>(delay, 0, std::numeric_limits<u32>::max()));
}
