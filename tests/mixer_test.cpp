// The mixer: which lines it takes, and how control values become percentages.

#include <gtest/gtest.h>

#include <vector>

#include "engine/sound/mixer.h"
#include "platform/sound/mixer_device.h"

namespace {

// Runs the mixer on sound cards made up from plain data. This helper describes one line, a test
// nests source lines under an output, and the fixture installs the card and starts the mixer again
// so that it chooses its lines anew. The mixer's state is global, so the fixture puts the default
// card back after each test. The conversion between values and percentages is tested by itself,
// without a card.
PLmixerCardLine line(PLmixerComponent component, bool active, i32 minimum, i32 maximum, i32 value) {
  PLmixerCardLine l;
  l.component = component;
  l.active = active;
  l.minimum = minimum;
  l.maximum = maximum;
  l.value = value;
  return l;
}

class Mixer : public ::testing::Test {
 protected:
  void use(const std::vector<PLmixerCardLine>& card) {
    // The card has to be in place before ZXmixerInit, which picks the lines and takes the initial
    // volumes from it.
    PLmixerUseCard(&card);
    ZXmixerInit();
  }
  void TearDown() override {
    PLmixerUseCard(nullptr);
    ZXmixerInit();
  }
};

}  // namespace

TEST(MixerPercent, ReadAndWriteByUnits) {
  struct Case {
    PLmixerUnits units;
    i32 minimum, maximum, value, percentRead;
    i32 percentWritten, valueWritten;
  };
  // Results are cut off, not rounded: 32767 of 65535 is 49.998 percent and reads as 49, and 50
  // percent of 65535 is 32767.5 and writes 32767. The full signed range spans more than an i32 can
  // hold, so the difference of its bounds needs a wider type. A boolean reads as 0 even when set,
  // and writing gives the percentage back unchanged.
  const Case cases[] = {
      {PLmixerUnits::unsignedValue, 0, 65535, 32767, 49, 50, 32767},
      {PLmixerUnits::unsignedValue, 0, 65535, 65535, 100, 100, 65535},
      {PLmixerUnits::signedValue, -100, 100, 0, 50, 25, -50},
      {PLmixerUnits::signedValue, -2147483647 - 1, 2147483647, 0, 50, 100, 2147483647},
      // A control whose bounds are equal: no range, no division by zero.
      {PLmixerUnits::unsignedValue, 7, 7, 7, 0, 50, 7},
      {PLmixerUnits::signedValue, -3, -3, -3, 0, 100, -3},
      {PLmixerUnits::boolean, 0, 1, 1, 0, 40, 40},
  };
  for (const Case& c : cases) {
    PLmixerControl control{1, c.units, c.minimum, c.maximum};
    EXPECT_EQ(ZXmixerPercentOf(control, c.value), c.percentRead) << c.minimum << ".." << c.maximum;
    EXPECT_EQ(ZXmixerValueOf(control, c.percentWritten), c.valueWritten) << c.minimum << ".." << c.maximum;
  }
}

TEST_F(Mixer, InactiveSpeakersGiveWayToActiveHeadphones) {
  PLmixerCardLine speakers = line(PLmixerComponent::speakers, false, 0, 200, 100);
  PLmixerCardLine headphones = line(PLmixerComponent::headphones, true, 0, 100, 40);
  headphones.sources = {line(PLmixerComponent::waveOut, true, 0, 10, 3),
                        line(PLmixerComponent::compactDisc, true, 0, 10, 9)};
  use({speakers, headphones});
  // The wave and CD volumes come from the sources of the chosen output, scaled by their own
  // ranges: 3 of 0..10 is 30 percent.
  EXPECT_EQ(ZXmixerGetInitialVolume(ZXmixerLineMaster), 40);
  EXPECT_EQ(ZXmixerGetInitialVolume(ZXmixerLineWave), 30);
  EXPECT_EQ(ZXmixerGetInitialVolume(ZXmixerLineCd), 90);
  ZXmixerSetVolume(ZXmixerLineMaster, 75);
  EXPECT_EQ(ZXmixerGetVolume(ZXmixerLineMaster), 75);
  // The initial volume is the one found at the start; setting the volume to 75 does not move it
  // from 40.
  EXPECT_EQ(ZXmixerGetInitialVolume(ZXmixerLineMaster), 40);
}

TEST_F(Mixer, WithNoActiveOutputAnInactiveOneIsTaken) {
  use({line(PLmixerComponent::other, true, 0, 100, 10), line(PLmixerComponent::monitor, false, 0, 100, 60)});
  // The active line is of the kind "other", which is not taken as an output, so the inactive
  // monitor's 60 is read rather than 10.
  EXPECT_EQ(ZXmixerGetVolume(ZXmixerLineMaster), 60);
}

TEST_F(Mixer, MissingLinesReadZeroAndTakeNothing) {
  PLmixerCardLine speakers = line(PLmixerComponent::speakers, true, 0, 100, 80);
  PLmixerCardLine wave = line(PLmixerComponent::waveOut, true, 0, 100, 70);
  wave.hasVolume = false;
  speakers.sources = {wave};  // no CD line, and a wave line without a volume
  use({speakers});
  // Besides the two missing lines, -1 and 3 lie outside the line indexes and have to be harmless
  // in all three calls.
  for (i32 l : {ZXmixerLineWave, ZXmixerLineCd, -1, 3}) {
    ZXmixerSetVolume(l, 50);
    EXPECT_EQ(ZXmixerGetVolume(l), 0) << l;
    EXPECT_EQ(ZXmixerGetInitialVolume(l), 0) << l;
  }
  EXPECT_EQ(ZXmixerGetVolume(ZXmixerLineMaster), 80);

  use({});  // no mixer at all
  EXPECT_EQ(ZXmixerGetVolume(ZXmixerLineMaster), 0);
  // Nothing to compare afterwards: the call only has to return when there is no line to set.
  ZXmixerSetVolume(ZXmixerLineMaster, 50);
}

TEST_F(Mixer, EqualBoundsOnARealLine) {
  use({line(PLmixerComponent::speakers, true, 5, 5, 5)});
  EXPECT_EQ(ZXmixerGetInitialVolume(ZXmixerLineMaster), 0);
  ZXmixerSetVolume(ZXmixerLineMaster, 100);
  // Every percentage maps to the single value 5, and an empty range reads as 0, so even setting
  // 100 leaves 0.
  EXPECT_EQ(ZXmixerGetVolume(ZXmixerLineMaster), 0);
}
