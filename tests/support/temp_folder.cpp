/*
 * Gives tests files, environment variables, a current folder and trace output that they can change
 * without lasting effect. TempFolder, ScopedEnv and ScopedCurrentFolder make their change in the
 * constructor and undo it in the destructor, so nested ones must end in reverse order.
 * TraceCapture objects share one list of lines, and a new capture empties it.
 */
#include "tests/support/temp_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/debug/hooks.h"

namespace kftest {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "kf-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the pattern must be a writable string and afterwards
  // holds the real folder name.
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file reads as "", just like an empty one; callers that must tell them apart ask
  // fileExists first.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void makeFolders(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
}

std::vector<std::string> listTree(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // Folders are listed as well as files, and a folder that cannot be opened gives an empty list.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    out.push_back(fs::relative(it->path(), folder, ec).string());
  std::sort(out.begin(), out.end());
  return out;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  had_ = old != nullptr;
  // Copied before the variable changes, since setenv may invalidate the pointer from getenv; had_
  // keeps "unset" apart from "set to empty".
  if (old) old_ = old;
  if (value) setenv(name, value, 1);
  else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (had_) setenv(name_.c_str(), old_.c_str(), 1);
  else unsetenv(name_.c_str());
}

ScopedCurrentFolder::ScopedCurrentFolder(const std::string& folder) {
  std::error_code ec;
  old_ = fs::current_path(ec).string();
  fs::current_path(folder, ec);
}

ScopedCurrentFolder::~ScopedCurrentFolder() {
  std::error_code ec;
  fs::current_path(old_, ec);
}

namespace {
std::vector<std::string> g_lines;
void keepLine(const char* line) { g_lines.emplace_back(line); }
}  // namespace

TraceCapture::TraceCapture() {
  g_lines.clear();
  ZXdebugSetTraceSink(keepLine);
  ZXdebugCtrl(ZXdebugTraceToOutput, 0);
}

TraceCapture::~TraceCapture() { ZXdebugSetTraceSink(nullptr); }

const std::vector<std::string>& TraceCapture::lines() const { return g_lines; }

bool TraceCapture::has(std::string_view line) const {
  return std::find(g_lines.begin(), g_lines.end(), line) != g_lines.end();
}

void TraceCapture::clear() { g_lines.clear(); }

}  // namespace kftest
