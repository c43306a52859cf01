#pragma once

#include <QString>
#include <exception>

#include "app/network/exceptions/app_exception.h"
#include "platform/json.h"

namespace tandrel {

// Reads a service answer into its record; an answer of the wrong shape becomes an
// AppException the member can read instead of a silent failure.
template <class Record>
Record readAnswer(const Json& body, const QString& what) {
    try {
        return Record::fromJson(body);
    } catch (const std::exception& error) {
        throw AppException(QStringLiteral("The service sent a %1 this app cannot read (%2)")
                               .arg(what, QString::fromUtf8(error.what())));
    }
}

}  // namespace tandrel
