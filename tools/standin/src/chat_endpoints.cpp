/*
 * Lists the seeded conversations and accepts encrypted share messages for them. sendMultiple
 * checks the request's arrays and conversation ids, then passes each text to openMessage, which
 * removes two cipher layers and has shapeProblem inspect the JSON inside. Messages are stored only
 * after every one has been accepted, so a refused request stores none. Key order counts in these
 * checks, which is why the ordered JSON type is used throughout: it keeps keys as they were sent.
 */
#include "chat_endpoints.h"

#include <algorithm>
#include <set>
#include <vector>

#include "api_error.h"
#include "chat_cipher.h"
#include "exchange.h"
#include "service_state.h"

namespace tandrel::standin {

namespace {

using Json = nlohmann::ordered_json;

// Returns the keys in the order they were sent, so comparing the result with a list checks names,
// order and absence of extras in one go.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Works on arrays and on the values of objects. An empty one passes.
bool allStrings(const Json& object) {
    return std::all_of(object.begin(), object.end(), [](const Json& v) { return v.is_string(); });
}

bool digits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), ::isdigit);
}

// Returns the reason for refusal, or nothing when the attachment passes. The key and type checks
// come first because the later lines read the fields as texts without testing again.
std::optional<std::string> attachmentProblem(const Json& attachment, const std::string& temptoken) {
    static const std::vector<std::string> keys = {"file_id", "filename", "attachment_type",
                                                  "display_name", "code"};
    if (!attachment.is_object() || keysOf(attachment) != keys || !allStrings(attachment)) {
        return "the attachment must hold file_id, filename, attachment_type, display_name, "
               "code (texts, in this order)";
    }
    std::string type = attachment["attachment_type"];
    if (type != "docs" && type != "video" && type != "image") {
        return "attachment_type must be docs, video or image";
    }
    std::string code = attachment["code"];
    // With a 13-digit temptoken the code must be 36 + 1 + 13 = 50 characters. The length is tested
    // first, which keeps substr(37) and the fixed positions in range. Index 14 is where a UUID
    // holds its version digit, and index 36 is the dash before the temptoken.
    if (code.size() != 36 + 1 + temptoken.size() || code.substr(37) != temptoken ||
        code[36] != '-' || code[14] != '4') {
        return "the attachment code must be a version 4 UUID, \"-\" and the temptoken";
    }
    // rfind with position 0 tests only the start of the name, so this means "begins with".
    if (attachment["filename"].get<std::string>().rfind(temptoken + ".", 0) != 0) {
        return "the attachment filename must be the temptoken, \".\" and the extension";
    }
    return std::nullopt;
}

// True when the value is a text that ends in the attachment path for this code, with something
// other than a slash in front of it. The origin itself is not compared.
bool attachmentAddress(const Json& value, const std::string& code) {
    if (!value.is_string())
        return false;
    std::string address = value;
    std::string tail = "/api/v3/attachments/" + code;
    // An address equal to the tail is refused as well, so the character before the tail exists
    // when the last line reads it.
    if (address.size() <= tail.size() ||
        address.compare(address.size() - tail.size(), tail.size(), tail) != 0) {
        return false;
    }
    // One slash before "api": the origin itself ends without one.
    return address[address.size() - tail.size() - 1] != '/';
}

}  // namespace

void ChatEndpoints::addRoutes(Router& router) {
    router.add("GET", Router::api("v3/members/channels"), Access::Member,
               [this](Exchange& e) { channels(e); });
    router.add("POST", Router::api("v2/chats/multiple"), Access::Member,
               [this](Exchange& e) { sendMultiple(e); });
}

void ChatEndpoints::channels(Exchange& exchange) {
    exchange.sendJson(200, {{"data", state_.seed.channels()}});
}

// The text decrypts to an object with the single key "message", whose value is again cipher text
// and decrypts to the share message. Each failed step throws a 422 with its own reason.
Json ChatEndpoints::openMessage(const ChatCipher& cipher, const std::string& text) {
    std::optional<std::string> outerText = cipher.decrypt(text);
    if (!outerText)
        throw ApiError(422, "does not decrypt with the chat cipher");
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // fails the next test.
    Json outer = Json::parse(*outerText, nullptr, false);
    if (!outer.is_object() || outer.size() != 1 || !outer.contains("message") ||
        !outer["message"].is_string()) {
        throw ApiError(422, "the outer layer must be {\"message\": text}");
    }
    std::optional<std::string> innerText = cipher.decrypt(outer["message"].get<std::string>());
    if (!innerText)
        throw ApiError(422, "the inner layer does not decrypt with the chat cipher");
    Json message = Json::parse(*innerText, nullptr, false);
    if (!message.is_object())
        throw ApiError(422, "the inner layer is not a JSON object");
    if (std::optional<std::string> problem = shapeProblem(message)) {
        throw ApiError(422, *problem);
    }
    return message;
}

// Checks run from the outside in and stop at the first problem. The key list comes first, since
// the later lines look up keys in a const object and that requires them to exist.
std::optional<std::string> ChatEndpoints::shapeProblem(const Json& message) {
    std::vector<std::string> expected = {
        "is_share", "attachments_attributes", "temptoken", "text", "type", "image", "video",
        "user"};
    std::vector<std::string> keys = keysOf(message);
    // The optional "file" key must come last. Whether it may be there at all depends on the type
    // and is decided further down.
    bool hasFile = message.contains("file");
    if (hasFile)
        expected.push_back("file");
    if (keys != expected) {
        return "keys must be is_share, attachments_attributes, temptoken, text, type, image, "
               "video, user (and file), in this order";
    }
    if (message["is_share"] != true)
        return "is_share must be true";
    if (!message["temptoken"].is_string() || !digits(message["temptoken"])) {
        return "temptoken must be decimal milliseconds";
    }
    if (!message["text"].is_string())
        return "text must be a text";
    const Json& attachments = message["attachments_attributes"];
    if (!attachments.is_array() || attachments.size() != 1) {
        return "attachments_attributes must hold exactly one attachment";
    }
    std::string temptoken = message["temptoken"];
    if (std::optional<std::string> problem = attachmentProblem(attachments[0], temptoken)) {
        return problem;
    }
    std::string attachmentType = attachments[0]["attachment_type"];
    std::string code = attachments[0]["code"];
    // Documents have two names: "docs" in the attachment becomes "file" in the message, while
    // "image" and "video" are the same in both.
    std::string type = attachmentType == "docs" ? "file" : attachmentType;
    if (message["type"] != type)
        return "type must be " + type + " for this attachment";
    bool image = type == "image";
    bool video = type == "video";
    // For an image, "image" must be the address and "video" null; for a video it is the reverse;
    // for a document both must be null.
    if (image ? !attachmentAddress(message["image"], code) : !message["image"].is_null()) {
        return "image must be the attachment address for images and null otherwise";
    }
    if (video ? !attachmentAddress(message["video"], code) : !message["video"].is_null()) {
        return "video must be the attachment address for videos and null otherwise";
    }
    // Catches both a document without "file" and an image or video with it.
    if (hasFile != (type == "file"))
        return "file is present exactly for documents";
    if (hasFile) {
        const Json& file = message["file"];
        if (!file.is_object() || keysOf(file) != std::vector<std::string>{"name", "url"} ||
            file["name"] != attachments[0]["display_name"] ||
            !attachmentAddress(file["url"], code)) {
            return "file must be {name: display name, url: attachment address}";
        }
    }
    const Json& user = message["user"];
    std::vector<std::string> userKeys = {"eTag", "email", "id", "name", "updated"};
    if (!user.is_object())
        return "user must be an object";
    std::vector<std::string> actual = keysOf(user);
    // "custom" is optional but must be the first key when present, so it is put at the front of
    // the expected list before the comparison.
    if (user.contains("custom")) {
        userKeys.insert(userKeys.begin(), "custom");
        const Json& custom = user["custom"];
        if (!custom.is_object() ||
            keysOf(custom) != std::vector<std::string>{"availability", "phone", "status"}) {
            return "user.custom must hold availability, phone, status";
        }
    }
    if (actual != userKeys)
        return "user must hold (custom,) eTag, email, id, name, updated";
    return std::nullopt;
}

void ChatEndpoints::sendMultiple(Exchange& exchange) {
    Json body = exchange.jsonBody();
    const Json& messages = body["messages"];
    const Json& conversations = body["conversation_ids"];
    if (!messages.is_array() || !allStrings(messages)) {
        throw ApiError(422, "messages must be an array of texts");
    }
    if (!conversations.is_array() || !allStrings(conversations)) {
        throw ApiError(422, "conversation_ids must be an array of texts");
    }
    // All ids are checked before any message is opened, so one unknown conversation refuses the
    // whole request.
    std::set<std::string> known;
    for (const Json& channel : state_.seed.channels()) {
        known.insert(SeedData::conversationId(channel["id"]));
    }
    for (const Json& id : conversations) {
        if (!known.count(id.get<std::string>())) {
            throw ApiError(404, "Conversation not found: " + id.get<std::string>());
        }
    }
    Json opened = Json::array();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        try {
            // Opening needs no lock; the mutex is taken only to store the results.
            opened.push_back(openMessage(state_.cipher, messages[i]));
        } catch (const ApiError& error) {
            // Messages opened before the bad one still reach the log. If the second of three is
            // refused, the log holds one message and the error says "Message 1", as the index
            // counts from zero.
            exchange.logEntry["chat_messages"] = opened;
            throw ApiError(422, "Message " + std::to_string(i) + " refused: " + error.what());
        }
    }
    exchange.logEntry["chat_messages"] = opened;
    {
        std::lock_guard lock(state_.mutex);
        // Stores one entry per pair, so 2 conversations and 3 messages add 6. A conversation id
        // given twice receives the messages twice.
        for (const Json& conversation : conversations) {
            for (const Json& message : opened) {
                state_.messages.push_back({{"conversation_id", conversation}, {"message", message}});
            }
        }
    }
    Json reply;
    reply["status"] = "success";
    reply["message_title"] = "Message sent";
    reply["message"] = "Sent " + std::to_string(messages.size()) + " message(s) to " +
                       std::to_string(conversations.size()) + " conversation(s)";
    exchange.sendJson(200, reply);
}

}  // namespace tandrel::standin
