/*
 * Carries an HTTP status and a message from the point of failure to whoever writes the error
 * reply.
 */
#include "api_error.h"

namespace tandrel::standin {

ApiError::ApiError(int status, const std::string& message)
    : std::runtime_error(message), status_(status) {}

nlohmann::ordered_json ApiError::body() const {
    // The ordered type keeps the fields in the order they are assigned here.
    nlohmann::ordered_json body;
    body["statusCode"] = status_;
    body["status"] = "error";
    body["message"] = what();
    return body;
}

ApiError ApiError::unauthorized(const std::string& reason) {
    return ApiError(401, "Unauthorized: " + reason);
}

}  // namespace tandrel::standin
