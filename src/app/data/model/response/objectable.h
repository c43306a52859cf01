/*
 * Describes the object of a task activity as one flat record whose members cover tasks, comments,
 * attachments and people. All of them are optional, and members that do not suit the object at
 * hand can stay unset. NotifProject holds this record by value, next to an objectableType string
 * of its own.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/mention.h"

namespace tandrel {

// The object a task activity acted on (task, comment, member ...).
struct Objectable {
    // Dates and times in this record are strings; nothing here parses or compares them.
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> detail;
    // A separate flag from isComplete at the end of the record; setting one does not change the
    // other.
    std::optional<bool> markDone;
    std::optional<QString> startDate;
    std::optional<QString> dueDate;
    std::optional<QString> dueTime;
    std::optional<QString> priority;
    // Integer, so it can be compared directly, but only after checking that it is set.
    std::optional<qint64> position;
    std::optional<qint64> commentableCount;
    std::optional<qint64> subTaskCount;
    std::optional<QString> tmptimetoken;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    std::optional<QString> archivedAt;
    std::optional<QString> userId;
    std::optional<QString> projectName;
    std::optional<QString> sectionName;
    std::optional<QString> shareLink;
    std::optional<QString> text;
    // Holds full Mention records, while mentionAttributes below holds bare strings.
    std::optional<std::vector<Mention>> mention;
    std::optional<QString> filename;
    std::optional<QString> displayName;
    std::optional<QString> attachmentType;
    std::optional<QString> attachmentId;
    std::optional<QString> annotationName;
    // Text, not a number; convert before calculating.
    std::optional<QString> coordinateX;
    std::optional<QString> coordinateY;
    std::optional<std::vector<QString>> mentionAttributes;
    std::optional<QString> attachment;
    // Unset differs from false, so a plain test of the optional does not answer whether it was
    // read.
    std::optional<bool> read;
    std::optional<QString> email;
    std::optional<QString> country;
    std::optional<QString> areaCode;
    std::optional<QString> phoneNumber;
    std::optional<QString> statusMessage;
    std::optional<QString> availabilityStatus;
    std::optional<QString> timezoneArea;
    std::optional<QString> timezoneTime;
    std::optional<QString> locale;
    std::optional<QString> lastOnlineAt;
    std::optional<QString> lastDeviceType;
    std::optional<bool> online;
    std::optional<QString> initialName;
    std::optional<QString> colorLabel;
    std::optional<QString> countryCode;
    std::optional<QString> avatar;
    std::optional<QString> availabilityUpdatedAt;
    std::optional<bool> emailVerification;
    std::optional<bool> isComplete;

    static const json_field::Schema<Objectable>& schema();
    static Objectable fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
