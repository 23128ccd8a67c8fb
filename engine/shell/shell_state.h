// The shell's state, which the engine and the graphics read: the main
// window, the game time base, the frame start and the frame's bookkeeping.
// The game program's shell sets it up and drives it.
#pragma once

#include "base/types.h"
#include "engine/script/objects.h"
#include "platform/video/window.h"

// Milliseconds each section of the last frame took, for the statistics page.
struct ZXframeTimes {
  f32 input;
  f32 sound;  // "repeat sound"
  f32 render;
  f32 physics;
  f32 logic;
  f32 swap;
};

constexpr u32 ZXsnapshotRequestLoad = 1;
constexpr u32 ZXsnapshotRequestSave = 2;

// The shell's state. The main window, the game time base and the frame
// start, which other modules read, are the globals below.
struct ZXshellState {
  u8 active = 1;     // the application is active (last PLmsgActivateApp)
  u8 displayUp = 0;  // set by ZXinitDisplay, cleared at exit and by a crash
  i32 driverIndex = 0;
  i32 modeIndex = 0;
  u32 openFlags = 0;
  u32 deactivationStamp = 0;  // ZXtimeMs() at the last deactivation
  u32 previousPhysicsMs = 0;  // game time of the last physics step; 0: none yet
  f64 previousPhysicsFine = 0.0;
  f32 physicsElapsed = 0.0f;  // seconds handed to the last physics step
  u8 physicsHold1 = 0;        // either hold skips the physics step
  u8 physicsHold2 = 0;
  u8 debugPause = 0;  // the frame runs only run level 7
  u8 pauseRequest = 0;
  u8 minimizeRequest = 0;
  u32 snapshotRequest = 0;  // ZXsnapshotRequestLoad or ZXsnapshotRequestSave
  char snapshotName[256] = {};
  u8 consoleShown = 1;
  u8 consoleWanted = 1;
  u8 captureRequested = 0;  // input capture for the key-binding editor
  u8 captureRunning = 0;
  u32 captureResult = 0;
  u32 captureDevice = 0;
  u32 captureObject = 0;
  ZXframeTimes frameTimes = {};
  // The class of object 1: null for "world". A test program puts a class
  // derived from "world" here before the start-up.
  const ZS_class* worldClass = nullptr;
};

extern ZXshellState ZXshell;
extern PLwindow* ZXmainWindow;
extern u32 ZXgameTimeBase;  // game time is ZXtimeMs() - ZXgameTimeBase
extern u32 ZXframeStartMs;  // ZXtimeMs() when the current frame began
