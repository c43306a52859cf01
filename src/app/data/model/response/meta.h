#pragma once

#include <QtGlobal>

namespace tandrel {

// Paging facts of a feed page; total comes from the "total" response header.
struct Meta {
    qint64 total = 0;
};

}  // namespace tandrel
