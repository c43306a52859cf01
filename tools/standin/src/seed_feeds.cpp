/*
 * Computes JSON notification items from a running index and the seeded channels, projects and
 * people, so the same index over the same seed gives the same item. The three chat feeds go
 * through chatItem, which picks a channel, a sender and a time and wraps the message, while
 * taskActivity fills fixed field templates and adapts them to the activity code. Times step back
 * from SeedPeople::kNow as the index grows, which gives the newest-first order. The SeedData is
 * held by reference and has to outlive the SeedFeeds object.
 */
#include "seed_feeds.h"

#include <array>

namespace tandrel::standin {

namespace {

using Json = nlohmann::ordered_json;

// Picked by index modulo 14, so 24 activities show each code at least once and indexes 14 to 23
// repeat the first ten. A feed shorter than this list would lose codes from its end.
constexpr std::array kActivityCodes = {
    "assign_task",         "comment_task",        "add_task",          "add_member_task",
    "deleted_task",        "invited_to_task",     "moved_section",     "mark_undone_task",
    "mark_done_task",      "mark_undone_subtask", "mark_done_subtask", "mark_undone_checklist",
    "mark_done_checklist", "archive_task",
};

constexpr std::array kTaskNames = {"Write docs", "Fix login banner", "Plan sprint review",
                                   "Update pricing page", "Record product demo"};

std::string numbered(const char* prefix, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s-%04d", prefix, number);
    return text;
}

// ordered_json keeps insertion order, so the key list fixes the field order of the output, and
// later assignments to these keys replace the null in place. The record starts as JSON null and
// turns into an object with the first key, so an empty list would return null.
Json nullRecord(std::initializer_list<const char*> keys) {
    Json record;
    for (const char* key : keys) record[key] = nullptr;
    return record;
}

// One shape for tasks, comments, users, subtasks and checklists: fields that don't apply to an
// activity stay null instead of disappearing.
Json emptyObjectable() {
    return nullRecord({"created_at",
                       "updated_at",
                       "id",
                       "name",
                       "detail",
                       "mark_done",
                       "start_date",
                       "due_date",
                       "due_time",
                       "priority",
                       "position",
                       "commentable_count",
                       "sub_task_count",
                       "tmptimetoken",
                       "project_id",
                       "section_id",
                       "archived_at",
                       "user_id",
                       "project_name",
                       "section_name",
                       "share_link",
                       "text",
                       "mention",
                       "filename",
                       "display_name",
                       "attachment_type",
                       "attachment_id",
                       "annotation_name",
                       "coordinate_x",
                       "coordinate_y",
                       "mention_attributes",
                       "attachment",
                       "read",
                       "email",
                       "country",
                       "area_code",
                       "phone_number",
                       "status_message",
                       "availability_status",
                       "timezone_area",
                       "timezone_time",
                       "locale",
                       "last_online_at",
                       "last_device_type",
                       "online",
                       "initial_name",
                       "color_label",
                       "country_code",
                       "avatar",
                       "availability_updated_at",
                       "email_verification",
                       "is_complete"});
}

Json emptyParentable() {
    return nullRecord({"created_at",        "updated_at",     "id",           "name",
                       "initial_name",      "color_label",    "project_by",   "user_count",
                       "archived_at",       "creator_id",     "avatar",       "task_size",
                       "share_link",        "detail",         "mark_done",    "start_date",
                       "due_date",          "due_time",       "priority",     "position",
                       "commentable_count", "sub_task_count", "tmptimetoken", "project_id",
                       "section_id",        "user_id",        "project_name", "section_name"});
}

}  // namespace

// The channel index wraps around the channel list, which must not be empty because the modulo
// would divide by zero. The index drives the id, the text, the time and, in groups, the sender.
Json SeedFeeds::chatItem(Variant variant, int index, std::size_t channelIndex, bool read) const {
    const Json& channel = data_.channels()[channelIndex % data_.channels().size()];
    std::string channelId = channel["id"];
    bool isGroup = channelId.rfind("group-", 0) == 0;
    const SeedPeople& people = data_.people();
    // In a group the sender moves with both numbers: index 2 in channel 2 gives colleague(8),
    // which is usr-0010.
    const Person& author =
        isGroup ? people.colleague(static_cast<std::size_t>(index) * 3 + channelIndex)
                : people.colleague(channelIndex);
    // A direct chat takes as sender the person whose id follows "single-" in the channel id; the
    // author above is the fallback when no seeded person matches.
    const Person* directPartner = nullptr;
    if (!isGroup) {
        for (const Person& person : people.people()) {
            if ("single-" + person.id == channelId)
                directPartner = &person;
        }
    }
    const Person& sender = directPartner ? *directPartner : author;
    // Entries lie 15 minutes apart. The other two variants are shifted by 450 seconds, so they
    // fall halfway between mentions instead of sharing their times.
    std::int64_t seconds = SeedPeople::kNow - 900 * static_cast<std::int64_t>(index) -
                           (variant == Variant::Mention ? 0 : 450);
    // Ten digits of seconds plus seven digits made from the index: mention 3 gives 1709540100 and
    // 1000003, joined to 17095401001000003. The temptoken is the same moment in milliseconds.
    std::string timetoken = std::to_string(seconds) + std::to_string(1000000 + index).substr(0, 7);
    std::string temptoken = std::to_string(seconds * 1000);
    const Person& me = people.demoMember();

    Json message;
    switch (variant) {
        case Variant::Mention: {
            std::string mention = "@" + me.name;
            message["text"] =
                mention + " could you look at item " + std::to_string(index + 1) + "?";
            message["type"] = "text";
            message["user"] = people.chatAuthor(sender);
            Json entry;
            entry["id"] = me.id;
            // The text begins with the mention, so start is 0 and end is the offset just past it:
            // "@Demo Member" gives 12. Putting words before the mention means moving both.
            entry["end"] = static_cast<int>(mention.size());
            entry["name"] = me.name;
            entry["type"] = "user";
            entry["start"] = 0;
            message["mentions"] = Json::array({entry});
            message["temptoken"] = temptoken;
            message["mention_user_ids"] = Json::array({me.id});
            message["mentions_attributes"] = Json::array({Json{{"mention_to", me.id}}});
            if (isGroup && index % 5 == 0) {
                message["mention_chat_sub_group_ids"] = Json::array({"team-0011"});
            }
            break;
        }
        case Variant::Priority:
            message["text"] = "Priority: please answer about topic " + std::to_string(index + 1);
            message["type"] = "text";
            message["user"] = people.chatAuthor(sender);
            message["priority"] = true;
            message["temptoken"] = temptoken;
            message["timetoken"] = timetoken;
            break;
        case Variant::Acknowledge:
            message["text"] = "Please acknowledge note " + std::to_string(index + 1);
            message["type"] = "text";
            message["user"] = people.chatAuthor(sender);
            message["temptoken"] = temptoken;
            message["acknowledge"] = true;
            message["timetoken"] = timetoken;
            break;
    }
    const char* prefix = variant == Variant::Mention    ? "mnt"
                         : variant == Variant::Priority ? "pri"
                                                        : "ack";
    Json item;
    item["id"] = numbered(prefix, index + 1);
    item["channel_id"] = channelId;
    item["name"] = isGroup ? channel["channel_name"].get<std::string>() : sender.name;
    item["is_read"] = read;
    item["request_raw"] = {{"channel", channelId}, {"message", message}, {"timetoken", timetoken}};
    return item;
}

// Among the first 40 entries every fourth one is read (3, 7, 11 and so on), and all from 40 on,
// which leaves 30 of 120 unread.
Json SeedFeeds::mentions() const {
    Json items = Json::array();
    for (int i = 0; i < kMentionCount; ++i) {
        items.push_back(
            chatItem(Variant::Mention, i, static_cast<std::size_t>(i), i >= 40 || i % 4 == 3));
    }
    return items;
}

// Channel indexes run 1, 4, 7 up to 40 and rely on the wrap in chatItem. The first six entries are
// unread.
Json SeedFeeds::priorities() const {
    Json items = Json::array();
    for (int i = 0; i < kPriorityCount; ++i) {
        items.push_back(
            chatItem(Variant::Priority, i, static_cast<std::size_t>(i * 3 + 1), i >= 6));
    }
    return items;
}

// Channel indexes run 2, 7, 12 up to 57; the first five entries are unread.
Json SeedFeeds::acknowledges() const {
    Json items = Json::array();
    for (int i = 0; i < kAcknowledgeCount; ++i) {
        items.push_back(
            chatItem(Variant::Acknowledge, i, static_cast<std::size_t>(i * 5 + 2), i >= 5));
    }
    return items;
}

Json SeedFeeds::taskActivities() const {
    Json items = Json::array();
    for (int i = 0; i < kTaskActivityCount; ++i) items.push_back(taskActivity(i));
    return items;
}

// The index modulo a list size makes each choice. Index 14 gives assign_task, the third project,
// usr-0006 as sender, task tsk-0114 and a time 21 hours before kNow.
Json SeedFeeds::taskActivity(int index) const {
    const SeedPeople& people = data_.people();
    std::string code = kActivityCodes[static_cast<std::size_t>(index) % kActivityCodes.size()];
    const Json& project = data_.projects()[static_cast<std::size_t>(index) % 3];
    // Copied by value because sections returns a temporary; a reference into it would dangle after
    // this line.
    Json section = data_.sections(project["id"])[0];
    const Person& sender = people.colleague(static_cast<std::size_t>(index));
    std::string taskName = kTaskNames[static_cast<std::size_t>(index) % kTaskNames.size()];
    std::string taskId = numbered("tsk", 100 + index);
    std::int64_t seconds = SeedPeople::kNow - 5400 * static_cast<std::int64_t>(index);

    Json task = emptyObjectable();
    task["created_at"] = SeedPeople::isoTime(seconds - 86400);
    task["updated_at"] = SeedPeople::isoTime(seconds);
    task["id"] = taskId;
    task["name"] = taskName;
    task["detail"] = "Details of " + taskName;
    task["mark_done"] = code == "mark_done_task";
    task["priority"] = "medium";
    task["position"] = index;
    task["commentable_count"] = 2;
    task["sub_task_count"] = 1;
    task["project_id"] = project["id"];
    task["section_id"] = section["id"];
    task["user_id"] = sender.id;
    task["project_name"] = project["name"];
    task["section_name"] = section["name"];
    task["share_link"] = project["share_link"].get<std::string>() + "/tasks/" + taskId;

    Json parentProject = emptyParentable();
    // The project is const, and a const lookup does not insert a missing key, so each of these
    // fields must exist in the seeded project record.
    for (const char* key :
         {"created_at", "updated_at", "id", "name", "initial_name", "color_label", "project_by",
          "user_count", "archived_at", "creator_id", "avatar", "task_size", "share_link"}) {
        parentProject[key] = project[key];
    }
    Json parentTask = emptyParentable();
    // Copies the fields both shapes share; project_by, user_count, creator_id and task_size have
    // no counterpart in a task and stay null.
    for (auto it = parentTask.begin(); it != parentTask.end(); ++it) {
        if (task.contains(it.key()))
            it.value() = task[it.key()];
    }

    // Defaults for a task inside a project. assign_task and add_task match no branch below and go
    // out with exactly these values.
    Json objectable = task;
    Json parentable = parentProject;
    std::string title = "Task update";
    Json body = nullptr;
    std::string objectType = "Task";
    std::string parentType = "Project";
    if (code == "comment_task") {
        objectable = emptyObjectable();
        objectable["id"] = numbered("cmt", 100 + index);
        objectable["text"] = "looks good";
        objectable["created_at"] = SeedPeople::isoTime(seconds);
        objectable["user_id"] = sender.id;
        parentable = parentTask;
        objectType = "Comment";
        parentType = "Task";
        title = "New comment";
        body = sender.name + ": looks good";
    } else if (code == "add_member_task") {
        // With ten colleagues an offset of 4 can't land on the sender, so nobody adds themselves:
        // index 3 has usr-0005 adding usr-0009.
        const Person& added = people.colleague(static_cast<std::size_t>(index) + 4);
        objectable = emptyObjectable();
        Json user = people.taskUser(added);
        for (auto it = user.begin(); it != user.end(); ++it) objectable[it.key()] = it.value();
        parentable = parentTask;
        objectType = "User";
        parentType = "Task";
        title = "Member added";
    } else if (code == "deleted_task") {
        title = "Task deleted";
        body = "Deleted task " + taskName;
    } else if (code == "invited_to_task") {
        title = "Project invitation";
    } else if (code == "moved_section") {
        parentable = parentTask;
        parentType = "Task";
        title = "Task moved";
        body = "moved to Done section on " + project["name"].get<std::string>();
    } else if (code.rfind("mark_", 0) == 0) {
        // The codes for a whole task keep the task as object and the project as parent. For a
        // subtask or checklist the object is renamed and the task becomes its parent, so the title
        // set afterwards shows the new name.
        bool checklist = code.find("checklist") != std::string::npos;
        bool subtask = code.find("subtask") != std::string::npos;
        if (checklist || subtask) {
            objectable["name"] = checklist ? "Proofread copy" : "Draft outline";
            objectType = checklist ? "Checklist" : "SubTask";
            parentable = parentTask;
            parentType = "Task";
        }
        title = objectable["name"];
    } else if (code == "archive_task") {
        title = sender.name + " archived " + taskName;
        body = "Archived from " + project["name"].get<std::string>();
    }

    Json item;
    // These two use the SQL form while notified_at uses the ISO form: at index 0, 2024-03-04
    // 09:00:00 against 2024-03-04T09:00:00.000Z.
    item["created_at"] = SeedPeople::sqlTime(seconds);
    item["updated_at"] = SeedPeople::sqlTime(seconds);
    item["id"] = numbered("ntf", index + 1);
    item["activity"] = code;
    item["title"] = title;
    item["body"] = body;
    item["read"] = index >= 8;
    item["notified_at"] = SeedPeople::isoTime(seconds);
    item["sender_name"] = sender.name;
    // Ids are read from the final objects, so they follow the branch taken: comment_task at index
    // 1 gives cmt-0101 with parent tsk-0101.
    item["objectable_id"] = objectable["id"];
    item["objectable_type"] = objectType;
    item["parentable_id"] = parentable["id"];
    item["parentable_type"] = parentType;
    item["user"] = people.taskUser(people.demoMember());
    item["sender"] = people.taskUser(sender);
    item["section_id"] = section["id"];
    item["objectable"] = objectable;
    item["parentable"] = parentable;
    return item;
}

}  // namespace tandrel::standin
