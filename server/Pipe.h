#pragma once

// Whole reads and writes on the pipes between the server and its verifiers,
// and the frame a recording crosses them in: a 4-byte big-endian length and
// the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace board {

/// Writes all of bytes; false when the other end is gone.
bool writeAll(int fd, std::string_view bytes);
/// Reads exactly n bytes; false at the end of the input or on an error.
bool readAll(int fd, char* into, std::size_t n);
/// The frame's length header for size bytes, and back.
std::string frameHeader(std::uint32_t size);
std::uint32_t frameSize(const unsigned char header[4]);

}  // namespace board
