// Files that hold one value of the option store: two u32 (little-endian)
// and the data. A .regdat file starts with the size, a side file with the type.
#pragma once

#include <string>

#include "base/types.h"

enum class ZXvalueFileOrder { sizeThenType, typeThenSize };
enum class ZXvalueFileRead { ok, missing, tooLarge, broken };

// Written whole or not at all (platform/system/atomic_file.h).
bool ZXvalueFileWrite(const std::string& path, ZXvalueFileOrder order, const void* data, u32 size, u32 type);

// Reads the value into the buffer of *size bytes. Only a complete read
// changes the buffer, *size (to the stored size) and *type (when given); a
// stored size larger than *size is tooLarge, and a file shorter than its
// header says is broken. *storedSize gets the stored size once it is known.
ZXvalueFileRead ZXvalueFileLoad(const std::string& path, ZXvalueFileOrder order, void* buffer, u32* size,
                                u32* type, u32* storedSize);
