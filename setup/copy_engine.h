// `lr`: copies the file lists in the progress dialog 113, one read of at most
// 64 KB per 50 ms tick, so that the dialog stays responsive and Cancel works
// between two reads. Plain files keep their executable bit; archives are
// unpacked with their folders. Every file and folder made goes into the
// manifest; a cancelled copy removes the file it was writing (finished ones
// stay). File errors are fatal.
#pragma once

#include <string>

// Copies the lists named by the digits ("" = all nine) that have a
// destination; false when the user cancelled.
bool CopyFileLists(const std::string& digits);
