#include "engine/resources/entry_loader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "engine/resources/archive_format.h"
#include "engine/resources/archives.h"
#include "engine/resources/entry_types.h"
#include "engine/resources/entry_unpack.h"
#include "engine/resources/name_directory.h"
#include "engine/resources/providers.h"

namespace {

struct PixelFormat {
  bool set = false;
  u32 red = 0, green = 0, blue = 0;
  u32 bytesPerPixel = 0;
};

PixelFormat g_pixelFormat;

// Placeholder sound: 22050 Hz, 8-bit signed, 256 samples of silence.
constexpr u16 silenceRate = 22050;
constexpr u8 silenceFormat = 0;
constexpr u32 silenceLength = 256;
// Placeholder texture: 16 x 16, one level, no flags, of palette 0 colour 255.
constexpr u16 placeholderSide = 16;
constexpr u16 placeholderLevels = 1;
constexpr u32 placeholderFlags = 0;
constexpr u32 placeholderLevelOffset = 14;  // behind the 14-byte texture header
constexpr u8 placeholderColour = 255;
constexpr u8 placeholderPalette = 0;

void writeCacheHead(u8* block, u8 type, u8 version, u8 palette) {
  std::memset(block, 0, ZXbitCacheHeadSize);
  block[0] = ZXbitCacheHeadSize;
  block[ZXbitCacheHeadType] = type;
  block[ZXbitCacheHeadVersion] = version;
  block[ZXbitCacheHeadPalette] = palette;
  ZXbitFormat::writeU32(block + ZXbitCacheHeadColourKey, 0);
  block[ZXbitCacheHeadBytesPerPixel] = 1;
}

// The placeholder for a missing or damaged sound (type 2) or texture (type 4):
// allocated under the key like the entry would be, with no load cost and not
// marked used.
u8* placeholder(u32 id, u32 variant, i32 type) {
  if (type == static_cast<i32>(ZXbitTypeSound)) {
    constexpr u32 header = 7;
    u8* block = ZXmemAlloc(ZXbitCacheHeadSize + header + silenceLength, id, variant);
    writeCacheHead(block, ZXbitTypeSound, ZXbitVersionSound, ZXbitFormat::noPalette);
    u8* h = block + ZXbitCacheHeadSize;
    ZXbitFormat::writeU16(h, silenceRate);
    h[2] = silenceFormat;
    ZXbitFormat::writeU32(h + 3, silenceLength);
    std::memset(h + header, 0, silenceLength);
    return block;
  }
  constexpr u32 texels = placeholderSide * placeholderSide;
  u8* block = ZXmemAlloc(ZXbitCacheHeadSize + placeholderLevelOffset + texels, id, variant);
  writeCacheHead(block, ZXbitTypeTexture, ZXbitVersionTexture, placeholderPalette);
  u8* h = block + ZXbitCacheHeadSize;
  ZXbitFormat::writeU16(h, placeholderSide);
  ZXbitFormat::writeU16(h + 2, placeholderSide);
  ZXbitFormat::writeU16(h + 4, placeholderLevels);
  ZXbitFormat::writeU32(h + 6, placeholderFlags);
  ZXbitFormat::writeU32(h + 10, placeholderLevelOffset);
  std::memset(h + placeholderLevelOffset, placeholderColour, texels);
  return block;
}

bool hasPlaceholder(i32 type) {
  return type == static_cast<i32>(ZXbitTypeSound) || type == static_cast<i32>(ZXbitTypeTexture);
}

// A damaged entry: the message as a trace line, then the placeholder of a
// sound or texture, for every other type the message through the crash path.
u8* damaged(u32 id, u32 variant, i32 type, const char* format, ...) {
  char message[1200];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  ZXtrace("$$$ %s\n", message);
  if (hasPlaceholder(type)) return placeholder(id, variant, type);
  ZXfatal("%s", message);
}

void checkType(u32 id, i32 type, u32 version, u32 storedType, u32 storedVersion) {
  i32 wantType = type;
  u32 wantVersion = version & 0xFFFF;
  // A font image can be used as a texture.
  if (wantType == static_cast<i32>(ZXbitTypeTexture) && storedType == ZXbitTypeFontImage)
    wantType = static_cast<i32>(ZXbitTypeFontImage);
  if (wantVersion == ZXbitVersionTexture && storedVersion == ZXbitVersionFontImage)
    wantVersion = ZXbitVersionFontImage;
  bool typeOk = wantType == ZXbitAnyType || static_cast<u32>(wantType) == storedType;
  bool versionOk = wantVersion == ZXbitAnyVersion || wantVersion == storedVersion;
  if (!typeOk || !versionOk)
    ZXfatal(
        "BIT entry #%08x was not of requested type. Should have been %i/%i, was %i/%i. BIT file is "
        "possibly damaged.",
        id, type, static_cast<int>(version), static_cast<int>(storedType), static_cast<int>(storedVersion));
}

void notifyLoaded(u8* data, u32 id, u32 variant, bool everyProvider) {
  ZXbitQuery query{ZXbitOpLoaded, id, variant, data, data[ZXbitCacheHeadType], data[ZXbitCacheHeadVersion],
                   nullptr, nullptr};
  if (everyProvider) ZXbitProviderNotifyAll(query);
  else ZXbitProviderPass(query);
}

// Keeps the palette that an entry names pinned while the entry loads.
class PalettePin {
 public:
  explicit PalettePin(u8 palette) {
    if (palette == ZXbitFormat::noPalette) return;
    data_ = ZXbitLoad(ZXbitPaletteBase + palette, 0, static_cast<i32>(ZXbitTypeText), ZXbitVersionPalette);
    ZXmemPin(&data_);
  }
  ~PalettePin() {
    if (data_) ZXmemUnpin(&data_);
  }
  PalettePin(const PalettePin&) = delete;
  PalettePin& operator=(const PalettePin&) = delete;

 private:
  u8* data_ = nullptr;
};

// Reads, checks and unpacks an entry of the index into a new cache block.
u8* loadStored(const ZXbitIndexEntry& e, u32 variant, i32 type, u32 version) {
  const ZXbitArchive& a = *e.archive;
  const char* path = a.path.c_str();
  // Counts and sizes are checked against the file before anything is allocated.
  if (e.position > a.fileSize)
    return damaged(e.id, variant, type, "BIT entry #%08x couldn't seek to %i. BIT file %s is possibly damaged.",
                   e.id, static_cast<int>(e.position), path);
  if (e.size > a.fileSize - e.position)
    return damaged(e.id, variant, type,
                   "BIT entry #%08x is %i bytes but couldn't be read completely. BIT file %s is possibly damaged.",
                   e.id, static_cast<int>(e.size), path);
  u8 headBytes[ZXbitFormat::entryHeadSize];
  if (e.size < sizeof headBytes || !ZXbitReadAt(a, e.position, headBytes, sizeof headBytes))
    return damaged(e.id, variant, type,
                   "BIT entry #%08x is %i bytes but couldn't be read completely. BIT file %s is possibly damaged.",
                   e.id, static_cast<int>(e.size), path);
  ZXbitFormat::EntryHead head = ZXbitFormat::parseEntryHead(headBytes);
  u32 rest = e.size - ZXbitFormat::entryHeadSize;  // type header and packed data
  u32 headerLength = head.typeHeaderLength;
  bool stored = head.method == ZXbitFormat::methodStored || head.method == ZXbitFormat::methodPlain;
  if (headerLength > rest || head.unpackedSize < headerLength ||
      head.unpackedSize > 0xFFFFFFFFu - ZXbitCacheHeadSize ||
      head.unpackedSize - headerLength > ZXbitUnpackLimit(head.method, rest - headerLength) ||
      (stored && head.unpackedSize != rest))
    return damaged(e.id, variant, type,
                   "BIT entry #%08x couldn't be unpacked (method %i). BIT file %s is possibly damaged.", e.id,
                   head.method, path);
  checkType(e.id, type, version, head.type, head.version);

  // A palette that names a palette (itself, or one that names it back) would
  // load palettes without end; it brings none.
  const bool paletteOfAPalette = ZXbitIsPaletteId(e.id) && head.palette != ZXbitFormat::noPalette;
  if (paletteOfAPalette) ZXtrace("$$$ BIT entry #%08x is a palette naming palette %i; ignored\n", e.id, head.palette);
  PalettePin palette(paletteOfAPalette ? ZXbitFormat::noPalette : head.palette);
  // Packed entries are read whole into a buffer and unpacked from there;
  // stored ones are read straight into their place in the block.
  std::unique_ptr<u8[]> buffer;
  if (!stored) {
    buffer.reset(new (std::nothrow) u8[rest]);
    if (!buffer)
      return damaged(e.id, variant, type,
                     "BIT entry #%08x needed %i byte but allocation failed. Your system is either low on memory "
                     "or BIT file %s possibly damaged.",
                     e.id, static_cast<int>(e.size), path);
    if (!ZXbitReadAt(a, u64{e.position} + ZXbitFormat::entryHeadSize, buffer.get(), rest))
      return damaged(e.id, variant, type,
                     "BIT entry #%08x is %i bytes but couldn't be read completely. BIT file %s is possibly damaged.",
                     e.id, static_cast<int>(e.size), path);
  }

  // A stated size that the packed bytes cannot give is damage, found before
  // the cache gives room for it (a false claim would flush it for nothing).
  if (!stored && !ZXbitUnpackGives(head.method, buffer.get() + headerLength, rest - headerLength,
                                   head.unpackedSize - headerLength))
    return damaged(e.id, variant, type,
                   "BIT entry #%08x couldn't be unpacked (method %i). BIT file %s is possibly damaged.", e.id,
                   head.method, path);

  u8* block = ZXmemAlloc(ZXbitCacheHeadSize + head.unpackedSize, e.id, variant);
  ZXmemLoadTimerStart();
  writeCacheHead(block, head.type, head.version, head.palette);
  u8* typeHeader = block + ZXbitCacheHeadSize;
  bool ok;
  if (stored) {
    ok = ZXbitReadAt(a, u64{e.position} + ZXbitFormat::entryHeadSize, typeHeader, rest);
  } else {
    std::memcpy(typeHeader, buffer.get(), headerLength);
    ok = ZXbitUnpack(head.method, buffer.get() + headerLength, rest - headerLength, typeHeader + headerLength,
                     head.unpackedSize - headerLength);
  }
  if (!ok) {
    ZXmemFree(block);
    return damaged(e.id, variant, type,
                   stored ? "BIT entry #%08x is %i bytes but couldn't be read completely. BIT file %s is possibly "
                            "damaged."
                          : "BIT entry #%08x couldn't be unpacked (method %i). BIT file %s is possibly damaged.",
                   e.id, stored ? static_cast<int>(e.size) : head.method, path);
  }
  ZXbitCountRead(e.size);
  ZXbitRecordUsed(e.id);
  buffer.reset();
  // A provider that loads in turn must not evict the block it is told of.
  ZXmemLock(block);
  notifyLoaded(block, e.id, variant, false);
  ZXmemUnlock(block);
  ZXmemLoadTimerStop(block);
  ZXmemTouch(block);
  return block;
}

}  // namespace

u8* ZXbitLoad(u32 id, u32 variant, i32 type, u32 version) {
  ZXbitEnsureIndex();
  if (u8* cached = ZXmemFind(id, variant)) {
    checkType(id, type, version, cached[ZXbitCacheHeadType], cached[ZXbitCacheHeadVersion]);
    ZXmemTouch(cached);
    return cached;
  }
  if (ZXbitTraceOn()) ZXbitTraceLoad(id, variant, "");

  ZXbitQuery query{ZXbitOpLoad, id, variant, nullptr, type, version, nullptr, nullptr};
  if (ZSword answer = ZXbitProviderPass(query)) {
    u8* data = reinterpret_cast<u8*>(answer);
    checkType(id, type, version, data[ZXbitCacheHeadType], data[ZXbitCacheHeadVersion]);
    notifyLoaded(data, id, variant, true);
    return data;
  }

  const ZXbitIndexEntry* found = ZXbitFindEntry(id);
  if (!found) {
    ZXtrace("BIT #%08x.%08x not found (%i)\n", variant, id, type);
    if (hasPlaceholder(type)) return placeholder(id, variant, type);
    // The archive that should have held it may be missing or unreadable: say which, and why.
    if (*ZXbitScanProblem())
      ZXfatal("BIT entry #%08x.%08x not found (and neither texture nor sample...): %s", variant, id, ZXbitScanProblem());
    ZXfatal("BIT entry #%08x.%08x not found (and neither texture nor sample...)", variant, id);
  }
  ZXbitIndexEntry entry = *found;  // a nested load may rebuild the index
  ZXbitMasterLog(entry);
  return loadStored(entry, variant, type, version);
}

void ZXbitEntryDamaged(u32 id, const char* problem) {
  ZXbitEnsureIndex();
  const ZXbitIndexEntry* found = ZXbitFindEntry(id);
  char message[1200];
  if (found)
    std::snprintf(message, sizeof message, "BIT entry #%08x is inconsistent (%s). BIT file %s is possibly damaged.", id,
                  problem, found->archive->path.c_str());
  else
    std::snprintf(message, sizeof message, "BIT entry #%08x is inconsistent (%s). It is possibly damaged.", id, problem);
  ZXtrace("$$$ %s\n", message);
  ZXfatal("%s", message);
}

void ZXbitSetPixelFormat(u32 redMask, u32 greenMask, u32 blueMask, u32 bytesPerPixel) {
  PixelFormat& f = g_pixelFormat;
  if (!(f.set && f.red == redMask && f.green == greenMask && f.blue == blueMask)) {
    ZXmemFlush();
    f.red = redMask;
    f.green = greenMask;
    f.blue = blueMask;
    f.set = true;
  }
  f.bytesPerPixel = bytesPerPixel;
}

void ZXbitFlushTextures() {
  if (!g_pixelFormat.set) return;
  ZXmemFlush();
  g_pixelFormat.set = false;
}

void ZXbitPixelFormatReset() { g_pixelFormat = PixelFormat{}; }
