// player_figure: the figure of one player in a level or a round. It reads its
// player's input actions every frame, walks the arena (conveyors, ice,
// lanes, rotating barriers), lays, kicks, throws and sets off bombs, collects
// items into its player record, carries the crown, counts points, kills and
// deaths, and dies, respawns or waits by the game type and the mode.
#pragma once

#include "game/figures/walker.h"

constexpr int player_figure_bombSlots = 9;

struct player_figure : walker {
  i32 playerIndex;                        // the player record in the world, 0..7
  ZS_objref bombs[player_figure_bombSlots];  // own bombs on the field; null = empty slot
  i32 bombsLaid;                          // laid and thrown this round
  i32 bombCapacity;                       // bombs that may lie at once: 2 .. 8
  i32 flameRange;                         // cells: 1 .. 8
  i32 speedLevel;                         // 0 and up
  i32 hasThrow;
  i32 throwCharges;
  i32 hasGhost;
  f32 ghostTime;                          // seconds of ghost walking left
  f32 ghostPhase;                         // phase of the ghost's size pulse
  i32 hasRemote;
  i32 remoteCharges;
  i32 hasKick;
  i32 kickCharges;
  f32 shieldTime;                         // seconds of invulnerability left
  f32 blinkPhase;
  i32 hearts;
  i32 outOfPlay;                          // dead, fading, respawning or waiting
  f32 autoLayTime;                        // seconds of laying bombs by itself
  f32 iceVelocity[2];                     // (x, z) kept while sliding on ice
  i32 kickPhase;                          // 0 none, 1 wind-up, 2 follow-through
  i32 throwPhase;                         // 0 none, 1 throwing
  i32 score;                              // points of this round, never below 0
  ZS_objref hudCounter;
  ZS_objref hudPlayer;
  ZS_objref hudPortrait;
  ZS_objref hudBadge;
  ZS_objref kickedBomb;
  f32 ramp;                               // acceleration ramp 0 .. 0.5
  f32 idleTime;                           // seconds standing; negative delays the next idle animation
  i32 idleAnimation;                      // 0 plain idle, 1 .. 3 an idle variant
  f32 health;                             // single-player gauge 0 .. 1
  f32 drainRate;                          // health lost per second of hits
  ZS_objref thrownBomb;
  f32 crownSeconds;                       // fraction of a second with the crown
  i32 hasCrown;
  ZS_objref crownFollower;
  f32 bombCooldown;
  f32 jumpClock;                          // seconds since the last jump
  i32 capturedBy;                         // Hero of the day: the player who killed this figure
  i32 onBombFrames;                       // 2 after a bomb touched the figure's centre
  i32 noDiagonals;                        // the setting `schraeg_verboten`
  f32 invertTime;                         // seconds of inverted controls left
  i32 releaseFlag;                        // the arena's hero-wait test sets and clears it
  i32 finished;                           // the round is over: the main state does nothing
  f32 itemDisplayTime;                    // the HUD's notice of the last item
  i32 itemIcon;
  i32 lastKiller;                         // player whose explosion killed the figure, -1 none
  i32 teleportLock;
  f32 teleportLockTime;
  f32 lastDirection[2];                   // control direction (x, z) of the last frame
  f32 iceReference[3];                    // position at which the ice velocity was kept
  f32 targetHeading;                      // degrees the figure turns to
  i32 died;                               // the last hit killed the figure
  f32 stepSpeed;
  f32 stepPhase;
  i32 footstepSet;                        // world index at creation: the footstep sound
  i32 crownAtDeath;                       // the figure carried the crown when it died
};

// Slots after the walker's (0 .. 13).
constexpr int player_figure_slotRemove = walker_slotDying;      // 13
constexpr int player_figure_slotCreditKill = 14;         // void (i32 killer index)
constexpr int player_figure_slotSetLastKiller = 15;      // void (i32)
constexpr int player_figure_slotTakeLastKiller = 16;     // i32 ()
constexpr int player_figure_slotReadDiagonalRule = 17;   // void ()
constexpr int player_figure_slotCapturedBy = 18;         // i32 ()
constexpr int player_figure_slotSetCapturedBy = 19;      // void (i32)
constexpr int player_figure_slotCrownTick = 20;          // void ()
constexpr int player_figure_slotTakeCrown = 21;          // void ()
constexpr int player_figure_slotHasCrown = 22;           // i32 ()
constexpr int player_figure_slotHasCrown2 = 23;          // i32 (), the same
constexpr int player_figure_slotLoseCrown = 24;          // void ()
constexpr int player_figure_slotPlayerIndex = 25;        // i32 ()
constexpr int player_figure_slotStartBombCooldown = 26;  // void ()
constexpr int player_figure_slotBombCooldownOver = 27;   // i32 ()
constexpr int player_figure_slotBombsLaid = 28;          // i32 ()
constexpr int player_figure_slotCountBombLaid = 29;      // void ()
constexpr int player_figure_slotStoreRoundBombs = 30;    // void ()
constexpr int player_figure_slotStoreRoundPoints = 31;   // void ()
constexpr int player_figure_slotCountDeath = 32;         // void ()
constexpr int player_figure_slotRoundDeaths = 33;        // i32 ()
constexpr int player_figure_slotSetRoundDeaths = 34;     // void (i32)
constexpr int player_figure_slotCountKill = 35;          // void ()
constexpr int player_figure_slotSetScore = 36;           // void (i32)
constexpr int player_figure_slotScore = 37;              // i32 ()
constexpr int player_figure_slotAddScore = 38;           // void (i32)
constexpr int player_figure_slotShowScore = 39;          // void (i32)
constexpr int player_figure_slotLivesLeft = 40;          // i32 ()
constexpr int player_figure_slotShowCount = 41;          // void (i32)
constexpr int player_figure_slotIsInverted = 42;         // i32 ()
constexpr int player_figure_slotToggleInvert = 43;       // void ()
constexpr int player_figure_slotStartRound = 44;         // void ()
constexpr int player_figure_slotCreateHud = 45;          // void ()
constexpr int player_figure_slotDeleteHud = 46;          // void ()
constexpr int player_figure_slotSetPortraitSprite = 47;  // void (u32)
constexpr int player_figure_slotSetBadgeSprite = 48;     // void (u32)
constexpr int player_figure_slotFigureIndex = 49;        // i32 ()
constexpr int player_figure_slotIsRemote = 50;           // i32 ()
constexpr int player_figure_slotLayBomb = 51;            // void ()
constexpr int player_figure_slotFacingCell = 52;         // void (i32* dx, i32* dz)
constexpr int player_figure_slotTriggerAllBombs = 53;    // void ()
constexpr int player_figure_slotSpecialUsedUp = 54;      // void ()
constexpr int player_figure_slotLoseHeart = 55;          // void ()
constexpr int player_figure_slotStartDance = 56;         // void ()
constexpr int player_figure_slotPerFrame = 57;           // void ()
constexpr int player_figure_slotSpecialItemBits = 58;    // void (i32* bits)
constexpr int player_figure_slotBombCapacity = 59;       // i32 ()
constexpr int player_figure_slotFlameRange = 60;         // i32 ()
constexpr int player_figure_slotSpeedLevel = 61;         // i32 ()
constexpr int player_figure_slotHearts = 62;             // i32 ()
constexpr int player_figure_slotSetShield = 63;          // void (f32 seconds)
constexpr int player_figure_slotShieldTime = 64;         // f32 ()
constexpr int player_figure_slotShieldBlink = 65;        // void ()
constexpr int player_figure_slotTeleportLockTick = 66;   // void ()
constexpr int player_figure_slotShowCounterValue = 67;   // void (i32)
constexpr int player_figure_slotIsOutOfPlay = 68;        // i32 ()
constexpr int player_figure_slotSetOutOfPlay = 69;       // void (i32)
constexpr int player_figure_slotResetHealth = 70;        // void ()
constexpr int player_figure_slotRegenerateHealth = 71;   // void ()
constexpr int player_figure_slotMarkOnBomb = 72;         // void ()
constexpr int player_figure_slotAbsorbHit = 73;          // i32 ()
constexpr int player_figure_slotDie = 74;                // void ()
constexpr int player_figure_slotDiedFlag = 75;           // i32 ()
constexpr int player_figure_slotRespawnPosition = 76;    // void ()
constexpr int player_figure_slotFootsteps = 77;          // void (f32 speed)
constexpr int player_figure_slotPlayUsedUpSound = 78;    // void ()
constexpr int player_figure_slotStateJump = 79;
constexpr int player_figure_slotStateDance = 80;
constexpr int player_figure_slotStateDying = 81;
constexpr int player_figure_slotStateRespawn = 82;
constexpr int player_figure_slotStateHeroWait = 83;
constexpr int player_figure_slotStateFrozen = 84;
constexpr int player_figure_slotCount = 85;
static_assert(player_figure_slotCreditKill == walker_slotCount, "the figure's own slots follow the walker's");

// State ids.
constexpr u32 player_figure_stateIdMain = ZS_mainStateId;
constexpr u32 player_figure_stateIdRemove = 0xE747D52E;
constexpr u32 player_figure_stateIdJump = 0x5DBCAEEF;
constexpr u32 player_figure_stateIdDance = 0xF639F8E6;
constexpr u32 player_figure_stateIdDying = 0x2A9541B9;
constexpr u32 player_figure_stateIdRespawn = 0x623E2E40;
constexpr u32 player_figure_stateIdHeroWait = 0x9ED750EB;
constexpr u32 player_figure_stateIdFrozen = 0x80CC62F7;

// Animation ids of walking and standing.
constexpr u32 player_figure_animIdle = 0xC89AD6D7;
constexpr u32 player_figure_animSlowWalk = 0x158C1254;
constexpr u32 player_figure_animWalk = 0xC89D04FE;
constexpr u32 player_figure_animRun = 0x8DCA40F3;
constexpr u32 player_figure_animSlide = 0x19B505DE;
constexpr u32 player_figure_animSkid = 0xDA10C7B8;
constexpr u32 player_figure_animIdleVariant[3] = {0xCDDFB2E0, 0xBA1283C7, 0xF9DE3CA6};

// The figure models start here: model id = base + figure index.
constexpr u32 player_figure_modelBase = 0xA000F000;

// init (object, parent, cell x, cell y, player index).
ZS_object* player_figure_init(player_figure* self, ZS_object* parent, i32 cellX, i32 cellY, i32 playerIndex);
i32 player_figure_lookupState(u32 stateId);

const ZS_class& player_figure_class();
