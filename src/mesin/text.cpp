/*
 * Strips white space from both ends of a text and writes whole numbers with grouped digits.
 */
#include "mesin/text.h"

#include <cctype>

namespace mesin {

std::string trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a])) ++a;
    while (b > a && std::isspace((unsigned char)s[b - 1])) --b;
    return std::string(s.substr(a, b - a));
}

std::string thousands(int64_t n) {
    // Digits of the magnitude without overflow for the smallest value.
    const uint64_t m = n < 0 ? (uint64_t)0 - (uint64_t)n : (uint64_t)n;
    const std::string digits = std::to_string(m);
    std::string out;
    if (n < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // digits.size() - i digits are still to come: 1234567 gets its commas at i = 1 (6 left)
        // and i = 4 (3 left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace mesin
