// The two matrices that compiled script code works in.
#pragma once

#include "graphics/matrix.h"

// Set to the identity with no derived data at start.
extern CMatrix ZS_matrices[2];
