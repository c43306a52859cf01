#include "hangup_display.h"

#include <QFile>
#include <QLocalSocket>
#include <QtEndian>

#include <memory>

namespace tandrel::test {

namespace {

constexpr int kSetupRequestSize = 12;

template <typename T>
void put(QByteArray& bytes, T value) {
    char data[sizeof(T)];
    qToLittleEndian(value, data);
    bytes.append(data, sizeof(T));
}

// A successful setup answer (little endian) with one pixmap format and one screen without
// depths: enough for a client to send requests.
QByteArray setupReply() {
    QByteArray body;
    put<quint32>(body, 0);           // release
    put<quint32>(body, 0x00200000);  // resource id base
    put<quint32>(body, 0x001fffff);  // resource id mask
    put<quint32>(body, 0);           // motion buffer
    put<quint16>(body, 0);           // vendor length
    put<quint16>(body, 0xffff);      // maximum request length
    body.append(char(1));            // screens
    body.append(char(1));            // pixmap formats
    body.append(char(0));            // image byte order: LSB first
    body.append(char(0));            // bitmap bit order
    body.append(char(32));           // scanline unit
    body.append(char(32));           // scanline pad
    body.append(char(8));            // min keycode
    body.append(char(255));          // max keycode
    body.append(4, '\0');
    body.append(char(24));  // format: depth, bits per pixel, scanline pad, 5 unused
    body.append(char(32));
    body.append(char(32));
    body.append(5, '\0');
    put<quint32>(body, 0x100);  // root
    put<quint32>(body, 0x20);   // colormap
    put<quint32>(body, 0xffffff);
    put<quint32>(body, 0);
    put<quint32>(body, 0);     // input masks
    put<quint16>(body, 640);   // width, height in pixels and millimetres
    put<quint16>(body, 480);
    put<quint16>(body, 169);
    put<quint16>(body, 127);
    put<quint16>(body, 1);     // installed maps
    put<quint16>(body, 1);
    put<quint32>(body, 0x21);  // root visual
    body.append(char(0));      // backing stores, save unders, root depth, depths
    body.append(char(0));
    body.append(char(24));
    body.append(char(0));

    QByteArray reply;
    reply.append(char(1));
    reply.append(char(0));
    put<quint16>(reply, 11);
    put<quint16>(reply, 0);
    put<quint16>(reply, quint16(body.size() / 4));
    return reply + body;
}

}  // namespace

HangupDisplay::HangupDisplay() {
    for (int number = 200; number < 300; ++number) {
        const QString path = QString("/tmp/.X11-unix/X%1").arg(number);
        if (QFile::exists(path) || QFile::exists(QString("/tmp/.X%1-lock").arg(number))) {
            continue;
        }
        if (server_.listen(path)) {
            name_ = QString(":%1").arg(number);
            socketPath_ = path;
            break;
        }
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            serve(client);
        }
    });
}

HangupDisplay::~HangupDisplay() {
    server_.close();
    QFile::remove(socketPath_);
}

void HangupDisplay::serve(QLocalSocket* client) {
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    auto received = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(client, &QLocalSocket::readyRead, client, [client, received, answered] {
        received->append(client->readAll());
        if (*answered) {
            client->disconnectFromServer();
            return;
        }
        if (received->size() < kSetupRequestSize) {
            return;
        }
        // The setup request ends after the padded authorisation name and data.
        const bool bigEndian = received->at(0) == 'B';
        const auto length = [&](int offset) {
            const auto* bytes = received->constData() + offset;
            const quint16 value =
                bigEndian ? qFromBigEndian<quint16>(bytes) : qFromLittleEndian<quint16>(bytes);
            return (value + 3) & ~3;
        };
        const qsizetype whole = kSetupRequestSize + length(6) + length(8);
        if (received->size() < whole) {
            return;
        }
        received->remove(0, whole);
        client->write(setupReply());
        client->flush();
        *answered = true;
        if (!received->isEmpty()) {
            client->disconnectFromServer();
        }
    });
}

}  // namespace tandrel::test
