// intro_scene: the title scene after the start. A stand-in until the real
// scene is built: it deletes itself in its first frame.
#pragma once

#include "engine/script/objects.h"

struct intro_scene : ZS_object {};

const ZS_class& intro_scene_class();
