// The sound track of a video: decoded by libavcodec, converted by
// libswresample to 16-bit stereo at the track's own rate, and played through
// a streaming source of the sound device, whose ring is rewritten as far as it
// has been played.

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "platform/media/media_stream.h"
#include "platform/media/video.h"
#include "platform/sound/sound_device.h"
#include "platform/sound/sound_source.h"

namespace {

constexpr u32 kChannels = 2;
constexpr u32 kFrameBytes = kChannels * 2;
constexpr u32 kRingSeconds = 4;
// Never written: the part just ahead of the play position, which the source
// may be reading while the ring is refilled.
constexpr u32 kGuardDivisor = 8;  // of a second

}  // namespace

struct PLvideoSound {
  PLmediaStream stream;
  SwrContext* resampler = nullptr;
  PLsoundSource* source = nullptr;
  u32 ring = 0;  // bytes
  u32 guard = 0;
  u64 written = 0;  // bytes written since the start
  u64 played = 0;   // bytes played since the start
  u32 lastPosition = 0;
  std::vector<u8> pending;  // converted bytes not yet in the ring
  size_t pendingAt = 0;
  bool trackEnded = false;
};

namespace {

void release(PLvideoSound* s) {
  if (s->source) PLsoundSourceRelease(s->source);
  swr_free(&s->resampler);
  PLmediaClose(s->stream);
  delete s;
}

// Converts the next decoded frame into pending; false at the track's end (the
// resampler's remainder is then pending).
bool convertNext(PLvideoSound* s) {
  const AVFrame* f = nullptr;
  if (!s->trackEnded && PLmediaNextFrame(s->stream)) f = s->stream.frame;
  else s->trackEnded = true;
  const int in = f ? f->nb_samples : 0;
  const int room = swr_get_out_samples(s->resampler, in);
  if (room <= 0) return !s->trackEnded;
  s->pending.resize(static_cast<size_t>(room) * kFrameBytes);
  u8* out = s->pending.data();
  const int got = swr_convert(s->resampler, &out, room, f ? const_cast<const u8**>(f->extended_data) : nullptr, in);
  s->pending.resize(got > 0 ? static_cast<size_t>(got) * kFrameBytes : 0);
  s->pendingAt = 0;
  return !s->trackEnded || got > 0;
}

// Writes the track (silence after its end) into the ring up to the total of
// `until` bytes.
void fill(PLvideoSound* s, u64 until) {
  while (s->written < until) {
    if (s->pendingAt == s->pending.size() && !convertNext(s)) {
      s->pending.assign(static_cast<size_t>(until - s->written), 0);
      s->pendingAt = 0;
    }
    const u32 at = static_cast<u32>(s->written % s->ring);
    const size_t n = std::min<u64>({s->pending.size() - s->pendingAt, until - s->written, s->ring - at});
    if (n == 0) continue;
    u8* to = PLsoundSourceLock(s->source, at, static_cast<u32>(n));
    if (!to) return;
    std::memcpy(to, s->pending.data() + s->pendingAt, n);
    PLsoundSourceUnlock(s->source, at, static_cast<u32>(n));
    s->pendingAt += n;
    s->written += n;
  }
}

}  // namespace

PLvideoSound* PLvideoSoundStart(const char* name) {
  if (!PLsoundIsOpen()) return nullptr;
  auto* s = new (std::nothrow) PLvideoSound;
  if (!s) return nullptr;
  if (!PLmediaOpen(s->stream, name, AVMEDIA_TYPE_AUDIO)) return release(s), nullptr;
  const AVCodecContext* c = s->stream.codec;
  const int rate = c->sample_rate;
  if (rate <= 0 || c->ch_layout.nb_channels <= 0) return release(s), nullptr;
  AVChannelLayout from = {};
  if (c->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&from, c->ch_layout.nb_channels);
  else av_channel_layout_copy(&from, &c->ch_layout);
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  const int made = swr_alloc_set_opts2(&s->resampler, &stereo, AV_SAMPLE_FMT_S16, rate, &from, c->sample_fmt, rate,
                                       0, nullptr);
  av_channel_layout_uninit(&from);
  if (made < 0 || swr_init(s->resampler) < 0) return release(s), nullptr;

  s->ring = static_cast<u32>(rate) * kFrameBytes * kRingSeconds;
  s->guard = static_cast<u32>(rate) / kGuardDivisor * kFrameBytes;
  s->source = PLsoundSourceCreate(PLsoundSourceStreaming);
  if (!s->source || !PLsoundSourceSetFormat(s->source, {static_cast<u32>(rate), kChannels, 16}) ||
      !PLsoundSourceAllocate(s->source, s->ring))
    return release(s), nullptr;
  fill(s, s->ring - s->guard);
  if (!PLsoundSourcePlay(s->source, true)) return release(s), nullptr;
  return s;
}

void PLvideoSoundUpdate(PLvideoSound* s) {
  if (!s) return;
  const u32 position = PLsoundSourcePosition(s->source);
  s->played += (position + s->ring - s->lastPosition) % s->ring;
  s->lastPosition = position;
  fill(s, s->played + s->ring - s->guard);
}

void PLvideoSoundStop(PLvideoSound* s) {
  if (s) release(s);
}
