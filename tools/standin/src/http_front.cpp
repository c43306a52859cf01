/*
 * Runs the HTTP or HTTPS server and passes its requests to StandinApp::handle. bind must succeed
 * before serve, which then blocks until stop is called or serving fails. Requests without a body
 * go through the pre-routing handler with a null reader; those with one go through catch-all
 * routes that supply a reader.
 */
#include "http_front.h"

#include "standin_app.h"
#include "tls_identity.h"

namespace tandrel::standin {

namespace {

constexpr std::size_t kWorkerThreads = 32;

bool carriesBody(const httplib::Request& request) {
    if (request.has_header("Transfer-Encoding"))
        return true;
    // A chunked request has no Content-Length, which is why Transfer-Encoding is checked first.
    std::string length = request.get_header_value("Content-Length");
    return !length.empty() && length != "0";
}

// This list must agree with the routes registered in serve: a method named here without a route
// there would not reach the application.
bool methodWithBody(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

}  // namespace

HttpFront::HttpFront(const TlsIdentity* tls) {
    if (tls) {
        server_ = std::make_unique<httplib::SSLServer>(tls->certificate(), tls->key());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // The server owns the returned pool. A connection holds its worker while it is kept alive, so
    // this also limits how many are served at once.
    server_->new_task_queue = [] {
        return new httplib::ThreadPool(kWorkerThreads);
    };
    server_->set_keep_alive_max_count(100);
}

int HttpFront::bind(const std::string& host, int port) {
    // Port 0 lets the system choose, and the chosen port is returned.
    if (port == 0)
        return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

bool HttpFront::serve(StandinApp& app) {
    // Requests without a body are answered before the library's routing; those with one go
    // through content-reader routes, so that uploads stream instead of being buffered.
    server_->set_pre_routing_handler(
        [&app](const httplib::Request& request, httplib::Response& response) {
            if (methodWithBody(request.method) && carriesBody(request)) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            app.handle(request, response, nullptr);
            return httplib::Server::HandlerResponse::Handled;
        });
    auto withBody = [&app](const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& reader) {
        app.handle(request, response, &reader);
    };
    server_->Post(".*", withBody);
    server_->Put(".*", withBody);
    server_->Patch(".*", withBody);
    server_->Delete(".*", withBody);
    return server_->listen_after_bind();
}

void HttpFront::stop() {
    server_->stop();
}

}  // namespace tandrel::standin
