// Text taken from a file or a path, made safe to put into a one-line
// message for a terminal or a message box: control characters and bytes
// that are not UTF-8 are written as escapes, and a quote of file content is
// cut short.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace files {

// How many characters of file content a message repeats at most.
inline constexpr std::size_t longestQuote = 40;

// `text` in double quotes, escaped, at most `longest` characters of it
// (then "..." after the closing quote).
std::string quote(std::string_view text, std::size_t longest = longestQuote);

// A path or name, escaped but not cut short, without quotes.
std::string printable(std::string_view text);

// The JSON parser's message of `e`, whole, as one line: without the
// "[json.exception.parse_error.101] " it starts with, and with the part of
// the text it repeats (any amount of it) quoted short.
std::string jsonParserMessage(const std::exception &e);

// Whether `message` is one line without control characters or escape
// sequences, as every message of the program must be.
bool isOneCleanLine(std::string_view message);

} // namespace files
