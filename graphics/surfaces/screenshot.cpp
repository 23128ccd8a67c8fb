/*
 * Saves pixels in memory as a compressed TGA file. ZXwriteTga picks a name if none is given,
 * writes the header, then converts each row to 24 bits and passes it through ZXtgaWriteRleRow to
 * the encoder. The source has to stay locked meanwhile, and the first failed write ends the row
 * loop.
 */
#include "graphics/surfaces/screenshot.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/debug/hooks.h"
#include "platform/system/file_names.h"

namespace {

constexpr int kTgaHeaderBytes = 18;
constexpr u8 kTgaRleTrueColour = 10;
constexpr int kMaxPacket = 128;
constexpr int kLastNumber = 999999;

// The packet's first byte holds count - 1 with the top bit clear, so count must lie in 1 to 128.
void writeRaw(std::vector<u8>& out, const u8* first, int count, int bytes) {
  out.push_back(static_cast<u8>(count - 1));
  out.insert(out.end(), first, first + static_cast<size_t>(count) * bytes);
}

bool fileExists(const char* name) {
  std::error_code ignored;
  // With the error code exists does not throw; a path that cannot be examined counts as free.
  return std::filesystem::exists(PLfindFile(name), ignored);
}

}  // namespace

// Collects single pixels in a pending stretch of the source row until a run or the packet limit
// ends it. The pixels A A B C C C become 0x81 A, 0x00 B, 0x82 C.
void ZXtgaEncodeRleRow(std::vector<u8>& out, const u8* pixels, i32 count, i32 bytes) {
  const u8* pending = nullptr;
  int pendingCount = 0;
  for (int i = 0; i < count;) {
    const u8* p = pixels + static_cast<size_t>(i) * bytes;
    int run = 1;
    while (run < kMaxPacket && i + run < count && std::memcmp(p, p + static_cast<size_t>(run) * bytes, bytes) == 0)
      ++run;
    if (run >= 2) {
      // The pending pixels come before the run, so they have to be written first to keep the
      // order.
      if (pendingCount) writeRaw(out, pending, pendingCount, bytes), pendingCount = 0;
      out.push_back(static_cast<u8>(0x80 | (run - 1)));
      out.insert(out.end(), p, p + bytes);
      i += run;
      continue;
    }
    if (pendingCount == 0) pending = p;
    if (++pendingCount == kMaxPacket) writeRaw(out, pending, pendingCount, bytes), pendingCount = 0;
    ++i;
  }
  // A row may end in single pixels that no run has flushed.
  if (pendingCount) writeRaw(out, pending, pendingCount, bytes);
}

bool ZXtgaWriteRleRow(std::FILE* file, const u8* pixels, i32 count, i32 bytesPerPixel) {
  std::vector<u8> packets;
  ZXtgaEncodeRleRow(packets, pixels, count, bytesPerPixel);
  return std::fwrite(packets.data(), 1, packets.size(), file) == packets.size();
}

const char* ZXnextFreeFileName(const char* prefix, const char* suffix) {
  static std::string name;
  char number[16];
  for (int n = 1; n <= kLastNumber; ++n) {
    std::snprintf(number, sizeof number, n < 1000 ? "%03i" : "%06i", n);
    name = std::string(prefix) + number + suffix;
    if (!fileExists(name.c_str())) return name.c_str();
  }
  return nullptr;
}

bool ZXwriteTga(const u8* pixels, i32 width, i32 height, i32 pitch, const ZXpixelFormat& format, const char* name) {
  // The header stores width and height in 16 bits each.
  if (pixels == nullptr || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return false;
  if (name == nullptr) name = ZXnextFreeFileName(".\\dump", ".tga");
  if (name == nullptr) {
    ZXtrace("$$$ ZXwriteTga: no free dump name\n");
    return false;
  }
  std::FILE* file = std::fopen(PLfindFile(name).c_str(), "wb");
  if (file == nullptr) {
    ZXtrace("$$$ ZXwriteTga: cannot create %s\n", name);
    return false;
  }
  u8 header[kTgaHeaderBytes] = {};
  header[2] = kTgaRleTrueColour;
  // Low byte first: 640 = 0x0280 is stored as 80 02.
  header[12] = static_cast<u8>(width), header[13] = static_cast<u8>(width >> 8);
  header[14] = static_cast<u8>(height), header[15] = static_cast<u8>(height >> 8);
  header[16] = 24;
  bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;

  const int bytes = format.bytesPerPixel;
  std::vector<u8> row(static_cast<size_t>(width) * 3);
  // The header's last byte is left 0, which in TGA places the origin at the bottom left, so the
  // last line goes out first.
  for (i32 y = height - 1; y >= 0 && ok; --y) {
    const u8* line = pixels + static_cast<i64>(y) * pitch;
    for (i32 x = 0; x < width; ++x) {
      u32 v = 0;
      for (int i = 0; i < bytes; ++i) v |= static_cast<u32>(line[static_cast<i64>(x) * bytes + i]) << (8 * i);
      const int order[3] = {ZXchannelBlue, ZXchannelGreen, ZXchannelRed};
      for (int c = 0; c < 3; ++c) {
        const int ch = order[c];
        // Bits of higher channels end up above bit 7 and are cut off by 0xFF. White in 5-6-5,
        // 0xFFFF, gives red 31 << 3 = 248 and green 252, not 255. A palettised format has shift
        // and loss 0, so its index is written as a grey.
        row[static_cast<size_t>(x) * 3 + c] = static_cast<u8>(((v >> format.shift[ch]) << format.loss[ch]) & 0xFF);
      }
    }
    ok = ZXtgaWriteRleRow(file, row.data(), width, 3);
  }
  // Buffered data may reach the disk only on closing, so an error here also means an incomplete
  // file.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) ZXtrace("$$$ ZXwriteTga: writing %s failed\n", name);
  return ok;
}
