/*
 * Matches a name against a pattern without recursion, going back to the last "*" on a mismatch;
 * letters are compared in their Windows-1252 upper case.
 */
#include "setup/wildcards.h"

#include "platform/system/disk_names.h"

namespace {

bool same(char a, char b) {
  return PLcp1252Upper(static_cast<unsigned char>(a)) == PLcp1252Upper(static_cast<unsigned char>(b));
}

// Iterative match with one point to go back to for the last "*".
bool match(std::string_view p, std::string_view n) {
  size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && same(p[pi], n[ni])))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (starP != std::string_view::npos) {
      // The last "*" takes one character more: "*ab" on "aab" fails at the second "a", then goes
      // on with starN 1 and matches.
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (match(pattern, name)) return true;
  // "read*.*" takes "readme" here, as "read*".
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
    return match(pattern.substr(0, pattern.size() - 2), name);
  return false;
}
