#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tandrel::standin {

struct Person {
    std::string id;
    std::string name;
    std::string email;
    std::string initials;
    std::string color;
    bool hasAvatar;
};

// The seeded people (the demo member first, then colleagues) and the shapes in which the
// service shows a person: the sign-in user, the chat identity, the task user and so on.
class SeedPeople {
  public:
    static constexpr const char* kDemoMemberId = "usr-0001";
    static constexpr const char* kDemoMemberEmail = "member@tandrel.test";
    // A second account with workspaces of its own (same password as the demo member).
    static constexpr const char* kSecondMemberId = "usr-0011";
    static constexpr const char* kSecondMemberEmail = "member.one@tandrel.test";
    // Seconds since the epoch of the newest seeded event (2024-03-04 09:00:00 UTC).
    static constexpr std::int64_t kNow = 1709542800;

    explicit SeedPeople(std::string origin);

    const std::vector<Person>& people() const { return people_; }
    const Person& demoMember() const { return people_.front(); }
    const Person* find(const std::string& id) const;
    const Person& colleague(std::size_t index) const;  // cycles over the colleagues
    std::size_t colleagueCount() const { return people_.size() - 1; }

    std::string avatarUrl(const std::string& id) const;
    std::string avatarOf(const Person& person) const;

    nlohmann::ordered_json signinUser(const Person& person) const;
    nlohmann::ordered_json pubnubObject(const Person& person) const;
    nlohmann::ordered_json taskUser(const Person& person) const;
    nlohmann::ordered_json chatAuthor(const Person& person) const;
    nlohmann::ordered_json channelUser(const Person& person) const;
    nlohmann::ordered_json creator(const Person& person) const;

    static std::string isoTime(std::int64_t seconds);
    static std::string sqlTime(std::int64_t seconds);
    static std::string eTag(const std::string& id);

  private:
    std::string origin_;
    std::vector<Person> people_;
};

}  // namespace tandrel::standin
