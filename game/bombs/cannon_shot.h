// cannon_shot: the cannon monster's shot; it flies as a lobbed bomb does,
// records nothing and explodes where it lands or hits. Its class derives
// from sliding_bomb; its fields are the lobbed bomb's, whose init it shares.
#pragma once

#include "game/bombs/lobbed_bomb.h"

struct cannon_shot : lobbed_bomb {};

const ZS_class& cannon_shot_class();
