/*
 * Decodes one sound entry piece by piece into a ring that a streaming source plays. ZXstreamStart
 * loads and pins the entry and resets the decoder; ZXstreamOpen then fills the whole ring and
 * starts the source. After that, ZXstreamRefill has to run well within each round of the ring to
 * replace what has played. The state lies in g_stream, which ZXstreamStop clears; only the volume
 * outlasts it.
 */
#include "engine/sound/music_stream.h"

#include <cmath>
#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "engine/sound/adpcm.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_entry.h"
#include "platform/sound/sound_source.h"

namespace {

struct Stream {
  u32 id = 0;     // 0: no stream
  u8* block = nullptr;  // the cached entry, pinned while the stream exists
  const u8* data = nullptr;
  u32 length = 0;  // frames
  bool loop = false;
  ZXstreamDecoder decoder = nullptr;
  PLsoundSource* source = nullptr;
  u32 writePosition = 0;  // frames into the ring
  u32 decoded = 0;        // frames decoded so far
  ZXadpcmChannel left, right;
};

Stream g_stream;
f32 g_attenuationDb = 0.0f;  // kept between streams

void resetDecoder() {
  g_stream.left = ZXadpcmChannel{};
  g_stream.right = ZXadpcmChannel{};
  g_stream.decoded = 0;
}

// Writes frames of the ring: decoded ones as far as the decoder has them (a
// looping stream goes on from its start), silence after them.
void fillRing(u8* out, u32 frames) {
  constexpr u32 kChunkFrames = 1024;
  i16 samples[kChunkFrames * 2];
  u32 done = 0;
  while (done < frames) {
    // Without a destination the decoder tells the frames left and rewinds a finished loop. A piece
    // therefore never crosses the loop point, and the next one begins at frame 0. A looping stream
    // of length 0 answers 0, which ends this loop and leaves silence.
    u32 n = g_stream.decoder(nullptr, 0);
    if (n == 0) break;
    if (n > frames - done) n = frames - done;
    if (n > kChunkFrames) n = kChunkFrames;
    g_stream.decoder(samples, n);
    std::memcpy(out + done * ZXstreamFrameBytes, samples, n * ZXstreamFrameBytes);
    done += n;
  }
  std::memset(out + done * ZXstreamFrameBytes, 0, (frames - done) * ZXstreamFrameBytes);
}

// Each 6 dB halve the gain: volume -600 is an attenuation of 6 and gives 0.5, -1200 gives 0.25.
f32 gainOf(f32 attenuationDb) { return std::exp2(-attenuationDb / 6.0f); }

}  // namespace

void ZXstreamStart(u32 id, bool loop, bool restart) {
  // When the stream simply goes on, it also keeps the loop setting it was started with.
  if (id == g_stream.id && !restart && g_stream.decoded < g_stream.length) return;
  ZXstreamStop();
  if (!ZXsoundAvailable()) return;
  ZXsoundEntry e = ZXsoundLoadEntry(id);
  g_stream.id = id;
  g_stream.loop = loop;
  g_stream.block = e.block;
  // Refills read the data long after this call, so the block must stay in place. ZXstreamStop
  // unpins it through the same field before clearing that.
  if (g_stream.block) ZXmemPin(&g_stream.block);
  g_stream.data = e.data;
  g_stream.length = e.length;
  // A frame takes one byte, so the number of data bytes is also the number of frames that can be
  // decoded.
  if (g_stream.length > e.dataBytes) {
    ZXtrace("$$$ stream #%08x holds %i of %u frames\n", id, static_cast<i32>(e.dataBytes), e.length);
    g_stream.length = e.dataBytes;
  }
  resetDecoder();
  ZXstreamOpen(ZXstreamDecode);
}

void ZXstreamOpen(ZXstreamDecoder decoder) {
  constexpr u32 kRingBytes = ZXstreamRingFrames * ZXstreamFrameBytes;
  g_stream.decoder = decoder;
  PLsoundSource* s = PLsoundSourceCreate(PLsoundSourceStreaming);
  if (!s || !PLsoundSourceSetFormat(s, {ZXstreamRate, 2, 16}) || !PLsoundSourceAllocate(s, kRingBytes)) {
    PLsoundSourceRelease(s);
    return;
  }
  g_stream.source = s;
  PLsoundSourceSetGain(s, gainOf(g_attenuationDb));
  // The whole ring is filled below, so the next frame to be rewritten is the first one again.
  g_stream.writePosition = 0;
  if (u8* ring = PLsoundSourceLock(s, 0, kRingBytes)) {
    fillRing(ring, ZXstreamRingFrames);
    PLsoundSourceUnlock(s, 0, kRingBytes);
  }
  PLsoundSourcePlay(s, true);
}

u32 ZXstreamDecode(i16* destination, u32 frames) {
  Stream& s = g_stream;
  if (!destination) {
    if (s.decoded < s.length) return s.length - s.decoded;
    if (!s.loop) return 0;
    // The codes at the start build on a predictor and index of 0; values carried over from the end
    // would distort the new round.
    resetDecoder();
    return s.length;
  }
  for (u32 i = 0; i < frames && s.decoded < s.length; ++i) {
    const u8 b = s.data[s.decoded++];
    *destination++ = ZXadpcmStep(s.left, b & 0x0F);
    *destination++ = ZXadpcmStep(s.right, b >> 4);
  }
  return 0;
}

void ZXstreamRefill() {
  PLsoundSource* s = g_stream.source;
  if (!s) return;
  const u32 play = PLsoundSourcePosition(s) / ZXstreamFrameBytes;
  // With play at 20000 and writing at 80000, the span is -60000 + 88200 = 28200, less the margin
  // 17200. The loop writes 8200 frames up to the ring's end and 9000 from its start, stopping
  // 11000 short of the play position. A span of 0 or less writes nothing.
  i64 span = static_cast<i64>(play) - g_stream.writePosition;
  if (g_stream.writePosition > play) span += ZXstreamRingFrames;
  span -= ZXstreamRefillMarginFrames;
  while (span > 0) {
    u32 part = ZXstreamRingFrames - g_stream.writePosition;
    if (part > span) part = static_cast<u32>(span);
    const u32 offset = g_stream.writePosition * ZXstreamFrameBytes;
    u8* ring = PLsoundSourceLock(s, offset, part * ZXstreamFrameBytes);
    // The write position has not moved, so the next update tries the same frames again.
    if (!ring) break;
    fillRing(ring, part);
    PLsoundSourceUnlock(s, offset, part * ZXstreamFrameBytes);
    g_stream.writePosition = (g_stream.writePosition + part) % ZXstreamRingFrames;
    span -= part;
  }
}

void ZXstreamVolume(i32 volume) {
  g_attenuationDb = -static_cast<f32>(volume) / 100.0f;
  if (g_stream.source) PLsoundSourceSetGain(g_stream.source, gainOf(g_attenuationDb));
}

i32 ZXstreamPosition() {
  // This counts decoded frames, which run ahead of the sound: a long stream stands at 88200 / 22 =
  // 4009 right after its start, and gives -1 while its last seconds are still playing.
  if (g_stream.id == 0 || g_stream.decoded >= g_stream.length) return -1;
  return static_cast<i32>(g_stream.decoded / ZXstreamFramesPerPositionUnit);
}

void ZXstreamStop() {
  if (g_stream.source) {
    PLsoundSourceStop(g_stream.source);
    PLsoundSourceRelease(g_stream.source);
  }
  if (g_stream.block) ZXmemUnpin(&g_stream.block);
  g_stream = Stream{};
}
