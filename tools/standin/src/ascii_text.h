#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace tandrel::standin {

// Lower case for the ASCII letters of e-mail addresses and form field names.
inline std::string asciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace tandrel::standin
