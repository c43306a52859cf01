// After a scripted sign-in, workspace choice and upload, the password, the access token and the
// storage signature appear nowhere but where they belong (the keyring, the wire): not in the box
// files, the console, any process's command line or any file the program wrote; and what the
// program writes is readable by the member only.
#include <QDirIterator>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/bindings/initial_binding.h"
#include "app/data/data_layer.h"
#include "app/data/remote/file_storage_client.h"
#include "app/modules/auth/signin/bindings/signin_binding.h"
#include "app/modules/auth/signin/controllers/signin_controller.h"
#include "app/modules/main/bindings/main_binding.h"
#include "app/modules/main/controllers/file_controller.h"
#include "app/modules/workspace/bindings/workspace_binding.h"
#include "app/modules/workspace/controllers/select_workspace_controller.h"
#include "app/network/http_client.h"
#include "app/network/http_interceptor.h"
#include "flavors/build_config.h"
#include "flavors/settings.h"
#include "platform/connectivity.h"
#include "platform/container.h"
#include "platform/credential_store.h"
#include "platform/router.h"
#include "platform/storage_box.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::StandinProcess;

namespace {

// Limit for each step of the scripted session, not for the session as a whole.
constexpr int kStepTimeoutMs = 20000;

// Keeps the storage signature the program posts.
class SignatureCatcher : public HttpInterceptor {
  public:
    // Stays empty until a form with that field is posted, which the test uses to tell that the
    // upload really went through this client.
    QString signature;
    QCoro::Task<void> onRequest(HttpRequest& request) override {
        // Requests without a form are passed over; the request is read and not altered.
        if (request.formData) {
            for (const auto& [name, value] : request.formData->fields) {
                if (name.compare("x-amz-signature", Qt::CaseInsensitive) == 0) signature = value;
            }
        }
        // Makes the function a coroutine; with no other co_ keyword in the body, it would
        // otherwise have to return a task object itself.
        co_return;
    }
};

// Sends the process's standard output and error to a file while it lives.
class ConsoleCapture {
  public:
    // Works on the file descriptors, not on the C or Qt streams, so output from libraries and from
    // child processes that inherit them is caught as well. Flushing first sends text that was
    // already buffered to the old destination.
    explicit ConsoleCapture(const QString& path) {
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut_ = ::dup(STDOUT_FILENO);
        savedErr_ = ::dup(STDERR_FILENO);
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    // Flushes before restoring, so that buffered text still lands in the file and not on the real
    // console.
    ~ConsoleCapture() {
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(savedOut_, STDOUT_FILENO);
        ::dup2(savedErr_, STDERR_FILENO);
        ::close(savedOut_);
        ::close(savedErr_);
    }

  private:
    int savedOut_;
    int savedErr_;
};

// Gives empty bytes when the file cannot be opened, as happens when a process ends while /proc is
// being read. A missing file thus looks like one without secrets, which is why the test checks
// separately that the expected files exist.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString initialPage() {
    const auto value = StorageBox::open().read("initialPage");
    return value && value->is_string() ? toQt(value->get<std::string>()) : QString();
}

}  // namespace

class SecretsAuditTest : public QObject {
    Q_OBJECT
  private slots:
    void secretsStayOutOfFilesLogsAndCommandLines();
};

// Runs the session first and gathers the evidence afterwards: the secrets themselves, the console
// text, the written files and the command lines. Each secret is then searched for in all of them.
void SecretsAuditTest::secretsStayOutOfFilesLogsAndCommandLines() {
    StandinProcess standin;
    QVERIFY2(standin.isReady(), qPrintable(standin.errorString()));
    QTemporaryDir home;
    const QString documents = home.filePath("Documents");
    // Points the per-user folders into the temporary home, for example XDG_CACHE_HOME to its
    // "xdg_cache_home", so that whatever is written there is found by the scan below.
    for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        qputenv(name, home.filePath(QString::fromLatin1(name).toLower()).toUtf8());
    }
    qputenv("TANDREL_DOCUMENTS_DIR", documents.toUtf8());
    qputenv("TANDREL_API_ORIGIN", standin.origin().toUtf8());
    Settings::reload();
    BuildConfig::instantiate(EnvConfig::fromSettings());
    StorageBox::closeAllForTesting();
    StorageBox::setFolder(documents);
    Connectivity::instance().setOverride(ConnectivityResult::ethernet);
    // Removes a token left by an earlier run, so the one read later must come from this sign-in.
    QCoro::waitFor(CredentialStore::instance().deleteToken());
    Container::instance().reset();
    InitialBinding::dependencies();
    SigninBinding::dependencies();
    WorkspaceBinding::dependencies();
    MainBinding::dependencies();
    Router::instance().setRoutes({{"/signin", {}, {}}, {"/select-workspace", {}, {}}, {"/main", {}, {}}});
    // Shared, so the test can still read the signature after the client has dropped its
    // interceptors.
    auto catcher = std::make_shared<SignatureCatcher>();
    FileStorageClient::client().interceptors().push_back(catcher);
    // Holds the test's own files. They stay out of the scanned home, where their contents and
    // modes would be taken for the program's.
    QTemporaryDir outside;
    const QString upload = outside.filePath("report.pdf");
    {
        QFile file(upload);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(20000, 'r'));
    }

    const QString consolePath = outside.filePath("console.log");
    {
        // The capture covers the session alone; leaving the block flushes and closes it, so the
        // log is complete before it is read.
        ConsoleCapture console(consolePath);
        auto signin = findController<SigninController>();
        signin->setEmail(StandinProcess::kDemoEmail);
        signin->setPassword(StandinProcess::kDemoPassword);
        signin->login();
        // Each step waits for the state the next one builds on: the workspace list needs the token
        // from the sign-in, and the upload needs a chosen workspace.
        QTRY_COMPARE_WITH_TIMEOUT(initialPage(), QStringLiteral("INITIALPAGE.SELECT_WORKSPACE"),
                                  kStepTimeoutMs);

        auto workspaces = findController<SelectWorkspaceController>();
        workspaces->getWorkspaceList(1);
        QTRY_VERIFY_WITH_TIMEOUT(!workspaces->workspaceList().empty(), kStepTimeoutMs);
        workspaces->select(workspaces->workspaceList().front());
        QTRY_COMPARE_WITH_TIMEOUT(initialPage(), QStringLiteral("INITIALPAGE.AUTHORIZED"),
                                  kStepTimeoutMs);

        auto files = findController<FileController>();
        files->setFile(upload, QStringLiteral("report.pdf"), QStringLiteral("1"));
        files->upload();
        QTRY_VERIFY_WITH_TIMEOUT(files->isUploaded(), kStepTimeoutMs);
        // Puts pending box changes on disk, so the scan sees the final contents.
        StorageBox::flushAll();
    }
    FileStorageClient::client().interceptors().clear();

    // Drops the cached copy, so the token comes from the keyring and is shown to have been stored
    // there.
    CredentialStore::instance().clearCache();
    const QString token = QCoro::waitFor(CredentialStore::instance().readToken()).value_or("");
    // An empty secret would be "contained" in any text, so the searches below make sense only with
    // real values.
    QVERIFY(!token.isEmpty());
    QVERIFY(!catcher->signature.isEmpty());
    const QList<QPair<const char*, QByteArray>> secrets = {
        {"password", QByteArray(StandinProcess::kDemoPassword)},
        {"token", token.toUtf8()},
        {"storage signature", catcher->signature.toUtf8()}};

    const QByteArray console = readAll(consolePath);
    // Proves that logging was on and captured; an empty log would pass the searches without
    // showing anything.
    QVERIFY2(console.contains("Request"), "the request log printed nothing");

    // Every file the program wrote: the documents folder and the desktop's per-user folders.
    QStringList written;
    // Includes hidden files and subfolders. The two checks after it make sure the list holds at
    // least the box file and its backup.
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) written << it.next();
    QVERIFY(written.contains(QDir(documents).filePath("Tandrel.prod.gs")));
    QVERIFY(written.contains(QDir(documents).filePath("Tandrel.prod.bak")));

    QStringList commandLines;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        // Arguments in /proc are separated by NUL bytes; replacing them with spaces makes the line
        // printable in a failure message. Entries without such a file yield an empty line.
        QByteArray line = readAll("/proc/" + pid + "/cmdline");
        commandLines << QString::fromUtf8(line.replace('\0', ' '));
    }
    QVERIFY(commandLines.size() > 1);

    for (const auto& [what, secret] : secrets) {
        QVERIFY2(!console.contains(secret), what);
        for (const QString& path : written) {
            QVERIFY2(!readAll(path).contains(secret), qPrintable(QString("%1 in %2").arg(what, path)));
        }
        for (const QString& line : commandLines) {
            QVERIFY2(!line.contains(QString::fromUtf8(secret)), qPrintable(QString("%1 in %2").arg(what, line)));
        }
    }

    for (const QString& path : written) {
        struct stat info {};
        QCOMPARE(::stat(path.toLocal8Bit().constData(), &info), 0);
        // Any permission bit for group or others fails: 0600 & 077 is 0, while 0644 & 077 is 044.
        QVERIFY2((info.st_mode & 077) == 0,
                 qPrintable(QString("%1 has mode %2").arg(path).arg(info.st_mode & 0777, 0, 8)));
    }

    Router::instance().reset();
    Container::instance().reset();
    StorageBox::closeAllForTesting();
    Connectivity::instance().setOverride(std::nullopt);
    // The keyring outlives the process, unlike the temporary folders, so the token has to be
    // removed explicitly.
    QCoro::waitFor(CredentialStore::instance().deleteToken());
}

QTEST_MAIN(SecretsAuditTest)
#include "secrets_audit_test.moc"
