/*
 * Builds the demo records for organizations, channels and projects as ordered JSON, once, in the
 * constructor. The builders derive ids, dates, colours and flags from a record's index and from
 * SeedPeople::kNow rather than the clock, so dates stay fixed relative to each other. Lookups of
 * organizations and projects then search the stored records and return copies, with nullopt for an
 * unknown id. Profiles are not stored but put together on request from people_ and the
 * organizations.
 */
#include "seed_data.h"

#include <array>

namespace tandrel::standin {

namespace {

using Json = nlohmann::ordered_json;

// The position of a name decides its id (the first is org-0001) and, through
// kDemoMemberWorkspaces, which member owns it. Inserting a name in the middle shifts both for the
// names after it.
constexpr std::array kOrganizationNames = {
    "Tandrel Demo", "Acme Design",  "Northwind Labs", "Blue Harbor",
    "Copper Field", "Delta Studio", "Evergreen Ops",  "Foxglove Media",
    // The second member's own workspaces.
    "Granite Works", "Harbor Lights",
};

// The demo member belongs to the first eight workspaces, the second member to the rest.
constexpr std::size_t kDemoMemberWorkspaces = 8;

constexpr std::array kGroupNames = {
    "Design", "Engineering",   "Marketing", "Product Launch", "Support Desk",     "All Hands",
    "Random", "Release Train", "QA Guild",  "Sales EMEA",     "Website Redesign", "Mobile Squad",
};

constexpr std::array kGroupColors = {"#2D72CB", "#E5734B", "#4CAF50",
                                     "#9C27B0", "#FF9800", "#00897B"};

struct ProjectSeed {
    const char* name;
    std::vector<const char*> sections;
};

// The static is built on the first call and lives until the program ends, so callers may hold the
// reference. The order of the seeds sets the project ids, and the order of section names sets
// their positions.
const std::vector<ProjectSeed>& projectSeeds() {
    static const std::vector<ProjectSeed> seeds = {
        {"Website Redesign", {"To Do", "In Progress", "Review", "Done"}},
        {"Mobile App", {"Backlog", "In Progress", "Testing", "Released"}},
        {"Marketing Q3", {"Ideas", "Drafts", "Published"}},
        {"Alpha Launch", {"To Do", "Doing", "Done"}},
        {"Alpine Retreat", {"Planning", "Booked"}},
        {"Beta Program", {"Applicants", "Onboarded", "Feedback"}},
    };
    return seeds;
}

// Pads to at least four digits, so ("org", 1) gives "org-0001", while a larger number simply gets
// longer. Text beyond 31 characters would be cut by snprintf, so prefixes must stay short.
std::string numbered(const char* prefix, std::size_t number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s-%04zu", prefix, number);
    return text;
}

// Takes the first byte of each word separated by spaces and keeps at most two: "Website Redesign"
// gives "WR", "Marketing" gives "M" and an empty name gives an empty text. Working on bytes, it
// suits names whose words start with ASCII characters.
std::string initialsOf(const std::string& name) {
    std::string initials;
    bool wordStart = true;
    for (char c : name) {
        if (c == ' ') {
            wordStart = true;
        } else if (wordStart) {
            initials.push_back(c);
            wordStart = false;
        }
    }
    return initials.substr(0, 2);
}

// A timetoken (100-nanosecond units since the epoch) for a moment in seconds.
std::string timetoken(std::int64_t seconds) {
    return std::to_string(seconds) + "0000000";
}

}  // namespace

// people_ has to exist before the builders run, as they take avatars, owners and chat partners
// from it.
SeedData::SeedData(const std::string& origin) : people_(origin) {
    buildOrganizations(origin);
    buildChannels();
    buildProjects(origin);
}

void SeedData::buildOrganizations(const std::string& origin) {
    for (std::size_t i = 0; i < kOrganizationNames.size(); ++i) {
        std::string id = numbered("org", i + 1);
        // substr(4) drops "org-", so org-0001 becomes TDL0001 and its invitation codes TDL0001-IN
        // and TDL0001-EX.
        std::string code = "TDL" + id.substr(4);
        Json org;
        // The first organization was created 500 days before kNow and the tenth 320 days before.
        // The index must stay at 25 or below, or the date would fall after kNow.
        org["created_at"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * (500 - 20 * i));
        org["updated_at"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * (10 + i));
        org["id"] = id;
        org["name"] = kOrganizationNames[i];
        org["code_internal"] = code + "-IN";
        org["code_external"] = code + "-EX";
        org["share_internal_url"] = origin + "/join/" + code + "-IN";
        org["share_external_url"] = origin + "/join/" + code + "-EX";
        org["description"] = std::string("Workspace of ") + kOrganizationNames[i];
        org["website"] = "https://example.com/" + id;
        org["country"] = "Netherlands";
        org["billing_name"] = kOrganizationNames[i];
        org["billing_email"] = "billing+" + id + "@tandrel.test";
        org["billing_address"] = "Keizersgracht " + std::to_string(100 + i) + ", Amsterdam";
        org["billing_registration_no"] = "NL" + std::to_string(81000000 + i);
        org["billing_contact"] = "+31 20 555 01" + std::to_string(10 + i);
        org["avatar"] = i % 2 == 0 ? Json(people_.avatarUrl(id)) : Json(nullptr);
        org["qr_code_internal"] = origin + "/qr/" + code + "-IN.png";
        org["qr_code_external"] = origin + "/qr/" + code + "-EX.png";
        org["total_members"] = static_cast<int>(12 + 7 * i);
        organizations_.push_back(org);
    }
}

// Membership is worked out from the index, not stored in the records: the demo member gets indexes
// 0 to 7, the second member 8 and 9. For another id the result is an empty array, not null.
Json SeedData::organizationsOf(const std::string& memberId) const {
    Json mine = Json::array();
    for (std::size_t i = 0; i < organizations_.size(); ++i) {
        const bool demo = i < kDemoMemberWorkspaces;
        if ((memberId == SeedPeople::kDemoMemberId && demo) ||
            (memberId == SeedPeople::kSecondMemberId && !demo)) {
            mine.push_back(organizations_[i]);
        }
    }
    return mine;
}

// Goes through organizationsOf so that both methods follow one membership rule. An unknown
// organization simply gives false.
bool SeedData::isMember(const std::string& memberId, const std::string& organizationId) const {
    for (const Json& org : organizationsOf(memberId)) {
        if (org["id"] == organizationId)
            return true;
    }
    return false;
}

// Searches all organizations whoever their member is; isMember answers the question of access
// separately.
std::optional<Json> SeedData::organization(const std::string& id) const {
    for (const Json& org : organizations_) {
        if (org["id"] == id)
            return org;
    }
    return std::nullopt;
}

// Leaves out the description, website, country and billing fields. full must hold each key listed
// here, as the records from buildOrganizations do, because [] on a const object does not handle an
// absent key.
Json SeedData::organizationSummary(const Json& full) const {
    Json summary;
    for (const char* key : {"created_at", "updated_at", "id", "name", "code_internal",
                            "code_external", "share_internal_url", "share_external_url", "avatar",
                            "qr_code_internal", "qr_code_external", "total_members"}) {
        summary[key] = full[key];
    }
    return summary;
}

// The index drives only the id, age and size, and the name is independent of kGroupNames. Index 10
// gives team-0011, created 290 days before kNow, with 34 users.
Json SeedData::group(std::size_t index, const std::string& name) const {
    Json entry;
    entry["created_at"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * (300 - index));
    entry["updated_at"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * 5);
    entry["sub_groups"] = Json::array();
    entry["id"] = numbered("team", index + 1);
    entry["name"] = name;
    entry["user_count"] = static_cast<int>(4 + index * 3);
    entry["initial_name"] = initialsOf(name);
    entry["avatar"] = nullptr;
    return entry;
}

Json SeedData::profileUser(const std::string& memberId) const {
    const Person* found = people_.find(memberId);
    // An unknown member gets the demo member's profile instead of an error. The code below
    // therefore uses me.id rather than memberId, so that the organizations belong to the person
    // shown.
    const Person& me = found ? *found : people_.demoMember();
    Json task = people_.taskUser(me);
    Json subGroup = group(10, "Frontend");
    Json design = group(0, "Design Team");
    // This has to come before design is copied into user["groups"], or the nested entry would be
    // lost. The same subGroup also goes into user["sub_groups"], so both places agree.
    design["sub_groups"].push_back(subGroup);
    Json user;
    user["created_at"] = task["created_at"];
    user["updated_at"] = task["updated_at"];
    user["groups"] = Json::array({design, group(1, "Engineering Team"), group(2, "Leads")});
    user["sub_groups"] = Json::array({subGroup});
    user["external_groups"] = Json::array({"Partner Network"});
    // The order of this list is the key order of the reply. A key that taskUser did not supply
    // would come out as null, since [] on a non-const object inserts it.
    for (const char* key : {"id",
                            "email",
                            "name",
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
                            "is_complete"}) {
        user[key] = task[key];
    }
    user["role_id"] = "role-member";
    user["user_type"] = "Member";
    user["focus_mode"] = false;
    user["organizations"] = organizationsOf(me.id);
    user["muted"] = false;
    user["unmute_in"] = nullptr;
    user["pin_code"] = nullptr;
    user["pubnub_object"] = people_.pubnubObject(me);
    user["is_admin"] = false;
    user["is_creator"] = false;
    user["have_group"] = true;
    return user;
}

// The id prefix chooses between group and direct chat, and the index must fit that kind: for a
// group it is used unchecked in kGroupNames. Both branches fill the same keys, so clients see one
// record shape with nulls where a field does not apply.
Json SeedData::channelCustom(const std::string& channelId, std::size_t index) const {
    bool isGroup = channelId.rfind("group-", 0) == 0;
    const Person& partner = people_.colleague(index);
    std::string code = "CH" + std::to_string(1000 + index);
    Json custom;
    if (isGroup) {
        std::string name = kGroupNames[index];
        // substr(6) strips "group-", turning group-grp-0001 into grp-0001. Indexes divisible by 3
        // get an avatar and the rest null, so both cases occur in the data.
        custom["avatar"] =
            index % 3 == 0 ? Json(people_.avatarUrl(channelId.substr(6))) : Json(nullptr);
        custom["creator"] = people_.creator(partner);
        custom["target_user"] = nullptr;
        custom["group_id"] = channelId.substr(6);
        custom["group_link"] = "https://chat.tandrel.test/g/" + channelId.substr(6);
        custom["chat_group_type"] = "group";
        custom["initial_name"] = initialsOf(name);
        // Colours repeat after six, so index 7 gets the second one.
        custom["color_label"] = kGroupColors[index % kGroupColors.size()];
    } else {
        custom["avatar"] = nullptr;
        custom["creator"] = people_.creator(people_.demoMember());
        custom["target_user"] = people_.channelUser(partner);
        custom["group_id"] = nullptr;
        custom["group_link"] = nullptr;
        custom["chat_group_type"] = "single";
        custom["initial_name"] = partner.initials;
        custom["color_label"] = partner.color;
    }
    custom["code_internal"] = code + "-IN";
    custom["code_external"] = code + "-EX";
    custom["qr_code_internal"] = nullptr;
    custom["qr_code_external"] = nullptr;
    custom["share_internal_url"] = "https://chat.tandrel.test/s/" + code + "-IN";
    custom["share_external_url"] = "https://chat.tandrel.test/s/" + code + "-EX";
    // initial_name and color_label keep their place in the record's key order.
    Json ordered;
    for (const char* key :
         {"avatar", "creator", "target_user", "group_id", "group_link", "chat_group_type",
          "code_internal", "code_external", "qr_code_internal", "qr_code_external",
          "share_internal_url", "share_external_url", "initial_name", "color_label"}) {
        ordered[key] = custom[key];
    }
    // The remainders spread the flags over the channels in a repeatable way. Index 3, for example,
    // is muted, has 3 unread messages and a mention, but is not a favorite.
    ordered["favorite"] = index % 5 == 0;
    ordered["last_read"] = timetoken(SeedPeople::kNow - 7200);
    ordered["mute"] = index % 7 == 3;
    ordered["unread"] = static_cast<int>(index % 4);
    ordered["isAdmin"] = isGroup && index % 4 == 0;
    ordered["status"] = "active";
    ordered["joined_at"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * (90 + index));
    ordered["hasMessage"] = true;
    ordered["has_mention"] = index % 3 == 0;
    ordered["has_priority"] = index % 5 == 1;
    ordered["has_acknowledge"] = index % 6 == 2;
    ordered["conversation_status"] = "active";
    ordered["chat_group_status"] = isGroup ? Json("active") : Json(nullptr);
    ordered["keep_history"] = true;
    ordered["user_available"] = true;
    ordered["is_user_removed_from_workspace"] = false;
    ordered["is_user_removed_from_external_group"] = false;
    ordered["first_member_type"] = "member";
    ordered["last_member_type"] = "member";
    ordered["valid_chat"] = true;
    return ordered;
}

// Merges two lists into one, groups and direct chats by turns, until both are used up. position
// counts the merged list and sets the times, while g and d count within each kind and set the ids.
void SeedData::buildChannels() {
    std::size_t groups = kGroupNames.size();
    std::size_t directs = people_.colleagueCount();
    std::size_t g = 0;
    std::size_t d = 0;
    for (std::size_t position = 0; g < groups || d < directs; ++position) {
        // Even positions take a group and odd ones a direct chat. Once one kind runs out, the
        // other fills the remaining positions; the loop condition guarantees that a group is left
        // when the direct chats are finished.
        bool takeGroup = (position % 2 == 0 && g < groups) || d >= directs;
        std::size_t index = takeGroup ? g++ : d++;
        // For a direct chat this is the other person, for a group the author of its last message,
        // so a colleague is looked up for each group index too.
        const Person& partner = people_.colleague(index);
        std::string id = takeGroup ? "group-" + numbered("grp", index + 1) : "single-" + partner.id;
        std::string name = takeGroup ? kGroupNames[index] : partner.name;
        // Each position is half an hour older than the one before, which leaves channels_ sorted
        // newest first. Position 3 lies 5400 seconds before kNow. The cast keeps the arithmetic
        // signed.
        std::int64_t lastMessage = SeedPeople::kNow - 1800 * static_cast<std::int64_t>(position);
        Json channel;
        channel["id"] = id;
        channel["channel_name"] = name;
        channel["name"] = name;
        channel["description"] = takeGroup ? Json("Conversation of " + name) : Json(nullptr);
        // Cuts the name at its first space to get the first name; without a space, find returns
        // npos and the whole name is used.
        channel["last_message"] =
            "See you at the stand-up, " + partner.name.substr(0, partner.name.find(' '));
        channel["last_message_type"] = "text";
        channel["message_timetoken"] = timetoken(lastMessage);
        channel["message_user_id"] = partner.id;
        channel["message_user_name"] = partner.name;
        channel["message_system_message"] = false;
        channel["custom"] = channelCustom(id, index);
        channel["created"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * (120 + position));
        channel["updated"] = SeedPeople::isoTime(lastMessage);
        channels_.push_back(channel);
    }
}

void SeedData::buildProjects(const std::string& origin) {
    const auto& seeds = projectSeeds();
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::string id = numbered("prj", i + 1);
        const Person& owner = people_.colleague(i);
        Json conversation;
        conversation["created_at"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * 60);
        conversation["updated_at"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * 2);
        conversation["id"] = numbered("pcv", i + 1);
        // The "group-" prefix is the one conversationId strips, so group-pcv-0001 leads back to
        // the conversation id pcv-0001.
        conversation["pn_channel_id"] = "group-" + numbered("pcv", i + 1);
        conversation["channel_name"] = seeds[i].name;
        conversation["name"] = seeds[i].name;
        Json membership;
        membership["created_at"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * 60);
        membership["updated_at"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * 2);
        membership["id"] = numbered("pcl", i + 1);
        membership["last_device_type"] = "desktop";
        membership["last_online_at"] = SeedPeople::isoTime(SeedPeople::kNow - 600);
        membership["online"] = true;
        membership["project_id"] = id;
        membership["user_id"] = SeedPeople::kDemoMemberId;
        membership["deleted_at"] = nullptr;
        Json project;
        project["created_at"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * (60 + i));
        project["updated_at"] = SeedPeople::isoTime(SeedPeople::kNow - 86400 * (1 + i));
        project["conversations"] = Json::array({conversation});
        // user_count below is a fixed 2 and has to match the number of people in this array.
        project["collaborators"] =
            Json::array({people_.taskUser(people_.demoMember()), people_.taskUser(owner)});
        project["project_collaborators"] = Json::array({membership});
        project["id"] = id;
        project["name"] = seeds[i].name;
        project["initial_name"] = initialsOf(seeds[i].name);
        project["color_label"] = kGroupColors[i % kGroupColors.size()];
        project["project_by"] = owner.name;
        project["user_count"] = 2;
        project["archived_at"] = nullptr;
        project["creator_id"] = owner.id;
        project["avatar"] = i % 3 == 0 ? Json(people_.avatarUrl(id)) : Json(nullptr);
        project["task_size"] = static_cast<int>(5 + 3 * i);
        project["share_link"] = origin + "/projects/" + id;
        projects_.push_back(project);

        // Sections are kept apart from the project record, under its id in sections_, so project
        // listings do not contain them.
        Json sections = Json::array();
        for (std::size_t s = 0; s < seeds[i].sections.size(); ++s) {
            Json section;
            // The dates are copied from the project, which therefore must be filled in first.
            section["created_at"] = project["created_at"];
            section["updated_at"] = project["updated_at"];
            // Each project has its own block of a hundred numbers: the second section of the third
            // project gets 3 * 100 + 2, so sec-0302. More than 100 sections would run into the
            // next project's block.
            section["id"] = numbered("sec", (i + 1) * 100 + s + 1);
            section["name"] = seeds[i].sections[s];
            section["position"] = static_cast<int>(s);
            section["project_id"] = id;
            sections.push_back(section);
        }
        sections_[id] = sections;
    }
}

std::optional<Json> SeedData::project(const std::string& id) const {
    for (const Json& project : projects_) {
        if (project["id"] == id)
            return project;
    }
    return std::nullopt;
}

// An unknown project gives an empty array, just like one without sections, so a caller that must
// tell them apart asks project() first.
Json SeedData::sections(const std::string& projectId) const {
    auto it = sections_.find(projectId);
    return it == sections_.end() ? Json::array() : *it;
}

// Undoes the prefixes that buildChannels puts on: group-grp-0002 gives grp-0002, and a single- id
// gives the partner's id. An id with neither prefix comes back unchanged.
std::string SeedData::conversationId(const std::string& channelId) {
    if (channelId.rfind("group-", 0) == 0)
        return channelId.substr(6);
    if (channelId.rfind("single-", 0) == 0)
        return channelId.substr(7);
    return channelId;
}

// A missing channel_name gives an empty text, but one that is present and not a string makes
// value() throw.
std::string SeedData::conversationName(const Json& channel) {
    return channel.value("channel_name", std::string());
}

}  // namespace tandrel::standin
