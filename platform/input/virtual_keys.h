// Windows virtual-key codes, as the game's key messages carry them.
#pragma once

#include "base/types.h"

constexpr u8 PLvkCancel = 0x03;
constexpr u8 PLvkBack = 0x08;
constexpr u8 PLvkTab = 0x09;
constexpr u8 PLvkClear = 0x0C;
constexpr u8 PLvkReturn = 0x0D;
constexpr u8 PLvkShift = 0x10;
constexpr u8 PLvkControl = 0x11;
constexpr u8 PLvkMenu = 0x12;  // Alt
constexpr u8 PLvkPause = 0x13;
constexpr u8 PLvkCapital = 0x14;
constexpr u8 PLvkHangul = 0x15;
constexpr u8 PLvkHanja = 0x19;
constexpr u8 PLvkEscape = 0x1B;
constexpr u8 PLvkConvert = 0x1C;
constexpr u8 PLvkNonConvert = 0x1D;
constexpr u8 PLvkModeChange = 0x1F;
constexpr u8 PLvkSpace = 0x20;
constexpr u8 PLvkPrior = 0x21;  // Page Up
constexpr u8 PLvkNext = 0x22;   // Page Down
constexpr u8 PLvkEnd = 0x23;
constexpr u8 PLvkHome = 0x24;
constexpr u8 PLvkLeft = 0x25;
constexpr u8 PLvkUp = 0x26;
constexpr u8 PLvkRight = 0x27;
constexpr u8 PLvkDown = 0x28;
constexpr u8 PLvkSelect = 0x29;
constexpr u8 PLvkExecute = 0x2B;
constexpr u8 PLvkSnapshot = 0x2C;  // Print Screen
constexpr u8 PLvkInsert = 0x2D;
constexpr u8 PLvkDelete = 0x2E;
constexpr u8 PLvkHelp = 0x2F;
constexpr u8 PLvk0 = 0x30;  // '0' to '9' follow
constexpr u8 PLvkA = 0x41;  // 'A' to 'Z' follow
constexpr u8 PLvkLeftWin = 0x5B;
constexpr u8 PLvkRightWin = 0x5C;
constexpr u8 PLvkApps = 0x5D;
constexpr u8 PLvkSleep = 0x5F;
constexpr u8 PLvkNumpad0 = 0x60;  // to PLvkNumpad0 + 9
constexpr u8 PLvkMultiply = 0x6A;
constexpr u8 PLvkAdd = 0x6B;
constexpr u8 PLvkSeparator = 0x6C;
constexpr u8 PLvkSubtract = 0x6D;
constexpr u8 PLvkDecimal = 0x6E;
constexpr u8 PLvkDivide = 0x6F;
constexpr u8 PLvkF1 = 0x70;  // to F24 = 0x87
constexpr u8 PLvkF4 = 0x73;
constexpr u8 PLvkF10 = 0x79;
constexpr u8 PLvkF13 = 0x7C;
constexpr u8 PLvkNumLock = 0x90;
constexpr u8 PLvkScroll = 0x91;
constexpr u8 PLvkBrowserBack = 0xA6;
constexpr u8 PLvkBrowserForward = 0xA7;
constexpr u8 PLvkBrowserRefresh = 0xA8;
constexpr u8 PLvkBrowserStop = 0xA9;
constexpr u8 PLvkBrowserSearch = 0xAA;
constexpr u8 PLvkBrowserFavorites = 0xAB;
constexpr u8 PLvkBrowserHome = 0xAC;
constexpr u8 PLvkVolumeMute = 0xAD;
constexpr u8 PLvkVolumeDown = 0xAE;
constexpr u8 PLvkVolumeUp = 0xAF;
constexpr u8 PLvkMediaNext = 0xB0;
constexpr u8 PLvkMediaPrev = 0xB1;
constexpr u8 PLvkMediaStop = 0xB2;
constexpr u8 PLvkMediaPlayPause = 0xB3;
constexpr u8 PLvkLaunchMail = 0xB4;
constexpr u8 PLvkLaunchMediaSelect = 0xB5;
constexpr u8 PLvkLaunchApp1 = 0xB6;
constexpr u8 PLvkLaunchApp2 = 0xB7;
constexpr u8 PLvkOem1 = 0xBA;       // ;:
constexpr u8 PLvkOemPlus = 0xBB;    // =+
constexpr u8 PLvkOemComma = 0xBC;
constexpr u8 PLvkOemMinus = 0xBD;
constexpr u8 PLvkOemPeriod = 0xBE;
constexpr u8 PLvkOem2 = 0xBF;       // /?
constexpr u8 PLvkOem3 = 0xC0;       // `~
constexpr u8 PLvkOem4 = 0xDB;       // [{
constexpr u8 PLvkOem5 = 0xDC;       // \|
constexpr u8 PLvkOem6 = 0xDD;       // ]}
constexpr u8 PLvkOem7 = 0xDE;       // '"
constexpr u8 PLvkOem102 = 0xE2;     // the extra key beside the left Shift
constexpr u8 PLvkCrSel = 0xF7;
constexpr u8 PLvkExSel = 0xF8;

// The virtual key of an SDL key event (scan code and key code); 0 for keys
// that have none. Letters follow the keyboard layout, as Windows' do; every
// other key is taken by its position on a US keyboard.
u8 PLvirtualKeyOf(int sdlScancode, int sdlKeycode);
