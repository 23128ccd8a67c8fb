// File-name patterns as setup.inf writes them: "*" any run of characters,
// "?" any one, letters compared without case; a pattern ending in ".*" also
// matches a name without a dot ("*.*" matches every name).
#pragma once

#include <string_view>

bool WildcardMatch(std::string_view pattern, std::string_view name);
