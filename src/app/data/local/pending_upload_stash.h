#pragma once

#include <QString>
#include <QStringList>

#include "platform/storage_box.h"

namespace tandrel {

// Signing out erases the box, upload lists included. So that no file waiting for its upload is
// lost and no other member ever sees it, the lists move before the erase into a box of their
// own, under the member who added them, and come back when that member signs in again.
class PendingUploadStash {
  public:
    static constexpr const char* kBoxName = "Tandrel.uploads";

    // The upload list keys of the three tabs.
    static const QStringList& listKeys();
    // Where the parts of a stored list that could not be read are kept (a JSON array); they
    // move with their list.
    static QString unreadableKey(const QString& listKey);
    // Moves the lists aside before each erase of `box`; once per box.
    static void watch(StorageBox& box = StorageBox::open());
    // Moves the signed-in member's lists aside now.
    static void keep(StorageBox& box);
    // Puts the signed-in member's kept list under `key` back into `box`, in front of what the
    // box holds there; records already in the box are not added twice.
    static void restore(StorageBox& box, const QString& key);
    // Who is signed in: the stored user's id, or its e-mail; empty when none is stored.
    static QString memberOf(const StorageBox& box);

  private:
    // The records of both list texts, `first` first, without repeats; nullopt when a text is
    // no JSON array.
    static std::optional<std::string> joined(const std::string& first, const std::string& second);
    // Both arrays' items, `first` first; a value that is no array counts as one item.
    static Json appended(Json first, const Json& second);
};

}  // namespace tandrel
