// Files written whole or not at all.
#pragma once

#include <cstddef>
#include <string>

// The data goes into a temporary file beside the target (the target's name,
// ".tmp" and six random characters), is flushed to disk and renamed over the
// target, and the folder is flushed: whenever the program stops, the target
// holds either its old or its new contents. False when any step fails; the
// temporary file is removed then. Temporary files of the target that an
// earlier write left (killed midway) are removed first. The file gets the
// mode's permission bits under the process's umask, the owner's alone unless
// told otherwise.
constexpr unsigned PLfileOwnerOnly = 0600;
constexpr unsigned PLfileReadableByAll = 0644;  // files without secrets: scores, options
bool PLwriteFileAtomic(const std::string& path, const void* data, size_t size, unsigned mode = PLfileOwnerOnly);
