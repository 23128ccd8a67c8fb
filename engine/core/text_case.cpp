#include "engine/core/text_case.h"

#include "platform/system/disk_names.h"

// One Windows-1252 table serves the whole program: the platform layer's.
u8 ZXupperCase(u8 c) { return PLcp1252Upper(c); }

void ZXupperCaseBuffer(char* text, size_t n) {
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(ZXupperCase(static_cast<u8>(text[i])));
}
