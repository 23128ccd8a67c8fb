// IMA ADPCM: 4 bits a sample, decoded with the published step and index tables.
#pragma once

#include "base/types.h"

struct ZXadpcmChannel {
  i32 predictor = 0;
  i32 index = 0;
};

// Decodes one 4-bit code of a channel and returns its sample.
i16 ZXadpcmStep(ZXadpcmChannel& channel, u8 code);

// Decodes count bytes into 2 × count samples, the low nibble of each byte
// first; predictor and step index start at 0 (the data has no block headers).
void ZXadpcmDecode(const u8* source, u32 count, i16* destination);
