#include "setup/string_table.h"

#include <optional>
#include <string>

#include "setup/fatal_error.h"
#include "setup/format_check.h"

namespace {

struct DefaultString {
  int id;
  const char* text;
};

// clang-format off
constexpr DefaultString kDefaults[] = {
    {1, "Setup"},
    {2, "Setup"},
    {3, ""},
    {4, "Setup 1.0"},
    {5, "This program runs under Windows 95 and 98 only. Your current windows version is not "
        "supported by this program. Do you still want to continue installing?"},
    {6, "*"},
    {7, "Halmberg"},
    {8, "0000ff0000001"},
    {9, "0000000000"},
    {10, "Start menu"},
    {11, "Next >"},
    {12, "Prev <"},
    {13, "Ok"},
    {14, "Cancel"},
    {15, "Yes"},
    {16, "No"},
    {17, "Search..."},
    {18, "Destination folder"},
    {19, "Continue"},
    {21, "Please choose a directory for installation."},
    {22, "&Path:"},
    {23, "&Directories:"},
    {24, "D&rives:"},
    {25, "Folder\n\n'%s'\n\nnot found. Should it be created?"},
    {26, "Question"},
    {31, "This program needs DirectX V%i.%i but your system has no DirectX installed. We "
         "recommand you install the version of DirectX that is included with this program."},
    {32, "This program needs DirectX V%i.%i but your system has only V%i.%i installed. We "
         "recommand you install the version of DirectX that is included with this program."},
    {33, "This program needs DirectX V%i.%i but your system has V%i.%i already installed. You "
         "may still install the version that is included with this program but in that case "
         "only updated components will be installed."},
    {41, "\t%s: %i files\n\t   %iM needed (%iM available)\n"},
    {42, "\t%s: %i files\n\t   %iM needed (%iM available)\n\t\t- might not be enough!\n"},
    {43, "\t%s: %i files\n\t   %iM needed but only %iM available!\n\t\t- definitely not enough!\n"},
    {44, "There is not enough space left to install %s:"},
    {45, "%s will use the following disk space on your system:"},
    {46, "Files to be copied:\n\n"},
    {51, "Copying files..."},
    {52, "Source file:"},
    {53, "Destination file:"},
    {54, "%i%% percent (%i of %i files)"},
    {61, "Setup has not been completed. If you abort now, the program will not be installed.\n\n"
         "You may run setup later to complete the installation. Click on \"Continue\" to "
         "continue installing or \"Cancel\" to exit the setup."},
    {71, "Could not remove directory %s\n"},
    {72, "Could not remove all files from %s\n"},
    {73, "Could not remove registry entry %s\n"},
    {74, "Could not remove menu entry %s\n"},
};
// clang-format on

struct Entry {
  std::optional<std::string> text;
  bool definedByInf = false;
};

Entry g_table[kSetupStringCount + 1];
bool g_loaded = false;

void loadDefaults() {
  for (Entry& e : g_table) e = Entry{};
  for (const DefaultString& d : kDefaults) g_table[d.id].text = d.text;
  g_loaded = true;
}

Entry& entry(int id, const char* where) {
  if (id < 1 || id > kSetupStringCount) FatalError(where, "invalid range");
  if (!g_loaded) loadDefaults();
  return g_table[id];
}

// The defaults whose flag decides alone: their built-in text doesn't count.
bool defaultDoesNotCount(int id) { return (id >= 1 && id <= 4) || (id >= 6 && id <= 9); }

}  // namespace

void defineString(int id, std::string_view text) {
  Entry& e = entry(id, "defineString");
  CheckFormatString(id, text);
  e.text = std::string(text);
  e.definedByInf = true;
}

const char* getString(int id) {
  Entry& e = entry(id, "getString");
  if (!e.text) {
    std::string what = "undefined string " + std::to_string(id);
    FatalError("getString", what.c_str());
  }
  return e.text->c_str();
}

bool hasString(int id) {
  Entry& e = entry(id, "hasString");
  if (!e.definedByInf && defaultDoesNotCount(id)) return false;
  return e.text.has_value();
}

void ResetStringTable() { loadDefaults(); }
