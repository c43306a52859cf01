/*
 * Sorts the ways an upload try can end into the few kinds the queue acts on. A failed presign call
 * and a failed post arrive as stored exceptions, which are thrown again here so that typed
 * handlers can tell them apart; an answer from storage is judged by its status. UploadRetryPolicy
 * decides which statuses deserve another try, and the reason text travels along for the member and
 * the log.
 */
#include "app/modules/main/controllers/upload_outcome.h"

#include <QRegularExpression>
#include <stdexcept>

#include "app/core/utils/upload_retry_policy.h"
#include "app/data/connection.h"
#include "app/network/exceptions/app_exception.h"
#include "app/network/exceptions/base_api_exception.h"
#include "app/network/exceptions/network_exception.h"
#include "app/network/exceptions/session_ended_exception.h"
#include "app/network/exceptions/timeout_exception.h"
#include "app/network/http_types.h"
#include "platform/json.h"

namespace tandrel {

namespace {

// Counts UTF-16 units, without the ellipsis added behind a shortened text.
constexpr int kShownLength = 200;

// Lost connections wait for the network when the machine says it has none.
UploadOutcome connectionLost(const QString& reason) {
    return UploadOutcome::of(Connection::isConnected() ? UploadOutcome::Kind::retry
                                                       : UploadOutcome::Kind::offline,
                             reason);
}

}  // namespace

// `failure` must hold an exception, as a null pointer cannot be rethrown.
UploadOutcome UploadOutcome::ofPresignFailure(std::exception_ptr failure) {
    try {
        // Handlers are tried from top to bottom, so a type has to stand above its own bases or its
        // handler would never be reached.
        std::rethrow_exception(failure);
    } catch (const SessionEndedException&) {
        return of(Kind::signedOut);
    } catch (const BaseApiException& error) {
        // Status 0 is no HTTP status to ask the policy about, so the failure is final at once.
        if (error.statusCode() == 0) {
            return of(Kind::fail, error.message());
        }
        switch (UploadRetryPolicy::forStatus(error.statusCode())) {
            case UploadRetryPolicy::Verdict::retry:
                return of(Kind::retry, error.message());
            case UploadRetryPolicy::Verdict::signIn:
                return of(Kind::signedOut, error.message());
            case UploadRetryPolicy::Verdict::fail:
                break;
        }
        return of(Kind::fail, error.message());
    } catch (const NetworkException& error) {
        return connectionLost(error.message());
    } catch (const TimeoutException& error) {
        return of(Kind::retry, error.message());
    } catch (const AppException& error) {
        return of(error.isTransient() ? Kind::retry : Kind::fail, error.message());
    } catch (const BaseException& error) {
        return of(Kind::fail, error.message());
    } catch (const std::exception& error) {
        return of(Kind::fail, QString::fromUtf8(error.what()));
    } catch (...) {
        return of(Kind::fail, QStringLiteral("Unknown error"));
    }
}

// A 403 whose body holds <Message>Access Denied</Message> gets the reason "Storage answered 403:
// Access Denied"; without a usable message the reason ends after the number.
UploadOutcome UploadOutcome::ofStorageAnswer(int status, const QByteArray& body) {
    if (status == 204) {
        return of(Kind::stored);
    }
    QString reason = QStringLiteral("Storage answered %1").arg(status);
    if (const QString message = storageMessage(body); !message.isEmpty()) {
        reason += QStringLiteral(": ") + message;
    }
    if (status >= 200 && status < 300) {
        // Anything but 204 does not say the file is stored.
        return of(Kind::fail, reason);
    }
    // Storage never sees the member's token: its 401 says nothing about the sign-in.
    return of(UploadRetryPolicy::forStatus(status) == UploadRetryPolicy::Verdict::retry
                  ? Kind::retry
                  : Kind::fail,
              reason);
}

UploadOutcome UploadOutcome::ofStorageFailure(std::exception_ptr failure, bool fileExists) {
    // Looked at first, because a missing file makes further tries pointless whatever the exception
    // says.
    if (!fileExists) {
        return of(Kind::fail, QStringLiteral("File not found"));
    }
    try {
        std::rethrow_exception(failure);
    } catch (const HttpFailure& error) {
        switch (error.kind()) {
            case HttpFailure::Kind::connectTimeout:
            case HttpFailure::Kind::sendTimeout:
            case HttpFailure::Kind::receiveTimeout:
                return of(Kind::retry, error.message());
            case HttpFailure::Kind::badResponse:
                // An exception that carries a response is judged like an ordinary answer, so both
                // routes treat a status alike.
                if (error.response()) {
                    return ofStorageAnswer(error.response()->statusCode, error.response()->body);
                }
                return of(Kind::retry, error.message());
            case HttpFailure::Kind::cancel:
            case HttpFailure::Kind::other:
                // These kinds leave the switch and become a retry or a wait for the network,
                // depending on the connection.
                break;
        }
        return connectionLost(error.message());
    } catch (const std::exception& error) {
        return of(Kind::fail, QString::fromUtf8(error.what()));
    } catch (...) {
        return of(Kind::fail, QStringLiteral("Unknown error"));
    }
}

QString UploadOutcome::storageMessage(const QByteArray& body) {
    QString text = QString::fromUtf8(body).trimmed();
    // Compiled once for the program. The capture ends at the next "<", so it cannot run on into a
    // following element.
    static const QRegularExpression s3Message(QStringLiteral("<Message>([^<]*)</Message>"));
    if (const auto match = s3Message.match(text); match.hasMatch()) {
        text = match.captured(1).trimmed();
    } else if (text.startsWith(QLatin1Char('{'))) {
        // With exceptions turned off, broken JSON gives a discarded value that is no object, and
        // the text becomes empty.
        const Json json = Json::parse(body.toStdString(), nullptr, false);
        text = json.is_object() && json.contains("message") && json["message"].is_string()
                   ? toQt(json["message"].get<std::string>())
                   : QString();
    } else if (text.startsWith(QLatin1Char('<'))) {
        text.clear();  // markup without a message is no text for the member
    }
    // Line breaks and runs of spaces shrink to single spaces before the length is measured. A text
    // of 250 units is then shown as its first 200 and the ellipsis.
    text = text.simplified();
    return text.size() > kShownLength ? text.left(kShownLength) + QStringLiteral("…") : text;
}

}  // namespace tandrel
