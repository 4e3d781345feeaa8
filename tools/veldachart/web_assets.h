// The page of `veldachart serve`, compiled into the program (cmake/embed-web.cmake).
#pragma once

#include <span>
#include <string_view>

namespace veldachart {

struct WebAsset {
    std::string_view url, content_type, body;
};
std::span<const WebAsset> web_assets();

}  // namespace veldachart
