/*
 * Gathers numbers for up to ZXstatLogMax named counters and writes them as a text report. The
 * recording calls add to a counter's running frame, ZXstatFrameEnd folds that frame into the
 * maxima and clears it, and ZXstatDump prints the result sorted by name. All of them share one
 * StatLog, built on first use. A static initialiser reads the options and, when the log is wanted,
 * starts its clock and registers the dump for exit.
 */
#include "engine/stats/stat_log.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/options/option_words.h"
#include "engine/stats/clock.h"
#include "platform/system/folders.h"
#include "platform/system/system.h"
#include "platform/system/user_folders.h"

namespace {

constexpr int kLogsPerSecond = 1000;

struct LogCounter {
  std::string name;
  // Set by the recording calls: 0 nothing recorded yet, 2 summed, 3 keyed, 4 keyed with values. It
  // decides what a frame end folds and what the report prints.
  u32 kind = 0;
  // The lowest i32, so the first finished frame sets the maximum even when its value is negative.
  i32 maximum = static_cast<i32>(0x80000000u);
  i64 total = 0;
  i32 frameValue = 0;
  i32 lastFrameValue = 0;
  std::map<u64, u32> frameKeys;
  // For each key the highest count it reached within a single frame, not its total.
  std::map<u64, u32> maxKeys;
};

struct StatLog {
  LogCounter counters[ZXstatLogMax];
  i32 count = 0;
  i64 frames = 0;
  u32 startMs = 0;
  bool on = false;
};

// A local static, so that static initialisers in other files can register counters whatever order
// the files are initialised in.
StatLog& statLog() {
  static StatLog log;
  return log;
}

LogCounter* counterAt(i32 index) {
  StatLog& log = statLog();
  if (index < 0 || index >= log.count) return nullptr;
  return &log.counters[index];
}

// Low 5 and high 1 give 0x100000005; writeKeys splits the key again and prints 00000005/00000001.
u64 keyOf(u32 low, u32 high) { return (static_cast<u64>(high) << 32) + low; }

// A key's high word of 0x80000000 marks a key that is its low word alone.
constexpr u32 kLowOnly = 0x80000000u;

// The keys of a keyed counter, the first on the current line and each further
// one on a line of its own, indented to the column behind the names.
void writeKeys(std::FILE* f, const std::map<u64, u32>& keys, int indent) {
  bool first = true;
  for (const auto& [key, count] : keys) {
    if (!first) std::fprintf(f, "%*s", indent, "");
    first = false;
    u32 low = static_cast<u32>(key), high = static_cast<u32>(key >> 32);
    std::fprintf(f, "%08x", low);
    if (high != kLowOnly) std::fprintf(f, "/%08x", high);
    std::fprintf(f, " (%i)\n", static_cast<int>(count));
  }
  // Without keys the line holding the counter's name still has to be ended.
  if (first) std::fputc('\n', f);
}

void writeCounter(std::FILE* f, const LogCounter& c, int width, i64 frames) {
  std::fprintf(f, "%-*s ", width, c.name.c_str());
  if (c.kind == 0) {
    std::fprintf(f, "---\n");
    return;
  }
  // The average is a whole-number division, so a total of 7 over 2 frames prints 3. The frame
  // count must not be zero, which ZXstatDump ensures before it opens the file.
  if (c.kind == 2 || c.kind == 4)
    std::fprintf(f, "%i (max/frame), %" PRId64 " total, %" PRId64 " avg\n", c.maximum, c.total, c.total / frames);
  if (c.kind == 3) writeKeys(f, c.maxKeys, width + 1);
  if (c.kind == 4 && !c.maxKeys.empty()) {
    std::fprintf(f, "%*s", width + 1, "");
    writeKeys(f, c.maxKeys, width + 1);
  }
}

std::string localTime(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  return std::strftime(text, sizeof text, format, &local) ? text : "";
}

const bool g_initialised = (ZXstatInit(), true);

}  // namespace

i32 ZXstatCount() { return statLog().count; }

void ZXstatForgetAfter(i32 count) {
  StatLog& log = statLog();
  if (count < 0) count = 0;
  // The slots are reset, not just uncounted, because ZXstatRegister sets only the name and a new
  // counter would otherwise inherit old totals.
  for (i32 i = count; i < log.count; ++i) log.counters[i] = LogCounter{};
  if (count < log.count) log.count = count;
}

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
      // Kept apart from the running value so that ZXstatGet reports a whole frame even while the
      // next one is being summed.
      c.lastFrameValue = c.frameValue;
      if (c.frameValue > c.maximum) c.maximum = c.frameValue;
      c.frameValue = 0;
    }
    if (c.kind == 3 || c.kind == 4) {
      for (const auto& [key, n] : c.frameKeys) {
        // The first count of a key is inserted, later ones only raise it: frames with 3, 5 and 2
        // leave 5.
        auto [it, inserted] = c.maxKeys.emplace(key, n);
        if (!inserted && n > it->second) it->second = n;
      }
      c.frameKeys.clear();
    }
  }
  log.frames++;
}

bool ZXstatLogOn() { return statLog().on; }

void ZXstatLogStart() {
  StatLog& log = statLog();
  log.on = true;
  log.startMs = ZXtimeMs();
}

void ZXstatInit() {
  if (!ZXoptionsHave("stat")) return;
  ZXstatLogStart();
  // ZXstatLogStart has already built the StatLog, so its destructor runs after this handler and
  // the dump still finds the counters alive.
  std::atexit(ZXstatDump);
}

std::string ZXstatLogFolder() {
  std::string data = PLuserDataFolder();
  return data.empty() ? data : data + "/knallfix/stats";
}

void ZXstatDump() {
  StatLog& log = statLog();
  if (!log.on || log.frames < 1) return;
  std::string base = ZXstatLogFolder();
  if (base.empty()) return;
  std::string folder = base + "/" + localTime("%Y-%m-%d");
  PLmakeFolders(folder);
  // Runs that end in the same second write "<time>.log", "<time>-2.log", ...
  const std::string stem = folder + "/" + localTime("%H-%M-%S");
  std::FILE* f = nullptr;
  // Mode "wx" fails on an existing file, so no earlier log is overwritten and the next number is
  // tried. After kLogsPerSecond failures, whatever their cause, no log is written.
  for (int n = 1; f == nullptr && n <= kLogsPerSecond; ++n)
    f = std::fopen((n == 1 ? stem + ".log" : stem + "-" + std::to_string(n) + ".log").c_str(), "wx");
  if (!f) return;

  std::vector<const LogCounter*> sorted;
  int width = 0;
  for (i32 i = 0; i < log.count; ++i) {
    sorted.push_back(&log.counters[i]);
    width = std::max(width, static_cast<int>(log.counters[i].name.size()));
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const LogCounter* a, const LogCounter* b) { return a->name < b->name; });

  // Unsigned subtraction stays right when the clock wraps once: from 0xFFFFFFF0 to 0x10 is 32 ms.
  u32 elapsed = ZXtimeMs() - log.startMs;
  std::fprintf(f, "Zentrix stats\n=============\n\n");
  std::fprintf(f, "EXE:  %s\n", PLprogramPath().c_str());
  std::fprintf(f, "User: %s\n\n", PLuserName().c_str());
  std::fprintf(f, "%i frames, %i seconds total, %1.3f ms per frame\n\n", static_cast<int>(log.frames),
               static_cast<int>(elapsed / 1000), static_cast<double>(elapsed) / static_cast<double>(log.frames));
  for (const LogCounter* c : sorted) writeCounter(f, *c, width, log.frames);
  std::fclose(f);
}
