/*
 * Converts Objectable between a JSON object and typed members, naming each field by hand: once in
 * fromJson, once in toJson. The two lists run in the same order with the same keys, which makes
 * them easy to compare. A new member needs a line in both, or it is lost when a record is read and
 * written again.
 */
#include "app/data/model/response/objectable.h"

#include "app/data/model/json_field.h"

namespace tandrel {

// Assigns each optional straight from its read, without value_or, so a field with no value stays
// unset and is not mistaken for an empty string, 0 or false. One record serves several kinds of
// object, so unset members are ordinary.
Objectable Objectable::fromJson(const Json& json) {
    // Comes before the first lookup, because the reads below look up keys in json and so take it
    // to be an object.
    json_field::requireObject(json, "Objectable");
    Objectable record;
    record.createdAt = json_field::read<QString>(json, "created_at");
    record.updatedAt = json_field::read<QString>(json, "updated_at");
    record.id = json_field::read<QString>(json, "id");
    record.name = json_field::read<QString>(json, "name");
    record.detail = json_field::read<QString>(json, "detail");
    // The type argument has to fit the member: bool here, since markDone is an optional bool.
    record.markDone = json_field::read<bool>(json, "mark_done");
    record.startDate = json_field::read<QString>(json, "start_date");
    // Date and time of the deadline are two separate strings; they are not combined here.
    record.dueDate = json_field::read<QString>(json, "due_date");
    record.dueTime = json_field::read<QString>(json, "due_time");
    // Read as text, unlike the integer position below.
    record.priority = json_field::read<QString>(json, "priority");
    // The counters and the position use qint64, which is 64 bits wide on all platforms.
    record.position = json_field::read<qint64>(json, "position");
    record.commentableCount = json_field::read<qint64>(json, "commentable_count");
    record.subTaskCount = json_field::read<qint64>(json, "sub_task_count");
    // This key has no underscores although its neighbours do, and it also differs from the
    // "temptoken" of MentionMessage.
    record.tmptimetoken = json_field::read<QString>(json, "tmptimetoken");
    record.projectId = json_field::read<QString>(json, "project_id");
    record.sectionId = json_field::read<QString>(json, "section_id");
    record.archivedAt = json_field::read<QString>(json, "archived_at");
    record.userId = json_field::read<QString>(json, "user_id");
    record.projectName = json_field::read<QString>(json, "project_name");
    record.sectionName = json_field::read<QString>(json, "section_name");
    record.shareLink = json_field::read<QString>(json, "share_link");
    record.text = json_field::read<QString>(json, "text");
    // A list of Mention records. The member is an optional vector, so an empty list and no list
    // remain different.
    record.mention = json_field::read<std::vector<Mention>>(json, "mention");
    record.filename = json_field::read<QString>(json, "filename");
    record.displayName = json_field::read<QString>(json, "display_name");
    record.attachmentType = json_field::read<QString>(json, "attachment_type");
    record.attachmentId = json_field::read<QString>(json, "attachment_id");
    record.annotationName = json_field::read<QString>(json, "annotation_name");
    // Both coordinates are read as strings, so code that calculates with them must convert them
    // and handle text that is not a number.
    record.coordinateX = json_field::read<QString>(json, "coordinate_x");
    record.coordinateY = json_field::read<QString>(json, "coordinate_y");
    // The elements are plain strings, unlike those of "mention", which are records.
    record.mentionAttributes = json_field::read<std::vector<QString>>(json, "mention_attributes");
    // A plain string, not a nested record; the type and id of the attachment are read from keys of
    // their own.
    record.attachment = json_field::read<QString>(json, "attachment");
    // The json_field:: qualifier matters in this class: its own data member is also called read,
    // and an unqualified name would find that first.
    record.read = json_field::read<bool>(json, "read");
    record.email = json_field::read<QString>(json, "email");
    record.country = json_field::read<QString>(json, "country");
    // Separate from "country_code", which is read further down into its own member.
    record.areaCode = json_field::read<QString>(json, "area_code");
    record.phoneNumber = json_field::read<QString>(json, "phone_number");
    record.statusMessage = json_field::read<QString>(json, "status_message");
    record.availabilityStatus = json_field::read<QString>(json, "availability_status");
    record.timezoneArea = json_field::read<QString>(json, "timezone_area");
    record.timezoneTime = json_field::read<QString>(json, "timezone_time");
    record.locale = json_field::read<QString>(json, "locale");
    record.lastOnlineAt = json_field::read<QString>(json, "last_online_at");
    record.lastDeviceType = json_field::read<QString>(json, "last_device_type");
    record.online = json_field::read<bool>(json, "online");
    record.initialName = json_field::read<QString>(json, "initial_name");
    record.colorLabel = json_field::read<QString>(json, "color_label");
    record.countryCode = json_field::read<QString>(json, "country_code");
    record.avatar = json_field::read<QString>(json, "avatar");
    record.availabilityUpdatedAt = json_field::read<QString>(json, "availability_updated_at");
    // A bool, whereas the similarly named email is text.
    record.emailVerification = json_field::read<bool>(json, "email_verification");
    // Stored independently of markDone; the two flags are not reconciled here, so they can
    // disagree.
    record.isComplete = json_field::read<bool>(json, "is_complete");
    return record;
}

// Writes the members under the keys that fromJson reads, in the same order. It is const and builds
// a new value, so the record can be written repeatedly.
Json Objectable::toJson() const {
    // Starts from an explicit object, to which the writes below add their keys.
    Json json = Json::object();
    json_field::write(json, "created_at", createdAt);
    json_field::write(json, "updated_at", updatedAt);
    json_field::write(json, "id", id);
    json_field::write(json, "name", name);
    json_field::write(json, "detail", detail);
    json_field::write(json, "mark_done", markDone);
    json_field::write(json, "start_date", startDate);
    json_field::write(json, "due_date", dueDate);
    json_field::write(json, "due_time", dueTime);
    json_field::write(json, "priority", priority);
    // The optional itself is handed over, not its content, so no write here dereferences an unset
    // member.
    json_field::write(json, "position", position);
    json_field::write(json, "commentable_count", commentableCount);
    json_field::write(json, "sub_task_count", subTaskCount);
    json_field::write(json, "tmptimetoken", tmptimetoken);
    json_field::write(json, "project_id", projectId);
    json_field::write(json, "section_id", sectionId);
    json_field::write(json, "archived_at", archivedAt);
    json_field::write(json, "user_id", userId);
    json_field::write(json, "project_name", projectName);
    json_field::write(json, "section_name", sectionName);
    json_field::write(json, "share_link", shareLink);
    json_field::write(json, "text", text);
    // The whole optional list goes in one call; there is no loop over the mentions here.
    json_field::write(json, "mention", mention);
    json_field::write(json, "filename", filename);
    json_field::write(json, "display_name", displayName);
    json_field::write(json, "attachment_type", attachmentType);
    json_field::write(json, "attachment_id", attachmentId);
    json_field::write(json, "annotation_name", annotationName);
    // Written as the same text that was read, so a coordinate is not rounded through a
    // floating-point number on the way.
    json_field::write(json, "coordinate_x", coordinateX);
    json_field::write(json, "coordinate_y", coordinateY);
    json_field::write(json, "mention_attributes", mentionAttributes);
    json_field::write(json, "attachment", attachment);
    // The last argument is the data member read, not the function of that name in json_field.
    json_field::write(json, "read", read);
    json_field::write(json, "email", email);
    json_field::write(json, "country", country);
    json_field::write(json, "area_code", areaCode);
    json_field::write(json, "phone_number", phoneNumber);
    json_field::write(json, "status_message", statusMessage);
    json_field::write(json, "availability_status", availabilityStatus);
    json_field::write(json, "timezone_area", timezoneArea);
    json_field::write(json, "timezone_time", timezoneTime);
    json_field::write(json, "locale", locale);
    json_field::write(json, "last_online_at", lastOnlineAt);
    json_field::write(json, "last_device_type", lastDeviceType);
    json_field::write(json, "online", online);
    json_field::write(json, "initial_name", initialName);
    json_field::write(json, "color_label", colorLabel);
    json_field::write(json, "country_code", countryCode);
    json_field::write(json, "avatar", avatar);
    json_field::write(json, "availability_updated_at", availabilityUpdatedAt);
    json_field::write(json, "email_verification", emailVerification);
    // Last of the list, as in fromJson; a field added there needs its counterpart here, with the
    // key spelled identically.
    json_field::write(json, "is_complete", isComplete);
    return json;
}

}  // namespace tandrel
