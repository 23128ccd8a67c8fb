// texgen: writes an RGBA image (8 bits a channel, rows from the top) as a
// PNG file, one compressed image block through zlib.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

namespace texgen {

// False with the reason when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<u8>& rgba, std::string& error);

}  // namespace texgen
