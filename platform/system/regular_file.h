// Opening a file that the program reads at start-up without ever blocking:
// only a regular file is opened, so that a FIFO or a device in its place
// cannot hang the game.
#pragma once

#include <cstdio>
#include <string>

// Opens the file for reading ("rb"). Null when it cannot be read; then
// `exists` tells whether something is there all the same (a folder, a FIFO,
// a file without read permission or an I/O error: never to be written over)
// and `why` the system's reason.
std::FILE* PLopenRegularFile(const std::string& path, bool* exists, std::string* why);
// Whether the path names a regular file (following links).
bool PLisRegularFile(const std::string& path);
