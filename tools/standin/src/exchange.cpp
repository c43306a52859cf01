/*
 * Wraps one HTTP request and its response for the handlers. Construction fixes the path and the
 * parsed query, while the body stays on the connection until readBody, drainBody or readSome takes
 * it; bodyConsumed_ lets only the first of these touch the reader. jsonBody and formBody parse
 * what readBody stored, so it has to run before them. Bad input is thrown as an ApiError, which
 * sendError turns into a JSON reply.
 */
#include "exchange.h"

#include <charconv>

#include "api_error.h"

namespace tandrel::standin {

Exchange::Exchange(const httplib::Request& request, httplib::Response& response,
                   const httplib::ContentReader* reader)
    : request_(request),
      response_(response),
      reader_(reader),
      path_(canonicalPath(request.path)),
      rawQuery_(UrlCodec::rawQuery(request.target)) {
    if (rawQuery_)
        query_ = UrlCodec::parseQuery(*rawQuery_);
}

std::string Exchange::canonicalPath(const std::string& wirePath) {
    // Only a leading "/api/" gets the extra slash: "/api/v2" becomes "//api/v2", while "//api/v2"
    // and "/apix" stay as they are.
    return wirePath.rfind("/api/", 0) == 0 ? "/" + wirePath : wirePath;
}

std::optional<std::string> Exchange::queryValue(const std::string& name) const {
    for (const QueryItem& item : query_) {
        if (item.name == name)
            return item.value.value_or(std::string());
    }
    return std::nullopt;
}

std::string Exchange::requireQuery(const std::string& name) const {
    std::optional<std::string> value = queryValue(name);
    // A bare key reads as empty text, so it is refused just like an absent one.
    if (!value || value->empty()) {
        throw ApiError(400, "Missing query parameter: " + name);
    }
    return *value;
}

int Exchange::queryInt(const std::string& name, int fallback, int min, int max) const {
    std::optional<std::string> text = queryValue(name);
    if (!text)
        return fallback;
    int value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 and fails the end
    // check. A leading space or plus sign, or a number too large for int, sets the error and gives
    // 400, not the 422 of a range miss.
    if (error != std::errc() || end != text->data() + text->size() || text->empty()) {
        throw ApiError(400, "Query parameter " + name + " must be an integer");
    }
    if (value < min || value > max) {
        throw ApiError(422, "Query parameter " + name + " must be between " + std::to_string(min) +
                                " and " + std::to_string(max));
    }
    return value;
}

std::string Exchange::header(const std::string& name) const {
    return request_.get_header_value(name);
}

bool Exchange::expectsBody() const {
    return reader_ != nullptr && !bodyConsumed_;
}

void Exchange::readBody(std::size_t limit) {
    if (!expectsBody())
        return;
    if (request_.is_multipart_form_data()) {
        drainBody();  // no route but storage takes one; the body stays empty
        return;
    }
    bodyConsumed_ = true;
    bool tooLarge = false;
    (*reader_)([&](const char* data, std::size_t length) {
        // The check comes before the append, so body_ never exceeds the limit: with limit 10 and
        // chunks of 6 and 6, the second would make 12 and clears it. tooLarge then keeps later
        // small chunks out.
        if (body_.size() + length > limit) {
            tooLarge = true;
            body_.clear();
        }
        if (!tooLarge)
            body_.append(data, length);
        return true;
    });
    if (tooLarge)
        throw ApiError(413, "Request body too large");
}

void Exchange::drainBody() {
    if (!expectsBody())
        return;
    bodyConsumed_ = true;
    // A multipart body can only be read part by part; the plain reader throws on it.
    if (request_.is_multipart_form_data()) {
        (*reader_)([](const httplib::MultipartFormData&) { return true; },
                   [](const char*, std::size_t) { return true; });
        return;
    }
    (*reader_)([](const char*, std::size_t) { return true; });
}

void Exchange::readSome(std::size_t bytes) {
    if (!expectsBody())
        return;
    bodyConsumed_ = true;
    std::size_t read = 0;
    auto take = [&read, bytes](const char*, std::size_t length) {
        read += length;
        // Returning false stops the reader. Chunks count whole, so asking for 100 with chunks of
        // 60 reads 120.
        return read < bytes;
    };
    if (request_.is_multipart_form_data()) {
        (*reader_)([](const httplib::MultipartFormData&) { return true; }, take);
        return;
    }
    (*reader_)(take);
}

nlohmann::ordered_json Exchange::jsonBody() const {
    // With exceptions off, a syntax error gives a discarded value, which is not an object, so
    // broken JSON, an empty body and an array all end in the same 400.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(body_, nullptr, false);
    if (!parsed.is_object())
        throw ApiError(400, "Request body must be a JSON object");
    return parsed;
}

QueryItems Exchange::formBody() const {
    return UrlCodec::parseQuery(body_);
}

void Exchange::sendJson(int status, const nlohmann::ordered_json& body) {
    response_.status = status;
    response_.set_content(body.dump(), "application/json; charset=utf-8");
}

void Exchange::sendError(const ApiError& error) {
    sendJson(error.status(), error.body());
}

void Exchange::sendText(int status, const std::string& text, const std::string& contentType) {
    response_.status = status;
    response_.set_content(text, contentType.c_str());
}

}  // namespace tandrel::standin
