/*
 * Builds feed paths from their placeholders and fetches unread counts; the page and read-mark
 * templates in the header complete the work.
 */
#include "app/data/remote/feed_remote_source.h"

#include <QRegularExpression>
#include <QUrl>
#include <stdexcept>
#include <string>

namespace tandrel {

QString FeedRemoteSource::fillPath(const char* path, const Json& values) {
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\w+)\\}"));
    QString filled = QString::fromLatin1(path);
    QRegularExpressionMatch match;
    qsizetype from = 0;
    // Example: in "v2/chats/{conversationId}/mentions/read/{timetoken}" the first match starts at
    // 9; the value "a/b" becomes "a%2Fb", five characters, and the search goes on from 14.
    while ((match = placeholder.match(filled, from)).hasMatch()) {
        const auto value = json_field::read<QString>(values, toStd(match.captured(1)).c_str());
        // Values come from the service: each stays one segment whatever it holds.
        const QString segment =
            QString::fromLatin1(QUrl::toPercentEncoding(value.value_or(QString())));
        filled.replace(match.capturedStart(), match.capturedLength(), segment);
        // Skipping past the inserted segment keeps a value from being searched for placeholders.
        from = match.capturedStart() + segment.size();
    }
    return filled;
}

QCoro::Task<CountUnreadResponse> FeedRemoteSource::unread(FeedConfig feed,
                                                          CountUnreadParams params) {
    // The feed must name an unreadPath, which is null by default.
    HttpResponse response = co_await callApiWithErrorParser(DioProvider::dioWithHeaderToken().get(
        DioProvider::baseUrl() + QString::fromLatin1(feed.unreadPath), params.toJson()));
    co_return CountUnreadResponse::fromJson(response.data());
}

}  // namespace tandrel
