// The game's input actions: numbered engine signals, their default bindings,
// the stored bindings, and the axes that every menu reads.
#pragma once

#include "base/types.h"

// Player set p (0..7) uses actions inputSetFirst + 5p + the offsets below.
constexpr i32 inputSetFirst = 10;
constexpr i32 inputSetSize = 5;
constexpr i32 inputSetCount = 8;
constexpr i32 inputOffsetX = 0;      // axis: right +1, left -1
constexpr i32 inputOffsetY = 1;      // axis: up +1, down -1
constexpr i32 inputOffsetBomb = 2;   // button
constexpr i32 inputOffsetJump = 3;   // button
constexpr i32 inputOffsetExtra = 4;  // button
constexpr i32 inputDummyFirst = 60;  // 60..64: dummies without binding
constexpr i32 inputDummyCount = 5;
constexpr i32 inputEsc = 65;
constexpr i32 inputChat = 66;
constexpr i32 inputPause = 67;
constexpr i32 inputMenuX = 68;
constexpr i32 inputMenuY = 69;
constexpr i32 inputEnter = 70;

constexpr u32 inputKindButton = 1;
constexpr u32 inputKindAxis = 4;

// The action id of offset k of player set p.
constexpr i32 inputAction(i32 set, i32 offset) { return inputSetFirst + inputSetSize * set + offset; }

// Defines every action, binds the defaults of players 1 and 2 and the menu
// keys, then loads the bindings stored by the key-binding editor (unless the
// settings ask for a reset of the controls). Needs the world's settings.
void setupInputActions();
// Gives the players' actions and the dummies their shown names in the
// current language; the names that key the stored bindings stay as they are.
void translateInputActionTexts();

// The value of an action in this frame (0 outside the table).
f32 inputValue(i32 action);
// The menu's left/right, or player 1's in a frame where the menu actions
// (left/right, up/down, "Enter") are all 0; positive is right.
f32 inputAxisX();
// The menu's up/down, or player 1's likewise; positive is up.
f32 inputAxisY();
// "Enter", or player 1's bomb key likewise.
f32 inputFire();
