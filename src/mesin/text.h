// Small text helpers shared by the layers above.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mesin {

// Without leading and trailing white space (std::isspace).
std::string trim(std::string_view s);

// The number in decimal with a comma before every group of three digits
// ("-1,234,567"); the smallest int64_t too.
std::string thousands(int64_t n);

}  // namespace mesin
