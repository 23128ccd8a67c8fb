#include "engine/stats/counters.h"

#include "engine/stats/stat_log.h"

namespace {
CStatCounter* g_first = nullptr;
CStatCounter* g_last = nullptr;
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
  return sum * 0.2f;
}

void ZXstatPageFrame() {
  for (CStatCounter* c = g_first; c; c = c->next) {
    c->history[c->historyIndex] = c->current;
    c->historyIndex = (c->historyIndex + 1) % 5;
    c->current = 0.0f;
    if (c->callback) c->callback();
  }
  ZXstatFrameEnd();
}
