#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "seed_people.h"

namespace tandrel::standin {

// The deterministic demo data: workspaces and profiles of the two members, and the demo
// member's conversations, projects and sections. Image addresses point at the stand-in's own origin.
class SeedData {
  public:
    explicit SeedData(const std::string& origin);

    const SeedPeople& people() const { return people_; }

    // Workspaces in the short list form, and the full record of one.
    const nlohmann::ordered_json& organizations() const { return organizations_; }
    // The workspaces a member belongs to (full records).
    nlohmann::ordered_json organizationsOf(const std::string& memberId) const;
    bool isMember(const std::string& memberId, const std::string& organizationId) const;
    std::optional<nlohmann::ordered_json> organization(const std::string& id) const;
    nlohmann::ordered_json organizationSummary(const nlohmann::ordered_json& full) const;

    nlohmann::ordered_json profileUser(const std::string& memberId) const;
    const nlohmann::ordered_json& channels() const { return channels_; }
    const nlohmann::ordered_json& projects() const { return projects_; }
    std::optional<nlohmann::ordered_json> project(const std::string& id) const;
    nlohmann::ordered_json sections(const std::string& projectId) const;

    // Conversation id as the chat send names it: the channel id without "group-"/"single-".
    static std::string conversationId(const std::string& channelId);
    // Name of a conversation as lists show it.
    static std::string conversationName(const nlohmann::ordered_json& channel);

  private:
    void buildOrganizations(const std::string& origin);
    void buildChannels();
    void buildProjects(const std::string& origin);
    nlohmann::ordered_json group(std::size_t index, const std::string& name) const;
    nlohmann::ordered_json channelCustom(const std::string& channelId, std::size_t index) const;

    SeedPeople people_;
    nlohmann::ordered_json organizations_ = nlohmann::ordered_json::array();
    nlohmann::ordered_json channels_ = nlohmann::ordered_json::array();
    nlohmann::ordered_json projects_ = nlohmann::ordered_json::array();
    nlohmann::ordered_json sections_ = nlohmann::ordered_json::object();
};

}  // namespace tandrel::standin
