#pragma once

#include "endpoint_group.h"
#include "feed_store.h"

namespace tandrel::standin {

class Exchange;

// The four notification feeds: pages with the "total", "page" and "last" headers, unread
// counts and read marks.
class FeedEndpoints : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    void addRoutes(Router& router) override;

  private:
    void page(Exchange& exchange, Feed feed, const char* itemsKey);
    void unread(Exchange& exchange, Feed feed);
    void readChat(Exchange& exchange, Feed feed);
    void readTaskActivities(Exchange& exchange);
};

}  // namespace tandrel::standin
