#pragma once

namespace tandrel {

// Where one paged list lives: on the service, in a page's body and in the storage box.
struct FeedConfig {
    const char* listPath;  // GET, one page; the answer carries the paging headers
    const char* itemKey;   // the item array of a page's body
    bool itemsRequired;    // a body without it is refused; otherwise it reads as an empty page
    const char* cacheKey;  // the last page's body is kept under it for offline use
    const char* unreadPath = nullptr;  // GET, the unread count
    // POST, a read mark; each "{key}" is the read mark's value of that key as one path segment.
    const char* readPath = nullptr;
    // Nothing is read from the read mark's answer: its shape must not turn a done mark into a
    // failure.
    bool readAnswerIgnored = false;
};

}  // namespace tandrel
