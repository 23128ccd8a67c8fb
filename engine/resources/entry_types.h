// Entry types and layout versions of resource entries, the cached form that
// ZXbitLoad returns, and the ids with a fixed meaning.
#pragma once

#include "base/types.h"

constexpr u32 ZXbitTypeText = 1;  // palettes and texts
constexpr u32 ZXbitTypeSound = 2;
constexpr u32 ZXbitTypeTexture = 4;
constexpr u32 ZXbitTypeSprite = 7;  // sprite of the first kind
constexpr u32 ZXbitTypeFontImage = 8;
constexpr u32 ZXbitTypeObject = 9;  // 3D object
constexpr u32 ZXbitTypeMaterialSet = 10;  // composite entry with materials and groups
constexpr u32 ZXbitTypeRecordSet = 11;    // composite entry with records and command lists
constexpr u32 ZXbitTypeLayeredSprite = 12;  // sprite of the second kind

constexpr u32 ZXbitVersionPalette = 0;
constexpr u32 ZXbitVersionTexts = 11;
constexpr u32 ZXbitVersionSound = 9;
constexpr u32 ZXbitVersionTexture = 12;
constexpr u32 ZXbitVersionSprite = 15;
constexpr u32 ZXbitVersionFontImage = 16;
constexpr u32 ZXbitVersionObject = 17;

// ZXbitLoad's wildcards: any type; any version (only the low 16 bits count).
constexpr i32 ZXbitAnyType = -1;
constexpr u32 ZXbitAnyVersion = 0xFFFF;

// Palette n is the entry ZXbitPaletteBase + n (type 1, version 0).
constexpr u32 ZXbitPaletteBase = 0xFFFF0400u;
// A palette names no palette of its own: the loader ignores its palette
// byte, the writer refuses one.
constexpr bool ZXbitIsPaletteId(u32 id) { return (id & 0xFFFFFF00u) == ZXbitPaletteBase; }

// Cached entry: a 12-byte head {u8 head length, u8 type, u8 version,
// u8 palette, u32 colour key, u8 bytes per pixel, 3 bytes 0}, then the type
// header, then the unpacked data.
constexpr u32 ZXbitCacheHeadSize = 12;
constexpr u32 ZXbitCacheHeadType = 1;
constexpr u32 ZXbitCacheHeadVersion = 2;
constexpr u32 ZXbitCacheHeadPalette = 3;
constexpr u32 ZXbitCacheHeadColourKey = 4;
constexpr u32 ZXbitCacheHeadBytesPerPixel = 8;
