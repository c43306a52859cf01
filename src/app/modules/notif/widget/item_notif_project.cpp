#include "app/modules/notif/widget/item_notif_project.h"

#include <functional>
#include <string_view>

#include "app/modules/notif/widget/notif_time_text.h"

namespace tandrel {

namespace {

// The parts of a task activity its sentence is made of.
struct Pieces {
    QString actor;
    QString parentName;
    std::optional<QString> objectName;
    QString title;
    std::optional<QString> body;
};

Pieces piecesOf(const NotifProject& item) {
    Pieces pieces;
    const auto& who = item.sender ? item.sender : item.user;
    pieces.actor = who ? who->name.value_or(QString()) : QString();
    pieces.parentName = item.parentable ? item.parentable->name.value_or(QString()) : QString();
    if (item.objectable) {
        pieces.objectName = item.objectable->name;
    }
    pieces.title = item.title.value_or(QString());
    pieces.body = item.body;
    return pieces;
}

using Title = std::function<ContentTitle(const Pieces&)>;
using Box = std::function<std::optional<QString>(const Pieces&)>;

struct ActivityRule {
    std::string_view code;
    Title title;
    Box box;
};

// "[actor], text, [parent name]": the most common sentence.
Title actorIn(const QString& text) {
    return [text](const Pieces& p) {
        return ItemNotifProject::getContentTitle(p.actor, text, p.parentName);
    };
}

Title actorOnTitle(const QString& before, const QString& after) {
    return [before, after](const Pieces& p) {
        return ItemNotifProject::getContentTitle(p.actor, before, p.title, after);
    };
}

Title actorOnTitleInParent(const QString& before) {
    return [before](const Pieces& p) {
        return ItemNotifProject::getContentTitle(p.actor, before, p.title,
                                                 QStringLiteral(" incomplete on "), p.parentName,
                                                 QStringLiteral(" task"));
    };
}

// A box naming the object; without an object name there is nothing to quote.
std::optional<QString> objectBox(const Pieces& p) {
    if (!p.objectName) {
        return std::nullopt;
    }
    return ItemNotifProject::getContentMessage(*p.objectName);
}

std::optional<QString> bodyBox(const Pieces& p) {
    return ItemNotifProject::getContentMessage(p.body.value_or(QString()));
}

std::optional<QString> noBox(const Pieces&) { return std::nullopt; }

// The comment's text without the author's "Name: " prefix.
std::optional<QString> commentBox(const Pieces& p) {
    if (!p.body) {
        return std::nullopt;
    }
    QString text = *p.body;
    if (!p.actor.isEmpty()) {
        text.remove(p.actor + QStringLiteral(": "));
    }
    return ItemNotifProject::getContentMessage(text);
}

// "moved to Done section on Website": section Done, place Website.
ContentTitle movedSection(const Pieces& p) {
    static const QString separator = QStringLiteral(" section on ");
    const QString body = p.body.value_or(QString());
    const qsizetype at = body.indexOf(separator);
    QString section = at < 0 ? body : body.left(at);
    section.remove(QStringLiteral("moved to "));
    QString place;
    if (at >= 0) {
        place = body.mid(at + separator.size());
        const qsizetype further = place.indexOf(separator);
        if (further >= 0) {
            place.truncate(further);
        }
    }
    return ItemNotifProject::getContentTitle(p.actor, QStringLiteral(" moved the task "),
                                             p.parentName, QStringLiteral(" to "), section,
                                             QStringLiteral(" on "), place);
}

const std::vector<ActivityRule>& rules() {
    static const std::vector<ActivityRule> table = {
        {"assign_task", actorIn(QStringLiteral(" assigned you a task in ")), objectBox},
        {"comment_task", actorIn(QStringLiteral(" added comment in task ")), commentBox},
        {"add_task", actorIn(QStringLiteral(" added new task in ")), objectBox},
        {"add_member_task",
         [](const Pieces& p) {
             return ItemNotifProject::getContentTitle(p.actor, QStringLiteral(" added "),
                                                      p.objectName.value_or(QString()),
                                                      QStringLiteral(" to "), p.parentName);
         },
         noBox},
        {"deleted_task", actorIn(QStringLiteral(" deleted task in ")), bodyBox},
        {"invited_to_task", actorIn(QStringLiteral(" invited you to a project ")), objectBox},
        {"moved_section", movedSection, noBox},
        {"mark_undone_task",
         actorOnTitle(QStringLiteral(" marked Task "), QStringLiteral(" incomplete ")), noBox},
        {"mark_done_task", actorOnTitle(QStringLiteral(" completed task "), {}), noBox},
        {"mark_undone_subtask", actorOnTitleInParent(QStringLiteral(" marked task ")), noBox},
        {"mark_done_subtask", actorOnTitleInParent(QStringLiteral(" marked checklist ")), noBox},
        {"mark_undone_checklist", actorOnTitleInParent(QStringLiteral(" marked checklist ")),
         noBox},
        {"mark_done_checklist",
         actorOnTitle(QStringLiteral(" completed checklist on "), QStringLiteral(" task")), noBox},
    };
    return table;
}

// Codes the table does not know: the title as plain text, the body in the box.
const ActivityRule fallback{
    {},
    [](const Pieces& p) { return ItemNotifProject::getContentTitle(QString(), p.title); },
    bodyBox};

const ActivityRule& ruleFor(const std::optional<QString>& activity) {
    if (activity) {
        const QByteArray code = activity->toUtf8();
        for (const ActivityRule& rule : rules()) {
            if (rule.code == std::string_view(code.constData(), size_t(code.size()))) {
                return rule;
            }
        }
    }
    return fallback;
}

}  // namespace

ItemNotifProject::ItemNotifProject(const NotifProject& item, int position)
    : item_(item), position_(position) {}

ContentTitle ItemNotifProject::getContentTitle(const QString& s1, const QString& s2,
                                               const QString& s3, const QString& s4,
                                               const QString& s5, const QString& s6,
                                               const QString& s7) {
    return ContentTitle{{s1, s2, s3, s4, s5, s6, s7}};
}

ActivityContent ItemNotifProject::getContent() const {
    const Pieces pieces = piecesOf(item_);
    const ActivityRule& rule = ruleFor(item_.activity);
    return ActivityContent{rule.title(pieces), rule.box(pieces)};
}

NotifRow ItemNotifProject::row(const NotifTimeText& times, const NotifProject* previous) const {
    NotifRow row;
    row.read = item_.read.value_or(false);
    if (item_.sender) {
        row.avatarUrl = item_.sender->avatar.value_or(QString());
        row.avatarColor = item_.sender->colorLabel.value_or(QString());
        row.avatarInitials = item_.sender->initialName.value_or(QString());
    }
    const QString createdAt = item_.createdAt.value_or(QString());
    const QString day = times.projectDay(createdAt);
    const bool newDay = position_ == 0 || !previous ||
                        times.projectDay(previous->createdAt.value_or(QString())) != day;
    row.time = times.projectTime(createdAt);
    row.activity = std::make_shared<const NotifRow::Activity>(
        NotifRow::Activity{newDay ? day : QString(), getContent()});
    return row;
}

}  // namespace tandrel
