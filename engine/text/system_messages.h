// The built-in system texts: captions and buttons, the 3D-driver dialog and
// the sound warning, in the seven languages of engine/text/language.h.
#pragma once

#include "base/types.h"

// A text's id: (index << 16) | group.
constexpr u32 ZXsysMessageId(u32 group, u32 index) { return index << 16 | group; }

// Group 0: captions and buttons.
constexpr u32 ZXtextError = ZXsysMessageId(0, 0);
constexpr u32 ZXtextOk = ZXsysMessageId(0, 1);
constexpr u32 ZXtextCancel = ZXsysMessageId(0, 2);
// Group 1: the 3D-driver dialog and the software driver's name.
constexpr u32 ZXtextHardwareRenderer = ZXsysMessageId(1, 0);
constexpr u32 ZXtextSoftwareRenderer = ZXsysMessageId(1, 1);
constexpr u32 ZXtextChooseDriver = ZXsysMessageId(1, 2);
constexpr u32 ZXtextNoDriver = ZXsysMessageId(1, 3);
constexpr u32 ZXtextSoftwareMode = ZXsysMessageId(1, 4);
constexpr u32 ZXtextDriversAvailable = ZXsysMessageId(1, 5);
constexpr u32 ZXtextResolutions = ZXsysMessageId(1, 6);
constexpr u32 ZXtextOptions = ZXsysMessageId(1, 7);
constexpr u32 ZXtextTripleBuffering = ZXsysMessageId(1, 8);
constexpr u32 ZXtextTruecolor = ZXsysMessageId(1, 9);
constexpr u32 ZXtextDeepZBuffer = ZXsysMessageId(1, 10);
constexpr u32 ZXtextSkipDialog = ZXsysMessageId(1, 11);
// Group 2: the sound warning.
constexpr u32 ZXtextSoundFailed = ZXsysMessageId(2, 0);
constexpr u32 ZXtextWarning = ZXsysMessageId(2, 1);

// The text in the chosen language (choosing it first when needed), the
// English one where that language has none, "" for an id without a text.
const char* ZXsysMessage(u32 id);
