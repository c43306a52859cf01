#pragma once

#include <string_view>

#include "platform/json.h"

namespace tandrel {

// Copying, comparing and printing a value recurse once per level of nesting: text from outside
// (service answers, files, other windows) nesting deeper than this is refused instead of
// overflowing the stack later. Real answers nest a dozen levels.
constexpr int kMaxJsonDepth = 256;

// Parses text from outside; a discarded value (is_discarded()) when it is not JSON or nests
// deeper than kMaxJsonDepth.
Json parseJson(std::string_view text);

}  // namespace tandrel
