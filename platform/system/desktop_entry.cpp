/*
 * Builds the text of a .desktop file from a link, takes an Exec value apart again and recognises
 * image files by their first bytes. An Exec value carries two layers: each argument is quoted and
 * its percent signs doubled, then the whole line gets the string escapes. Splitting undoes the
 * layers in the reverse order, so the two directions must change together.
 */
#include "platform/system/desktop_entry.h"

#include <cstring>
#include <fstream>

#include "platform/system/text_encoding.h"

namespace {

// Characters that make an Exec argument need quotes.
constexpr const char* kReserved = " \t\n\"'\\><~|&;$*?#()`";

// The escapes of every string value: backslash, line breaks and tabs.
std::string escapeString(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// An escape without a meaning of its own yields the character after the backslash; a lone
// backslash at the very end is kept.
std::string unescapeString(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 's' ? ' ' : c;
  }
  return out;
}

std::string quoteArgument(const std::string& argument) {
  std::string out;
  // An empty argument needs quotes too, or it would vanish between the blanks.
  bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
  if (quote) out += '"';
  for (char c : argument) {
    // The argument a$b becomes "a\$b" here, and escapeString later doubles that backslash in the
    // file.
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    out += c;
    if (c == '%') out += '%';  // "%" starts a field code
  }
  if (quote) out += '"';
  return out;
}

}  // namespace

std::string PLdesktopEntryText(const PLdesktopLink& link) {
  std::string exec = quoteArgument(link.program);
  for (const std::string& a : link.arguments) exec += " " + quoteArgument(a);
  std::string text = "[Desktop Entry]\nType=Application\n";
  text += "Name=" + escapeString(PLcp1252ToUtf8(link.name)) + "\n";
  // Paths are the disk's own bytes (UTF-8): they go in as they are.
  text += "Exec=" + escapeString(exec) + "\n";
  if (!link.folder.empty()) text += "Path=" + escapeString(link.folder) + "\n";
  if (!link.icon.empty()) text += "Icon=" + escapeString(link.icon) + "\n";
  if (!link.categories.empty()) text += "Categories=" + escapeString(link.categories) + "\n";
  return text;
}

bool PLdesktopExecSplit(const std::string& value, std::vector<std::string>* arguments) {
  std::string exec = unescapeString(value);
  arguments->clear();
  size_t i = 0;
  while (i < exec.size()) {
    if (exec[i] == ' ') {
      ++i;
      continue;
    }
    std::string arg;
    if (exec[i] == '"') {
      for (++i;; ++i) {
        if (i >= exec.size()) return false;
        if (exec[i] == '"') break;
        // Inside quotes a backslash escapes just these four characters; before another one it is
        // kept as text.
        if (exec[i] == '\\' && i + 1 < exec.size() && std::strchr("\"`$\\", exec[i + 1])) ++i;
        arg += exec[i];
      }
      ++i;
      // A closing quote must end the argument, so "a"b is malformed.
      if (i < exec.size() && exec[i] != ' ') return false;
    } else {
      for (; i < exec.size() && exec[i] != ' '; ++i) {
        if (std::strchr("\"'\\><~|&;$*?#()`\t\n", exec[i])) return false;
        arg += exec[i];
      }
    }
    std::string plain;
    // A doubled percent sign becomes one, so 100%% gives 100%; a single one, as in %f, stays.
    for (size_t k = 0; k < arg.size(); ++k) {
      plain += arg[k];
      if (arg[k] == '%' && k + 1 < arg.size() && arg[k + 1] == '%') ++k;
    }
    arguments->push_back(plain);
  }
  return true;
}

bool PLfileIsImage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  // Cut to the bytes really read: a missing or short file gives a short text that matches no
  // longer signature.
  std::string start(head, static_cast<size_t>(in.gcount()));
  return start.rfind("\x89PNG\r\n\x1a\n", 0) == 0 || start.rfind("/* XPM */", 0) == 0 ||
         start.rfind("<svg", 0) == 0 || start.rfind("<?xml", 0) == 0;
}
