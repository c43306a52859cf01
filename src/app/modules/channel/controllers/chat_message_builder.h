#pragma once

#include <QString>

#include "app/data/model/request/message.h"

namespace tandrel {

// Turns one uploaded file into the chat message that shares it.
class ChatMessageBuilder {
  public:
    // `apiOrigin`: scheme and host of the service, without a trailing "/".
    ChatMessageBuilder(SenderUser sender, QString text, QString apiOrigin);

    // `timeToken`: decimal milliseconds since the epoch; `uuid`: a version 4 UUID text.
    Message build(const QString& filename, const QString& key, const QString& timeToken,
                  const QString& uuid) const;

    // The message's time token for now.
    static QString currentTimeToken();
    static QString newUuid();

  private:
    SenderUser sender_;
    QString text_;
    QString apiOrigin_;
};

}  // namespace tandrel
