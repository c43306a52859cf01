#pragma once

#include <httplib.h>

#include <QString>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tandrel::testing {

// A scripted HTTP server on loopback, run in its own thread: each path answers with the reply
// set for it (404 without a body otherwise) and every request is recorded.
class LocalHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        std::multimap<std::string, std::string> headers;
        int delayMs = 0;  // wait before answering
    };

    struct Received {
        std::string method;
        std::string path;
        std::string rawTarget;  // path with the query exactly as sent
        httplib::Headers headers;
        std::string body;
        httplib::MultipartFormDataMap files;
    };

    LocalHttpServer();
    ~LocalHttpServer();

    int port() const { return port_; }
    // A loopback port nothing listens on (it was free a moment ago).
    static int closedPort();
    QString origin() const;

    void reply(const std::string& path, Reply reply);
    void clear();
    std::vector<Received> received() const;
    Received last() const;

  private:
    void handle(const httplib::Request& request, httplib::Response& response);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Received> received_;
};

}  // namespace tandrel::testing
