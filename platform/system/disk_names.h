// Names of files, folders and registry entries as the programs see them.
//
// Inside the programs a name is Windows-1252 bytes and compares without case,
// as on the file systems the game was made for. On disk it is UTF-8: each
// byte becomes its code point, and the five bytes that Windows-1252 leaves
// undefined keep their own value as a code point, so that every name has
// exactly one spelling on disk and comes back unchanged.
#pragma once

#include <string>
#include <string_view>

// Upper case of a Windows-1252 byte, by the code page's fixed table.
unsigned char PLcp1252Upper(unsigned char c);
bool PLnameEqualNoCase(std::string_view a, std::string_view b);

std::string PLnameToDisk(std::string_view name);
// False when the disk name is no UTF-8 spelling of a Windows-1252 name.
bool PLnameFromDisk(std::string_view disk, std::string* name);

// A name that comes from outside and becomes one component of a path: it
// must not be empty, "." or "..", nor hold '/' or '\', so that it can never
// reach outside the folder it is meant for.
bool PLnameIsSafe(std::string_view name);
