// Any bytes as a request to veldachart serve (a method, a target line, a body): every answer is
// one of the server's statuses, never a 500, and every API answer is JSON in UTF-8.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "serve_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kMethods[] = {"GET", "POST", "HEAD", "PUT", "DELETE", "OPTIONS", "PATCH", "get"};
    if (size < 1) return 0;
    const std::string in(reinterpret_cast<const char*>(data) + 1, size - 1);
    veldachart::HttpRequest req;
    req.method = kMethods[data[0] & 7];
    const std::size_t line = in.find('\n');
    req.target = in.substr(0, line);
    if (line != std::string::npos) req.body = in.substr(line + 1);
    const veldachart::HttpAnswer a = veldachart::serve_answer(req);
    switch (a.status) {
        case 200: case 400: case 404: case 405: case 409: break;
        default: __builtin_trap();
    }
    if (a.content_type == "application/json") {
        const auto j = nlohmann::json::parse(a.body, nullptr, false);
        if (j.is_discarded()) __builtin_trap();
        if (a.status != 200 && !(j.contains("error") && j["error"]["field"].is_string())) __builtin_trap();
    }
    return 0;
}
