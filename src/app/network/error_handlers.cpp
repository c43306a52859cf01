/*
 * Turns failures of the HTTP client and other unexpected errors into the application's exceptions.
 * handleDioError() picks an exception by the kind of failure and passes an answered failure on to
 * _parseDioErrorResponse(), which works from the HTTP status and the JSON error body. The results
 * come back as MappedException values, so nothing is thrown here; the caller decides when to raise
 * them.
 */
#include "app/network/error_handlers.h"

#include <stdexcept>

#include "app/network/exceptions/api_exception.h"
#include "app/network/exceptions/network_exception.h"
#include "app/network/exceptions/not_found_exception.h"
#include "app/network/exceptions/service_unavailable_exception.h"
#include "app/network/exceptions/timeout_exception.h"
#include "flavors/app_logger.h"

namespace tandrel {

namespace {

const QString kDefaultMessage = QStringLiteral("Something went wrong. Please try again later.}");

// A text field of the error body: absent and null read as nullopt, another type is an error.
std::optional<QString> optionalText(const Json& body, const char* key) {
    if (!body.contains(key) || body.at(key).is_null()) {
        return std::nullopt;
    }
    const Json& value = body.at(key);
    if (!value.is_string()) {
        // The throw does not leave the file: _parseDioErrorResponse() catches it and falls back to
        // the default message.
        throw std::runtime_error(std::string("error body field \"") + key + "\" is not a text");
    }
    return toQt(value.get<std::string>());
}

}  // namespace

AppException handleError(const QString& text) {
    AppLogger::current()->error(QStringLiteral("Generic exception: ") + text);
    return AppException(text);
}

MappedException handleDioError(const HttpFailure& failure) {
    switch (failure.kind()) {
        case HttpFailure::Kind::connectTimeout:
            // The one mapping marked transient, so isTransient() is true for a connect timeout but
            // false for a cancelled request.
            return MappedException::of(
                AppException(QStringLiteral("Connection timeout with API server"), /*transient=*/true));
        case HttpFailure::Kind::sendTimeout:
            return MappedException::of(
                TimeoutException(QStringLiteral("Send timeout in connection with API server")));
        case HttpFailure::Kind::receiveTimeout:
            return MappedException::of(
                TimeoutException(QStringLiteral("Receive timeout in connection with API server")));
        case HttpFailure::Kind::badResponse:
            return _parseDioErrorResponse(failure);
        case HttpFailure::Kind::cancel:
            return MappedException::of(
                AppException(QStringLiteral("Request to API server was cancelled")));
        case HttpFailure::Kind::other:
            break;
    }
    // Reached only by breaking out of the switch or by a value outside its cases.
    return MappedException::of(NetworkException(QStringLiteral("There is no internet connection")));
}

MappedException _parseDioErrorResponse(const HttpFailure& failure) {
    const auto& response = failure.response();
    int status = response ? response->statusCode : -1;
    std::optional<QString> message;
    try {
        const Json body = response ? response->data() : Json();
        if (!body.is_object()) {
            throw std::runtime_error("the error body is not a JSON object");
        }
        // A 200 says nothing about the failure, so the body's own code replaces it: HTTP 200 with
        // "statusCode" 404 ends as NotFoundException, while HTTP 500 stays 500 whatever the body
        // says.
        if (status == -1 || status == 200) {
            if (!body.contains("statusCode") || !body.at("statusCode").is_number_integer()) {
                throw std::runtime_error("the error body carries no integer \"statusCode\"");
            }
            status = body.at("statusCode").get<int>();
        }
        // The call still matters: a "status" that is neither text nor null throws, and the default
        // message is used.
        optionalText(body, "status");  // read, not kept
        message = optionalText(body, "message");
    } catch (const std::exception& error) {
        AppLogger::current()->info(QStringLiteral("Error body not understood: ") +
                                   QString::fromUtf8(error.what()));
        // Only the message is replaced. The status found so far stays, so a 404 with an unreadable
        // body is still a NotFoundException.
        message = kDefaultMessage;
    }

    // A 503 gets a fixed text; the message from the body is dropped.
    if (status == 503) {
        return MappedException::of(
            ServiceUnavailableException(QStringLiteral("Service Temporarily Unavailable"), status));
    }
    if (status == 404) {
        return MappedException::of(NotFoundException(message.value_or(QString()), status));
    }
    return MappedException::of(ApiException(message.value_or(QString()), status));
}

}  // namespace tandrel
