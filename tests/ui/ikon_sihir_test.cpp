// Spell kinds, base names and the name hash of the spell icon painter.
#include <gtest/gtest.h>

#include "ui/ikon_sihir.h"

using ui::IkonSihir;

namespace {

TEST(IkonSihirNama, BaseName) {
    struct Kasus {
        const char* nama;
        const char* dasar;
    };
    for (auto k : {Kasus{"Heal (II)", "Heal"}, Kasus{"Big (a) (b)", "Big"}, Kasus{"(Ward) Up", "(Ward) Up"},
                   Kasus{"Heal(II)", "Heal(II)"}, Kasus{"", ""}, Kasus{" (x)", " (x)"}})
        EXPECT_EQ(IkonSihir::nama_dasar(k.nama), k.dasar) << k.nama;
}

TEST(IkonSihirNama, KindInTableOrder) {
    struct Kasus {
        const char* dasar;
        std::string_view jenis;
    };
    const Kasus kasus[] = {
        {"Ice Storm", "salju"},     // the snowflake kind comes before lightning
        {"Quiet Art", "rune"},
        {"Phoenix Down", "palang"}, // before the flame kind's "phoenix"
        {"Lightning", "petir"},     // before the star kind's "light"
        {"Dark Blade", "mata"},
        {"HEAL", "palang"},
        {"Cleave", "pedang"},
        {"Sleep", "spiral"},
    };
    for (const auto& k : kasus) EXPECT_EQ(IkonSihir::jenis(k.dasar).nama, k.jenis) << k.dasar;
    EXPECT_FLOAT_EQ(IkonSihir::jenis("Ice Storm").hue, 0.55f);
    uint32_t h = IkonSihir::hash_nama("Quiet Art");
    EXPECT_FLOAT_EQ(IkonSihir::jenis("Quiet Art").hue, (float)(h % 1000) / 1000.0f);
}

TEST(IkonSihirNama, HashIsFnv1aOfTheLowerCaseName) {
    EXPECT_EQ(IkonSihir::hash_nama(""), 2166136261u);
    EXPECT_EQ(IkonSihir::hash_nama("a"), 0xe40c292cu);
    EXPECT_EQ(IkonSihir::hash_nama("foobar"), 0xbf9cf968u);
    EXPECT_EQ(IkonSihir::hash_nama("FooBar"), IkonSihir::hash_nama("foobar"));
}

}  // namespace
