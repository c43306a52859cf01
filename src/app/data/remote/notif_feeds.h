#pragma once

#include "app/data/remote/feed_config.h"

namespace tandrel {

// The four notification feeds.
struct NotifFeeds {
    static const FeedConfig mention;
    static const FeedConfig project;
    static const FeedConfig priority;
    static const FeedConfig acknowledge;
};

}  // namespace tandrel
