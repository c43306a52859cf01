/*
 * Parses text without throwing on bad input, after a flat scan has refused text nested too deeply.
 */
#include "platform/json_parse.h"

namespace tandrel {

namespace {

// Counts open brackets outside strings, without recursing. With a limit of 2, [[1]] passes and the
// third bracket of [[[1]]] returns true.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

Json parseJson(std::string_view text) {
    if (nestsDeeperThan(text, kMaxJsonDepth)) {
        return Json(Json::value_t::discarded);
    }
    // The last argument turns parse exceptions off, so malformed text gives a discarded value too.
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace tandrel
