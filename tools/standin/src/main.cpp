#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "command_line.h"
#include "http_front.h"
#include "standin_app.h"
#include "standin_settings.h"
#include "tls_identity.h"

using namespace tandrel::standin;

namespace {

std::filesystem::path makeTemporaryFolder() {
    // mkdtemp writes the chosen name over the six X characters in place, so the pattern must be a
    // writable string that ends in them.
    std::string pattern = (std::filesystem::temp_directory_path() / "tandrel-standin-XXXXXX");
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = CommandLine::parse(argc, argv);
    } catch (const std::invalid_argument& error) {
        std::cerr << "tandrel-standin: " << error.what() << "\n" << CommandLine::usage();
        return 2;
    }
    if (line.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    // Writing to a connection the client has closed then returns an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    // Every thread inherits the blocked signals; one thread waits for them and stops serving.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        bool temporary = !line.dataDir;
        std::filesystem::path dataDir =
            temporary ? makeTemporaryFolder() : std::filesystem::path(*line.dataDir);
        std::filesystem::create_directories(dataDir);

        std::unique_ptr<TlsIdentity> tls;
        if (line.tls)
            tls = std::make_unique<TlsIdentity>();
        HttpFront front(tls.get());
        int port = front.bind(line.host, line.port);
        if (port < 0) {
            std::cerr << "tandrel-standin: cannot listen on " << line.host << ":" << line.port
                      << "\n";
            return 1;
        }
        // An IPv6 address needs brackets in a URL: ::1 with port 8080 becomes [::1]:8080.
        std::string host =
            line.host.find(':') != std::string::npos ? "[" + line.host + "]" : line.host;
        std::string origin = (tls ? "https://" : "http://") + host + ":" + std::to_string(port);
        std::filesystem::path caFile = dataDir / "standin-ca.pem";
        if (tls)
            std::ofstream(caFile) << tls->authorityPem();

        StandinApp app(StandinSettings::fromEnvironment(), origin, dataDir);
        std::cout << "listening on " << origin << "\n";
        if (tls)
            std::cout << "ca-file " << caFile.string() << "\n";
        // Output to a pipe is buffered, so without the flush a waiting reader might not see these
        // lines while the server runs.
        std::cout.flush();

        std::thread waiter([&front, &stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            front.stop();
        });
        bool served = front.serve(app);
        // If serving ended by itself, the waiter is still in sigwait; this signal wakes it so that
        // the join can return.
        if (!served)
            pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        // A folder named on the command line is kept.
        if (temporary) {
            std::error_code ignored;
            std::filesystem::remove_all(dataDir, ignored);
        }
        return served ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "tandrel-standin: " << error.what() << "\n";
        return 1;
    }
}
