// Digests and compression: MD5 and SHA-1 (whole buffers or incremental, as
// lower-case hexadecimal text), zlib stream expansion with a size limit, and
// a fixed 32-bit hash of a list of values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mesin {

std::string md5_hex(std::span<const uint8_t> bytes);
std::string sha1_hex(std::span<const uint8_t> bytes);
inline std::string md5_hex(std::string_view s) { return md5_hex({(const uint8_t*)s.data(), s.size()}); }
inline std::string sha1_hex(std::string_view s) { return sha1_hex({(const uint8_t*)s.data(), s.size()}); }

// Incremental digest: update() with pieces, then hex() once.
class Digest {
public:
    enum class Kind { Md5, Sha1 };
    explicit Digest(Kind kind);
    ~Digest();
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;
    void update(std::span<const uint8_t> bytes);
    // The digest of everything given so far; the object is spent afterwards.
    std::string hex();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Expands a zlib stream (RFC 1950). Null when the stream is damaged, ends
// early, or would expand beyond max_out bytes.
std::optional<std::vector<uint8_t>> zlib_inflate(std::span<const uint8_t> in, size_t max_out);
// Compresses into a zlib stream (for tools and tests).
std::vector<uint8_t> zlib_deflate(std::span<const uint8_t> in, int level = 6);

// A fixed 32-bit hash (FNV-1a over each value's 8 little-endian bytes), the
// same on every machine and every run.
uint32_t hash32(std::span<const int64_t> values);
// The same hash fed one value at a time (no list of values is held).
class Hash32 {
public:
    void add(int64_t v) {
        const uint64_t u = (uint64_t)v;
        for (int i = 0; i < 8; ++i) {
            _h ^= (uint8_t)(u >> (i * 8));
            _h *= 16777619u;
        }
    }
    uint32_t value() const { return _h; }

private:
    uint32_t _h = 2166136261u;
};

// Password hashing for stored credentials: PBKDF2-HMAC-SHA256 of the password
// with the salt, `out_len` bytes. Empty on failure.
std::vector<uint8_t> pbkdf2_sha256(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                   size_t out_len = 32);
// Bytes from the system's cryptographic random source (salts, session
// tokens). False when the source failed.
bool random_bytes(std::span<uint8_t> out);
// Compares two byte strings in time that does not depend on where they differ.
bool equal_bytes_ct(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace mesin
