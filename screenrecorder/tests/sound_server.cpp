/*
 * Runs a throwaway PulseAudio process from a script written into a temporary folder and points
 * this process's PULSE_SERVER at its socket. The constructor depends on its order: script, server,
 * variable, polling with pactl, and last the readers, which need a server that answers. Child
 * processes get the folder and the socket through environment(), whatever this process's own
 * variables say. The destructor goes the other way: readers, server, variable. If the script
 * cannot be opened or the server does not start, the constructor returns early and isRunning()
 * stays false.
 */
#include "sound_server.h"

#include <QFile>
#include <QThread>

#include <cstring>

namespace tandrel::test {

namespace {

// A microphone playing a sine: the sine goes into an output of its own, whose monitor is
// remapped into a source. Unlike a generated source it runs at the pace of the clock.
QList<QStringList> microphoneModules(const QString& name, int hertz) {
    const QString feed = name + "_feed";
    // The null sink must be loaded first, because the other two modules refer to it by name: "mic"
    // gives the sink "mic_feed" and the master "mic_feed.monitor".
    return {{"module-null-sink", "sink_name=" + feed},
            {"module-sine", "sink=" + feed, QString("frequency=%1").arg(hertz)},
            {"module-remap-source", "source_name=" + name, "master=" + feed + ".monitor"}};
}

}  // namespace

SoundServer::SoundServer() : previousServer_(qgetenv("PULSE_SERVER")) {
    QFile config(dir_.filePath("server.pa"));
    if (!config.open(QIODevice::WriteOnly)) {
        return;
    }
    QString script = QString("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                             "load-module module-null-sink sink_name=speakers\n")
                         .arg(dir_.filePath("native"));
    for (const QStringList& module : microphoneModules("mic", kMicrophoneHz)) {
        script += "load-module " + module.join(' ') + "\n";
    }
    script += "set-default-sink speakers\nset-default-source mic\n";
    config.write(script.toUtf8());
    config.close();
    server_.setProcessEnvironment(environment());
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
    // With -n the default script is not loaded, so only the modules from server.pa are present.
    // The idle time of -1 keeps the server up while no client is connected.
    server_.start("pulseaudio", {"--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
                                 "--log-level=error", "-F", config.fileName()});
    if (!server_.waitForStarted()) {
        return;
    }
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dir_.filePath("native")));
    // A started process does not yet mean a listening socket, so pactl is tried up to 100 times.
    // The pauses add up to at most 5 s, on top of the time the pactl runs take.
    for (int attempt = 0; attempt < 100 && !ready_; ++attempt) {
        ready_ = pactl({"info"}).has_value();
        if (!ready_) {
            QThread::msleep(50);
        }
    }
    if (ready_) {
        keepQuick("mic");
        keepQuick("speakers.monitor");
    }
}

void SoundServer::keepQuick(const QString& source) {
    auto reader = std::make_unique<QProcess>();
    reader->setProcessEnvironment(environment());
    reader->setStandardOutputFile(QProcess::nullDevice());
    reader->setStandardErrorFile(QProcess::nullDevice());
    reader->start("parec", {"--raw", "--latency-msec=20", "-d", source});
    readers_.push_back(std::move(reader));
}

// Readers are stopped while their server is still there. The server gets 3 s to end by itself
// before it is killed.
SoundServer::~SoundServer() {
    for (const auto& reader : readers_) {
        reader->kill();
        reader->waitForFinished();
    }
    server_.terminate();
    if (!server_.waitForFinished(3000)) {
        server_.kill();
        server_.waitForFinished();
    }
    // A null value means the variable was not set before, so it is removed rather than left behind
    // as an empty one.
    if (previousServer_.isNull()) {
        qunsetenv("PULSE_SERVER");
    } else {
        qputenv("PULSE_SERVER", previousServer_);
    }
}

QProcessEnvironment SoundServer::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The server keeps its state, cookie and runtime files in the throwaway folder.
    environment.insert("HOME", dir_.path());
    environment.insert("XDG_RUNTIME_DIR", dir_.path());
    environment.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    environment.insert("PULSE_SERVER", "unix:" + dir_.filePath("native"));
    return environment;
}

std::optional<QString> SoundServer::pactl(const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start("pactl", arguments);
    // A pactl that cannot start, runs past 10 s, crashes or exits with an error gives nothing. One
    // that is still running is killed when the local QProcess is destroyed.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::optional<QString> SoundServer::playOnSpeakers(int hertz) const {
    return pactl({"load-module", "module-sine", "sink=speakers", QString("frequency=%1").arg(hertz)});
}

std::optional<QStringList> SoundServer::plugHeadset(int hertz) {
    QStringList modules;
    for (const QStringList& load : microphoneModules("headset", hertz)) {
        const std::optional<QString> module = pactl(QStringList{"load-module"} + load);
        if (!module) {
            return std::nullopt;
        }
        // Prepending reverses the load order, so the list is remap source, sine, null sink, and
        // unloading the first entry removes the "headset" source itself.
        modules.prepend(*module);
    }
    keepQuick("headset");
    return modules;
}

std::vector<float> SoundServer::read(const QString& source, int milliseconds) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start("parec", {"--raw", "--format=float32le", "--rate=48000", "--channels=2",
                            "--latency-msec=20", "-d", source});
    process.waitForStarted();
    // 48 frames per millisecond, two channels, four bytes per sample: 384 bytes per millisecond,
    // so 100 ms is 38400 bytes.
    const qsizetype wanted = qsizetype(48 * milliseconds) * 2 * qsizetype(sizeof(float));
    QByteArray data;
    // Also ends when nothing arrives for 3 s or parec exits, so the result can be shorter than
    // asked for, or empty.
    while (data.size() < wanted && process.waitForReadyRead(3000)) {
        data += process.readAllStandardOutput();
    }
    // parec records until it is stopped, so it is killed once enough has been read.
    process.kill();
    process.waitForFinished();
    // Cuts off what came beyond the wanted length, and the division drops a float that was only
    // partly received.
    std::vector<float> samples(size_t(std::min(data.size(), wanted)) / sizeof(float));
    std::memcpy(samples.data(), data.constData(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace tandrel::test
