// Uploads one large file to the stand-in's storage through the tab controller's upload run,
// and the same file with `curl -F`, and reports the throughput ratios (program / curl) and the
// memory the program's run added: once to storage on disk, once to a storage sink. Then the
// queue: many small files with one storage answer in ten failing (503), against the same files
// without failures.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <cstdio>

#include "app/bindings/initial_binding.h"
#include "app/data/data_layer.h"
#include "app/modules/main/bindings/main_binding.h"
#include "app/modules/main/controllers/file_controller.h"
#include "flavors/build_config.h"
#include "flavors/settings.h"
#include "platform/connectivity.h"
#include "platform/credential_store.h"
#include "platform/process_status.h"
#include "platform/storage_box.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::StandinProcess;

namespace {

// Peak resident memory (VmHWM) counts from here on.
void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// Waits as the application does, in an event loop: processEvents() drops WaitForMoreEvents,
// so polling it would keep a core busy that the upload needs.
void uploadAndWait(UploadTabController& files) {
    QEventLoop running;
    QObject::connect(&files, &UploadTabController::changed, &running, [&] {
        if (!files.isUploading()) {
            running.quit();
        }
    });
    files.upload();
    if (files.isUploading()) {
        running.exec();
    }
}

bool writeFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray block(4 * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i) {
        block[i] = char(i * 131 % 251);
    }
    for (qint64 written = 0; written < size; written += block.size()) {
        if (file.write(block.constData(), std::min<qint64>(block.size(), size - written)) < 0) {
            return false;
        }
    }
    return true;
}

// Seconds for one upload through the program, or -1.
double programUpload(const QString& path, qint64* rssGrowthKib) {
    auto files = findController<FileController>();
    files->clearFile();
    files->setFile(path, QStringLiteral("bench.bin"), QStringLiteral("1"));
    resetPeakMemory();
    const qint64 before = processStatusKib("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    uploadAndWait(*files);
    const double seconds = timer.nsecsElapsed() / 1e9;
    *rssGrowthKib = std::max<qint64>(*rssGrowthKib, processStatusKib("VmHWM:") - before);
    return files->files().front().uploadStatus == FileUpload::kUploaded ? seconds : -1;
}

// Seconds for one upload with curl, or -1.
double curlUpload(StandinProcess& standin, const QByteArray& token, const QString& path) {
    const auto presign = standin.request("GET", QStringLiteral("/presign?filename=bench.bin"), {},
                                         {{"Authorization", "Bearer " + token}});
    const auto body = presign.json();
    if (presign.status != 200 || !body.contains("fields")) {
        return -1;
    }
    QStringList arguments{"-s", "-o", "/dev/null", "-w", "%{http_code}"};
    for (const auto& [name, value] : body["fields"].items()) {
        arguments << "-F" << QString::fromStdString(name + "=" + value.get<std::string>());
    }
    arguments << "-F"
              << "file=@" + path + ";type=application/octet-stream"
              << QString::fromStdString(body["url"].get<std::string>());
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    curl.start(QStringLiteral("curl"), arguments);
    if (!curl.waitForFinished(600000)) {
        return -1;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    return curl.readAllStandardOutput().trimmed() == "204" ? seconds : -1;
}

// Seconds for the queue to store every file of `paths`, or -1; the peak RSS growth is added to
// `rssGrowthKib`.
double queueRun(const QStringList& paths, qint64* rssGrowthKib) {
    auto files = findController<FileController>();
    files->clearFile();
    resetPeakMemory();
    const qint64 before = processStatusKib("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < paths.size(); ++i) {
        files->setFile(paths[i], QFileInfo(paths[i]).fileName(), QString::number(i + 1));
    }
    uploadAndWait(*files);
    const double seconds = timer.nsecsElapsed() / 1e9;
    *rssGrowthKib = std::max<qint64>(*rssGrowthKib, processStatusKib("VmHWM:") - before);
    const bool all = std::all_of(files->files().begin(), files->files().end(),
                                 [](const FileUpload& r) { return r.uploadStatus == FileUpload::kUploaded; });
    return all ? seconds : -1;
}

struct Measure {
    double curlSeconds = 0;
    double programSeconds = 0;
    qint64 growthKib = 0;
};

// The best of `rounds` uploads each way; false when one failed.
bool measure(StandinProcess& standin, const QByteArray& token, const QString& path, int rounds,
             const char* label, Measure* best) {
    for (int round = 0; round < rounds; ++round) {
        const double curl = curlUpload(standin, token, path);
        const double program = programUpload(path, &best->growthKib);
        std::printf("%s round %d: curl %.3f s, program %.3f s\n", label, round + 1, curl, program);
        if (curl <= 0 || program <= 0) {
            std::fprintf(stderr, "an upload failed\n");
            return false;
        }
        best->curlSeconds = best->curlSeconds == 0 ? curl : std::min(best->curlSeconds, curl);
        best->programSeconds =
            best->programSeconds == 0 ? program : std::min(best->programSeconds, program);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 size = qEnvironmentVariableIntValue("UPLOAD_BENCH_MIB") > 0
                            ? qint64(qEnvironmentVariableIntValue("UPLOAD_BENCH_MIB")) << 20
                            : qint64(1) << 30;
    const int rounds = 2;

    StandinProcess standin;
    if (!standin.isReady()) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(standin.errorString()));
        return 1;
    }
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("bench.bin"));
    if (!writeFile(path, size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }

    qputenv("TANDREL_DOCUMENTS_DIR", work.path().toUtf8());
    qputenv("TANDREL_API_ORIGIN", standin.origin().toUtf8());
    Settings::reload();
    BuildConfig::instantiate(EnvConfig::fromSettings());
    StorageBox::setFolder(work.path());
    Connectivity::instance().setOverride(ConnectivityResult::ethernet);
    InitialBinding::dependencies();
    MainBinding::dependencies();
    const QByteArray token = standin.signIn();
    if (token.isEmpty() ||
        !QCoro::waitFor(CredentialStore::instance().writeToken(QString::fromUtf8(token)))) {
        std::fprintf(stderr, "cannot sign in or store the token\n");
        return 1;
    }

    // To the stand-in's storage, which writes every byte to disk; then to its sink, which checks
    // the policy and discards the bytes, so only the uploaders' own costs remain.
    Measure disk;
    if (!measure(standin, token, path, rounds, "disk", &disk)) {
        return 1;
    }
    standin.setSettings({{"storage_sink", true}});
    Measure sink;
    if (!measure(standin, token, path, rounds, "sink", &sink)) {
        return 1;
    }
    // The queue: 200 files of 1 MiB, plain and with one storage answer in ten failing.
    standin.setSettings({{"storage_sink", false}});
    QStringList small;
    for (int i = 0; i < 200; ++i) {
        small << work.filePath(QStringLiteral("queue-%1.bin").arg(i));
        if (!writeFile(small.back(), 1 << 20)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(small.back()));
            return 1;
        }
    }
    qint64 plainGrowthKib = 0;
    qint64 queueGrowthKib = 0;
    double plainSeconds = 0;
    double queueSeconds = 0;
    for (int round = 0; round < rounds; ++round) {
        standin.clearFaults();
        const double plain = queueRun(small, &plainGrowthKib);
        standin.addFault({{"method", "POST"}, {"path", "^/storage/"}, {"status", 503},
                          {"body", "busy"}, {"every", 10}, {"times", -1}});
        const double faulted = queueRun(small, &queueGrowthKib);
        standin.clearFaults();
        std::printf("queue round %d: plain %.3f s, one in ten failing %.3f s\n", round + 1,
                    plain, faulted);
        if (plain <= 0 || faulted <= 0) {
            std::fprintf(stderr, "a queue run failed\n");
            return 1;
        }
        plainSeconds = plainSeconds == 0 ? plain : std::min(plainSeconds, plain);
        queueSeconds = queueSeconds == 0 ? faulted : std::min(queueSeconds, faulted);
    }

    const double mib = double(size) / (1 << 20);
    std::printf("file %.0f MiB to disk: curl %.1f MiB/s, program %.1f MiB/s\n", mib,
                mib / disk.curlSeconds, mib / disk.programSeconds);
    std::printf("file %.0f MiB to the sink: curl %.1f MiB/s, program %.1f MiB/s\n", mib,
                mib / sink.curlSeconds, mib / sink.programSeconds);
    std::printf("RESULT upload_throughput_ratio %.3f\n", disk.curlSeconds / disk.programSeconds);
    std::printf("RESULT upload_rss_growth_mib %.1f\n", disk.growthKib / 1024.0);
    std::printf("RESULT upload_sink_ratio %.3f\n", sink.curlSeconds / sink.programSeconds);
    std::printf("RESULT upload_sink_rss_growth_mib %.1f\n", sink.growthKib / 1024.0);
    std::printf("RESULT queue_throughput_ratio %.3f\n", plainSeconds / queueSeconds);
    std::printf("RESULT queue_rss_growth_mib %.1f\n", queueGrowthKib / 1024.0);
    std::fflush(stdout);
    return 0;
}
