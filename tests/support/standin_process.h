#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace tandrel::test {

// A tandrel-standin process for one test: started from the binary named by the environment
// variable TANDREL_STANDIN_BIN with "--port 0" and a temporary data folder, ready once it has
// printed its "listening on" line, and stopped when this object goes. The helpers talk to its
// test controls under "/__standin/" synchronously.
class StandinProcess {
  public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Reply {
        int status = 0;  // 0: no HTTP answer (see error)
        QByteArray body;
        Headers headers;
        QString error;

        QByteArray header(const QByteArray& name) const;  // case-insensitive, first value
        nlohmann::ordered_json json() const;              // null when the body is not JSON
    };

    static constexpr const char* kDemoEmail = "member@tandrel.test";
    static constexpr const char* kDemoPassword = "tandrel-demo";

    // `arguments` are added to the command line (for example "--tls"); `environment` entries
    // are added to the stand-in's environment.
    explicit StandinProcess(const QStringList& arguments = {},
                            const QProcessEnvironment& environment = QProcessEnvironment());
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    bool isReady() const { return !origin_.isEmpty(); }
    QString errorString() const { return error_; }
    QString origin() const { return origin_; }  // "http://127.0.0.1:PORT"
    QString apiBase() const { return origin_ + "//api/"; }
    QString caFile() const { return caFile_; }  // with --tls only
    QString dataDir() const { return dataDir_.path(); }

    // Adds a fault rule (see tools/standin/README.md); returns its id, or -1.
    int addFault(const nlohmann::ordered_json& rule);
    void clearFaults();
    // How many requests the fault rule `id` has caught so far; -1 for no such rule.
    int faultHits(int id);
    // The logged requests with a sequence number above `after`, oldest first.
    nlohmann::ordered_json requestLog(qint64 after = 0);
    void clearRequestLog();
    // Back to the seed state (also clears faults and the log).
    bool reset();
    // Changes adjustable settings (see tools/standin/README.md); returns them all.
    nlohmann::ordered_json setSettings(const nlohmann::ordered_json& changes);
    // Signs the demo member in through the API and returns the access token ("" on failure).
    QByteArray signIn(const QString& email = kDemoEmail, const QString& password = kDemoPassword);

    // Any request to the stand-in; `path` starts with "/" and is appended to the origin as is.
    Reply request(const QByteArray& method, const QString& path, const QByteArray& body = {},
                  const Headers& headers = {}, int timeoutMs = 30000);

    static QString binaryPath();

    // Kills the stand-in at once, as a network that goes away: clients get no answer.
    void kill();
    // Starts it again on the same port and data folder (stored objects survive; tokens don't).
    bool startAgain();

  private:
    bool start(const QStringList& arguments, const QProcessEnvironment& environment,
               const QString& port = QStringLiteral("0"));

    QTemporaryDir dataDir_;
    QProcess process_;
    QString origin_;
    QString caFile_;
    QString error_;
    QStringList arguments_;
    QProcessEnvironment environment_;
};

}  // namespace tandrel::test
