/*
 * Writes diagnostic lines to standard output under one lock, and formats printf-style text by
 * measuring it first.
 */
#include "mesin/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace mesin {

void log_line(std::string_view line) {
    static std::mutex mu;
    std::lock_guard<std::mutex> lock(mu);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string strf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    // The measuring call uses up ap, so the writing call needs a copy of its own.
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string out;
    if (n > 0) {
        out.resize((size_t)n);
        std::vsnprintf(out.data(), (size_t)n + 1, fmt, ap2);
    }
    va_end(ap2);
    return out;
}

}  // namespace mesin
