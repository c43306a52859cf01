/*
 * Takes the total of a feed page from its response headers and rejects a page whose paging headers
 * are incomplete.
 */
#include "app/data/remote/paging_headers.h"

#include <stdexcept>
#include <string>

namespace tandrel {

qint64 PagingHeaders::total(const HttpResponse& response) {
    qint64 total = 0;
    // All three headers must parse, though just "total" is returned: 57, 1 and 3 give 57, while a
    // missing "last" throws.
    for (const char* name : {"total", "page", "last"}) {
        const auto value = response.firstHeader(name);
        if (!value) {
            throw std::invalid_argument(std::string("the page has no \"") + name + "\" header");
        }
        bool ok = false;
        // Surrounding spaces are accepted; a number too large for 64 bits clears ok and throws as
        // well.
        const qint64 number = value->trimmed().toLongLong(&ok, 10);
        if (!ok) {
            throw std::invalid_argument(std::string("the \"") + name +
                                        "\" header is not an integer");
        }
        if (qstrcmp(name, "total") == 0) {
            total = number;
        }
    }
    return total;
}

}  // namespace tandrel
