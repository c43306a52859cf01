#pragma once

#include "app/network/http_types.h"

namespace tandrel {

// The "total", "page" and "last" headers of a feed page.
struct PagingHeaders {
    // The feed's total; throws std::invalid_argument when one of the headers is missing or is
    // not a decimal integer.
    static qint64 total(const HttpResponse& response);
};

}  // namespace tandrel
