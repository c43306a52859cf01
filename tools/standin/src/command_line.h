#pragma once

#include <optional>
#include <string>

namespace tandrel::standin {

// tandrel-standin [--host 127.0.0.1] [--port N] [--data DIR] [--tls]
struct CommandLine {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::optional<std::string> dataDir;
    bool tls = false;
    bool help = false;

    // Throws std::invalid_argument with a message fit for the user.
    static CommandLine parse(int argc, char** argv);
    static bool isLoopbackHost(const std::string& host);
    static const char* usage();
};

}  // namespace tandrel::standin
