// The mixer: volume controls in the manner of a sound card's mixer (a device
// with destination lines, each with its source lines, each line with a volume
// control). The volumes are our own output gains. The built-in card has one
// active speakers line, the master volume, with two sources: the wave-out
// line (everything the sound device plays) and the compact-disc line (the CD
// drive's audio). The built-in card keeps its values from run to run in the
// settings store (the registry key SOFTWARE\Halmberg\Knallfix\mixer of the
// current user), as a system mixer keeps its own; its first use reads them.
#pragma once

#include <vector>

#include "base/types.h"

enum class PLmixerComponent { speakers, headphones, monitor, waveOut, compactDisc, other };
enum class PLmixerUnits { signedValue, unsignedValue, boolean };

struct PLmixerLine {
  u32 id;
  PLmixerComponent component;
  bool active;
  u32 sourceCount;  // destination lines only
};

struct PLmixerControl {
  u32 id;
  PLmixerUnits units;
  i32 minimum;
  i32 maximum;
};

u32 PLmixerDeviceCount();
u32 PLmixerDestinationCount(u32 device);
bool PLmixerGetDestination(u32 device, u32 index, PLmixerLine* line);
bool PLmixerGetSource(u32 device, u32 destination, u32 index, PLmixerLine* line);
// The volume control of a line; false when it has none.
bool PLmixerGetVolumeControl(u32 device, u32 lineId, PLmixerControl* control);
bool PLmixerGetValue(u32 device, u32 controlId, i32* value);
// The value is held to the control's bounds.
bool PLmixerSetValue(u32 device, u32 controlId, i32 value);

// What a line's volume acts on.
enum class PLmixerEffect { none, master, wave, cd };

// A line of a card: its volume control and, for a destination, its sources.
struct PLmixerCardLine {
  PLmixerComponent component = PLmixerComponent::other;
  bool active = true;
  bool hasVolume = true;
  PLmixerUnits units = PLmixerUnits::unsignedValue;
  i32 minimum = 0;
  i32 maximum = 65535;
  i32 value = 65535;
  PLmixerEffect effect = PLmixerEffect::none;
  std::vector<PLmixerCardLine> sources;
  u32 lastSet = 0;  // the number of the value set that changed it last (the card's sets count from 1)
};

// Puts a card of other lines in place of the built-in one (tests); a card
// without lines is a machine without a mixer, and such a card keeps nothing.
// Null goes back to the built-in card as on a machine that kept nothing: full
// volumes, the kept values removed.
void PLmixerUseCard(const std::vector<PLmixerCardLine>* destinations);
// The lines of the card in use, as they stand.
std::vector<PLmixerCardLine> PLmixerCardLines();
