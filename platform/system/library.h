// Shared libraries loaded at run time by absolute path.
#pragma once

using PLlibrary = void*;

// Opens the library at an absolute path; null when it is not there or does not load.
PLlibrary PLlibraryOpen(const char* absolutePath);
void* PLlibrarySymbol(PLlibrary lib, const char* name);
