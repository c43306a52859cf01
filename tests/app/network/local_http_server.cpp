/*
 * Runs an httplib server on a loopback port in a thread of its own, so that tests can make real
 * requests from theirs. Tests store one reply per path and read back the requests that came in.
 * The handler runs outside the test's thread, so one mutex guards both containers.
 */
#include "local_http_server.h"

#include <QTcpServer>
#include <chrono>
#include <stdexcept>

namespace tandrel::testing {

LocalHttpServer::LocalHttpServer() {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    // One handler serves all four methods, so a reply depends on the path alone.
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    server_.Delete(".*", handler);
    // Idle keep-alive connections would otherwise hold the shutdown for seconds.
    server_.set_keep_alive_timeout(1);
    // Binding before the thread starts makes the port known when the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("no loopback port for the test server");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Without this wait a request or a stop could come before the server listens.
    while (!server_.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LocalHttpServer::~LocalHttpServer() {
    // Makes listen_after_bind return; otherwise the join would never end.
    server_.stop();
    thread_.join();
}

int LocalHttpServer::closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Must be read before the close, after which connections to this port are refused.
    const int port = probe.serverPort();
    probe.close();
    return port;
}

QString LocalHttpServer::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void LocalHttpServer::reply(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

void LocalHttpServer::clear() {
    std::lock_guard lock(mutex_);
    replies_.clear();
    received_.clear();
}

std::vector<LocalHttpServer::Received> LocalHttpServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

LocalHttpServer::Received LocalHttpServer::last() const {
    std::lock_guard lock(mutex_);
    return received_.empty() ? Received{} : received_.back();
}

void LocalHttpServer::handle(const httplib::Request& request, httplib::Response& response) {
    Reply reply;
    bool found = false;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the lookup and the delay, so requests that end in 404 are kept too.
        received_.push_back({request.method, request.path, request.target, request.headers,
                             request.body, request.files});
        const auto it = replies_.find(request.path);
        if (it != replies_.end()) {
            // Copied so that the lock is not held while the reply is delayed.
            reply = it->second;
            found = true;
        }
    }
    if (!found) {
        response.status = 404;
        return;
    }
    if (reply.delayMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
        response.set_header(name, value);
    }
    if (!reply.body.empty()) {
        response.set_content(reply.body, reply.contentType);
    }
}

}  // namespace tandrel::testing
