// Building the data of a command: big-endian integers, bytes and texts with
// a one-byte length.
//
// A value that does not fit its one- or two-byte field is written cut to
// the field, and the first such value is remembered: the client sends no
// command that holds one (a trade amount of 300 would arrive as 44).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "protokol/qvproto.h"

namespace protokol {

struct DataPerintah {
    // The first value that did not fit, and its field's width in bytes.
    struct TakMuat {
        int64_t nilai = 0;
        int lebar = 0;
    };

    Bytes b;
    std::optional<TakMuat> tak_muat;

    bool muat() const { return !tak_muat; }

    DataPerintah& u8(int64_t v) {
        _cek(v, 1);
        b.push_back((uint8_t)(v & 0xFF));
        return *this;
    }
    DataPerintah& u16(int64_t v) {
        _cek(v, 2);
        b.push_back((uint8_t)((v >> 8) & 0xFF));
        b.push_back((uint8_t)(v & 0xFF));
        return *this;
    }
    DataPerintah& u32(uint32_t v) {
        b.push_back((uint8_t)(v >> 24));
        b.push_back((uint8_t)((v >> 16) & 0xFF));
        b.push_back((uint8_t)((v >> 8) & 0xFF));
        b.push_back((uint8_t)(v & 0xFF));
        return *this;
    }
    DataPerintah& bytes(std::span<const uint8_t> s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // A one-byte length, then at most `maks` (and never more than 255) bytes.
    DataPerintah& teks8(std::span<const uint8_t> s, size_t maks = 255) {
        size_t n = std::min<size_t>({s.size(), maks, 255});
        u8((uint32_t)n);
        b.insert(b.end(), s.begin(), s.begin() + (long)n);
        return *this;
    }
    // A text's wire bytes (characters 0 to 255), cut to `maks`.
    DataPerintah& ascii8(std::string_view s, size_t maks = 255) { return teks8(QvProto::_key_bytes(s), maks); }
    // A text's UTF-8 bytes, cut to `maks`.
    DataPerintah& utf8(std::string_view s, size_t maks = 255) {
        return teks8(std::span<const uint8_t>((const uint8_t*)s.data(), s.size()), maks);
    }

private:
    void _cek(int64_t v, int lebar) {
        const int64_t maks = lebar == 1 ? 0xFF : 0xFFFF;
        if ((v < 0 || v > maks) && !tak_muat) tak_muat = TakMuat{v, lebar};
    }
};

}  // namespace protokol
