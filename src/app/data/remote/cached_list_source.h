#pragma once

#include <QString>
#include <exception>

#include "app/network/base_remote_source.h"
#include "app/network/dio_provider.h"
#include "app/network/exceptions/app_exception.h"

namespace tandrel {

// A remote source of lists whose raw answers are also kept in the storage box.
class CachedListSource : public BaseRemoteSource {
  protected:
    // GETs the list, writes the whole answer under `boxKey`, and reads it into `Response`. An
    // answer of the wrong shape becomes an AppException naming `what`, never a silent failure.
    template <class Response>
    QCoro::Task<Response> fetchList(QString endpoint, Json query, QString boxKey, QString what) {
        HttpResponse response = co_await callApiWithErrorParser(
            DioProvider::dioWithHeaderToken().get(endpoint, std::move(query)));
        Json body = response.data();
        box_.write(boxKey, body);
        try {
            co_return Response::fromJson(body);
        } catch (const std::exception& error) {
            throw AppException(QStringLiteral("The service sent a %1 this app cannot read (%2)")
                                   .arg(what, QString::fromUtf8(error.what())));
        }
    }
};

}  // namespace tandrel
