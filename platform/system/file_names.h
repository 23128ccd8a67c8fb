// File names as the programs write them: with backslashes, and in any case.
#pragma once

#include <string>
#include <string_view>

// Turns backslashes into slashes and finds every component of the path that
// does not exist as written by comparing the names of its folder without
// regard to ASCII case. Returns the translated path, with the components found
// so; a component that matches nothing is kept as written.
std::string PLfindFile(std::string_view path);
