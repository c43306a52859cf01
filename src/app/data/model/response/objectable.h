#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/mention.h"
#include "platform/json.h"

namespace tandrel {

// The object a task activity acted on (task, comment, member ...).
struct Objectable {
    std::optional<QString> createdAt;                       // "created_at"
    std::optional<QString> updatedAt;                       // "updated_at"
    std::optional<QString> id;                              // "id"
    std::optional<QString> name;                            // "name"
    std::optional<QString> detail;                          // "detail"
    std::optional<bool> markDone;                           // "mark_done"
    std::optional<QString> startDate;                       // "start_date"
    std::optional<QString> dueDate;                         // "due_date"
    std::optional<QString> dueTime;                         // "due_time"
    std::optional<QString> priority;                        // "priority"
    std::optional<qint64> position;                         // "position"
    std::optional<qint64> commentableCount;                 // "commentable_count"
    std::optional<qint64> subTaskCount;                     // "sub_task_count"
    std::optional<QString> tmptimetoken;                    // "tmptimetoken"
    std::optional<QString> projectId;                       // "project_id"
    std::optional<QString> sectionId;                       // "section_id"
    std::optional<QString> archivedAt;                      // "archived_at"
    std::optional<QString> userId;                          // "user_id"
    std::optional<QString> projectName;                     // "project_name"
    std::optional<QString> sectionName;                     // "section_name"
    std::optional<QString> shareLink;                       // "share_link"
    std::optional<QString> text;                            // "text"
    std::optional<std::vector<Mention>> mention;            // "mention"
    std::optional<QString> filename;                        // "filename"
    std::optional<QString> displayName;                     // "display_name"
    std::optional<QString> attachmentType;                  // "attachment_type"
    std::optional<QString> attachmentId;                    // "attachment_id"
    std::optional<QString> annotationName;                  // "annotation_name"
    std::optional<QString> coordinateX;                     // "coordinate_x"
    std::optional<QString> coordinateY;                     // "coordinate_y"
    std::optional<std::vector<QString>> mentionAttributes;  // "mention_attributes"
    std::optional<QString> attachment;                      // "attachment"
    std::optional<bool> read;                               // "read"
    std::optional<QString> email;                           // "email"
    std::optional<QString> country;                         // "country"
    std::optional<QString> areaCode;                        // "area_code"
    std::optional<QString> phoneNumber;                     // "phone_number"
    std::optional<QString> statusMessage;                   // "status_message"
    std::optional<QString> availabilityStatus;              // "availability_status"
    std::optional<QString> timezoneArea;                    // "timezone_area"
    std::optional<QString> timezoneTime;                    // "timezone_time"
    std::optional<QString> locale;                          // "locale"
    std::optional<QString> lastOnlineAt;                    // "last_online_at"
    std::optional<QString> lastDeviceType;                  // "last_device_type"
    std::optional<bool> online;                             // "online"
    std::optional<QString> initialName;                     // "initial_name"
    std::optional<QString> colorLabel;                      // "color_label"
    std::optional<QString> countryCode;                     // "country_code"
    std::optional<QString> avatar;                          // "avatar"
    std::optional<QString> availabilityUpdatedAt;           // "availability_updated_at"
    std::optional<bool> emailVerification;                  // "email_verification"
    std::optional<bool> isComplete;                         // "is_complete"

    static Objectable fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
