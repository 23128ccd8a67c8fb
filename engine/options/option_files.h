// The file form of the option store.
//
// In the program folder, the folder named by the application holds a file
// "<value>.regdat" for each value and a folder "<sub-key>.regdir" for each
// sub-key with the files of its values; names are found without case. A
// .regdat file holds u32 size, u32 type and the data (little-endian). The
// option store checks every name before it comes here.
#pragma once

#include <string>

#include "base/types.h"

struct ZXregFileStore {
  std::string programFolder;
  std::string app;
};

bool ZXregFileWrite(const ZXregFileStore& store, const char* subKey, const char* name, const void* data,
                    u32 size, u32 type);
bool ZXregFileRead(const ZXregFileStore& store, const char* subKey, const char* name, void* buffer, u32* size,
                   u32* type);
// Deletes the value's file, then the sub-key's folder when it has become empty.
bool ZXregFileDelete(const ZXregFileStore& store, const char* subKey, const char* name);
// The n-th value name of the sub-key (or of the application), in the order of
// their upper-case spelling.
bool ZXregFileEnum(const ZXregFileStore& store, const char* subKey, i32 n, std::string* name);
