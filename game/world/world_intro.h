// "world_intro": the short scene before the first level of a single-player
// world: the world's backdrop model and the player's figure, with a camera
// and a light of the scene's own. A key or the end of the backdrop's second
// animation ends it; then it hands control back to the front end (by its
// return selector) and deletes itself. Before any other level it finishes
// in its first frame without a scene.
#pragma once

#include "engine/script/objrefs.h"

struct world_intro : ZS_object {
  i32 worldIndex;      // 0..3; 4 = the end sequence
  i32 levelIndex;      // the level about to be played
  i32 returnSelector;  // world_intro_returnNone or a selector of returnFromWorldIntro
  i32 skip;            // 1: finish at once, no scene
  ZS_objref owner;     // the world
  ZS_objref sceneCamera;
  ZS_objref sceneFigure;
  ZS_objref sceneBackdrop;
  ZS_objref sceneLight;
};

constexpr int world_intro_slotBuild = 4;   // void (intro)
constexpr int world_intro_slotFinish = 5;  // void (intro)

// Return selectors: after the profile screens, after a level end, after the
// level end of a saved game; none (the developer's sequence chooser).
constexpr i32 world_intro_returnToProfile = 0;
constexpr i32 world_intro_returnToNextLevel = 1;
constexpr i32 world_intro_returnToResume = 2;
constexpr i32 world_intro_returnNone = -666;

constexpr u32 world_intro_backdropModel = 0xa000fc41;  // + world index
constexpr u32 world_intro_firstAnimation = 0xd5f500b3;
constexpr u32 world_intro_secondAnimation = 0x5099d1ac;
constexpr u32 world_intro_figureAnimation = 0xc89d04fe;

// init: stores world, level and selector; builds the scene or sets skip.
ZS_object* world_intro_init(world_intro* self, i32 worldIndex, i32 levelIndex, i32 returnSelector);
// Creates an intro and runs its init: the scene (or its skip) for the world and level.
world_intro* world_intro_create(i32 worldIndex, i32 levelIndex, i32 returnSelector);

// The front end's side: startWorldIntro puts the front end into its idle
// state world_intro_wait, creates the intro for the world's current world
// and level and leaves the calling state function of the front end.
[[noreturn]] void startWorldIntro(ZS_object* frontEnd, i32 returnSelector);
// 0: the front end's start_profile; 1: its next_level; 2: its resumeOrMainMenu.
void returnFromWorldIntro(i32 returnSelector);

const ZS_class& world_intro_class();
