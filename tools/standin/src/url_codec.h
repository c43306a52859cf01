#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tandrel::standin {

// One query or form item; a bare key ("?start_date") has no value, which differs from an
// empty one ("?start_date=").
struct QueryItem {
    std::string name;
    std::optional<std::string> value;
};
using QueryItems = std::vector<QueryItem>;

class UrlCodec {
  public:
    static std::string decode(std::string_view text, bool plusAsSpace);
    static std::string encode(std::string_view text);
    static QueryItems parseQuery(std::string_view query);
    static std::string buildQuery(const QueryItems& items);
    // The part of a request target after "?", or nothing when it has no "?".
    static std::optional<std::string> rawQuery(std::string_view target);
};

}  // namespace tandrel::standin
