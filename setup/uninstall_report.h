// The uninstall's failures: they set `e` and add a line to `E` instead of
// ending setup.
#pragma once

#include <string>

// e := 1 and string id (one "%s") formatted with text is appended to E.
void ReportUninstallFailure(int id, const std::string& text);
// A string of setup.inf that is used as a format, filled in.
std::string FormatSetupString(int id, ...);
