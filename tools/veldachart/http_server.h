// The HTTP layer of veldachart serve: an event-driven server (GNU libmicrohttpd) on a socket of
// its own, so that a client that sends slowly, or nothing, costs a connection and no thread.
// It knows no route: each whole request goes to the answer function, which is the server.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace veldachart {

struct HttpRequest {
    std::string method;
    std::string target;  // as sent: the path and the query, still percent-encoded
    std::string body;
    int header_count = 0;
    std::size_t header_bytes = 0;  // the names and values of the headers, summed
};

struct HttpAnswer {
    int status = 200;
    std::string content_type, body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// What the server takes before it answers without reading further.
struct HttpLimits {
    std::size_t body = 16 * 1024;
    std::size_t target = 8 * 1024;
    std::size_t header_bytes = 16 * 1024;
    int headers = 100;
    // The HTTP library's buffer of a connection, which holds its request line and headers: past
    // it the library answers 414 or 431 with a page of its own. The server makes it at least
    // twice a request at the limits above, so that a request over one of them meets the
    // server's own refusal first.
    std::size_t buffer = 64 * 1024;
    unsigned idle_seconds = 5;
    unsigned connections = 4096;
    int backlog = 1024;
    unsigned threads = 4;
};

struct HttpRoutes {
    // The whole request's answer; never throws.
    std::function<HttpAnswer(const HttpRequest&)> answer;
    // True when the method and target are refused whatever the body holds (no route, a
    // method the route has not): the answer is then given before any body is read.
    std::function<bool(const std::string& method, const std::string& target)> refused_at_once;
    // The answer to a request over a limit (413, 414, 431), in the server's own form.
    std::function<HttpAnswer(int status)> refusal;
};

class HttpServer {
public:
    HttpServer(HttpLimits limits, HttpRoutes routes);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens (no other server may share the port); false with the system's reason.
    bool listen(const std::string& host, int port, std::string& why);
    int port() const { return port_; }
    const std::string& address() const { return address_; }  // as bound, numeric
    // Serves on its own threads until stop().
    bool start(std::string& why);
    void stop();

    struct Pending;

private:
    HttpLimits limits_;
    HttpRoutes routes_;
    int fd_ = -1;
    int port_ = 0;
    std::string address_;
    void* daemon_ = nullptr;

    friend struct Callbacks;
};

}  // namespace veldachart
