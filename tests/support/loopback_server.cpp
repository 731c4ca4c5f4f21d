/*
 * Runs a small HTTP/1.1 server for tests, over TLS or plain TCP, and makes the self-signed
 * certificates it needs. The constructor prepares the certificate and the listening socket, then
 * starts one thread that runs Accept, which hands each incoming socket to a thread of its own
 * running Serve. Serve reads one GET request, records its target, looks up the answer a test
 * registered and writes it through Connection, which hides whether TLS is in use. The answers,
 * requests, open sockets and threads are shared under one mutex. The destructor stops the acceptor
 * first, then wakes and joins the connections.
 */
#include "tests/support/loopback_server.hpp"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kestrune::testing {

// Owns the OpenSSL objects of a TLS server. The free functions accept null, so a constructor that
// throws halfway still releases whatever was already made.
struct LoopbackServer::Tls {
    Tls() = default;
    Tls(const Tls&) = delete;
    Tls& operator=(const Tls&) = delete;
    ~Tls() {
        SSL_CTX_free(context);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    SSL_CTX* context = nullptr;
};

namespace {

void Require(bool is_ok, const char* what) {
    if (!is_ok) throw std::runtime_error(std::string("loopback server: ") + what);
}

// Passes the certificate as both issuer and subject, since it signs itself. The public key must
// already be set, because the "hash" key identifier is computed from it. X509_add_ext stores a
// copy, hence the free afterwards.
void AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Require(extension != nullptr, "certificate extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A self-signed certificate for 127.0.0.1 (and no name) that is also its own authority.
void MakeCertificate(EVP_PKEY*& key, X509*& certificate) {
    key = EVP_EC_gen("P-256");
    Require(key != nullptr, "key");
    certificate = X509_new();
    Require(certificate != nullptr, "certificate");
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), static_cast<long>(::getpid()));
    // Valid from an hour ago until 24 hours ahead, so a small clock difference does not make it
    // "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("kestrune loopback test"), -1,
                               -1, 0);
    X509_set_issuer_name(certificate, name);
    AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(certificate, NID_subject_key_identifier, "hash");
    AddExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1");
    // Signing comes last because the signature covers every field and extension set above.
    // X509_sign returns the signature's size, or 0 on failure.
    Require(X509_sign(certificate, key, EVP_sha256()) > 0, "signature");
}

// One connection, plain or over TLS.
class Connection {
  public:
    // The handshake runs here, so on the connection's own thread, and a slow client does not hold
    // up Accept. The socket is borrowed: Serve closes it.
    Connection(int socket, SSL_CTX* context) : _socket(socket) {
        if (context == nullptr) return;
        _ssl = SSL_new(context);
        SSL_set_fd(_ssl, socket);
        if (SSL_accept(_ssl) != 1) {
            // Clearing _ssl keeps the destructor from calling SSL_shutdown after a failed
            // handshake. Read and Write would then fall back to the bare socket, so IsBroken must
            // be checked before using them.
            SSL_free(_ssl);
            _ssl = nullptr;
            _is_broken = true;
        }
    }
    ~Connection() {
        if (_ssl != nullptr) {
            SSL_shutdown(_ssl);
            SSL_free(_ssl);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsBroken() const { return _is_broken; }

    // Bytes read, 0 when the peer closed, below 0 on an error.
    long Read(char* buffer, int size) {
        if (_ssl != nullptr) return SSL_read(_ssl, buffer, size);
        return ::recv(_socket, buffer, static_cast<std::size_t>(size), 0);
    }

    // Sends everything or returns false. Either call may take fewer bytes than offered, so the
    // view advances by what was really sent. Plain sends suppress SIGPIPE themselves; SSL_write
    // relies on the server's constructor having ignored it.
    bool Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 16));
            const long sent =
                _ssl != nullptr
                    ? SSL_write(_ssl, bytes.data(), chunk)
                    : ::send(_socket, bytes.data(), static_cast<std::size_t>(chunk), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Readable (or closed) within `milliseconds`.
    bool Wait(int milliseconds) {
        // Bytes that TLS has already decrypted and buffered no longer show on the socket, so poll
        // alone could miss them.
        if (_ssl != nullptr && SSL_pending(_ssl) > 0) return true;
        pollfd ready{.fd = _socket, .events = POLLIN, .revents = 0};
        return ::poll(&ready, 1, milliseconds) > 0;
    }

  private:
    int _socket;
    SSL* _ssl = nullptr;
    bool _is_broken = false;
};

// Other codes get a placeholder phrase: 503 is sent as "HTTP/1.1 503 Status".
std::string ReasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

}  // namespace

void WriteLoopbackCertificate(const std::filesystem::path& certificate_file,
                              const std::filesystem::path& key_file) {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    MakeCertificate(key, certificate);
    FILE* pem = std::fopen(certificate_file.c_str(), "w");
    Require(pem != nullptr, "certificate file");
    PEM_write_X509(pem, certificate);
    std::fclose(pem);
    pem = std::fopen(key_file.c_str(), "w");
    Require(pem != nullptr, "key file");
    // A null cipher writes the key unencrypted, so it loads without a passphrase.
    PEM_write_PrivateKey(pem, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(pem);
    X509_free(certificate);
    EVP_PKEY_free(key);
}

LoopbackServer::LoopbackServer(Security security) : _security(security) {
    // A client that goes away mid-answer must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    if (_security == Security::Tls) {
        _tls = std::make_unique<Tls>();
        MakeCertificate(_tls->key, _tls->certificate);
        _tls->context = SSL_CTX_new(TLS_server_method());
        Require(_tls->context != nullptr, "TLS context");
        Require(SSL_CTX_use_certificate(_tls->context, _tls->certificate) == 1, "certificate use");
        Require(SSL_CTX_use_PrivateKey(_tls->context, _tls->key) == 1, "key use");

        // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrune-ca-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "temporary folder");
        _folder = pattern;
        _ca_file = _folder / "loopback-ca.pem";
        FILE* pem = std::fopen(_ca_file.c_str(), "w");
        Require(pem != nullptr, "CA file");
        PEM_write_X509(pem, _tls->certificate);
        std::fclose(pem);
    }

    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Require(_listener >= 0, "socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it chose.
    address.sin_port = 0;
    Require(::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind");
    Require(::listen(_listener, 16) == 0, "listen");
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    Require(::pipe2(_wake, O_CLOEXEC) == 0, "pipe");
    // Started last, since Accept uses the listener and the pipe at once. Clients can connect as
    // soon as the constructor returns, because the socket is already listening.
    _acceptor = std::thread([this] { Accept(); });
}

LoopbackServer::~LoopbackServer() {
    // Set before any socket is shut down, so that Serve can tell the server's stop from a client
    // leaving.
    _is_stopping = true;
    const char stop = 's';
    [[maybe_unused]] const auto written = ::write(_wake[1], &stop, 1);
    // Once the acceptor has ended, no socket or thread can be added to the lists taken below.
    _acceptor.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(_mutex);
        for (int socket : _open_sockets)
            ::shutdown(socket, SHUT_RDWR);
        // The threads are joined outside the lock, because Serve takes the same mutex as its last
        // step and would otherwise deadlock. Shutting the sockets down first wakes those blocked
        // in a read or write.
        connections.swap(_connections);
    }
    for (std::thread& connection : connections)
        connection.join();
    ::close(_listener);
    ::close(_wake[0]);
    ::close(_wake[1]);
    if (!_folder.empty()) {
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }
}

std::string LoopbackServer::Origin() const {
    return std::string(_security == Security::Tls ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(_port);
}

// Replaces any earlier answer for the path. Serve looks paths up without their query, so the key
// must not contain one.
void LoopbackServer::Answer(const std::string& path, LoopbackAnswer answer) {
    std::lock_guard lock(_mutex);
    _answers[path] = std::move(answer);
}

std::vector<std::string> LoopbackServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

int LoopbackServer::RequestCount(std::string_view path) const {
    std::lock_guard lock(_mutex);
    // Queries are cut off before comparing: "/cross/?title=a" counts for "/cross/".
    return static_cast<int>(std::count_if(_requests.begin(), _requests.end(), [&](const auto& r) {
        return std::string_view(r).substr(0, r.find('?')) == path;
    }));
}

void LoopbackServer::Accept() {
    for (;;) {
        // Waits without a timeout on both the listener and the pipe; the byte written by the
        // destructor ends the wait.
        pollfd ready[2] = {{.fd = _listener, .events = POLLIN, .revents = 0},
                           {.fd = _wake[0], .events = POLLIN, .revents = 0}};
        if (::poll(ready, 2, -1) < 0) continue;
        if (_is_stopping || (ready[1].revents & POLLIN)) return;
        if (!(ready[0].revents & POLLIN)) continue;
        const int socket = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        std::lock_guard lock(_mutex);
        // Registered under the same lock as its thread, so the destructor finds both. Finished
        // threads stay in _connections until it joins them.
        _open_sockets.push_back(socket);
        _connections.emplace_back([this, socket] { Serve(socket); });
    }
}

void LoopbackServer::Serve(int socket) {
    {
        // The inner scope destroys the Connection, and so sends the TLS close, before the socket
        // is closed at the end.
        Connection connection(socket, _tls ? _tls->context : nullptr);
        std::string head;
        char buffer[4096];
        // Reads up to the blank line that ends the head. The size limit is tested before each
        // read, so head can reach 16383 + 4096 bytes.
        while (!connection.IsBroken() && head.find("\r\n\r\n") == std::string::npos &&
               head.size() < 16384) {
            const long got = connection.Read(buffer, sizeof buffer);
            if (got <= 0) break;
            head.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t space = head.find(' ');
        // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, giving the target "/a?b=1".
        // Without a first space, npos + 1 wraps to 0 and this search fails too. Anything but a GET
        // is closed unanswered.
        const std::size_t second = head.find(' ', space + 1);
        if (head.starts_with("GET ") && second != std::string::npos) {
            const std::string target = head.substr(space + 1, second - space - 1);
            std::optional<LoopbackAnswer> answer;
            {
                std::lock_guard lock(_mutex);
                _requests.push_back(target);
                const auto found = _answers.find(target.substr(0, target.find('?')));
                // Copied out, so the lock is not held while a slow or silent answer runs.
                if (found != _answers.end()) answer = found->second;
            }
            if (!answer) answer = LoopbackAnswer{.status = 404, .body = "not here"};
            if (answer->is_silent) {
                while (!_is_stopping) {
                    // The 50 ms wait lets the loop notice a stop even when the client sends
                    // nothing.
                    if (!connection.Wait(50)) continue;
                    if (connection.Read(buffer, sizeof buffer) <= 0) {
                        // The destructor's shutdown also ends the read, and that must not count as
                        // a client giving up.
                        if (!_is_stopping) ++_abandoned;
                        break;
                    }
                }
            } else {
                std::string reply = "HTTP/1.1 " + std::to_string(answer->status) + " " +
                                    ReasonOf(answer->status) + "\r\n";
                // With no length announced, closing the connection marks the end of the body;
                // claimed_length is then ignored.
                if (answer->streamed_bytes == 0) {
                    reply += "Content-Length: " +
                             std::to_string(answer->claimed_length.value_or(answer->body.size())) +
                             "\r\n";
                }
                for (const std::string& line : answer->headers)
                    reply += line + "\r\n";
                reply += "Connection: close\r\n\r\n";
                reply += answer->body;
                bool is_open = connection.Write(reply);
                // Streaming goes in whole chunks of 65536 bytes, so 100000 requested bytes are
                // sent as two chunks, 131072 bytes.
                const std::string chunk(1 << 16, 'x');
                for (std::uint64_t sent = 0; is_open && sent < answer->streamed_bytes;
                     sent += chunk.size()) {
                    is_open = connection.Write(chunk) && !_is_stopping;
                }
            }
        }
    }
    std::lock_guard lock(_mutex);
    // Removed and closed under one lock, so the destructor cannot shut down a descriptor number
    // that has since been reused.
    std::erase(_open_sockets, socket);
    ::close(socket);
}

}  // namespace kestrune::testing
