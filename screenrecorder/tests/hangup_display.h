#pragma once

#include <QLocalServer>
#include <QString>

namespace tandrel::test {

// An X display that completes the connection handshake and hangs up on the first request, as a
// server does when it goes away or refuses a client mid-way. Serves from the event loop of the
// thread that made it.
class HangupDisplay : public QObject {
    Q_OBJECT
  public:
    HangupDisplay();
    ~HangupDisplay() override;

    bool isListening() const { return server_.isListening(); }
    // The display name to connect to, e.g. ":213".
    QString name() const { return name_; }

  private:
    void serve(QLocalSocket* client);

    QLocalServer server_;
    QString name_;
    QString socketPath_;
};

}  // namespace tandrel::test
