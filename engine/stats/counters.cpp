/*
 * Keeps the statistics counters in an intrusive doubly linked list that each counter joins in its
 * constructor and leaves in its destructor. At the end of a frame ZXstatPageFrame moves the
 * current values into five-slot rings, and ZXstatPageLines formats their averages as sorted text.
 */
#include "engine/stats/counters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/stats/stat_log.h"

namespace {
// Constant-initialised, so counters that are static objects in other files can link themselves
// before this file's own initialisers run.
CStatCounter* g_first = nullptr;
CStatCounter* g_last = nullptr;
bool g_pageShown = false;
}  // namespace

CStatCounter::CStatCounter(const char* name_, f32, f32, i32, Callback callback_)
    : name(name_), callback(callback_) {
  previous = g_last;
  if (g_last) g_last->next = this;
  else g_first = this;
  g_last = this;
  if (callback) callback();
}

CStatCounter::~CStatCounter() {
  if (previous) previous->next = next;
  else g_first = next;
  if (next) next->previous = previous;
  else g_last = previous;
}

CStatCounter* CStatCounter::first() { return g_first; }

f32 CStatCounter::average() const {
  f32 sum = 0.0f;
  for (f32 v : history) sum += v;
  // Divides by the five slots even while some are still zero: after a single frame of 10 the
  // average is 2.
  return sum * 0.2f;
}

void ZXstatPageFrame() {
  for (CStatCounter* c = g_first; c; c = c->next) {
    c->history[c->historyIndex] = c->current;
    c->historyIndex = (c->historyIndex + 1) % 5;
    c->current = 0.0f;
    // Runs after the reset, so a value the callback sets belongs to the next frame.
    if (c->callback) c->callback();
  }
  ZXstatFrameEnd();
}

void ZXstatsToggle() { g_pageShown = !g_pageShown; }
bool ZXstatsPageShown() { return g_pageShown; }

std::vector<std::string> ZXstatPageLines() {
  std::vector<const CStatCounter*> sorted;
  int width = 0;
  for (const CStatCounter* c = g_first; c; c = c->next) {
    sorted.push_back(c);
    width = std::max(width, static_cast<int>(std::strlen(c->name)));
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CStatCounter* a, const CStatCounter* b) { return std::strcmp(a->name, b->name) < 0; });
  std::vector<std::string> lines;
  for (const CStatCounter* c : sorted) {
    // The first call only measures; its result leaves out the closing zero, hence the size + 1
    // below.
    int n = std::snprintf(nullptr, 0, "%-*s %8.2f", width, c->name, static_cast<double>(c->average()));
    std::string line(static_cast<size_t>(n), '\0');
    std::snprintf(line.data(), line.size() + 1, "%-*s %8.2f", width, c->name, static_cast<double>(c->average()));
    lines.push_back(std::move(line));
  }
  return lines;
}
