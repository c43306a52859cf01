#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace tandrel::standin {

// A failure answered with the service's error body {"statusCode", "status", "message"}.
class ApiError : public std::runtime_error {
  public:
    ApiError(int status, const std::string& message);

    int status() const { return status_; }
    nlohmann::ordered_json body() const;

    static ApiError unauthorized(const std::string& reason);

  private:
    int status_;
};

}  // namespace tandrel::standin
