// The server of veldachart serve as a function of the whole request, apart from its HTTP
// layer: what the page and the API answer, and how a request's address is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http_server.h"

namespace veldachart {

struct QueryField {
    std::string name, value;  // percent-decoded, + read as a space
    bool raw_equals = false;  // the value held an = not written %3D
};
using Query = std::vector<QueryField>;

struct Target {
    std::string path;  // percent-decoded
    Query query;
};
Target parse_target(std::string_view target);

// UTF-8 text without a control character (C0, DEL or C1).
bool printable_utf8(std::string_view s);

// The answer of veldachart serve to a whole request; never throws.
HttpAnswer serve_answer(const HttpRequest& req);
// True when the request is refused whatever its body (no route, a method the route has not).
bool serve_refused_at_once(const std::string& method, const std::string& target);
// A request over one of the HTTP layer's limits (413, 414, 431).
HttpAnswer serve_refusal(int status);

}  // namespace veldachart
