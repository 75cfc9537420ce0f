// Reads of stored text that never throw: typed JSON fields (a missing field
// or one of another type gives the default) and hexadecimal byte strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mesin/json.h"

namespace server::json {

inline int ambil_int(const mesin::Json& j, const char* k, int bawaan) {
    if (!j.is_object()) return bawaan;
    auto it = j.find(k);
    if (it == j.end() || !it->is_number_integer()) return bawaan;
    long long v = it->get<long long>();
    if (v < -2147483647LL || v > 2147483647LL) return bawaan;
    return (int)v;
}

inline bool ambil_bool(const mesin::Json& j, const char* k, bool bawaan) {
    if (!j.is_object()) return bawaan;
    auto it = j.find(k);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : bawaan;
}

inline std::string ambil_teks(const mesin::Json& j, const char* k, const std::string& bawaan = {}) {
    if (!j.is_object()) return bawaan;
    auto it = j.find(k);
    return it != j.end() && it->is_string() ? it->get<std::string>() : bawaan;
}

// The bytes of a hexadecimal text (either case); nullopt when it is not one.
inline std::optional<std::vector<uint8_t>> dari_hex(std::string_view s) {
    auto nilai = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (s.size() % 2) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(s.size() / 2);
    for (size_t i = 0; i < s.size(); i += 2) {
        int a = nilai(s[i]), b = nilai(s[i + 1]);
        if (a < 0 || b < 0) return std::nullopt;
        out.push_back((uint8_t)(a * 16 + b));
    }
    return out;
}

}  // namespace server::json
