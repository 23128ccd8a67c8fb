// high_scores: the high-score store. A stand-in until the real store is
// built: it holds no tables and reads or writes no file.
#pragma once

#include "engine/script/objects.h"

struct high_scores : ZS_object {};

const ZS_class& high_scores_class();
