// The option store: the program's persistent settings as named values,
// optionally grouped under one level of sub-keys.
//
// Registry mode keeps them in the key "SOFTWARE\Halmberg\<application>" of
// the current user's registry (platform/system/registry.h). A value over 2048 bytes
// goes to a side file instead, "<application>-<sub-key or !root>-<value>" in
// the folder "kf/<user name>" of the registry's data folder, holding u32 type,
// u32 size and the data; the registry value then has the type none and holds
// the side file's path with its terminating zero. File mode, chosen by the
// argument of ZXregOpen or by "noregistry" in ZXOPTIONS, keeps them in .regdat
// files below the program folder (engine/options/option_files.h), which is the
// current folder when the store is opened. A registry read that fails goes on
// in the files, so values that exist only as files are found in both modes.
//
// Sub-keys and value names are single names: one holding '/' or '\', or
// being "." or "..", is refused. Failures are results and trace lines, never
// fatal; a failed read leaves the caller's buffer as it was.
#pragma once

#include "base/types.h"
#include "platform/system/registry.h"

// Value types.
constexpr u32 ZXregTypeNone = PLregNone;
constexpr u32 ZXregTypeText = PLregText;
constexpr u32 ZXregTypeBinary = PLregBinary;
constexpr u32 ZXregTypeDword = PLregDword;

// Values larger than this go to side files in registry mode.
constexpr u32 ZXregMaxInline = 2048;

// Opens the store for the application and writes "Version" (no sub-key, a
// REG_DWORD). In registry mode a root key that cannot be made leaves the
// store without one, and nothing is written.
void ZXregOpen(const char* applicationName, u32 version, bool fileMode = false);
void ZXregClose();

bool ZXregWrite(const char* subKey, const char* name, const void* data, u32 size, u32 type);
// Reads into the buffer of *size bytes. On success *size is the value's size
// and *type (when given) its type. A value larger than the buffer fails, and
// buffer and *size stay as they were.
bool ZXregRead(const char* subKey, const char* name, void* buffer, u32* size, u32* type = nullptr);
bool ZXregDelete(const char* subKey, const char* name);
// The name of the n-th value of the sub-key (0-based), valid until the next
// call; null when there is none.
const char* ZXregEnum(const char* subKey, i32 n);
