/*
 * Plays one-shot sounds from a table of voices, each owning the source it plays. ZXsoundPlay adds
 * a voice marked as new, the per-frame sweep first clears that mark and in later frames releases
 * voices that have stopped. The table is changed only under the sound lock; the sweep relies on
 * its caller to hold it.
 */
#include "engine/sound/voices.h"

#include <cmath>
#include <vector>

#include "engine/sound/sample_cache.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_lock.h"
#include "platform/sound/sound_source.h"

namespace {

std::vector<ZXsoundVoice> g_voices;

// A voice no longer counts as playing once this share of its sample has played.
constexpr u64 kPlayingPercent = 80;

// Every 600 units double the gain: 0 gives 1.0, -600 gives 0.5 and -1200 gives 0.25.
f32 gainOf(i32 volume) { return std::exp2(static_cast<f32>(volume) / 600.0f); }

void removeVoice(size_t i) {
  PLsoundSourceStop(g_voices[i].source);
  PLsoundSourceRelease(g_voices[i].source);
  // The last voice fills the gap, so indices behind i do not shift but the one at i now names
  // another voice.
  g_voices[i] = g_voices.back();
  g_voices.pop_back();
}

}  // namespace

void ZXsoundPlay(u32 id, i32 volume, i32 pan, u32 frequency, u8 /*flag*/) {
  if (!ZXsoundAvailable() || volume < ZXsoundVolumeSilent) return;
  if (volume > 0) volume = 0;
  if (pan < -ZXsoundPanRange) pan = -ZXsoundPanRange;
  if (pan > ZXsoundPanRange) pan = ZXsoundPanRange;

  ZXsoundLock lock(ZXsoundLockPlacePlay);
  if (g_voices.size() >= ZXsoundMaxVoices) return;
  // The same sound asked for twice within a frame starts once.
  for (const ZXsoundVoice& v : g_voices)
    if (v.id == id && v.startedThisFrame) return;
  PLsoundSource* source = ZXsoundGetSource(id);
  if (!source) return;
  g_voices.push_back({source, id, 1});

  // The pan lowers the channel away from its side.
  const f32 q = static_cast<f32>(pan) * 0.0001f;
  // With q = -0.25 the gains are 1.0 and 0.75; with q = 0.25 they are 0.75 and 1.0.
  if (q >= 0.0f)
    PLsoundSourceSetChannelGains(source, 1.0f - q, 1.0f);
  else
    PLsoundSourceSetChannelGains(source, 1.0f, 1.0f + q);
  PLsoundSourceSetGain(source, gainOf(volume));
  const u32 rate = PLsoundSourceFormat(source).rate;
  // The pitch is the ratio to the sample's own rate: 22050 asked of an 11025 sample gives 2.0. A
  // zero on either side means unchanged.
  PLsoundSourceSetPitch(source, frequency != 0 && rate != 0 ? static_cast<f32>(frequency) / rate : 1.0f);
  PLsoundSourcePlay(source, false);
}

bool ZXsoundIsPlaying(u32 id) {
  if (!ZXsoundAvailable()) return false;
  ZXsoundLock lock(ZXsoundLockPlaceIsPlaying);
  for (const ZXsoundVoice& v : g_voices) {
    if (v.id != id) continue;
    if (v.startedThisFrame) return true;
    if (!PLsoundSourceIsPlaying(v.source)) continue;
    const u32 sampleBytes = PLsoundSourceFormat(v.source).bitsPerSample / 8u;
    const u64 position = PLsoundSourcePosition(v.source) / sampleBytes;
    const u64 length = PLsoundSourceSize(v.source) / sampleBytes;
    // For 1000 samples, position 800 still counts as playing and 801 does not.
    if (position * 100 <= length * kPlayingPercent) return true;
  }
  return false;
}

void ZXsoundSweepVoices() {
  for (size_t i = 0; i < g_voices.size();) {
    if (g_voices[i].startedThisFrame) {
      g_voices[i++].startedThisFrame = 0;
    } else if (!PLsoundSourceIsPlaying(g_voices[i].source)) {
      // No step forward: slot i now holds the former last voice, which has yet to be checked.
      removeVoice(i);
    } else {
      ++i;
    }
  }
}

void ZXsoundReleaseVoices() {
  ZXsoundLock lock(ZXsoundLockPlaceUpdate);
  while (!g_voices.empty()) removeVoice(g_voices.size() - 1);
}

u32 ZXsoundVoiceCount() { return static_cast<u32>(g_voices.size()); }
