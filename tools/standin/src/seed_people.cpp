/*
 * Holds a fixed list of people and renders a person as JSON in the several record shapes that
 * callers ask for. Phone number, avatar address and eTag are derived from the person's id, and
 * times are fixed distances from kNow, so repeated calls give the same output for the same origin.
 * signinUser extends taskUser and embeds pubnubObject, and creator borrows part of channelUser, so
 * a change to one of these reaches the shapes built on it.
 */
#include "seed_people.h"

#include <ctime>

#include "crypto.h"

namespace tandrel::standin {

namespace {

constexpr const char* kTimezoneArea = "Europe/Amsterdam";
// Fixed text, not computed from the zone: it is the winter offset, which applies at kNow.
constexpr const char* kTimezoneTime = "+01:00";

// Appends what follows the four characters "usr-": usr-0002 gives +31 20 555 00002. An id shorter
// than four characters would make substr throw.
std::string phoneOf(const Person& person) {
    return "+31 20 555 0" + person.id.substr(4);
}

}  // namespace

SeedPeople::SeedPeople(std::string origin) : origin_(std::move(origin)) {
    // The order matters: demoMember is the first entry and colleague counts from the second, so
    // moving a row changes who sends the seeded notifications. The ids of the first and last rows
    // also have to match the ids the accounts are created with.
    people_ = {
        {kDemoMemberId, "Demo Member", kDemoMemberEmail, "DM", "#2D72CB", true},
        {"usr-0002", "Anna Berg", "anna.berg@tandrel.test", "AB", "#E5734B", true},
        {"usr-0003", "Ben Carter", "ben.carter@tandrel.test", "BC", "#4CAF50", false},
        {"usr-0004", "Chloe Duval", "chloe.duval@tandrel.test", "CD", "#9C27B0", true},
        {"usr-0005", "David Evans", "david.evans@tandrel.test", "DE", "#FF9800", false},
        {"usr-0006", "Elena Fischer", "elena.fischer@tandrel.test", "EF", "#00897B", true},
        {"usr-0007", "Farid Ghani", "farid.ghani@tandrel.test", "FG", "#3F51B5", false},
        {"usr-0008", "Grace Huang", "grace.huang@tandrel.test", "GH", "#E91E63", false},
        {"usr-0009", "Hugo Ito", "hugo.ito@tandrel.test", "HI", "#795548", true},
        {"usr-0010", "Ines Jansen", "ines.jansen@tandrel.test", "IJ", "#607D8B", false},
        {"usr-0011", "Member One", "member.one@tandrel.test", "MO", "#F44336", false},
    };
}

// Returns a pointer into the list owned by this object, or nullptr for an unknown id.
const Person* SeedPeople::find(const std::string& id) const {
    for (const Person& person : people_) {
        if (person.id == id)
            return &person;
    }
    return nullptr;
}

// Skips the demo member at position 0. With ten colleagues, index 0 and index 10 both give
// usr-0002.
const Person& SeedPeople::colleague(std::size_t index) const {
    return people_[1 + index % colleagueCount()];
}

std::string SeedPeople::avatarUrl(const std::string& id) const {
    return origin_ + "/avatars/" + id + ".png";
}

// A missing avatar is an empty string here, while taskUser writes null for it.
std::string SeedPeople::avatarOf(const Person& person) const {
    return person.hasAvatar ? avatarUrl(person.id) : std::string();
}

nlohmann::ordered_json SeedPeople::signinUser(const Person& person) const {
    nlohmann::ordered_json user = taskUser(person);
    user["pin_code"] = nullptr;
    user["pubnub_object"] = pubnubObject(person);
    return user;
}

nlohmann::ordered_json SeedPeople::pubnubObject(const Person& person) const {
    nlohmann::ordered_json custom;
    custom["availability"] = "available";
    custom["color_label"] = person.color;
    custom["initial_name"] = person.initials;
    custom["phone"] = phoneOf(person);
    custom["status"] = "online";
    custom["timezone_area"] = kTimezoneArea;
    custom["timezone_time"] = kTimezoneTime;
    nlohmann::ordered_json object;
    object["id"] = person.id;
    object["name"] = person.name;
    object["externalId"] = person.id;
    object["profileUrl"] = avatarOf(person);
    object["email"] = person.email;
    object["custom"] = custom;
    object["updated"] = isoTime(kNow - 86400 * 30);
    object["eTag"] = eTag(person.id);
    return object;
}

nlohmann::ordered_json SeedPeople::taskUser(const Person& person) const {
    nlohmann::ordered_json user;
    user["created_at"] = isoTime(kNow - 86400 * 400);
    user["updated_at"] = isoTime(kNow - 86400 * 30);
    user["id"] = person.id;
    user["email"] = person.email;
    user["name"] = person.name;
    user["country"] = "Netherlands";
    user["area_code"] = "+31";
    // Cuts the leading "+31 ", which area_code already carries: usr-0002 gets 20 555 00002.
    user["phone_number"] = phoneOf(person).substr(4);
    user["status_message"] = "Working on Tandrel";
    user["availability_status"] = "available";
    user["timezone_area"] = kTimezoneArea;
    user["timezone_time"] = kTimezoneTime;
    user["locale"] = "en";
    user["last_online_at"] = isoTime(kNow - 600);
    user["last_device_type"] = "desktop";
    user["online"] = true;
    user["initial_name"] = person.initials;
    user["color_label"] = person.color;
    user["country_code"] = "NL";
    // Both branches are wrapped as JSON so that a missing avatar becomes a JSON null; a bare
    // nullptr beside a std::string would not give one.
    user["avatar"] = person.hasAvatar ? nlohmann::ordered_json(avatarUrl(person.id))
                                      : nlohmann::ordered_json(nullptr);
    user["availability_updated_at"] = isoTime(kNow - 3600);
    user["email_verification"] = true;
    user["is_complete"] = true;
    return user;
}

// Differs from channelUser only inside custom: it has availability but no initials or color label.
nlohmann::ordered_json SeedPeople::chatAuthor(const Person& person) const {
    nlohmann::ordered_json custom;
    custom["phone"] = phoneOf(person);
    custom["status"] = "online";
    custom["availability"] = "available";
    custom["timezone_area"] = kTimezoneArea;
    custom["timezone_time"] = kTimezoneTime;
    nlohmann::ordered_json user;
    user["id"] = person.id;
    user["eTag"] = eTag(person.id);
    user["name"] = person.name;
    user["email"] = person.email;
    user["custom"] = custom;
    user["updated"] = isoTime(kNow - 86400 * 30);
    user["externalId"] = person.id;
    user["profileUrl"] = avatarOf(person);
    return user;
}

nlohmann::ordered_json SeedPeople::channelUser(const Person& person) const {
    nlohmann::ordered_json custom;
    custom["phone"] = phoneOf(person);
    custom["status"] = "online";
    custom["timezone_area"] = kTimezoneArea;
    custom["timezone_time"] = kTimezoneTime;
    custom["initial_name"] = person.initials;
    custom["color_label"] = person.color;
    nlohmann::ordered_json user;
    user["id"] = person.id;
    user["eTag"] = eTag(person.id);
    user["name"] = person.name;
    user["email"] = person.email;
    user["custom"] = custom;
    user["updated"] = isoTime(kNow - 86400 * 30);
    user["externalId"] = person.id;
    user["profileUrl"] = avatarOf(person);
    return user;
}

// Takes only custom from channelUser and lists the outer fields anew, without an eTag and with a
// created time 200 days before kNow.
nlohmann::ordered_json SeedPeople::creator(const Person& person) const {
    nlohmann::ordered_json user = channelUser(person);
    nlohmann::ordered_json out;
    out["id"] = person.id;
    out["name"] = person.name;
    out["externalId"] = person.id;
    out["profileUrl"] = avatarOf(person);
    out["email"] = person.email;
    out["custom"] = user["custom"];
    out["created"] = isoTime(kNow - 86400 * 200);
    out["updated"] = isoTime(kNow - 86400 * 30);
    return out;
}

// gmtime_r gives UTC whatever the host's time zone, and the milliseconds are literal text, as the
// input has whole seconds. A four-digit year gives 24 characters, which fit the buffer with the
// terminator.
std::string SeedPeople::isoTime(std::int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&time, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
    return text;
}

// Also UTC, like isoTime, but the text carries no zone marker.
std::string SeedPeople::sqlTime(std::int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&time, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// Depends on the id alone, so a person has the same tag in each shape that carries one, and
// changing another field does not change it.
std::string SeedPeople::eTag(const std::string& id) {
    return Crypto::base64(Crypto::sha256(id)).substr(0, 14);
}

}  // namespace tandrel::standin
