/*
 * Picks the texture format with the lowest score for a request. The device hands its formats to
 * consider, which scores each with ZXtexFormatScore and keeps the best in a Search record. If
 * nothing fits while alpha is ruled out, a second pass allows it.
 */
#include "graphics/surfaces/texture_format.h"

#include <bit>

namespace {

constexpr i32 kUnusable = -1;
// Larger than the scores below, so a usable preferred format beats one without the flag.
constexpr i32 kNotPreferred = 65536;
constexpr u32 kSkippedFlags =
    PLpfAlpha | PLpfFourCC | PLpfPalette4 | PLpfPalette2 | PLpfPalette1 | PLpfYuv | PLpfZBuffer | PLpfZPixels;

struct Search {
  i32 request;
  bool transparencyOk;
  bool alphaAllowed;
  bool found = false;
  i32 bestScore = 0;
  PLpixelFormat best = {};
};

// Scores formats whose channels fill two bytes, by alpha bits a. Request 3 wants one bit: 1 bit
// scores 0, 4 bits score 2, none is unusable. Request 6 favours more alpha: 4 bits score 12.
i32 score16(i32 q, i32 a, bool transparencyOk) {
  switch (q) {
    case 0:
    case 2: return a == 0 ? (transparencyOk ? 1 : kUnusable) : a + 1;
    case 1: return a > 0 ? a + 1 : kUnusable;
    case 3: return a == 1 ? 0 : a > 1 ? 2 : kUnusable;
    case 4: return a == 4 ? 0 : a > 0 ? a + 5 : kUnusable;
    case 5: return a > 0 ? a + 8 : kUnusable;
    case 6: return 16 - a;
    default: return kUnusable;
  }
}

// Shares its scale with score16, so the two sizes compete: with 8 alpha bits request 6 scores 9
// and beats 12 for 4-4-4-4, while request 4 scores 9 and loses to 0.
i32 score32(i32 q, i32 a) {
  if (a <= 0) return kUnusable;
  switch (q) {
    case 0:
    case 1:
    case 2: return 20;
    case 3: return 1;
    case 4: return a + 1;
    case 5: return a;
    case 6: return 17 - a;
    default: return kUnusable;
  }
}

bool consider(const PLpixelFormat& format, void* context) {
  auto* s = static_cast<Search*>(context);
  i32 score = ZXtexFormatScore(format, s->request, s->transparencyOk, s->alphaAllowed);
  // The strict comparison keeps the earlier of two equal formats.
  if (score != kUnusable && (!s->found || score < s->bestScore)) {
    s->found = true;
    s->bestScore = score;
    s->best = format;
  }
  return true;
}

}  // namespace

i32 ZXtexFormatScore(const PLpixelFormat& f, i32 q, bool transparencyOk, bool alphaAllowed) {
  if (f.flags & kSkippedFlags) return kUnusable;
  if (f.bitCount < 8) return kUnusable;
  if (!(f.flags & PLpfRgb) && f.bitCount > 8) return kUnusable;
  const i32 alphaBits = (f.flags & PLpfAlphaPixels) ? std::popcount(f.alphaMask) : 0;
  if (f.bitCount == 16 && alphaBits == 8) return kUnusable;
  i32 score;
  if (f.flags & PLpfPalette8) {
    score = (q == 0 && transparencyOk) ? 0 : kUnusable;
  } else {
    i32 a = alphaBits;
    // Counts mask bits, not bitCount: 8-8-8 without alpha gives (24 + 7) / 8 = 3 and is refused
    // even when stored in 32 bits. Alpha is counted before it may be ignored, so 4-4-4-4 remains a
    // two-byte format.
    const i32 bytes = (std::popcount(f.redMask) + std::popcount(f.greenMask) + std::popcount(f.blueMask) + a + 7) / 8;
    if (!alphaAllowed) a = 0;
    score = bytes == 2 ? score16(q, a, transparencyOk) : bytes == 4 ? score32(q, a) : kUnusable;
  }
  if (score == kUnusable) return kUnusable;
  return (f.flags & ZXtexFormatPreferred) ? score : score + kNotPreferred;
}

bool ZXchooseTexFormat(i32 request, ZXtexDevice* device, u32 textureCaps, PLpixelFormat* out) {
  if (device == nullptr) return false;
  Search s{request, (textureCaps & ZXtexCapsTransparency) != 0, (textureCaps & ZXtexCapsAlpha) != 0};
  device->enumTextureFormats(consider, &s);
  if (!s.found && !s.alphaAllowed) {
    s.alphaAllowed = true;
    device->enumTextureFormats(consider, &s);
  }
  if (!s.found) return false;
  *out = s.best;
  return true;
}
