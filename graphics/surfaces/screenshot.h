// Screenshots: a locked surface as a run-length-encoded 24-bit TGA file
// (rows bottom first, pixels blue, green, red) under the next free dump name.
#pragma once

#include <cstdio>
#include <vector>

#include "base/types.h"
#include "graphics/surfaces/pixel_format.h"

// Writes the pixels; without a name as the next free ".\dump001.tga" ... in
// the working folder. False (with a trace line) when no name is free or the
// file cannot be written.
bool ZXwriteTga(const u8* pixels, i32 width, i32 height, i32 pitch, const ZXpixelFormat& format, const char* name);
// One row's packets: runs of 2 to 128 equal pixels, raw packets of 1 to 128.
void ZXtgaEncodeRleRow(std::vector<u8>& out, const u8* pixels, i32 count, i32 bytesPerPixel);
bool ZXtgaWriteRleRow(std::FILE* file, const u8* pixels, i32 count, i32 bytesPerPixel);
// prefix + n + suffix for the first n from 1 on that names no file, n as
// "%03i" below 1000 and "%06i" from then on; a static buffer, valid until the
// next call. Null when every number up to 999999 is taken.
const char* ZXnextFreeFileName(const char* prefix, const char* suffix);
