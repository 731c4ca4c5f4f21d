#include "server/http_server.hpp"

#include <algorithm>
#include <chrono>
#include <sstream>

#include <httplib.h>
#include <sys/socket.h>

#include "server/requests.hpp"

namespace kestrune {
namespace {

// Why a request's time is kept with it: the logger runs after the answer, in the same thread.
thread_local std::chrono::steady_clock::time_point request_start;

// A request line in the log: never the body nor the Authorization header, which carry secrets.
std::string LogLine(const httplib::Request& request, const httplib::Response& response) {
    const auto taken = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - request_start);
    std::ostringstream line;
    line << request.remote_addr << ' ' << request.method << ' ' << request.path << ' '
         << response.status << ' ' << taken.count() / 1000.0 << "ms";
    return line.str();
}

}  // namespace

ServicesHttpServer::ServicesHttpServer(ServicesApi& api, HttpSettings settings)
    : _api(api), _settings(std::move(settings)) {
    if (!_settings.tls_cert.empty()) {
        _server = std::make_unique<httplib::SSLServer>(_settings.tls_cert.c_str(),
                                                       _settings.tls_key.c_str());
    } else {
        _server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *_server;
    const std::size_t threads = _settings.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(MAX_REQUEST_BYTES);
    // An answer's head and body go in separate writes: without this each waits for the
    // client's delayed acknowledgement (tens of milliseconds).
    server.set_tcp_nodelay(true);
    server.set_socket_options([this](socket_t socket) {
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        _listener = socket;  // the last one made before Bind returns is the listening one
    });
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    // A game sends a report now and then: a quiet connection is closed soon, which also lets a
    // stopping server finish quickly.
    server.set_keep_alive_timeout(1);
    server.set_keep_alive_max_count(1000);

    server.set_pre_routing_handler([this](const httplib::Request& request,
                                          httplib::Response& response) {
        request_start = std::chrono::steady_clock::now();
        const std::string origin = request.get_header_value("Origin");
        const auto& allowed = _settings.allowed_origins;
        if (!origin.empty() && std::find(allowed.begin(), allowed.end(), origin) != allowed.end()) {
            response.set_header("Access-Control-Allow-Origin", origin);
            response.set_header("Vary", "Origin");
            if (request.method == "OPTIONS") {
                response.set_header("Access-Control-Allow-Methods", "GET, POST");
                response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
                response.set_header("Access-Control-Max-Age", "600");
                response.status = 204;
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        const ApiResponse answer =
            _api.Handle({.method = request.method,
                         .path = request.path,
                         .span = request.get_param_value("span"),
                         .authorization = request.get_header_value("Authorization"),
                         .address = request.remote_addr,
                         .body = request.body});
        response.status = answer.status;
        response.set_header("Cache-Control", "no-store");
        response.set_content(answer.body, "application/json");
    };
    server.Get(".*", serve);
    server.Post(".*", serve);
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        if (_settings.log) _settings.log(LogLine(request, response));
    });
}

ServicesHttpServer::~ServicesHttpServer() = default;

Result<int> ServicesHttpServer::Bind() {
    if (!_server->is_valid()) return Failure("the TLS certificate or key cannot be used");
    const std::string& host = _settings.listen.host;
    if (_settings.listen.port == 0) {
        const int port = _server->bind_to_any_port(host);
        if (port <= 0) return Failure("cannot listen on " + host);
        WidenBacklog();
        return port;
    }
    if (!_server->bind_to_port(host, _settings.listen.port)) {
        return Failure("cannot listen on " + host + ":" + std::to_string(_settings.listen.port));
    }
    WidenBacklog();
    return _settings.listen.port;
}

void ServicesHttpServer::WidenBacklog() {
    // The library listens with room for 5 waiting connections; players arriving together (a
    // server just restarted) need more, and listening again on the socket only widens the room.
    if (_listener >= 0) ::listen(_listener, SOMAXCONN);
}

void ServicesHttpServer::Run() {
    _server->listen_after_bind();
}

void ServicesHttpServer::Stop() {
    _server->stop();
}

}  // namespace kestrune
