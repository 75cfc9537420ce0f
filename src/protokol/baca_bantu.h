// A cursor over a received frame for the message readers: every read is
// bounds-checked through QvBaca, and the position may run past the end
// (everything read from there on is absent).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "protokol/qvproto.h"

namespace protokol::baca {

inline int s8(uint32_t v) { return v >= 128 ? (int)v - 256 : (int)v; }
inline int s16(uint32_t v) { return v >= 32768 ? (int)v - 65536 : (int)v; }
inline int32_t s32(uint32_t v) { return (int32_t)(v >= 2147483648u ? (int64_t)v - 4294967296LL : (int64_t)v); }

struct Kursor {
    const QvBaca& p;
    size_t o;

    size_t sisa() const { return o < p.size() ? p.size() - o : 0; }
    bool muat(size_t n) const { return p.ada(o, n); }
    bool di_dalam() const { return o < p.size(); }

    std::optional<uint32_t> u8() {
        auto v = p.u8(o);
        o += 1;
        return v;
    }
    std::optional<uint32_t> u16() {
        auto v = p.u16(o);
        o += 2;
        return v;
    }
    std::optional<uint32_t> u32() {
        auto v = p.u32(o);
        o += 4;
        return v;
    }
    void lewati(size_t n) { o += n; }

    // A text with a one-byte length at the cursor, cut at the frame's end;
    // empty when the length byte is beyond the end. The cursor moves past
    // the whole text as the length says.
    std::string teks8() {
        std::optional<uint32_t> n = p.u8(o);
        if (!n) {
            o += 1;
            return {};
        }
        std::string t = p.teks(o + 1, *n);
        o += 1 + *n;
        return t;
    }
    // The same with a two-byte length.
    std::string teks16() {
        std::optional<uint32_t> n = p.u16(o);
        if (!n) {
            o += 2;
            return {};
        }
        std::string t = p.teks(o + 2, *n);
        o += 2 + *n;
        return t;
    }
    // A text with a one-byte length only when all of it fits.
    bool teks8_utuh(std::string& out) {
        std::optional<uint32_t> n = p.u8(o);
        if (!n || !p.ada(o + 1, *n)) return false;
        out = p.teks(o + 1, *n);
        o += 1 + *n;
        return true;
    }
};

}  // namespace protokol::baca
