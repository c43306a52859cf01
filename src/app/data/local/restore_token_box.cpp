/*
 * Keeps one screen-cast restore token in the storage box, in an object whose single key is the
 * current member. Reading and writing both look that member up first, so a token stored under a
 * different member is not returned.
 */
#include "app/data/local/restore_token_box.h"

#include "app/data/local/pending_upload_stash.h"
#include "platform/storage_box.h"

namespace tandrel {

RestoreTokenBox::RestoreTokenBox(StorageBox& box) : box_(box) {}

QString RestoreTokenBox::restoreToken() const {
    const QString member = PendingUploadStash::memberOf(box_);
    const std::optional<Json> stored = box_.read(QString::fromLatin1(kKey));
    if (member.isEmpty() || !stored || !stored->is_object()) {
        return {};
    }
    // A member without an entry gives a null Json here, which the string test below turns into an
    // empty token.
    const Json token = stored->value(member.toStdString(), Json());
    return token.is_string() ? QString::fromStdString(token.get<std::string>()) : QString();
}

void RestoreTokenBox::setRestoreToken(const QString& token) {
    const QString member = PendingUploadStash::memberOf(box_);
    // With no member there is no key to store under, so the entry already in the box stays as it
    // is.
    if (member.isEmpty()) {
        return;
    }
    // Only the member signed in now keeps a token.
    box_.write(QString::fromLatin1(kKey), Json{{member.toStdString(), token.toStdString()}});
}

}  // namespace tandrel
