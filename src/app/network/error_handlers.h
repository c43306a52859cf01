#pragma once

#include <QString>

#include "app/network/exceptions/app_exception.h"
#include "app/network/exceptions/mapped_exception.h"
#include "app/network/http_types.h"

namespace tandrel {

// An unexpected error as an AppException carrying its text (logged first).
AppException handleError(const QString& text);

// The application exception for a failure of the HTTP client.
MappedException handleDioError(const HttpFailure& failure);

// The exception for a failure that carries a response, from its status and error body.
MappedException _parseDioErrorResponse(const HttpFailure& failure);

}  // namespace tandrel
