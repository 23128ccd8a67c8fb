// Files and folders that setup makes, each recorded in the manifest. Below a
// destination folder no symbolic link is followed: a member or file name
// cannot lead out of the folder it is written to.
#pragma once

#include <string>

// Makes the folder and every missing one above it, recording those it made;
// false when it cannot.
bool MakeFoldersRecorded(const std::string& folder);
// Creates (or truncates) destination/relative for writing, relative holding
// folders apart by "/": the folders are made as needed, a symbolic link at
// the file's own place is replaced by the file, one in a folder's place is
// refused. Mode 0755 when executable, else 0644. The descriptor, or -1 (errno
// tells why); the full path goes to *path.
int CreateOutputFile(const std::string& destination, const std::string& relative, bool executable, std::string* path);
// Makes the folder destination/relative in the same way; false when it cannot.
bool MakeOutputFolder(const std::string& destination, const std::string& relative);
