#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "url_codec.h"

namespace tandrel::standin {

class ApiError;

// One request being answered: the parsed request, its body (read on demand from the
// connection), the path captures of the matched route, the signed-in member and the request
// log entry that the handlers may add to.
class Exchange {
  public:
    Exchange(const httplib::Request& request, httplib::Response& response,
             const httplib::ContentReader* reader);

    const httplib::Request& request() const { return request_; }
    httplib::Response& response() { return response_; }
    const httplib::ContentReader* reader() const { return reader_; }

    const std::string& method() const { return request_.method; }
    // The path as the client built it (see canonicalPath).
    const std::string& path() const { return path_; }
    const std::optional<std::string>& rawQuery() const { return rawQuery_; }
    const QueryItems& query() const { return query_; }
    // The first value of a query item; a bare key reads as the empty text.
    std::optional<std::string> queryValue(const std::string& name) const;
    std::string requireQuery(const std::string& name) const;
    int queryInt(const std::string& name, int fallback, int min, int max) const;
    std::string header(const std::string& name) const;

    bool expectsBody() const;
    // Reads the body into memory, refusing (after draining) bodies over `limit` bytes.
    void readBody(std::size_t limit);
    void drainBody();
    // Reads at least `bytes` of the body (of its parts' contents for a form), then stops.
    void readSome(std::size_t bytes);
    const std::string& body() const { return body_; }
    // The body as a JSON object, or a 400 failure.
    nlohmann::ordered_json jsonBody() const;
    // The body as an application/x-www-form-urlencoded form.
    QueryItems formBody() const;

    std::vector<std::string> captures;
    std::string memberId;
    nlohmann::ordered_json logEntry;

    // Clients build API addresses as origin + "//api/"; Qt's request line drops the empty
    // first segment and sends "/api/". Both arrive here as "//api/".
    static std::string canonicalPath(const std::string& wirePath);

    void sendJson(int status, const nlohmann::ordered_json& body);
    void sendError(const ApiError& error);
    void sendText(int status, const std::string& text, const std::string& contentType);

  private:
    const httplib::Request& request_;
    httplib::Response& response_;
    const httplib::ContentReader* reader_;
    std::string path_;
    std::optional<std::string> rawQuery_;
    QueryItems query_;
    std::string body_;
    bool bodyConsumed_ = false;
};

}  // namespace tandrel::standin
