// The fixture of the input tests: the real SDL path under the offscreen
// driver. Input goes into SDL's queue (pushed events, virtual joysticks), the
// input layer sees it there, and every frame drains the queue afterwards as
// the window module's message pump does.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/capture.h"
#include "engine/input/devices.h"
#include "engine/input/poll.h"
#include "engine/input/signals.h"
#include "platform/input/input_formats.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/temp_folder.h"

class InputTest : public ::testing::Test {
 protected:
  static constexpr f64 kFrameMs = 16.0;
  static constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(kSubsystems), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("input test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    PLtestClockInstall();
    ZXshell.captureRequested = 0;
    ZXshell.captureRunning = 0;
    ZXsetKeepInput(1);
  }

  void TearDown() override {
    ZXinputRelease();
    for (i32 j : joysticks_) PLvirtualJoystickDetach(j);
    PLtestClockRemove();
    if (window_) SDL_DestroyWindow(window_);
    // Only what SetUp started: SDL counts its starts, and the rest of the
    // process (the OpenGL device's context) keeps its video.
    SDL_QuitSubSystem(kSubsystems);
  }

  void start() { ZXinputInit(nullptr, nullptr, 0); }

  i32 attach(PLvirtualJoystickKind kind, i32 axes, i32 buttons, i32 hats) {
    i32 handle = PLvirtualJoystickAttach(kind, axes, buttons, hats);
    EXPECT_GE(handle, 0) << SDL_GetError();
    joysticks_.push_back(handle);
    return handle;
  }

  void detach(i32 handle) {
    PLvirtualJoystickDetach(handle);
    std::erase(joysticks_, handle);
  }

  // One frame's input step as the frame loop runs it; the message pump then
  // empties SDL's queue.
  void frame() {
    PLtestClockAdvance(kFrameMs);
    ZXrunInputStep();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  static u32 keyCode(u8 key) { return 0x01000000u | key; }
  static u32 mouseCode(u32 offset) { return 0x02000000u | offset; }
  static u32 joystickCode(u32 offset) { return 0x03000000u | offset; }

  kftest::TraceCapture trace_;
  SDL_Window* window_ = nullptr;
  std::vector<i32> joysticks_;
};
