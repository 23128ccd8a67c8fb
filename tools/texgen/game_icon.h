// texgen: the game's icon for the desktop links, the game's bomb with its
// burning fuse in the colours of the bomb model and the fuse's spark, drawn
// at any side with smoothed edges and written as a PNG file.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

namespace texgen {

// The icon's RGBA pixels (side x side, rows from the top; clear around it).
std::vector<u8> gameIcon(int side);
// Writes gameIcon(side) to the file; false with the reason.
bool writeGameIcon(int side, const std::string& path, std::string& error);

}  // namespace texgen
