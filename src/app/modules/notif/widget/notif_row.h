#pragma once

#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace tandrel {

// A task-activity sentence: seven spans in a row, the odd ones (first, third, ...) emphasised.
struct ContentTitle {
    std::array<QString, 7> spans;

    QString plainText() const;
};

// What the right side of a task-activity row shows: the sentence and, for some activities, a
// quoted box.
struct ActivityContent {
    ContentTitle title;
    std::optional<QString> message;
};

// Everything a notification row shows, worked out once when the row arrives so drawing and
// measuring stay cheap.
struct NotifRow {
    bool read = false;
    QString avatarUrl;
    QString avatarColor;
    QString avatarInitials;
    QString time;
    // Chat rows.
    QString author;
    QString conversation;
    QString text;
    // Task-activity rows only (null for chat rows): kept apart, so the chat rows of a long list
    // don't carry it.
    struct Activity {
        QString dayHeader;  // empty: none
        ActivityContent content;
    };
    std::shared_ptr<const Activity> activity;

    // The day header above a task-activity row; empty for none and for chat rows.
    const QString& dayHeader() const;

    // What the row says, for the accessibility tree.
    QString accessibleText() const;

    // The row's height at the width it was last measured for (-1: not measured).
    mutable int measuredWidth = -1;
    mutable int measuredHeight = 0;
};

}  // namespace tandrel
