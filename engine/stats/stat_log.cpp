#include "engine/stats/stat_log.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

struct LogCounter {
  std::string name;
  u32 kind = 0;
  i32 maximum = static_cast<i32>(0x80000000u);
  i64 total = 0;
  i32 frameValue = 0;
  i32 lastFrameValue = 0;
  std::map<u64, u32> frameKeys;
  std::map<u64, u32> maxKeys;
};

struct StatLog {
  LogCounter counters[ZXstatLogMax];
  i32 count = 0;
  i64 frames = 0;
  bool on = false;
  StatLog() {
    const char* options = std::getenv("ZXOPTIONS");
    on = options && std::strstr(options, "stat");
  }
};

StatLog& statLog() {
  static StatLog log;
  return log;
}

LogCounter* counterAt(i32 index) {
  StatLog& log = statLog();
  if (index < 0 || index >= log.count) return nullptr;
  return &log.counters[index];
}

u64 keyOf(u32 low, u32 high) { return (static_cast<u64>(high) << 32) + low; }

}  // namespace

i32 ZXstatRegister(const char* name) {
  StatLog& log = statLog();
  if (log.count >= ZXstatLogMax) return -1;
  log.counters[log.count].name = name;
  return log.count++;
}

void ZXstatAdd(i32 index, i32 value) {
  if (LogCounter* c = counterAt(index)) {
    c->kind = 2;
    c->frameValue += value;
    c->total += value;
  }
}

void ZXstatSample(i32 index, u32 low, u32 high) {
  if (LogCounter* c = counterAt(index)) {
    c->kind = 3;
    c->frameKeys[keyOf(low, high)]++;
  }
}

void ZXstatSampleTimed(i32 index, i32 value, u32 low, u32 high) {
  if (LogCounter* c = counterAt(index)) {
    c->kind = 4;
    c->frameKeys[keyOf(low, high)]++;
    c->frameValue += value;
    c->total += value;
  }
}

i32 ZXstatGet(i32 index) {
  LogCounter* c = counterAt(index);
  return c ? c->lastFrameValue : 0;
}

void ZXstatFrameEnd() {
  StatLog& log = statLog();
  for (i32 i = 0; i < log.count; ++i) {
    LogCounter& c = log.counters[i];
    if (c.kind == 2 || c.kind == 4) {
      c.lastFrameValue = c.frameValue;
      if (c.frameValue > c.maximum) c.maximum = c.frameValue;
      c.frameValue = 0;
    }
    if (c.kind == 3 || c.kind == 4) {
      for (const auto& [key, n] : c.frameKeys) {
        auto [it, inserted] = c.maxKeys.emplace(key, n);
        if (!inserted && n > it->second) it->second = n;
      }
      c.frameKeys.clear();
    }
  }
  log.frames++;
}

bool ZXstatLogOn() { return statLog().on; }
