// The "total", "page" and "last" headers of a feed page, one "name: value" per line.
#include "app/data/remote/paging_headers.h"
#include "fuzz_support.h"

using namespace tandrel;

// Builds a response from the fuzzed headers and checks total() against a second reading of the
// same header. std::invalid_argument is the one accepted refusal; any other exception ends the
// fuzz run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    HttpResponse response;
    while (!input.empty()) {
        const QByteArray line = input.line();
        // A line with no colon (-1) or an empty name (0) is skipped.
        const int colon = line.indexOf(':');
        if (colon > 0) {
            response.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
    }
    try {
        const qint64 total = PagingHeaders::total(response);
        const auto header = response.firstHeader("total");
        if (!header || header->toLongLong() != total) {
            fuzz::fail("the total is not the \"total\" header");
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
