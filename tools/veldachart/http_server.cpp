#include "http_server.h"

#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace veldachart {

struct HttpServer::Pending {
    HttpRequest request;
    bool started = false;
    bool too_big = false;
    std::size_t dropped = 0;
};

namespace {

// A body over the limit is read on and dropped until its end, for its 413; one that runs this
// far past it is not worth reading: the connection is closed.
constexpr std::size_t kDropLimit = 64 * 1024;

MHD_Result queue(MHD_Connection* c, const HttpAnswer& a) {
    MHD_Response* r = MHD_create_response_from_buffer(a.body.size(), const_cast<char*>(a.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!r) return MHD_NO;
    if (!a.content_type.empty()) MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, a.content_type.c_str());
    for (const auto& [k, v] : a.headers) MHD_add_response_header(r, k.c_str(), v.c_str());
    const MHD_Result q = MHD_queue_response(c, static_cast<unsigned>(a.status), r);
    MHD_destroy_response(r);
    return q;
}

MHD_Result count_header(void* cls, MHD_ValueKind, const char* key, size_t key_size, const char*, size_t value_size) {
    auto* req = static_cast<HttpRequest*>(cls);
    ++req->header_count;
    req->header_bytes += key_size + value_size;
    (void)key;
    return MHD_YES;
}

}  // namespace

struct Callbacks {
    // The target as the client sent it: the handler reads its query itself, so that a %00 or a
    // second = is seen for what it is.
    static void* on_uri(void*, const char* uri, MHD_Connection*) {
        try {
            auto* p = new HttpServer::Pending;
            p->request.target = uri ? uri : "";
            return p;
        } catch (...) {
            return nullptr;  // the request is then dropped
        }
    }

    static void on_done(void*, MHD_Connection*, void** req_cls, MHD_RequestTerminationCode) {
        delete static_cast<HttpServer::Pending*>(*req_cls);
        *req_cls = nullptr;
    }

    // Nothing may be thrown into the library's C: a failure there (out of memory) drops the
    // connection.
    static MHD_Result on_request(void* cls, MHD_Connection* c, const char* url, const char* method, const char* version,
                                 const char* upload, size_t* upload_size, void** req_cls) {
        try {
            return handle(cls, c, url, method, version, upload, upload_size, req_cls);
        } catch (...) {
            return MHD_NO;
        }
    }

    static MHD_Result handle(void* cls, MHD_Connection* c, const char*, const char* method, const char*,
                             const char* upload, size_t* upload_size, void** req_cls) {
        const auto* s = static_cast<HttpServer*>(cls);
        auto* p = static_cast<HttpServer::Pending*>(*req_cls);
        if (!p) return MHD_NO;
        HttpRequest& req = p->request;
        if (!p->started) {
            p->started = true;
            req.method = method ? method : "";
            MHD_get_connection_values_n(c, MHD_HEADER_KIND, count_header, &req);
            if (req.target.size() > s->limits_.target) return queue(c, s->routes_.refusal(414));
            if (req.header_count > s->limits_.headers || req.header_bytes > s->limits_.header_bytes)
                return queue(c, s->routes_.refusal(431));
            // A refusal whatever the body holds goes at once (the library then closes the
            // connection rather than read the body); any other answer waits for the request's
            // end, so that the connection is kept.
            if (s->routes_.refused_at_once(req.method, req.target)) return queue(c, s->routes_.answer(req));
            const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            if (length && std::strtoull(length, nullptr, 10) > s->limits_.body) return queue(c, s->routes_.refusal(413));
            return MHD_YES;
        }
        if (*upload_size > 0) {
            if (!p->too_big && req.body.size() + *upload_size <= s->limits_.body) {
                req.body.append(upload, *upload_size);
            } else {
                p->too_big = true;
                req.body.clear();
                p->dropped += *upload_size;
                if (p->dropped > kDropLimit) return MHD_NO;
            }
            *upload_size = 0;
            return MHD_YES;
        }
        if (p->too_big) return queue(c, s->routes_.refusal(413));
        return queue(c, s->routes_.answer(req));
    }
};

HttpServer::HttpServer(HttpLimits limits, HttpRoutes routes) : limits_(limits), routes_(std::move(routes)) {
    // A request at every limit at once: its line, each header with its separators, the
    // library's record of each, and room for the answer.
    const std::size_t largest = limits_.target + 64 + limits_.header_bytes + static_cast<std::size_t>(limits_.headers) * 64 + 4096;
    limits_.buffer = std::max(limits_.buffer, 2 * largest);
}

HttpServer::~HttpServer() {
    stop();
    if (fd_ >= 0) close(fd_);
}

bool HttpServer::listen(const std::string& host, int port, std::string& why) {
    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    const std::string service = std::to_string(port);
    if (const int e = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); e != 0) {
        why = gai_strerror(e);
        return false;
    }
    why = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // Only a closing connection's address may be taken again; the port is never shared
        // (no SO_REUSEPORT), so a second server is refused rather than taking some requests.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, limits_.backlog) == 0) {
            sockaddr_storage at{};
            socklen_t len = sizeof at;
            getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len);
            char name[NI_MAXHOST] = "";
            getnameinfo(reinterpret_cast<sockaddr*>(&at), len, name, sizeof name, nullptr, 0, NI_NUMERICHOST);
            address_ = name;
            port_ = ntohs(at.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&at)->sin6_port
                                                   : reinterpret_cast<sockaddr_in*>(&at)->sin_port);
            fd_ = fd;
            break;
        }
        why = std::strerror(errno);
        close(fd);
    }
    freeaddrinfo(found);
    return fd_ >= 0;
}

bool HttpServer::start(std::string& why) {
    // TURBO: the socket is non-blocking and never shared with another process.
    const unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_TURBO;
    daemon_ = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Callbacks::on_request, this,
        MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(fd_),
        MHD_OPTION_THREAD_POOL_SIZE, limits_.threads,
        MHD_OPTION_CONNECTION_LIMIT, limits_.connections,
        MHD_OPTION_CONNECTION_TIMEOUT, limits_.idle_seconds,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, limits_.buffer,
        MHD_OPTION_URI_LOG_CALLBACK, &Callbacks::on_uri, nullptr,
        MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::on_done, nullptr,
        MHD_OPTION_END);
    if (!daemon_) {
        why = "the HTTP server could not start";
        return false;
    }
    fd_ = -1;  // the daemon's now
    return true;
}

void HttpServer::stop() {
    if (daemon_) {
        MHD_stop_daemon(static_cast<MHD_Daemon*>(daemon_));
        daemon_ = nullptr;
    }
}

}  // namespace veldachart
