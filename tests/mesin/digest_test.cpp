/*
 * Checks the digests, zlib packing and hash32 on small fixed inputs. The digests must match known
 * results, and SHA-1 must give the same when fed in pieces. Packed data must come back whole,
 * while a limit that is too small or a broken stream gives no result at all.
 */
#include "mesin/digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Digest, KnownVectorsWholeAndInPieces) {
    struct Case { std::string input, md5, sha1; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
         "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mesin::md5_hex(c.input), c.md5) << c.input;
        EXPECT_EQ(mesin::sha1_hex(c.input), c.sha1) << c.input;
        mesin::Digest d(mesin::Digest::Kind::Sha1);
        // One byte per call makes the digest carry partly filled blocks from update to update; for
        // the empty input update is never called.
        for (char ch : c.input) d.update({(const uint8_t*)&ch, 1});
        EXPECT_EQ(d.hex(), c.sha1) << c.input;
    }
}

TEST(Zlib, RoundTripAndLimits) {
    std::vector<uint8_t> data(100000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = (uint8_t)((i * 7) ^ (i >> 5));
    auto packed = mesin::zlib_deflate(data);
    ASSERT_FALSE(packed.empty());
    auto out = mesin::zlib_inflate(packed, data.size());
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, data);
    // One byte short of the real size is refused, not cut.
    EXPECT_FALSE(mesin::zlib_inflate(packed, data.size() - 1));
    // A truncated stream and garbage are refused.
    EXPECT_FALSE(mesin::zlib_inflate(std::span(packed).first(packed.size() / 2), data.size()));
    std::vector<uint8_t> junk{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(mesin::zlib_inflate(junk, 1000));
    // No bytes at all is not a valid stream, unlike the packed form of empty data.
    EXPECT_FALSE(mesin::zlib_inflate({}, 1000));
}

TEST(Hash32, FixedAndOrderSensitive) {
    std::vector<int64_t> a{1, 2, 3}, b{3, 2, 1};
    EXPECT_EQ(mesin::hash32(a), mesin::hash32(a));
    EXPECT_NE(mesin::hash32(a), mesin::hash32(b));
    // A fixed number also catches a changed algorithm, which the two comparisons above would let
    // through.
    EXPECT_EQ(mesin::hash32({}), 2166136261u);
}
