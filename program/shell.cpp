// The shell: entry, start-up, window procedure, frame loop and exit sequence.

#include "program/shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/console/debug_console.h"
#include "engine/core/random.h"
#include "engine/debug/hooks.h"
#include "engine/input/capture.h"
#include "engine/input/devices.h"
#include "engine/input/poll.h"
#include "engine/memory/cache.h"
#include "engine/net/net_session.h"
#include "engine/options/option_store.h"
#include "engine/physics/physics_step.h"
#include "engine/resources/archives.h"
#include "engine/script/classes/initexit.h"
#include "engine/script/key_queue.h"
#include "engine/script/snapshot.h"
#include "engine/script/strings.h"
#include "engine/shell/directx_probe.h"
#include "engine/shell/progress_dialog.h"
#include "engine/sound/mixer.h"
#include "engine/sound/sound.h"
#include "engine/stats/clock.h"
#include "engine/stats/counters.h"
#include "engine/stats/stat_page_draw.h"
#include "engine/text/language.h"
#include "game/world/world.h"
#include "graphics/d3d7/dx7_enumerate.h"
#include "graphics/driver_dialog/driver_dialog.h"
#include "graphics/scene/scene_pass.h"
#include "graphics/software/software_driver.h"
#include "graphics/sprites/spr3_init.h"
#include "platform/dialog/message_box.h"
#include "platform/input/input_keys.h"
#include "platform/system/system.h"
#include "platform/video/messages.h"

namespace {

constexpr u32 kDebugFlagEntry = 0x100;
constexpr int kExitDirectXTooOld = 10;
constexpr i32 kProgressSteps = 9;
constexpr u32 kSnapshotBufferBytes = 0x40000;
constexpr u32 kSessionWaitMs = 20;
constexpr u8 kDirectPlayListUntested = 1;
constexpr u32 kDirectPlayVersion = 9999;
constexpr ZXguid kApplicationGuid = {0xFCE451C1, 0x814A, 0x4DC5, {0x93, 0xFB, 0xDC, 0x38, 0x52, 0x34, 0x2D, 0xCE}};

constexpr u32 kCacheLowMemory = 0x800000;     // 8 MiB
constexpr u64 kSmallMachine = 0x2000000;      // 32 MiB
constexpr u64 kQuarterLimit = 0x6000000;      // 96 MiB
constexpr u32 kCacheLargeMachine = 0x1800000; // 24 MiB

void hideCursor() { PLcursorShow(false); }

// Runs the section and returns its duration in milliseconds, for the frame times.
template <class Fn>
f32 timed(Fn&& section) {
  u32 start = ZXtimeMs();
  section();
  return static_cast<f32>(ZXtimeMs() - start);
}

// Game time is ZXtimeMs minus ZXgameTimeBase, so moving the base hides a pause: deactivated at
// 10000 and back at 14000, the base grows by 4000 and game time goes on where it stopped. Renderer
// and console are touched only on a real change and only while the display is up.
void activateApp(bool nowActive) {
  bool changed = nowActive != (ZXshell.active != 0);
  ZXshell.active = nowActive ? 1 : 0;
  if (nowActive) {
    // Game time stands still over the inactive span.
    if (changed && ZXshell.deactivationStamp != 0) ZXgameTimeBase += ZXtimeMs() - ZXshell.deactivationStamp;
    if (ZXshell.displayUp && changed) {
      ZXrenderReactivate();
      ZXconsoleSetup(ZXrenderGetFrontBuffer());
      hideCursor();
    }
  } else {
    ZXshell.deactivationStamp = ZXtimeMs();
    if (ZXshell.displayUp && changed) {
      ZXrenderEvictTextures();
      ZXconsoleRelease();
    }
  }
}


// Steps physics by the game time since the previous call, in seconds. A previousPhysicsMs of 0
// means there was no earlier step; the previous time is then set 1 ms back, so the first step
// covers 0.001 s and not all the time since the base.
void runPhysics() {
  ZXshellState& s = ZXshell;
  u32 t = ZXtimeMs() - ZXgameTimeBase;
  f64 tf = ZXtimeMsDouble() - ZXgameTimeBase;
  if (s.previousPhysicsMs == 0) {
    s.previousPhysicsFine = tf - 1.0;
    s.previousPhysicsMs = t - 1;
  }
  if (!s.physicsHold1 && !s.physicsHold2) {
    s.physicsElapsed = static_cast<f32>((tf - s.previousPhysicsFine) * 0.001);
    ZXphysicsStep(static_cast<i32>(t), s.physicsElapsed);
  }
  // Also when held, so that a hold is not made up afterwards.
  s.previousPhysicsFine = tf;
  s.previousPhysicsMs = t;
}

// Stands in for physics and logic while debugPause is set: only level 7 runs, with -1 in place of
// the game time. The console is compared afterwards, so a change of consoleWanted during that run
// takes effect in the same frame.
void runDebugPause() {
  ZXshellState& s = ZXshell;
  ZS_run_levels(-1, 7, 7);
  if (s.consoleWanted != s.consoleShown) {
    if (s.consoleWanted) ZXconsoleOpen();
    else ZXconsoleClose();
  }
  s.consoleShown = s.consoleWanted;
}

void runSnapshotRequest() {
  ZXshellState& s = ZXshell;
  if (s.snapshotRequest == ZXsnapshotRequestLoad) {
    void* buffer = std::malloc(kSnapshotBufferBytes);
    u32 size = kSnapshotBufferBytes;
    // The object is told of the load only when both the read and the load succeed. The request is
    // cleared in either case, so a failed load is not tried again each frame.
    if (buffer && ZXregRead("Interpreter", s.snapshotName, buffer, &size, nullptr) &&
        ZS_snapshot_load(ZS_snapshot_classes(), buffer, size))
      ZXbroadcastInitExit(initexit_slotAfterLoad, s.snapshotName);
    std::free(buffer);
    s.snapshotRequest = 0;
  } else if (s.snapshotRequest == ZXsnapshotRequestSave) {
    // Sent before the snapshot is taken, so that what the handler changes is saved with it.
    ZXbroadcastInitExit(initexit_slotBeforeSave, s.snapshotName);
    u32 size = 0;
    if (void* block = ZS_snapshot_save(&size)) {
      ZXregWrite("Interpreter", s.snapshotName, block, size, ZXregTypeBinary);
      std::free(block);
    }
    // Cleared before the last call, so that a new request made by its handler is kept for the next
    // frame.
    s.snapshotRequest = 0;
    ZXbroadcastInitExit(initexit_slotAfterSave, s.snapshotName);
  }
}

}  // namespace

// A capture request lasts one frame and must be renewed to continue. During a capture the input is
// polled and then cleared, so the rest of the frame does not react to the key being captured.
void ZXrunInputStep() {
  ZXshellState& s = ZXshell;
  if (s.captureRequested) {
    s.captureRunning = 1;
    s.captureResult = ZXinputCaptureChange(&s.captureDevice, &s.captureObject) ? 1 : 0;
    ZXinputPoll();
    ZXinputClearFrame();
  } else {
    s.captureRunning = 0;
    ZXinputPoll();
    if (!ZXinputKeepInput()) ZXinputClearFrame();
  }
  s.captureRequested = 0;
}

// ---------------------------------------------------------------- entry

int ZXwinMain(int, char**) {
  // The order matters: ZXstartup creates the window and picks the driver that ZXinitDisplay opens,
  // and the objects start once the display is up.
  ZXdebugHooks.ctrl(kDebugFlagEntry, 0);
  if (!ZXcheckDirectX()) return kExitDirectXTooOld;
  if (!ZXstartup(nullptr)) return 0;
  if (!ZXpumpMessages(false)) return 0;  // a quit is already queued
  ZXprogressPrint("Display init...");
  ZXinitDisplay();
  ZXstartObjects();
  ZXprogressClose();
  hideCursor();
  // Set just before the loop, so that the time spent loading does not count as game time.
  ZXgameTimeBase = ZXtimeMs();
  ZXframeLoop();
  ZXexitSequence();
  return 0;
}

bool ZXcheckDirectX() {
  u32 language = ZXlocaleGetLanguage();
  const char* format = "Please install DirectX %i or higher (%i.%2i)";
  const char* caption = "Fatal error";
  if (language == ZXlanguageGerman) {
    // The escape is the single byte of o-umlaut in Windows-1252; it ends before the h, which is no
    // hexadecimal digit.
    format = "Bitte DirectX %i oder h\xF6her installieren (%i.%2i)";
    caption = "Fataler Fehler";
  } else if (language == ZXlanguageDutch) {
    format = "Gelieve DirectX %i of hoger te installeren (%i.%2i)";
    caption = "Fatale fout";
  }
  u32 code = ZXdxGetVersion();
  if (code >= ZXdirectXRequired) return true;
  char text[512];
  // The version code holds the major number above bit 8 and the minor one in the low byte: 0x0205
  // prints as "2. 5", since %2i pads with a space.
  int n = std::snprintf(text, sizeof text, format, 3, static_cast<int>(code >> 8), static_cast<int>(code & 0xFF));
  // Then what the platform says is missing, so that the player learns what to install.
  const char* reason = ZXdxFailureReason();
  // snprintf returns the length it wanted to write, so a value of the buffer's size or more means
  // the text was cut and has no room for the reason.
  if (*reason && n > 0 && static_cast<size_t>(n) < sizeof text)
    std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "\n\n%s", reason);
  PLmessageBox(text, caption, PLboxIcon::stop);
  return false;
}

// ---------------------------------------------------------------- start-up

u32 ZXcacheSize(u64 physicalBytes, bool lowMemorySimulated) {
  // A quarter of the memory in the middle range: 64 MiB gives 16 MiB. At exactly 32 MiB the
  // quarter is 8 MiB, the same as the low-memory size, so there is no jump at that border.
  if (physicalBytes < kSmallMachine || lowMemorySimulated) return kCacheLowMemory;
  u64 quarter = physicalBytes / 4;
  return quarter < kQuarterLimit ? static_cast<u32>(quarter) : kCacheLargeMachine;
}

bool ZXstartup(PLinstance instance) {
  // Done first, since later steps use relative names such as "*.bit". A failure is only traced.
  if (!PLsetCurrentDirectory(PLprogramDir())) ZXtrace("$$$ cannot change to the program's folder %s", PLprogramDir().c_str());
  // Created hidden; ZXinitDisplay shows it.
  ZXmainWindow = PLwindowCreate("Knallfix", ZXwndProc);
  if (ZXmainWindow == nullptr) ZXfatal("The main window could not be created: %s", PLwindowError());
  ZXdebugHooks.addCrash(ZXhideWindowOnCrash, "hideWindow", true);
  ZXregOpen("Knallfix", 1, false);

  // Both renderers are set up before the dialog, whose result is an index into the drivers.
  ZXdx7Enumerate(1);
  ZXswrRegister();
  ZXshell.driverIndex = ZXdriverDialog(instance, ZXmainWindow, &ZXshell.modeIndex, &ZXshell.openFlags, 0);
  // A negative index means no driver was chosen; ZXwinMain then ends with exit code 0.
  if (ZXshell.driverIndex < 0) return false;
  if (const ZXrenderDriver* driver = ZXrenderGetDriver(ZXshell.driverIndex))
    ZXregWrite(nullptr, "Renderer", driver->id, static_cast<u32>(std::strlen(driver->id) + 1), ZXregTypeText);

  ZXprogressOpen(instance, kProgressSteps);
  // The variable only has to exist; its value is not looked at.
  ZXmemInit(ZXcacheSize(PLphysicalMemory(), std::getenv("SIM_LOW_MEMORY") != nullptr));
  ZXspr3Init();
  ZXbitScan("*.bit");
  ZXsoundInit(ZXmainWindow, nullptr);
  ZXmixerInit();
  ZXnetInit(&kApplicationGuid, kDirectPlayListUntested, kDirectPlayVersion);
  ZXinputInit(instance, ZXmainWindow, 0);
  ZXrandomSeed(PLrunSeed());  // every run deals other dice
  return true;
}

// ---------------------------------------------------------------- messages

bool ZXpumpMessages(bool wait) {
  // Empties the queue without blocking, then waits only if the caller asked for it and the
  // application is still inactive. False means quit and ends ZXframeLoop.
  PLmessage msg;
  while (PLpeekMessage(&msg)) {
    if (msg.message == PLmsgQuit) return false;
    PLdispatchMessage(msg);
  }
  // An activation among the messages above ends the wait: a Windows queue
  // would wake the loop with the messages that follow an activation, ours
  // would stay blocked until some other event came.
  if (wait && !ZXshell.active) {
    // The peers of an open session count a machine that stops answering as
    // gone: the session is serviced between short waits, never blocked on.
    if (ZXnetKeepSessionAlive()) {
      // Returns after at most 20 ms even without a message, so that the loop comes back here to
      // service the session again.
      PLwaitForMessage(kSessionWaitMs);
      return true;
    }
    if (!PLgetMessage(&msg)) return false;
    PLdispatchMessage(msg);
  }
  return true;
}

PLresult ZXwndProc(PLwindow* window, u32 message, PLwparam wParam, PLlparam lParam) {
  switch (message) {
    case PLmsgClose:
      // Only asks for the end: the window stays until the pump meets PLmsgQuit, the loop stops and
      // ZXexitSequence destroys it.
      PLpostQuitMessage(0);
      return 0;
    case PLmsgActivateApp:
      activateApp(wParam == 1);
      return PLdefWindowProc(window, message, wParam, lParam);
    case PLmsgKeyDown:
      // Pushed with character 0: Escape (0x1B) gives 0x1B0000 here, and its character 27 follows
      // as a separate PLmsgChar entry.
      ZXkeyPush(0, static_cast<u32>(wParam) << 16);  // the virtual key in bits 16-23
      return 0;
    case PLmsgChar:
      ZXkeyPush(static_cast<u32>(wParam), static_cast<u32>(lParam));
      return 0;
    default:
      // PLmsgSysKeyDown comes here too, so keys pressed with Alt are not pushed, and Alt+F4 turns
      // into PLmsgClose.
      return PLdefWindowProc(window, message, wParam, lParam);
  }
}

// ---------------------------------------------------------------- display and first objects

bool ZXinitDisplay() {
  if (!ZXrenderSetMode(ZXmainWindow, ZXshell.driverIndex, ZXshell.modeIndex, ZXshell.openFlags | ZXrenderOpenZBuffer)) {
    // Running on without a display would draw into surfaces that are not there.
    const ZXrenderDriver* driver = ZXrenderGetDriver(ZXshell.driverIndex);
    const char* name = driver ? driver->name : "?";
    ZXtrace("$$$ ZXinitDisplay: mode %i of driver %s could not be set", ZXshell.modeIndex, name);
    ZXfatal("The display mode could not be set (%s, mode %i)", name, ZXshell.modeIndex);
  }
  ZXmemFlush();
  PLwindowShow(ZXmainWindow);
  ZXconsoleSetup(ZXrenderGetFrontBuffer());
  // Set last: until then activateApp leaves the renderer and the console alone.
  ZXshell.displayUp = 1;
  return true;
}

bool ZXstartObjects() {
  using InitFn = ZS_object*(ZS_object*);
  // ZXrunFrame looks for the world at object index 1, so initexit is created first and the world
  // second. A class given in worldClass must count as a "world" there, or the first frame quits.
  ZS_object* initexit = ZS_obj_create(initexit_class());
  ZS_slotAs<InitFn>(initexit, ZS_slotInit)(initexit);
  ZS_object* world = ZS_obj_create(ZXshell.worldClass ? *ZXshell.worldClass : world_class());
  ZS_slotAs<InitFn>(world, ZS_slotInit)(world);
  return true;
}

void ZXhideWindowOnCrash() {
  // Keeps a later activation change from reaching the renderer or the console.
  ZXshell.displayUp = 0;
  PLwindowHide(ZXmainWindow);
}

// Calls the slot numbered by operation on the first initexit object only. The name is passed as a
// script string: a byte for the capacity 255, a byte for the length, then the characters without a
// closing zero. It lies on the stack and is valid only during the call.
void ZXbroadcastInitExit(int operation, const char* name) {
  const u32 initexitId = initexit_class().id();
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i) {
    if (!ZS_obj_isa(obj, initexitId)) continue;
    u8 text[2 + 255];
    // The remainder keeps the length within its byte and the copy within the 255 characters of the
    // buffer.
    size_t length = std::strlen(name) % 256;
    text[0] = 255;
    text[1] = static_cast<u8>(length);
    std::memcpy(text + 2, name, length);
    ZS_slotAs<initexit_snapshotFn>(obj, operation)(obj, reinterpret_cast<ZS_string*>(text));
    return;
  }
}

void ZXminimize(PLwindow* window) { PLwindowMinimize(window); }

bool ZXfalse() { return false; }

void ZXstatsKeyCheck() {
  if (ZXinputKeys()[PLkeyNumLock]) ZXstatsToggle();
}

// ---------------------------------------------------------------- frame loop

void ZXframeLoop() {
  // While active the pump returns once the queue is empty, so frames follow each other directly;
  // while inactive it may block.
  while (ZXpumpMessages(!ZXshell.active)) {
    if (ZXshell.active) ZXrunFrame();  // inactive: back to waiting for the next message
  }
}

void ZXrunFrame() {
  ZXshellState& s = ZXshell;
  ZXframeTimes& times = s.frameTimes;
  ZS_object* world = ZS_obj_by_index(1);
  // Without a world there is nothing to run, so deleting it ends the game through the normal quit
  // path.
  if (world == nullptr || !ZS_obj_isa_name(world, "world")) {
    PLpostQuitMessage(0);
    return;
  }
  ZXframeStartMs = ZXtimeMs();
  ZXrunInputStep();
  times.input = static_cast<f32>(ZXtimeMs() - ZXframeStartMs);
  times.sound = timed(ZXsoundUpdate);
  ZXstatsKeyCheck();
  // Taken once, before runDebugPause can change consoleShown, so that drawing and presenting are
  // either both done or both skipped in a frame.
  const bool consolePaused = s.debugPause && s.consoleShown;
  if (!consolePaused) times.render = timed(ZXrenderFrame);

  if (s.debugPause) {
    runDebugPause();
  } else {
    times.physics = timed(runPhysics);
    // Reads the clock again, so logic gets the game time after physics has run.
    times.logic = timed([] { ZS_run_levels(static_cast<i32>(ZXtimeMs() - ZXgameTimeBase), 1, 6); });
  }

  if (!consolePaused) {
    times.swap = timed([] {
      ZXstatsDraw();
      ZXrenderPresent(0, 0);
    });
    ZXstatPageFrame();
  }

  // Handled at the end of the frame, so the pause starts with the next one. A console already
  // marked as shown is opened here, because runDebugPause acts only when wanted and shown differ.
  if (s.pauseRequest) {
    s.debugPause = 1;
    if (s.consoleShown) ZXconsoleOpen();
    s.pauseRequest = 0;
  }
  // Runs after the levels have finished, so a snapshot is never taken or loaded in the middle of
  // them.
  runSnapshotRequest();
  if (s.minimizeRequest) {
    s.minimizeRequest = 0;
    ZXminimize(ZXmainWindow);
  }
}

// ---------------------------------------------------------------- exit sequence

void ZXexitSequence() {
  // Tears down in reverse order of use: objects go while renderer and console still exist, the
  // console before the renderer, and the window last.
  ZS_obj_delete_all();
  if (ZXshell.debugPause && ZXshell.consoleShown) {
    ZXconsoleClose();
    ZXshell.consoleShown = 0;
  }
  ZXconsoleRelease();
  ZXrenderShutdown();
  ZXshell.displayUp = 0;
  PLcursorShow(true);
  PLwindowDestroy(ZXmainWindow);
  ZXmainWindow = nullptr;
}
