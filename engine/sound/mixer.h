// The game's volume settings on the mixer (platform/sound/mixer_device.h): the
// output line of mixer device 0 (speakers, else headphones, else monitor) is
// the master volume; among its sources the wave-out line is the effects
// volume and the compact-disc line the CD volume. Volumes are percentages.
#pragma once

#include "base/types.h"

struct PLmixerControl;

constexpr i32 ZXmixerLineMaster = 0;
constexpr i32 ZXmixerLineWave = 1;
constexpr i32 ZXmixerLineCd = 2;
constexpr i32 ZXmixerLineCount = 3;

// Finds the lines and their volume controls and records their volumes; once at start-up.
void ZXmixerInit();
// The volume of a line found at start; 0 for a line without a volume control.
i32 ZXmixerGetInitialVolume(i32 line);
i32 ZXmixerGetVolume(i32 line);
// Nothing for a line without a volume control.
void ZXmixerSetVolume(i32 line, i32 percent);

// A control's value as a percentage of its range, and back (rounded toward zero).
i32 ZXmixerPercentOf(const PLmixerControl& control, i32 value);
i32 ZXmixerValueOf(const PLmixerControl& control, i32 percent);
