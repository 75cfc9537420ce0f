// The shortcuts' answer parsers and the screenshot names.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "pintasan/pintasan_pc.h"

namespace {

using pintasan::angka_jawaban;
using pintasan::urai_tukar;

// A row's verdict depends on how many parts are left once empty ones are dropped: ",,a,,b," still
// gives two. Any other count gets PESAN_FORMAT_TUKAR, as with "a,b,c" (three) and "" (none). Two
// parts that are equal, or not single letters, get PESAN_HURUF_TUKAR.
TEST(Pintasan, SwapAnswers) {
    struct Kasus {
        const char* teks;
        int a, b;  // 0: refused
        const char* pesan;
    };
    const Kasus kasus[] = {
        {"a,b", 1, 2, nullptr},
        {" a , b ", 1, 2, nullptr},
        {"A,z", 27, 26, nullptr},
        {",,a,,b,", 1, 2, nullptr},  // empty parts are dropped
        {"a,a", 0, 0, pintasan::PESAN_HURUF_TUKAR},
        {"a,1", 0, 0, pintasan::PESAN_HURUF_TUKAR},
        {"ab,c", 0, 0, pintasan::PESAN_HURUF_TUKAR},
        {"a", 0, 0, pintasan::PESAN_FORMAT_TUKAR},
        {"a,b,c", 0, 0, pintasan::PESAN_FORMAT_TUKAR},
        {"", 0, 0, pintasan::PESAN_FORMAT_TUKAR},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.teks);
        const pintasan::HasilTukar h = urai_tukar(k.teks);
        // Slots start at 1, so a zero can mark a refused row. An accepted row never has its
        // message compared, hence the nullptr there.
        if (k.a) {
            ASSERT_TRUE(h.slot.has_value());
            EXPECT_EQ(*h.slot, std::make_pair(k.a, k.b));
        } else {
            EXPECT_FALSE(h.slot.has_value());
            EXPECT_STREQ(h.pesan, k.pesan);
        }
    }
}

// Characters that are not digits are skipped, so the comma in "1,500 gold" doesn't end the number.
// Text without a digit gives no value, which keeps it apart from a typed 0.
TEST(Pintasan, TypedAmountsTakeTheDigitsAndSaturate) {
    constexpr int64_t MAKS = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(angka_jawaban("1,500 gold"), 1500);
    EXPECT_EQ(angka_jawaban("007"), 7);
    EXPECT_EQ(angka_jawaban("9223372036854775807"), MAKS);
    // One above the largest int64_t: the row before would pass without clamping, this one only
    // with it.
    EXPECT_EQ(angka_jawaban("9223372036854775808"), MAKS);
    EXPECT_EQ(angka_jawaban("99999999999999999999999999999"), MAKS);
    EXPECT_FALSE(angka_jawaban("all").has_value());
    EXPECT_FALSE(angka_jawaban("").has_value());
}

TEST(Pintasan, SlotLetters) {
    EXPECT_EQ(pintasan::slot_dari_huruf("a"), 1);
    EXPECT_EQ(pintasan::slot_dari_huruf("z"), 26);
    EXPECT_EQ(pintasan::slot_dari_huruf("A"), 27);
    EXPECT_EQ(pintasan::slot_dari_huruf("Z"), 52);
    // The backslash lies between 'Z' and 'a' in ASCII, so a single range check from 'A' to 'z'
    // would let it in.
    for (const char* t : {"", "1", "ab", "\\", "\xC3\xA9"}) EXPECT_FALSE(pintasan::slot_dari_huruf(t)) << t;
}

TEST(Pintasan, ScreenshotNamesOfOneSecondDoNotCollide) {
    std::tm w{};
    // std::tm counts years from 1900 and months from 0, so these values mean January 2026.
    w.tm_year = 2026 - 1900;
    w.tm_mon = 0;
    w.tm_mday = 2;
    w.tm_hour = 3;
    w.tm_min = 4;
    w.tm_sec = 5;
    std::set<std::string> ada;
    auto dipakai = [&](const std::string& n) { return ada.count(n) > 0; };
    const std::string a = pintasan::nama_tangkapan(w, dipakai);
    EXPECT_EQ(a, "pelwyn_2026-01-02T03-04-05.png");
    // Stands for the saved file: the lambda holds the set by reference, so the next call finds
    // this name taken and moves on to _2.
    ada.insert(a);
    const std::string b = pintasan::nama_tangkapan(w, dipakai);
    EXPECT_EQ(b, "pelwyn_2026-01-02T03-04-05_2.png");
    ada.insert(b);
    EXPECT_EQ(pintasan::nama_tangkapan(w, dipakai), "pelwyn_2026-01-02T03-04-05_3.png");
}

TEST(Pintasan, HelpTextHasEveryLineAndOnlyTheTitleInBold) {
    const std::string t = pintasan::teks_bantuan();
    EXPECT_EQ(t.rfind("<b>Pintasan keyboard (sama seperti client PC)</b>\n\n", 0), 0u);
    // Starts at one because the last line has no newline after it; the blank line below the title
    // counts too.
    size_t baris = 1;
    for (char c : t) baris += c == '\n';
    EXPECT_EQ(baris, pintasan::BANTUAN.size());
    EXPECT_NE(t.find("a  Auto Hunt (khusus client ini)"), std::string::npos);
}

}  // namespace
