#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Longest address handed to the opener.
constexpr std::size_t kMaxUrlLength = 2048;

/// True for an http://, https:// (with a host) or mailto: address (scheme in
/// any case) without spaces or control characters, at most kMaxUrlLength long.
bool isOpenableUrl(const std::string& url);

/// Opens an openable address in the desktop's browser or mail program without
/// waiting. Anything else, or no backend, is logged and returns false.
bool openUrl(const std::string& url);

}  // namespace engine
