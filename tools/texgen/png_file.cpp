/*
 * Packs RGBA pixels into a PNG image held entirely in memory, then writes it in one go, so bad
 * sizes or a zlib failure leave the target file untouched. writePng builds the header and the
 * filtered rows, and chunk frames each part.
 */
#include "tools/texgen/png_file.h"

#include <zlib.h>

#include <cstdio>

namespace texgen {

namespace {

// PNG stores numbers with the high byte first: 300 becomes 00 00 01 2C.
void putU32(std::vector<u8>& out, u32 v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<u8>(v >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void chunk(std::vector<u8>& out, const char* type, const std::vector<u8>& data) {
  // The length counts the data alone, so IEND has length 0 yet still a CRC over its type.
  putU32(out, static_cast<u32>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putU32(out, static_cast<u32>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<u8>& rgba, std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    error = "an image of " + std::to_string(width) + " x " + std::to_string(height) + " needs 4 bytes a pixel";
    return false;
  }
  std::vector<u8> header;
  putU32(header, static_cast<u32>(width));
  putU32(header, static_cast<u32>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter method, no interlace
  // Every row starts with filter type 0 (none).
  std::vector<u8> raw;
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + static_cast<long>(y * row), rgba.begin() + static_cast<long>((y + 1) * row));
  }
  // packedSize goes in as the worst-case capacity and comes back as the real length, hence the
  // resize below.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<u8> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
    error = "zlib could not pack the image";
    return false;
  }
  packed.resize(packedSize);
  std::vector<u8> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  chunk(file, "IHDR", header);
  chunk(file, "IDAT", packed);
  chunk(file, "IEND", {});
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool written = f != nullptr && std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // Buffered bytes may fail only at closing, so that counts as failure too. The result also tests
  // error, so callers must pass it in empty.
  if (f != nullptr && std::fclose(f) != 0) error = "cannot close " + path;
  if (!written) error = "cannot write " + path;
  return written && error.empty();
}

}  // namespace texgen
