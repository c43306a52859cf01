/*
 * Moves upload lists between the storage box and a second box, keyed by member. watch ties keep to
 * the box's erase signal, so the lists are copied while the stored user can still be read; restore
 * later brings back one list key per call. Both directions write and flush the receiving box
 * first, and both depend on memberOf giving the same key for the same member.
 */
#include "app/data/local/pending_upload_stash.h"

#include "app/data/model/tabs.h"

namespace tandrel {

namespace {

StorageBox& stashBox() {
    return StorageBox::open(QString::fromLatin1(PendingUploadStash::kBoxName));
}

// The same file added at the same moment: a record restored twice.
bool sameRecord(const Json& a, const Json& b) {
    // A field absent from both records compares as null on each side and so counts as equal.
    return a.is_object() && b.is_object() && a.value("files", Json()) == b.value("files", Json()) &&
           a.value("tempId", Json()) == b.value("tempId", Json()) &&
           a.value("filenames", Json()) == b.value("filenames", Json());
}

}  // namespace

// Built on the first call and shared afterwards; keep walks these keys, so a list under any other
// key is not stashed.
const QStringList& PendingUploadStash::listKeys() {
    static const QStringList keys = [] {
        QStringList words;
        for (TABS tab : allTabs()) {
            words << tabKey(tab);
        }
        return words;
    }();
    return keys;
}

QString PendingUploadStash::unreadableKey(const QString& listKey) {
    return listKey + QStringLiteral(".unreadable");
}

// A single value is wrapped first: appending [2, 3] to 1 gives [1, 2, 3].
Json PendingUploadStash::appended(Json first, const Json& second) {
    if (!first.is_array()) {
        first = Json::array({first});
    }
    if (!second.is_array()) {
        first.push_back(second);
        return first;
    }
    for (const Json& item : second) {
        first.push_back(item);
    }
    return first;
}

void PendingUploadStash::watch(StorageBox& box) {
    // The mark is a property of the box itself, so each box is connected once and a second call
    // does not make keep run twice per erase.
    static const char* kWatched = "tandrelStashWatched";
    if (box.property(kWatched).toBool()) {
        return;
    }
    box.setProperty(kWatched, true);
    QObject::connect(&box, &StorageBox::aboutToErase, &box, [&box] { keep(box); });
}

// The id is tried before the e-mail, and an empty string or a value of another type falls through
// to the next. A stored id of 42 gives "id:42"; the prefix keeps ids and e-mails apart. Changing
// this format would leave lists already stashed out of reach.
QString PendingUploadStash::memberOf(const StorageBox& box) {
    const auto user = box.read(QStringLiteral("user"));
    if (!user || !user->is_object()) {
        return {};
    }
    for (const char* key : {"id", "email"}) {
        const Json value = user->value(key, Json());
        if (value.is_string() && !value.get<std::string>().empty()) {
            return QString::fromLatin1(key) + QLatin1Char(':') + toQt(value.get<std::string>());
        }
        if (value.is_number_integer()) {
            return QString::fromLatin1(key) + QLatin1Char(':') + QString::number(value.get<qint64>());
        }
    }
    return {};
}

std::optional<std::string> PendingUploadStash::joined(const std::string& first,
                                                      const std::string& second) {
    // With exceptions turned off, a text that fails to parse comes back as a discarded value,
    // which is no array and so ends in nullopt.
    Json head = Json::parse(first, nullptr, false);
    const Json tail = Json::parse(second, nullptr, false);
    if (!head.is_array() || !tail.is_array()) {
        return std::nullopt;
    }
    for (const Json& record : tail) {
        // The search covers records just added as well, so repeats within the second list are
        // folded too: [A, B] and [B, C, C] give [A, B, C].
        const bool known = std::any_of(head.begin(), head.end(),
                                       [&record](const Json& kept) { return sameRecord(kept, record); });
        if (!known) {
            head.push_back(record);
        }
    }
    return head.dump();
}

// Without a known member there is no key to file the lists under, so nothing is stashed. Lists the
// member stashed earlier are merged with the box's, the earlier ones first.
void PendingUploadStash::keep(StorageBox& box) {
    const QString member = memberOf(box);
    if (member.isEmpty()) {
        return;
    }
    StorageBox& stash = stashBox();
    Json kept = stash.read(member).value_or(Json::object());
    if (!kept.is_object()) {
        kept = Json::object();
    }
    bool changed = false;
    for (const QString& key : listKeys()) {
        const auto list = box.read(key);
        if (!list || !list->is_string()) {
            continue;
        }
        const std::string name = toStd(key);
        const std::string text = list->get<std::string>();
        std::optional<std::string> merged;
        if (kept.contains(name) && kept[name].is_string()) {
            merged = joined(kept[name].get<std::string>(), text);
        }
        kept[name] = merged.value_or(text);
        changed = true;
    }
    // What could not be read stays the member's too: the erase would end it for good.
    for (const QString& key : listKeys()) {
        const auto aside = box.read(unreadableKey(key));
        if (!aside) {
            continue;
        }
        const std::string name = toStd(unreadableKey(key));
        kept[name] = kept.contains(name) ? appended(kept[name], *aside) : *aside;
        changed = true;
    }
    // With no list found the stash is neither written nor flushed.
    if (changed) {
        stash.write(member, std::move(kept));
        // The box is about to lose these lists: they must be on disk before it is.
        stash.flush();
    }
}

// Works on a copy of the member's entry: what moves is erased from the copy, and the stash itself
// changes only at the end. The list and its unreadable parts move independently, so one can return
// while the other stays.
void PendingUploadStash::restore(StorageBox& box, const QString& key) {
    const QString member = memberOf(box);
    if (member.isEmpty()) {
        return;
    }
    StorageBox& stash = stashBox();
    auto kept = stash.read(member);
    if (!kept || !kept->is_object()) {
        return;
    }
    bool moved = false;
    const std::string name = toStd(key);
    if (kept->contains(name) && (*kept)[name].is_string()) {
        const std::string text = (*kept)[name].get<std::string>();
        const auto current = box.read(key);
        std::optional<std::string> merged;
        if (current && current->is_string()) {
            merged = joined(text, current->get<std::string>());
        }
        // A box list that cannot be read leaves both as they are.
        if (merged || !current || !current->is_string()) {
            // Without a merged text the box holds no list text here, so the stashed text goes in
            // as it is.
            box.write(key, Json(merged.value_or(text)));
            kept->erase(name);
            moved = true;
        }
    }
    const std::string asideName = toStd(unreadableKey(key));
    if (kept->contains(asideName)) {
        const auto current = box.read(unreadableKey(key));
        // The stashed parts go in front of those the box has gathered since, the same order as for
        // the lists.
        box.write(unreadableKey(key),
                  current ? appended((*kept)[asideName], *current) : (*kept)[asideName]);
        kept->erase(asideName);
        moved = true;
    }
    if (!moved) {
        return;
    }
    // Back in the box on disk before it leaves the stash: a crash between the two repeats
    // records, which the next restore folds together, and loses none.
    box.flush();
    // Once the last list is back, the member's key is removed so that no empty object stays
    // behind.
    if (kept->empty()) {
        stash.remove(member);
    } else {
        stash.write(member, std::move(*kept));
    }
    stash.flush();
}

}  // namespace tandrel
