#include "engine/services/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string HttpResponse::getHeader(std::string_view name) const {
    const auto sameName = [name](const auto& header) {
        return std::equal(name.begin(), name.end(), header.first.begin(), header.first.end(),
                          [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    };
    const auto it = std::find_if(headers_.begin(), headers_.end(), sameName);
    return it != headers_.end() ? it->second : std::string();
}

}  // namespace engine
