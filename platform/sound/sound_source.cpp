// Sources over OpenAL Soft.
//
// A one-shot source plays its wave data through two OpenAL sources, one per
// output channel: each plays a two-channel copy of the data that holds the
// samples in its own channel and silence in the other, routed straight to the
// output channels (direct channels). So the gain of each output channel is
// exact, and a pan to one side leaves the other side silent. Both are started
// together and play in step.
//
// A streaming source plays its data as a ring. OpenAL cannot play memory that
// is being rewritten, so the ring is fed to one OpenAL source as a queue of
// short buffers, copied about a second ahead of what is heard; the caller
// rewrites only what has been played. When the feeding stalls (no frames for
// longer than that second) the music pauses and goes on where it stopped.

#include "platform/sound/sound_source.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "platform/sound/sound_device.h"

namespace {

constexpr int kOutputChannels = 2;
constexpr u32 kFeedChunkFrames = 4096;
constexpr u32 kFeedAheadMs = 1000;

u32 blockAlign(const PLwaveFormat& f) { return f.channels * (f.bitsPerSample / 8u); }

u8 silenceByte(const PLwaveFormat& f) { return f.bitsPerSample == 8 ? 0x80 : 0x00; }

ALenum stereoFormat(const PLwaveFormat& f) {
  return f.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

ALenum nativeFormat(const PLwaveFormat& f) {
  if (f.channels == 2) return stereoFormat(f);
  return f.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

// The data, shared by a source and its duplicates.
struct Wave {
  PLwaveFormat format;
  std::vector<u8> bytes;
  ALuint buffers[kOutputChannels] = {};  // one-shot data per output channel
  bool uploaded = false;

  explicit Wave(const PLwaveFormat& f) : format(f) {}
  Wave(const Wave&) = delete;
  Wave& operator=(const Wave&) = delete;
  ~Wave() {
    if (buffers[0]) alDeleteBuffers(kOutputChannels, buffers);
  }

  // Copies the data into the two per-channel buffers.
  bool upload() {
    const size_t frames = bytes.size() / blockAlign(format);
    uploaded = false;
    if (frames == 0) return false;
    if (!buffers[0]) {
      alGetError();
      alGenBuffers(kOutputChannels, buffers);
      if (alGetError() != AL_NO_ERROR) {
        buffers[0] = buffers[1] = 0;
        return false;
      }
    }
    for (int channel = 0; channel < kOutputChannels; ++channel) {
      std::vector<u8> split = format.bitsPerSample == 8 ? splitChannel<u8>(frames, channel, 0x80)
                                                        : splitChannel<i16>(frames, channel, 0);
      alGetError();
      alBufferData(buffers[channel], stereoFormat(format), split.data(),
                   static_cast<ALsizei>(split.size()), static_cast<ALsizei>(format.rate));
      if (alGetError() != AL_NO_ERROR) return false;
    }
    uploaded = true;
    return true;
  }

  // Two-channel data holding one channel of the data, and silence in the other.
  template <typename Sample>
  std::vector<u8> splitChannel(size_t frames, int channel, Sample silence) const {
    std::vector<Sample> in(frames * format.channels);
    std::memcpy(in.data(), bytes.data(), in.size() * sizeof(Sample));
    std::vector<Sample> out(frames * kOutputChannels, silence);
    const int from = format.channels == 1 ? 0 : channel;
    for (size_t i = 0; i < frames; ++i) out[i * kOutputChannels + channel] = in[i * format.channels + from];
    std::vector<u8> result(out.size() * sizeof(Sample));
    std::memcpy(result.data(), out.data(), result.size());
    return result;
  }
};

// The queue that feeds a streaming source from its ring.
struct Feed {
  std::deque<std::pair<ALuint, u32>> queued;  // buffer, bytes
  std::vector<ALuint> spare;
  u64 played = 0;  // bytes of the buffers played and taken back
  u64 fed = 0;     // bytes queued since the start
  bool running = false;
};

}  // namespace

struct PLsoundSource {
  u32 flags = 0;
  PLwaveFormat format = {22050, 1, 8};
  std::shared_ptr<Wave> wave;
  ALuint voices[kOutputChannels] = {};  // a streaming source uses the first only
  f32 gain = 1.0f;
  f32 channelGain[kOutputChannels] = {1.0f, 1.0f};
  f32 pitch = 1.0f;
  Feed feed;

  bool streaming() const { return flags & PLsoundSourceStreaming; }
  int voiceCount() const { return streaming() ? 1 : kOutputChannels; }
};

namespace {

void applyGains(PLsoundSource* s) {
  for (int c = 0; c < s->voiceCount(); ++c) {
    if (!s->voices[c]) continue;
    f32 g = s->streaming() ? s->gain : s->gain * s->channelGain[c];
    alSourcef(s->voices[c], AL_GAIN, g);
    alSourcef(s->voices[c], AL_PITCH, s->pitch);
  }
}

bool ensureVoices(PLsoundSource* s) {
  if (s->voices[0]) return true;
  alGetError();
  alGenSources(s->voiceCount(), s->voices);
  if (alGetError() != AL_NO_ERROR) {
    s->voices[0] = s->voices[1] = 0;
    return false;
  }
  // Direct channels route a two-channel buffer to the two outputs as it is; a
  // one-channel stream plays centred.
  const bool direct = !s->streaming() || s->format.channels == 2;
  for (int c = 0; c < s->voiceCount(); ++c) {
    alSourcei(s->voices[c], AL_DIRECT_CHANNELS_SOFT, direct ? AL_TRUE : AL_FALSE);
    alSourcei(s->voices[c], AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s->voices[c], AL_ROLLOFF_FACTOR, 0.0f);
  }
  applyGains(s);
  return true;
}

u32 feedAheadBytes(const PLsoundSource* s) {
  const u32 align = blockAlign(s->format);
  u64 ahead = static_cast<u64>(s->format.rate) * align * kFeedAheadMs / 1000;
  u64 half = s->wave->bytes.size() / 2;
  if (ahead > half) ahead = half;
  return static_cast<u32>(ahead / align * align);
}

// Takes back the buffers that have played, queues the ring further ahead and
// (re)starts the source when it stopped for want of data.
void pumpFeed(PLsoundSource* s) {
  Feed& f = s->feed;
  if (!f.running || !s->voices[0]) return;
  const ALuint src = s->voices[0];
  ALint processed = 0;
  alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !f.queued.empty(); --processed) {
    ALuint b = 0;
    alSourceUnqueueBuffers(src, 1, &b);
    f.played += f.queued.front().second;
    f.spare.push_back(f.queued.front().first);
    f.queued.pop_front();
  }
  const u32 ring = static_cast<u32>(s->wave->bytes.size());
  const u32 align = blockAlign(s->format);
  const u32 ahead = feedAheadBytes(s);
  while (f.fed - f.played < ahead) {
    const u32 at = static_cast<u32>(f.fed % ring);
    u32 n = kFeedChunkFrames * align;
    if (n > ring - at) n = ring - at;
    ALuint b = 0;
    if (!f.spare.empty()) {
      b = f.spare.back();
      f.spare.pop_back();
    } else {
      alGetError();
      alGenBuffers(1, &b);
      if (alGetError() != AL_NO_ERROR) break;
    }
    alBufferData(b, nativeFormat(s->format), &s->wave->bytes[at], static_cast<ALsizei>(n),
                 static_cast<ALsizei>(s->format.rate));
    alSourceQueueBuffers(src, 1, &b);
    f.queued.emplace_back(b, n);
    f.fed += n;
  }
  ALint state = 0;
  alGetSourcei(src, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING && !f.queued.empty()) alSourcePlay(src);
}

void stopFeed(PLsoundSource* s) {
  Feed& f = s->feed;
  if (s->voices[0]) {
    alSourceStop(s->voices[0]);
    alSourcei(s->voices[0], AL_BUFFER, 0);
  }
  for (auto& q : f.queued) f.spare.push_back(q.first);
  f.queued.clear();
  f.played = f.fed = 0;
  f.running = false;
}

}  // namespace

PLsoundSource* PLsoundSourceCreate(u32 flags) {
  if (!PLsoundIsOpen()) return nullptr;
  auto* s = new (std::nothrow) PLsoundSource;
  if (s) s->flags = flags;
  return s;
}

bool PLsoundSourceSetFormat(PLsoundSource* s, const PLwaveFormat& format) {
  if (!s || s->wave) return false;
  if (format.rate < 1 || (format.channels != 1 && format.channels != 2) ||
      (format.bitsPerSample != 8 && format.bitsPerSample != 16))
    return false;
  s->format = format;
  return true;
}

PLwaveFormat PLsoundSourceFormat(const PLsoundSource* s) { return s ? s->format : PLwaveFormat{}; }

bool PLsoundSourceAllocate(PLsoundSource* s, u32 bytes) {
  if (!s || s->wave) return false;
  auto wave = std::make_shared<Wave>(s->format);
  wave->bytes.assign(bytes, silenceByte(s->format));
  s->wave = std::move(wave);
  return true;
}

u32 PLsoundSourceSize(const PLsoundSource* s) {
  return s && s->wave ? static_cast<u32>(s->wave->bytes.size()) : 0;
}

u8* PLsoundSourceLock(PLsoundSource* s, u32 offset, u32 bytes) {
  if (!s || !s->wave) return nullptr;
  if (static_cast<u64>(offset) + bytes > s->wave->bytes.size()) return nullptr;
  return s->wave->bytes.data() + offset;
}

void PLsoundSourceUnlock(PLsoundSource* s, u32 /*offset*/, u32 /*bytes*/) {
  if (!s || !s->wave) return;
  if (s->streaming())
    pumpFeed(s);
  else
    s->wave->upload();
}

PLsoundSource* PLsoundSourceDuplicate(PLsoundSource* s) {
  if (!s || !s->wave || s->streaming()) return nullptr;
  auto* copy = new (std::nothrow) PLsoundSource;
  if (!copy) return nullptr;
  copy->flags = s->flags;
  copy->format = s->format;
  copy->wave = s->wave;
  return copy;
}

void PLsoundSourceRelease(PLsoundSource* s) {
  if (!s) return;
  if (s->streaming()) stopFeed(s);
  if (s->voices[0]) {
    alSourceStopv(s->voiceCount(), s->voices);
    alDeleteSources(s->voiceCount(), s->voices);
  }
  if (!s->feed.spare.empty())
    alDeleteBuffers(static_cast<ALsizei>(s->feed.spare.size()), s->feed.spare.data());
  delete s;
}

void PLsoundSourceSetGain(PLsoundSource* s, f32 gain) {
  if (!s) return;
  s->gain = std::isfinite(gain) && gain > 0.0f ? gain : 0.0f;
  applyGains(s);
}

void PLsoundSourceSetChannelGains(PLsoundSource* s, f32 left, f32 right) {
  if (!s) return;
  s->channelGain[0] = std::isfinite(left) && left > 0.0f ? left : 0.0f;
  s->channelGain[1] = std::isfinite(right) && right > 0.0f ? right : 0.0f;
  applyGains(s);
}

void PLsoundSourceSetPitch(PLsoundSource* s, f32 pitch) {
  if (!s) return;
  s->pitch = std::isfinite(pitch) && pitch > 0.0f ? pitch : 1.0f;
  applyGains(s);
}

bool PLsoundSourcePlay(PLsoundSource* s, bool loop) {
  if (!s || !s->wave || s->wave->bytes.empty() || !ensureVoices(s)) return false;
  if (s->streaming()) {
    // The ring always plays over and over.
    stopFeed(s);
    s->feed.running = true;
    pumpFeed(s);
    return true;
  }
  if (!s->wave->uploaded) return false;
  for (int c = 0; c < kOutputChannels; ++c) {
    alSourceStop(s->voices[c]);
    alSourcei(s->voices[c], AL_BUFFER, static_cast<ALint>(s->wave->buffers[c]));
    alSourcei(s->voices[c], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  applyGains(s);
  alGetError();
  alSourcePlayv(kOutputChannels, s->voices);  // both start in the same mixing step
  return alGetError() == AL_NO_ERROR;
}

void PLsoundSourceStop(PLsoundSource* s) {
  if (!s || !s->voices[0]) return;
  if (s->streaming())
    stopFeed(s);
  else
    alSourceStopv(kOutputChannels, s->voices);
}

bool PLsoundSourceIsPlaying(PLsoundSource* s) {
  if (!s || !s->voices[0]) return false;
  if (s->streaming()) {
    pumpFeed(s);
    return s->feed.running;
  }
  ALint state = 0;
  alGetSourcei(s->voices[0], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

u32 PLsoundSourcePosition(PLsoundSource* s) {
  if (!s || !s->voices[0] || !s->wave) return 0;
  if (s->streaming()) {
    if (!s->feed.running) return 0;
    pumpFeed(s);
    ALint offset = 0;
    alGetSourcei(s->voices[0], AL_BYTE_OFFSET, &offset);
    return static_cast<u32>((s->feed.played + static_cast<u64>(offset)) % s->wave->bytes.size());
  }
  ALint frames = 0;
  alGetSourcei(s->voices[0], AL_SAMPLE_OFFSET, &frames);
  return static_cast<u32>(frames) * blockAlign(s->format);
}
