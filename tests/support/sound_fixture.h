// Sound entries built in memory and sound output through OpenAL Soft's
// loopback device, for the sound tests. Header only: the support library is
// linked into the installer's tests too, which have no engine.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "base/types.h"
#include "engine/sound/mixer.h"
#include "engine/sound/sample_cache.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_entry.h"
#include "platform/sound/sound_device.h"

constexpr u32 KFsoundRate = 22050;

// The real device of the tests is OpenAL Soft's null output, whether or not
// the test's environment says so; set before OpenAL reads its configuration.
inline const bool KFnullAudioOutput = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// A cached sound entry: cache head, sample header (rate, format, length), data.
inline std::vector<u8> KFsoundEntry(u32 rate, u8 format, u32 length, const std::vector<u8>& data) {
  std::vector<u8> e = {12, 2, 9, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0};
  e.push_back(rate & 0xFF);
  e.push_back(rate >> 8 & 0xFF);
  e.push_back(format);
  for (int i = 0; i < 4; ++i) e.push_back(length >> (8 * i) & 0xFF);
  e.insert(e.end(), data.begin(), data.end());
  return e;
}

// Entries the sound code loads by id while a fixture runs.
inline std::map<u32, std::vector<u8>>& KFsoundEntries() {
  static std::map<u32, std::vector<u8>> entries;
  return entries;
}

inline bool KFloadSoundEntry(u32 id, const u8** entry, u32* size) {
  auto it = KFsoundEntries().find(id);
  if (it == KFsoundEntries().end()) return false;
  *entry = it->second.data();
  *size = static_cast<u32>(it->second.size());
  return true;
}

struct KFframes {
  std::vector<f32> left, right;
  size_t size() const { return left.size(); }
};

// Mixes the next frames of the loopback device.
inline KFframes KFrender(u32 frames) {
  std::vector<f32> mixed(frames * 2);
  EXPECT_TRUE(PLsoundRenderLoopback(mixed.data(), frames));
  KFframes out;
  for (u32 i = 0; i < frames; ++i) {
    out.left.push_back(mixed[2 * i]);
    out.right.push_back(mixed[2 * i + 1]);
  }
  return out;
}

// Sound on over the loopback device at 22050 Hz, entries from KFsoundEntries;
// the start-up sound has played out and the sample cache is empty.
inline void KFsoundStart() {
  ZXsoundShutdown();  // an earlier start-up in this process left sound on its own device
  // Full volume, whatever an earlier test of the settings left.
  for (i32 line : {ZXmixerLineMaster, ZXmixerLineWave}) ZXmixerSetVolume(line, 100);
  KFsoundEntries().clear();
  ZXsoundSetEntryLoader(KFloadSoundEntry);
  PLsoundUseLoopback(KFsoundRate);
  ASSERT_TRUE(ZXsoundInit(nullptr, nullptr));
  ZXsoundUpdate();
  KFrender(512);
  ZXsoundUpdate();
  ZXsampleCacheClear();
  ASSERT_EQ(ZXsoundVoiceCount(), 0u);
}

inline void KFsoundStop() {
  ZXsoundShutdown();
  PLsoundUseLoopback(0);
  ZXsoundSetEntryLoader(nullptr);
  KFsoundEntries().clear();
}

class KFsoundTest : public ::testing::Test {
 protected:
  void SetUp() override { KFsoundStart(); }
  void TearDown() override { KFsoundStop(); }
};
