/*
 * Fills in the paths, item key and box key of the four notification feeds, which the feed source's
 * page, unread and markRead calls take as their configuration. The values are positional, in the
 * order of FeedConfig's members, so a member inserted there shifts what these strings mean.
 */
#include "app/data/remote/notif_feeds.h"

namespace tandrel {

// With false, a page without "data" reads as an empty one.
const FeedConfig NotifFeeds::mention{"v2/chats/mentions",
                                     "data",
                                     false,
                                     "notifMentions",
                                     "v2/chats/mentions/unread",
                                     "v2/chats/{conversationId}/mentions/read/{timetoken}"};

// Here a page must hold "notifications". The read path has no placeholder, so the posted body
// alone tells what was read, and the last true makes markRead return a default answer.
const FeedConfig NotifFeeds::project{"v3/tasks/notifications",
                                     "notifications",
                                     true,
                                     "notifProjects",
                                     "v2/tasks/unread",
                                     "v1/notifications/read",
                                     true};

const FeedConfig NotifFeeds::priority{"v2/chats/priorities",
                                      "data",
                                      false,
                                      "notifPriorities",
                                      "v2/chats/priorities/unread",
                                      "v2/chats/{conversationId}/priorities/read/{timetoken}"};

const FeedConfig NotifFeeds::acknowledge{"v2/chats/acknowledges",
                                         "data",
                                         false,
                                         "notifAcknowledges",
                                         "v2/chats/acknowledges/unread",
                                         "v2/chats/{conversationId}/acknowledges/read/{timetoken}"};

}  // namespace tandrel
