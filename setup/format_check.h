// Texts of setup.inf that the installer later uses as printf formats.
//
// Each such string is checked when it is defined: its conversions must be
// exactly the ones its use passes, in count and order. Allowed are the bare
// conversions "%s" and "%i" (or "%d" for "%i"), and "%%" anywhere; flags,
// widths, precisions, length modifiers and every other conversion are refused.
#pragma once

#include <string_view>

// The conversions that string id must hold, as "%s %i %i %i"; null for an id
// that is not used as a format.
const char* ExpectedConversions(int id);
// Whether text holds exactly the conversions expected ("" = none).
bool ConversionsMatch(std::string_view text, std::string_view expected);
// Fatal ("defineString: string <id> must have the conversions ...") when the
// id is used as a format and text does not fit it.
void CheckFormatString(int id, std::string_view text);
