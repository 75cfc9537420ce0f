// Diagnostic lines: one line each on standard output, flushed at once.
#pragma once

#include <string>
#include <string_view>

namespace mesin {

// Writes one diagnostic line (a newline is added) and flushes it.
void log_line(std::string_view line);

// printf-style formatting into a std::string.
std::string strf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace mesin
