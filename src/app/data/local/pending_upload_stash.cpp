#include "app/data/local/pending_upload_stash.h"

namespace tandrel {

namespace {

StorageBox& stashBox() {
    return StorageBox::open(QString::fromLatin1(PendingUploadStash::kBoxName));
}

// The same file added at the same moment: a record restored twice.
bool sameRecord(const Json& a, const Json& b) {
    return a.is_object() && b.is_object() && a.value("files", Json()) == b.value("files", Json()) &&
           a.value("tempId", Json()) == b.value("tempId", Json()) &&
           a.value("filenames", Json()) == b.value("filenames", Json());
}

}  // namespace

const QStringList& PendingUploadStash::listKeys() {
    static const QStringList keys{QStringLiteral("UPLOAD"), QStringLiteral("CAPTURE"),
                                  QStringLiteral("RECORD")};
    return keys;
}

void PendingUploadStash::watch(StorageBox& box) {
    static const char* kWatched = "tandrelStashWatched";
    if (box.property(kWatched).toBool()) {
        return;
    }
    box.setProperty(kWatched, true);
    QObject::connect(&box, &StorageBox::aboutToErase, &box, [&box] { keep(box); });
}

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
    Json head = Json::parse(first, nullptr, false);
    const Json tail = Json::parse(second, nullptr, false);
    if (!head.is_array() || !tail.is_array()) {
        return std::nullopt;
    }
    for (const Json& record : tail) {
        const bool known = std::any_of(head.begin(), head.end(),
                                       [&record](const Json& kept) { return sameRecord(kept, record); });
        if (!known) {
            head.push_back(record);
        }
    }
    return head.dump();
}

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
    if (changed) {
        stash.write(member, std::move(kept));
        // The box is about to lose these lists: they must be on disk before it is.
        stash.flush();
    }
}

void PendingUploadStash::restore(StorageBox& box, const QString& key) {
    const QString member = memberOf(box);
    if (member.isEmpty()) {
        return;
    }
    StorageBox& stash = stashBox();
    auto kept = stash.read(member);
    const std::string name = toStd(key);
    if (!kept || !kept->is_object() || !kept->contains(name) || !(*kept)[name].is_string()) {
        return;
    }
    const std::string text = (*kept)[name].get<std::string>();
    const auto current = box.read(key);
    std::optional<std::string> merged;
    if (current && current->is_string()) {
        merged = joined(text, current->get<std::string>());
        if (!merged) {
            return;  // the box's list cannot be read: leave both as they are
        }
    }
    box.write(key, Json(merged.value_or(text)));
    // Back in the box on disk before it leaves the stash: a crash between the two repeats
    // records, which the next restore folds together, and loses none.
    box.flush();
    kept->erase(name);
    if (kept->empty()) {
        stash.remove(member);
    } else {
        stash.write(member, std::move(*kept));
    }
    stash.flush();
}

}  // namespace tandrel
