// The music stream: one sound entry at a time whose data is stereo IMA ADPCM
// at 22050 Hz, one byte a frame (low nibble left, high nibble right). It is
// decoded ahead into a streaming source that plays a ring of four seconds;
// the per-frame update refills the part of the ring that has played. A
// looping stream starts over at its first frame without a gap; one that ends
// fills the ring with silence while the source goes on.
#pragma once

#include "base/types.h"

constexpr u32 ZXstreamRate = 22050;
constexpr u32 ZXstreamRingFrames = 88200;
constexpr u32 ZXstreamFrameBytes = 4;  // 16-bit left, 16-bit right
// The refill stays this far behind the play position.
constexpr u32 ZXstreamRefillMarginFrames = 11000;
// Frames decoded a position unit (about a millisecond).
constexpr u32 ZXstreamFramesPerPositionUnit = 22;

// Decodes frames into the destination; with no destination it tells how many
// frames are left (for a looping stream that has ended, it starts over and
// tells the whole length).
using ZXstreamDecoder = u32 (*)(i16* destination, u32 frames);

// Starts stream id. The stream that plays already goes on unless restart is
// set or it has been decoded to its end.
void ZXstreamStart(u32 id, bool loop, bool restart);
void ZXstreamStop();
// Volume in 1/100 dB; it is kept for the next stream too.
void ZXstreamVolume(i32 volume);
// Frames decoded so far / 22 while the stream is being decoded, else -1.
i32 ZXstreamPosition();

// Creates the streaming source, fills the ring and starts it.
void ZXstreamOpen(ZXstreamDecoder decoder);
// The decoder of the current stream's entry.
u32 ZXstreamDecode(i16* destination, u32 frames);
// Step 1 of the per-frame sound update: rewrites the played part of the ring.
void ZXstreamRefill();
