/*
 * Serves projects, their sections and task creation. addRoutes ties each pattern to a handler that
 * reads the seed data in state_, and the handlers reject bad input by throwing ApiError: 404 for
 * an unknown project, 422 for the other checks made here. Task creation validates the whole body
 * first and then appends to state_.tasks under state_.mutex, so a rejected request leaves no task
 * behind.
 */
#include "project_endpoints.h"

#include "api_error.h"
#include "exchange.h"
#include "service_state.h"

namespace tandrel::standin {

namespace {

using Json = nlohmann::ordered_json;

// The prefix in where goes into the message, so a missing name gives "task.name must be a text".
// contains runs first because reading an absent key from a const object with [] is undefined. An
// empty text passes; createTask tests the name for that itself.
std::string requireText(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key) || !object[key].is_string()) {
        throw ApiError(422, where + key + " must be a text");
    }
    return object[key];
}

}  // namespace

void ProjectEndpoints::addRoutes(Router& router) {
    router.add("GET", Router::api("v3/projects"), Access::Member,
               [this](Exchange& e) { projects(e); });
    router.add("GET", Router::api("v3/projects/([^/]+)/sections"), Access::Member,
               [this](Exchange& e) { sections(e); });
    router.add("POST", Router::api("v3/tasks"), Access::Member,
               [this](Exchange& e) { createTask(e); });
}

void ProjectEndpoints::projects(Exchange& exchange) {
    exchange.sendJson(200, {{"projects", state_.seed.projects()}});
}

void ProjectEndpoints::sections(Exchange& exchange) {
    const std::string& projectId = exchange.captures.at(0);
    std::optional<std::string> queried = exchange.queryValue("projectId");
    if (queried && *queried != projectId) {
        throw ApiError(422, "projectId does not match the project of the path");
    }
    // The seed returns an empty array of sections for an unknown project, so this check is what
    // turns that case into a 404.
    if (!state_.seed.project(projectId))
        throw ApiError(404, "Project not found: " + projectId);
    exchange.sendJson(200, {{"sections", state_.seed.sections(projectId)}});
}

void ProjectEndpoints::createTask(Exchange& exchange) {
    Json body = exchange.jsonBody();
    if (!body.contains("task") || !body["task"].is_object()) {
        throw ApiError(422, "task must be an object");
    }
    const Json& task = body["task"];
    std::string name = requireText(task, "name", "task.");
    std::string detail = requireText(task, "detail", "task.");
    std::string projectId = requireText(task, "project_id", "task.");
    std::string sectionId = requireText(task, "section_id", "task.");
    if (name.empty())
        throw ApiError(422, "Task name is required");
    if (!state_.seed.project(projectId))
        throw ApiError(404, "Project not found: " + projectId);
    bool sectionFound = false;
    for (const Json& section : state_.seed.sections(projectId)) {
        if (section["id"] == sectionId)
            sectionFound = true;
    }
    if (!sectionFound)
        throw ApiError(422, "Section " + sectionId + " is not in the project");
    // A task without the key counts as having no attachments. The conditional yields a temporary,
    // which the const reference keeps alive to the end of the function.
    const Json& attachments =
        task.contains("attachments_attributes") ? task["attachments_attributes"] : Json::array();
    if (!attachments.is_array())
        throw ApiError(422, "attachments_attributes must be an array");
    for (const Json& attachment : attachments) {
        if (!attachment.is_object())
            throw ApiError(422, "an attachment must be an object");
        requireText(attachment, "file_id", "attachment.");
        requireText(attachment, "filename", "attachment.");
        std::string type = requireText(attachment, "attachment_type", "attachment.");
        if (type != "docs" && type != "video" && type != "image") {
            throw ApiError(422, "attachment_type must be docs, video or image");
        }
    }
    Json created;
    {
        // Counting the tasks and appending the new one share one lock, so two simultaneous
        // requests cannot work out the same number. With 2 tasks stored, the next id is tsk-9003.
        std::lock_guard lock(state_.mutex);
        char id[32];
        std::snprintf(id, sizeof id, "tsk-%04zu", 9001 + state_.tasks.size());
        created["id"] = id;
        created["name"] = name;
        created["detail"] = detail;
        created["project_id"] = projectId;
        created["section_id"] = sectionId;
        created["attachments"] = attachments;
        created["user_id"] = exchange.memberId;
        created["created_at"] =
            SeedPeople::isoTime(std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count());
        state_.tasks.push_back(created);
    }
    Json reply;
    reply["status"] = "success";
    reply["message_title"] = "Task created";
    reply["task"] = created;
    exchange.sendJson(201, reply);
}

}  // namespace tandrel::standin
