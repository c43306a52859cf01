/*
 * Turns a local socket into a two-way message channel. Incoming bytes go from `readFrames`, which
 * cuts them into JSON objects, to `dispatch`, which runs the handler for a call, completes the
 * waiting caller for a reply and emits `received` for the rest. `call` and `dispatch` meet in
 * `pending_`, keyed by sequence number, and `replied` wakes the waiting coroutines. Every way a
 * connection ends while the channel exists leads to `drop`, which acts once.
 */
#include "platform/multi_window_channel.h"

#include <QCoro/QCoroSignal>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>
#include <QtEndian>

namespace tandrel {

// The one definition of this category; the other window sources only declare it.
Q_LOGGING_CATEGORY(lcWindowChannel, "tandrel.windows")

MultiWindowChannel::MultiWindowChannel(QLocalSocket* socket, QObject* parent)
    : QObject(parent), socket_(socket) {
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, &MultiWindowChannel::readFrames);
    connect(socket_, &QLocalSocket::disconnected, this, [this] { drop(); });
    connect(socket_, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        // A connect that fails never reaches the connected state, so it is caught here through its
        // error. When `disconnected` arrives as well, the second `drop` does nothing.
        if (socket_->state() != QLocalSocket::ConnectedState) {
            drop();
        }
    });
}

MultiWindowChannel::~MultiWindowChannel() {
    // Waiting callers resume with "not delivered" while this object still exists.
    finishCalls();
}

bool MultiWindowChannel::isOpen() const {
    return !closed_ && socket_->state() == QLocalSocket::ConnectedState;
}

// A message for a closed channel is discarded silently. {"op":"show"} is 13 bytes long, so it goes
// out as 00 00 00 0D and then the text, 17 bytes in all. The receiver, not this method, enforces
// `kMaxFrameBytes`.
void MultiWindowChannel::send(const Json& message) {
    if (!isOpen()) {
        return;
    }
    const std::string text = message.dump();
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(text.size()), frame.data());
    frame.append(text.data(), qsizetype(text.size()));
    socket_->write(frame);
    socket_->flush();
}

QCoro::Task<CallOutcome> MultiWindowChannel::call(QString method, Json arguments,
                                                  std::chrono::milliseconds deadline) {
    if (!isOpen()) {
        co_return CallOutcome::unreachable;
    }
    const quint64 seq = nextSeq_++;
    // Shared with `pending_`, so the outcome can still be read after the entry is erased or the
    // channel is gone.
    auto result = std::make_shared<std::optional<CallOutcome>>();
    pending_[seq] = result;
    send(Json{{"call", {{"seq", seq}, {"method", toStd(method)}, {"arguments", std::move(arguments)}}}});
    // A hung peer must not hold the caller for ever; a late answer is then ignored.
    QTimer::singleShot(deadline, this, [this, seq] {
        // The timer is not stopped by a reply; it then finds no entry. Sequence numbers are not
        // reused, so it cannot hit a later call.
        const auto found = pending_.find(seq);
        if (found != pending_.end()) {
            *found->second = CallOutcome::timedOut;
            pending_.erase(found);
            emit replied();
        }
    });
    QPointer<MultiWindowChannel> self(this);
    // `replied` wakes every waiting call, whichever one was answered. With calls 1 and 2 open, a
    // reply to 2 wakes both, and 1 finds its result empty and waits again.
    while (!result->has_value() && self) {
        co_await qCoro(self.data(), &MultiWindowChannel::replied);
    }
    co_return result->value_or(CallOutcome::unreachable);
}

void MultiWindowChannel::drop(const QString& reason) {
    if (closed_) {
        return;
    }
    // Set before the abort, which can emit `disconnected` and so enter `drop` again.
    closed_ = true;
    if (!reason.isEmpty()) {
        qCWarning(lcWindowChannel).noquote() << "window connection dropped:" << reason;
    }
    socket_->abort();
    finishCalls();
    // Emitted last, when the waiting calls already have their outcome, because listeners schedule
    // the channel for deletion.
    emit closed();
}

void MultiWindowChannel::finishCalls() {
    if (pending_.empty()) {
        return;
    }
    for (auto& [seq, result] : pending_) {
        *result = CallOutcome::unreachable;
    }
    // Emptied before the signal, so callers that resume inside it find no half-finished state.
    pending_.clear();
    emit replied();
}

void MultiWindowChannel::readFrames() {
    QPointer<MultiWindowChannel> self(this);
    // One `readyRead` can bring several frames or part of one, hence the loop. `self` is checked
    // each time because a handler run by `dispatch` may delete the channel.
    while (self && !closed_ && socket_->bytesAvailable() >= 4) {
        char header[4];
        // Peeking leaves the header in the buffer, so an incomplete frame is read again from its
        // start: a 13-byte message with only 10 bytes here waits until 17 are available.
        socket_->peek(header, 4);
        const quint32 length = qFromBigEndian<quint32>(header);
        // Checked before waiting for the body, so an oversized length never makes the buffer fill
        // up. Exactly 1048576 bytes still pass.
        if (length > kMaxFrameBytes) {
            drop(QStringLiteral("a message of %1 bytes is over the limit").arg(length));
            return;
        }
        if (socket_->bytesAvailable() < 4 + qint64(length)) {
            return;
        }
        socket_->skip(4);
        const QByteArray body = socket_->read(length);
        // The last argument turns parse errors into a discarded value instead of an exception. An
        // empty body is such an error and ends the connection.
        Json message = Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
        if (message.is_discarded() || !message.is_object()) {
            drop(QStringLiteral("a message that is not a JSON object"));
            return;
        }
        dispatch(message);
    }
}

void MultiWindowChannel::dispatch(const Json& message) {
    if (const auto call = message.find("call"); call != message.end()) {
        const auto seq = call->is_object() ? call->find("seq") : call->end();
        const auto method = call->is_object() ? call->find("method") : call->end();
        // The object test comes first because the iterators are only meaningful for an object. A
        // negative sequence number is refused too.
        if (!call->is_object() || seq == call->end() || !seq->is_number_unsigned() ||
            method == call->end() || !method->is_string()) {
            drop(QStringLiteral("a call without a sequence number and a method name"));
            return;
        }
        const quint64 number = seq->get<quint64>();
        const auto arguments = call->find("arguments");
        QPointer<MultiWindowChannel> self(this);
        bool handled = false;
        if (callHandler_) {
            try {
                handled = callHandler_(toQt(method->get<std::string>()),
                                       arguments != call->end() ? *arguments : Json());
            } catch (const std::exception& error) {
                qCWarning(lcWindowChannel) << "a window message handler failed:" << error.what();
            }
        }
        // The reply is sent even when the handler threw, as not handled, so the caller need not
        // wait for its deadline.
        if (self) {
            send(Json{{"done", number}, {"handled", handled}});
        }
        return;
    }
    if (const auto done = message.find("done"); done != message.end()) {
        if (!done->is_number_unsigned()) {
            drop(QStringLiteral("a reply without a sequence number"));
            return;
        }
        const auto found = pending_.find(done->get<quint64>());
        if (found != pending_.end()) {
            // Only an explicit yes counts: the sender must not believe a file was taken.
            const auto handled = message.find("handled");
            // {"done":7} alone, or with "handled":1, counts as unhandled.
            const bool yes = handled != message.end() && handled->is_boolean() && handled->get<bool>();
            *found->second = yes ? CallOutcome::handled : CallOutcome::unhandled;
            pending_.erase(found);
            emit replied();
        }
        return;
    }
    emit received(message);
}

}  // namespace tandrel
