/*
 * Expands ADPCM codes to 16-bit samples with two values of state per channel, the last sample and
 * an index into the step table. Each code moves the sample by a part of the current step and then
 * picks the step for the next code. The codes of a channel therefore have to be decoded in order
 * and without gaps.
 */
#include "engine/sound/adpcm.h"

namespace {

constexpr i16 kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr i8 kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

constexpr i32 kMaxIndex = 88;

}  // namespace

i16 ZXadpcmStep(ZXadpcmChannel& ch, u8 code) {
  code &= 0x0F;
  const i32 step = kStepTable[ch.index];
  // From a fresh channel, step 7 and code 7 give 0 + 7 + 3 + 1 = 11, and the index goes from 0 to
  // 8.
  i32 diff = step >> 3;
  if (code & 4) diff += step;
  if (code & 2) diff += step >> 1;
  if (code & 1) diff += step >> 2;
  ch.predictor += (code & 8) ? -diff : diff;
  if (ch.predictor > 32767) ch.predictor = 32767;
  if (ch.predictor < -32768) ch.predictor = -32768;
  ch.index += kIndexTable[code];
  // Both limits keep the next lookup inside the 89 entries of kStepTable.
  if (ch.index < 0) ch.index = 0;
  if (ch.index > kMaxIndex) ch.index = kMaxIndex;
  return static_cast<i16>(ch.predictor);
}

void ZXadpcmDecode(const u8* source, u32 count, i16* destination) {
  ZXadpcmChannel ch;
  for (u32 i = 0; i < count; ++i) {
    *destination++ = ZXadpcmStep(ch, source[i] & 0x0F);
    *destination++ = ZXadpcmStep(ch, source[i] >> 4);
  }
}
