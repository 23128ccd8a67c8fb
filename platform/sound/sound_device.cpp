#include "platform/sound/sound_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace {

// Voices take two sources each (one per output channel, see sound_source.cpp);
// ask for enough stereo sources for every voice of the engine and the music.
constexpr ALCint kStereoSources = 128;
constexpr u32 kSourcesPerVoice = 2;
// OpenAL Soft resamples any rate; these are the rates a source is told it may use.
constexpr u32 kMinRate = 1000;
constexpr u32 kMaxRate = 192000;

struct Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  LPALDEFERUPDATESSOFT deferUpdates = nullptr;
  LPALPROCESSUPDATESSOFT processUpdates = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

Device g_device;
u32 g_loopbackRate = 0;
f32 g_outputGain = 1.0f;
f32 g_distanceScale = 1.0f;
f32 g_dopplerScale = 1.0f;

ALCdevice* openLoopback(u32 rate, LPALCRENDERSAMPLESSOFT* render) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  *render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !*render) return nullptr;
  ALCdevice* device = open(nullptr);
  if (device && !supported(device, static_cast<ALCsizei>(rate), ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    return nullptr;
  }
  return device;
}

PLsoundCaps mixerCaps() {
  ALCint stereo = 0;
  alcGetIntegerv(g_device.device, ALC_STEREO_SOURCES, 1, &stereo);
  return {0, 2, kMinRate, kMaxRate, static_cast<u32>(stereo) / kSourcesPerVoice, 0};
}

}  // namespace

bool PLsoundOpen(void* /*window*/) {
  if (g_device.context) return true;
  Device d;
  d.loopback = g_loopbackRate != 0;
  d.device = d.loopback ? openLoopback(g_loopbackRate, &d.renderSamples) : alcOpenDevice(nullptr);
  if (!d.device) return false;
  // Plain two-channel output: no head-related filtering, and for the loopback
  // device no limiter either, so that what is rendered is what was played.
  const ALCint loopbackAttrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                  ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                  ALC_FREQUENCY, static_cast<ALCint>(g_loopbackRate),
                                  ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                  ALC_HRTF_SOFT, ALC_FALSE,
                                  ALC_STEREO_SOURCES, kStereoSources,
                                  0};
  const ALCint deviceAttrs[] = {ALC_HRTF_SOFT, ALC_FALSE, ALC_STEREO_SOURCES, kStereoSources, 0};
  d.context = alcCreateContext(d.device, d.loopback ? loopbackAttrs : deviceAttrs);
  if (!d.context || !alcMakeContextCurrent(d.context)) {
    if (d.context) alcDestroyContext(d.context);
    alcCloseDevice(d.device);
    return false;
  }
  // Sources are played channel by channel (see sound_source.cpp): without
  // direct channels there is no exact pan.
  if (!alIsExtensionPresent("AL_SOFT_direct_channels")) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
    return false;
  }
  if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
    d.deferUpdates = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
    d.processUpdates = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
  }
  // Nothing is placed in space: no distance attenuation.
  alDistanceModel(AL_NONE);
  alListenerf(AL_GAIN, g_outputGain);
  alDopplerFactor(g_dopplerScale);
  g_device = d;
  return true;
}

void PLsoundClose() {
  if (!g_device.context) return;
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(g_device.context);
  alcCloseDevice(g_device.device);
  g_device = Device{};
}

bool PLsoundIsOpen() { return g_device.context != nullptr; }

// The output beneath OpenAL Soft takes one two-channel stream at its own
// rate and mixes nothing itself: a plain wave output.
PLsoundCaps PLsoundHardwareCaps() {
  if (!g_device.context) return {};
  ALCint rate = 0;
  alcGetIntegerv(g_device.device, ALC_FREQUENCY, 1, &rate);
  return {0, 2, static_cast<u32>(rate), static_cast<u32>(rate), 0, 0};
}

PLsoundCaps PLsoundSoftwareCaps() { return g_device.context ? mixerCaps() : PLsoundCaps{}; }

u32 PLsoundFallbackSources() { return 0; }

void PLsoundFrameBegin() {
  if (g_device.deferUpdates) g_device.deferUpdates();
}

void PLsoundFrameEnd() {
  if (g_device.processUpdates) g_device.processUpdates();
}

void PLsoundSetOutputGain(f32 gain) {
  g_outputGain = gain < 0.0f ? 0.0f : gain > 1.0f ? 1.0f : gain;
  if (g_device.context) alListenerf(AL_GAIN, g_outputGain);
}

f32 PLsoundOutputGain() { return g_outputGain; }

void PLsoundSetDistanceScale(f32 scale) { g_distanceScale = scale; }

f32 PLsoundDistanceScale() { return g_distanceScale; }

void PLsoundSetDopplerScale(f32 scale) {
  if (!(scale >= 0.0f)) return;  // OpenAL takes no negative (or NaN) factor
  g_dopplerScale = scale;
  if (g_device.context) alDopplerFactor(scale);
}

void PLsoundUseLoopback(u32 rate) { g_loopbackRate = rate; }

bool PLsoundRenderLoopback(f32* out, u32 frames) {
  if (!g_device.loopback || !out) return false;
  g_device.renderSamples(g_device.device, out, static_cast<ALCsizei>(frames));
  return true;
}
