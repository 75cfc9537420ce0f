/*
 * Wraps OpenSSL and zlib behind spans, vectors and strings, and reports failure through the return
 * value: an empty string or vector, nullopt or false. Digests come either from one call over the
 * whole input or from a Digest fed in pieces, and both end in the same lowercase hex conversion.
 * The zlib and key derivation helpers keep no state between calls.
 */
#include "mesin/digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <climits>

namespace mesin {

namespace {
std::string to_hex(const unsigned char* d, unsigned n) {
    static const char* H = "0123456789abcdef";
    std::string s(n * 2, '0');
    for (unsigned i = 0; i < n; ++i) {
        s[i * 2] = H[d[i] >> 4];
        // High nibble first, so the byte 0xAF becomes "af".
        s[i * 2 + 1] = H[d[i] & 15];
    }
    return s;
}

std::string one_shot(const EVP_MD* md, std::span<const uint8_t> bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), out, &n, md, nullptr)) return {};
    return to_hex(out, n);
}
}  // namespace

std::string md5_hex(std::span<const uint8_t> bytes) { return one_shot(EVP_md5(), bytes); }
std::string sha1_hex(std::span<const uint8_t> bytes) { return one_shot(EVP_sha1(), bytes); }

struct Digest::Impl {
    EVP_MD_CTX* ctx = nullptr;
    bool ok = false;
};

Digest::Digest(Kind kind) : _impl(std::make_unique<Impl>()) {
    _impl->ctx = EVP_MD_CTX_new();
    if (_impl->ctx)
        _impl->ok = EVP_DigestInit_ex(_impl->ctx, kind == Kind::Md5 ? EVP_md5() : EVP_sha1(), nullptr) == 1;
}

Digest::~Digest() {
    if (_impl->ctx) EVP_MD_CTX_free(_impl->ctx);
}

void Digest::update(std::span<const uint8_t> bytes) {
    // A failure sticks: once ok is false, later pieces are skipped and hex() returns an empty
    // string.
    if (_impl->ok && !bytes.empty()) _impl->ok = EVP_DigestUpdate(_impl->ctx, bytes.data(), bytes.size()) == 1;
}

std::string Digest::hex() {
    if (!_impl->ok) return {};
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    // Finalising uses up the context, so the result can be fetched once; a second hex() returns an
    // empty string and further updates do nothing.
    _impl->ok = false;
    if (EVP_DigestFinal_ex(_impl->ctx, out, &n) != 1) return {};
    return to_hex(out, n);
}

std::optional<std::vector<uint8_t>> zlib_inflate(std::span<const uint8_t> in, size_t max_out) {
    // avail_in is an unsigned int, and a larger size would be cut short by the cast below.
    if (in.size() > UINT_MAX) return std::nullopt;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = (uInt)in.size();
    std::vector<uint8_t> out;
    // Only a first guess at the size, capped by max_out; the vector still grows as chunks arrive.
    out.reserve(std::min<size_t>(max_out, in.size() * 4 + 1024));
    uint8_t buf[65536];
    int rc = Z_OK;
    bool ok = false;
    while (true) {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;  // damaged, or the input ended early
        size_t got = sizeof buf - zs.avail_out;
        // out never exceeds max_out, so the subtraction cannot wrap. With max_out 100000, a first
        // full chunk of 65536 leaves room for 34464 bytes.
        if (got > max_out - out.size()) break;  // larger than allowed
        out.insert(out.end(), buf, buf + got);
        // Only a complete stream counts as success; input bytes after its end are ignored.
        if (rc == Z_STREAM_END) {
            ok = true;
            break;
        }
    }
    inflateEnd(&zs);
    if (!ok) return std::nullopt;
    return out;
}

std::vector<uint8_t> zlib_deflate(std::span<const uint8_t> in, int level) {
    uLongf cap = compressBound((uLong)in.size());
    std::vector<uint8_t> out(cap);
    if (compress2(out.data(), &cap, in.data(), (uLong)in.size(), level) != Z_OK) return {};
    // compress2 has replaced the capacity in cap with the number of bytes written.
    out.resize(cap);
    return out;
}

uint32_t hash32(std::span<const int64_t> values) {
    Hash32 h;
    for (int64_t v : values) h.add(v);
    return h.value();
}

std::vector<uint8_t> pbkdf2_sha256(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                   size_t out_len) {
    std::vector<uint8_t> out(out_len);
    if (iterations < 1 || out_len == 0 || password.size() > INT_MAX || salt.size() > INT_MAX) return {};
    if (PKCS5_PBKDF2_HMAC(password.data(), (int)password.size(), salt.data(), (int)salt.size(), iterations,
                          EVP_sha256(), (int)out_len, out.data()) != 1)
        return {};
    return out;
}

bool random_bytes(std::span<uint8_t> out) {
    if (out.empty()) return true;
    if (out.size() > INT_MAX) return false;
    return RAND_bytes(out.data(), (int)out.size()) == 1;
}

bool equal_bytes_ct(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    if (a.size() != b.size()) return false;
    // CRYPTO_memcmp takes time that depends on the length, not on where the bytes differ. Two
    // empty spans are equal without calling it.
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace mesin
