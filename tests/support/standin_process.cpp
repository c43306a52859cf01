#include "standin_process.h"

#include <sys/prctl.h>

#include <csignal>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace tandrel::test {

namespace {

constexpr int kStartTimeoutMs = 20000;
constexpr int kStopTimeoutMs = 5000;

QByteArray jsonBytes(const nlohmann::ordered_json& value) {
    return QByteArray::fromStdString(value.dump());
}

const StandinProcess::Headers kJson = {{"Content-Type", "application/json"}};

}  // namespace

// Compares without regard to case, as HTTP header names require. A missing header and an empty one
// both give an empty array.
QByteArray StandinProcess::Reply::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The false turns off exceptions, so a body that does not parse comes back as a discarded value.
// It is turned into null, on which contains() simply answers false.
nlohmann::ordered_json StandinProcess::Reply::json() const {
    nlohmann::ordered_json parsed =
        nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
    return parsed.is_discarded() ? nlohmann::ordered_json() : parsed;
}

QString StandinProcess::binaryPath() {
    return qEnvironmentVariable("TANDREL_STANDIN_BIN");
}

StandinProcess::StandinProcess(const QStringList& arguments,
                               const QProcessEnvironment& environment) {
    // A process can be running although start failed, for example when it never reported its
    // address. It is stopped here, and the object stays usable for asking isReady and errorString.
    if (!start(arguments, environment) && process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kStopTimeoutMs);
    }
}

// Asks the process to end and kills it only if it is still there after 5 seconds. Waiting matters:
// dataDir_ deletes its folder after this, when the process should no longer be writing to it.
StandinProcess::~StandinProcess() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(kStopTimeoutMs)) {
        process_.kill();
        process_.waitForFinished(kStopTimeoutMs);
    }
}

// Leaves origin_ alone, because startAgain takes the port from it and requests made meanwhile
// should go to the dead address.
void StandinProcess::kill() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kStopTimeoutMs);
    }
}

bool StandinProcess::startAgain() {
    kill();
    // The text after the last colon, so an origin ending in ":4321" gives "4321". It must be read
    // before origin_ is cleared, and clearing is needed because start would take the old address
    // for the new process's report.
    const QString port = origin_.section(QLatin1Char(':'), -1);
    origin_.clear();
    return start(arguments_, environment_, port);
}

bool StandinProcess::start(const QStringList& arguments, const QProcessEnvironment& environment,
                           const QString& port) {
    // Kept for startAgain, which passes these very members back in; the assignments then change
    // nothing.
    arguments_ = arguments;
    environment_ = environment;
    QString binary = binaryPath();
    if (binary.isEmpty()) {
        error_ = QStringLiteral("TANDREL_STANDIN_BIN is not set");
        return false;
    }
    if (!dataDir_.isValid()) {
        error_ = QStringLiteral("cannot make a temporary data folder");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Added last, so the caller's entries win over inherited ones of the same name.
    env.insert(environment);
    process_.setProcessEnvironment(env);
    // Only the error output is passed through; standard output stays readable here for the
    // address.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes must not leave its stand-in holding the runner's output open.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start(binary, QStringList{"--port", port, "--data", dataDir_.path()} + arguments);
    if (!process_.waitForStarted(kStartTimeoutMs)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(binary, process_.errorString());
        return false;
    }
    QDeadlineTimer deadline(kStartTimeoutMs);
    // With --tls both the address and the CA file must be known before a request can succeed.
    bool wantCa = arguments.contains(QStringLiteral("--tls"));
    while (!deadline.hasExpired()) {
        // Takes whole lines only, so an address that has arrived in part is not cut short.
        while (process_.canReadLine()) {
            QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith(QStringLiteral("listening on "))) {
                // Skips the 13 characters of "listening on ", as the 8 below skip "ca-file ".
                origin_ = line.mid(13);
            } else if (line.startsWith(QStringLiteral("ca-file "))) {
                caFile_ = line.mid(8);
            }
        }
        if (!origin_.isEmpty() && (!wantCa || !caFile_.isEmpty()))
            return true;
        // Checked after reading, so lines printed just before the process ended still count.
        if (process_.state() == QProcess::NotRunning)
            break;
        process_.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    // The address may have come without the CA file; clearing it keeps isReady false after a
    // failure.
    origin_.clear();
    error_ = QStringLiteral("the stand-in did not report its address");
    return false;
}

StandinProcess::Reply StandinProcess::request(const QByteArray& method, const QString& path,
                                              const QByteArray& body, const Headers& headers,
                                              int timeoutMs) {
    Reply reply;
    if (!isReady()) {
        reply.error = QStringLiteral("the stand-in is not running: ") + error_;
        return reply;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(origin_ + path));
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    // Tests look at redirects themselves (the OAuth provider answers with one).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (!caFile_.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromPath(caFile_));
        request.setSslConfiguration(ssl);
    }
    QNetworkReply* network = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(network, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // Ends with whichever comes first, the finished reply or the timer; isFinished then tells
    // which.
    loop.exec();
    if (!network->isFinished()) {
        network->abort();
        // Set before the check below, which would otherwise report the abort and not the timeout.
        reply.error = QStringLiteral("timed out");
    }
    reply.status = network->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply.body = network->readAll();
    for (const auto& pair : network->rawHeaderPairs()) reply.headers.append(pair);
    // Qt also counts answers such as 404 as errors. With a status there was an HTTP answer, so
    // error stays empty and the caller judges by the status.
    if (reply.error.isEmpty() && network->error() != QNetworkReply::NoError && reply.status == 0) {
        reply.error = network->errorString();
    }
    delete network;
    return reply;
}

int StandinProcess::addFault(const nlohmann::ordered_json& rule) {
    Reply reply = request("POST", QStringLiteral("/__standin/faults"), jsonBytes(rule), kJson);
    nlohmann::ordered_json answer = reply.json();
    if (reply.status != 201 || !answer.contains("id"))
        return -1;
    return answer["id"].get<int>();
}

void StandinProcess::clearFaults() {
    request("DELETE", QStringLiteral("/__standin/faults"));
}

int StandinProcess::faultHits(int id) {
    const nlohmann::ordered_json faults = request("GET", QStringLiteral("/__standin/faults")).json();
    for (const auto& rule : faults.value("faults", nlohmann::ordered_json::array())) {
        if (rule.value("id", 0) == id) {
            return rule.value("hits", 0);
        }
    }
    // Tells an unknown rule from one that has caught nothing yet, which gives 0.
    return -1;
}

nlohmann::ordered_json StandinProcess::requestLog(qint64 after) {
    Reply reply = request("GET", QStringLiteral("/__standin/requests?after=%1").arg(after));
    nlohmann::ordered_json answer = reply.json();
    if (!answer.is_object() || !answer.contains("requests")) {
        // An unusable answer looks like an empty log, so callers can loop over the result without
        // checking.
        return nlohmann::ordered_json::array();
    }
    return answer["requests"];
}

void StandinProcess::clearRequestLog() {
    request("DELETE", QStringLiteral("/__standin/requests"));
}

bool StandinProcess::reset() {
    return request("POST", QStringLiteral("/__standin/reset")).status == 200;
}

nlohmann::ordered_json StandinProcess::setSettings(const nlohmann::ordered_json& changes) {
    return request("POST", QStringLiteral("/__standin/settings"), jsonBytes(changes), kJson).json();
}

QByteArray StandinProcess::signIn(const QString& email, const QString& password) {
    // Both values go into one arg call on purpose. A "+" in the email is encoded as "%2B", and a
    // second call would take its "%2" for the password's place.
    QString path = QStringLiteral("//api/v3/sign_in?email=%1&password=%2")
                       .arg(QString::fromUtf8(QUrl::toPercentEncoding(email)),
                            QString::fromUtf8(QUrl::toPercentEncoding(password)));
    Reply reply = request("POST", path, {}, kJson);
    // The token comes in a response header, not in the body.
    return reply.status == 200 ? reply.header("token") : QByteArray();
}

}  // namespace tandrel::test
