// Bounds-checked reading of data files held in memory. Every reader of the
// data folder goes through Pembaca: a read that would pass the end of the
// buffer reads nothing, gives 0 and marks the reader as failed, so a parser
// checks ok() after each record and stops there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace aset {

class Pembaca {
public:
    Pembaca() = default;
    explicit Pembaca(std::span<const uint8_t> data, size_t pos = 0) : _d(data), _pos(pos), _ok(pos <= data.size()) {}

    size_t pos() const { return _pos; }
    size_t size() const { return _d.size(); }
    // Bytes left from the position (0 once the reader failed).
    size_t sisa() const { return _ok && _pos <= _d.size() ? _d.size() - _pos : 0; }
    bool ok() const { return _ok; }
    bool cukup(size_t n) const { return sisa() >= n; }

    // Moves to an absolute position; positions past the end fail the reader.
    bool seek(size_t pos) {
        if (pos > _d.size()) return _ok = false;
        _pos = pos;
        return _ok;
    }
    bool lewati(size_t n) {
        if (!cukup(n)) return _ok = false;
        _pos += n;
        return true;
    }

    uint8_t u8() {
        if (!cukup(1)) return _gagal();
        return _d[_pos++];
    }
    uint16_t u16() {  // little-endian
        if (!cukup(2)) return _gagal();
        uint16_t v = (uint16_t)(_d[_pos] | (_d[_pos + 1] << 8));
        _pos += 2;
        return v;
    }
    int16_t s16() { return (int16_t)u16(); }
    uint32_t u32() {
        if (!cukup(4)) return _gagal();
        uint32_t v = (uint32_t)_d[_pos] | ((uint32_t)_d[_pos + 1] << 8) | ((uint32_t)_d[_pos + 2] << 16) |
                     ((uint32_t)_d[_pos + 3] << 24);
        _pos += 4;
        return v;
    }
    int32_t s32() { return (int32_t)u32(); }
    uint16_t u16_be() {
        if (!cukup(2)) return _gagal();
        uint16_t v = (uint16_t)((_d[_pos] << 8) | _d[_pos + 1]);
        _pos += 2;
        return v;
    }
    uint32_t u32_be() {
        if (!cukup(4)) return _gagal();
        uint32_t v = ((uint32_t)_d[_pos] << 24) | ((uint32_t)_d[_pos + 1] << 16) | ((uint32_t)_d[_pos + 2] << 8) |
                     (uint32_t)_d[_pos + 3];
        _pos += 4;
        return v;
    }
    // n bytes from the position, or an empty span (and a failed reader)
    // when fewer remain.
    std::span<const uint8_t> bytes(size_t n) {
        if (!cukup(n)) {
            _ok = false;
            return {};
        }
        auto s = _d.subspan(_pos, n);
        _pos += n;
        return s;
    }

private:
    uint8_t _gagal() {
        _ok = false;
        return 0;
    }

    std::span<const uint8_t> _d;
    size_t _pos = 0;
    bool _ok = true;
};

// Up to n bytes of data from pos, clipped to the end (empty past the end).
inline std::span<const uint8_t> potong(std::span<const uint8_t> data, uint64_t pos, uint64_t n) {
    if (pos >= data.size()) return {};
    uint64_t sisa = data.size() - pos;
    return data.subspan((size_t)pos, (size_t)(n < sisa ? n : sisa));
}

// The remainder of a modulo b, always in 0 .. b-1 (b > 0).
inline int64_t mod_positif(int64_t a, int64_t b) {
    int64_t r = a % b;
    return r < 0 ? r + b : r;
}

}  // namespace aset
