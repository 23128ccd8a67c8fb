/*
 * Wraps dlopen and accepts absolute paths only, so the loader does not search its folders for the
 * named library.
 */
#include "platform/system/library.h"

#include <dlfcn.h>

PLlibrary PLlibraryOpen(const char* absolutePath) {
  if (absolutePath == nullptr || absolutePath[0] != '/') return nullptr;
  return dlopen(absolutePath, RTLD_NOW | RTLD_LOCAL);
}

void* PLlibrarySymbol(PLlibrary lib, const char* name) { return lib ? dlsym(lib, name) : nullptr; }
