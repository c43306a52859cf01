/*
 * Builds the chat message for one uploaded file from the sender, text and service origin given at
 * construction. The same uuid and time token go into the attachment record and into the address,
 * which ties the two together.
 */
#include "app/modules/channel/controllers/chat_message_builder.h"

#include <QDateTime>
#include <QUuid>

#include "app/core/values/attachment_type.h"

namespace tandrel {

ChatMessageBuilder::ChatMessageBuilder(SenderUser sender, QString text, QString apiOrigin)
    : sender_(std::move(sender)), text_(std::move(text)), apiOrigin_(std::move(apiOrigin)) {}

Message ChatMessageBuilder::build(const QString& filename, const QString& key,
                                  const QString& timeToken, const QString& uuid) const {
    // With uuid "u" and token "5" the code is "u-5", and the attachment's second value is "5."
    // plus the extension.
    const QString code = uuid + QLatin1Char('-') + timeToken;
    // One slash before "api", unlike the request base address.
    const QString address = apiOrigin_ + QStringLiteral("/api/v3/attachments/") + code;
    const QString attachmentType = AttachmentType::of(filename);

    Message message;
    message.attachmentsAttributes.push_back(
        Attachments{key, timeToken + QLatin1Char('.') + AttachmentType::extension(filename),
                    attachmentType, filename, code});
    message.temptoken = timeToken;
    message.text = text_;
    message.user = sender_;
    if (attachmentType == QLatin1String("docs")) {
        message.type = QStringLiteral("file");
        message.file = File{filename, address};
    } else {
        // Types other than "docs" are used as they are; "image" fills the image field and whatever
        // else remains fills video.
        message.type = attachmentType;
        (attachmentType == QLatin1String("image") ? message.image : message.video) = address;
    }
    return message;
}

QString ChatMessageBuilder::currentTimeToken() {
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// The text becomes part of an address, so the braces are left out.
QString ChatMessageBuilder::newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace tandrel
