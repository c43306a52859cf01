/*
 * Turns the program's arguments into settings and rejects what it does not understand. Parsing
 * starts from the defaults in the struct and overwrites them as options appear, so the last of a
 * repeated option wins. The host is checked once at the end, whether given or default.
 */
#include "command_line.h"

#include <arpa/inet.h>

#include <charconv>
#include <stdexcept>

namespace tandrel::standin {

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        std::string value;
        std::size_t equals = argument.find('=');
        // Only arguments that start with "--" are split at the first "=", so "--port=80" becomes
        // "--port" and "80".
        bool inlineValue = argument.rfind("--", 0) == 0 && equals != std::string::npos;
        if (inlineValue) {
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        }
        // Takes the part after "=" or else consumes the next argument, moving i forward so that
        // the loop does not read the value as an option.
        auto takeValue = [&]() {
            if (inlineValue)
                return value;
            if (i + 1 >= argc)
                throw std::invalid_argument(argument + " needs a value");
            return std::string(argv[++i]);
        };
        if (argument == "--host") {
            line.host = takeValue();
        } else if (argument == "--port") {
            std::string text = takeValue();
            int port = -1;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
            // from_chars stops at the first character that does not fit, so "80x" is caught by the
            // end test, "70000" by the range and an empty text by the error code. Port 0 is
            // accepted.
            if (error != std::errc() || end != text.data() + text.size() || port < 0 ||
                port > 65535) {
                throw std::invalid_argument("--port needs a number from 0 to 65535");
            }
            line.port = port;
        } else if (argument == "--data") {
            line.dataDir = takeValue();
            // "--tls=1" fails this chain on purpose of the inlineValue test and ends as an unknown
            // argument, since a switch takes no value.
            if (line.dataDir->empty())
                throw std::invalid_argument("--data needs a folder");
        } else if (argument == "--tls" && !inlineValue) {
            line.tls = true;
        } else if ((argument == "--help" || argument == "-h") && !inlineValue) {
            line.help = true;
        } else {
            throw std::invalid_argument("unknown argument " + argument);
        }
    }
    if (!isLoopbackHost(line.host)) {
        throw std::invalid_argument("--host must be a loopback address (127.0.0.1, ::1)");
    }
    return line;
}

bool CommandLine::isLoopbackHost(const std::string& host) {
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

const char* CommandLine::usage() {
    return "usage: tandrel-standin [--host 127.0.0.1] [--port N] [--data DIR] [--tls]\n";
}

}  // namespace tandrel::standin
