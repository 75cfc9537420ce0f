// What the interface root answers auto-hunt: the spells of the shown
// hotbar, the cool-down left as it runs down, the buffs shown, and the
// auto-hunt state.
#include <gtest/gtest.h>

#include "mesin/clock.h"
#include "ui/antarmuka_ui.h"

namespace {

struct JamManual {
    JamManual() { mesin::Clock::set_manual(true); }
    ~JamManual() { mesin::Clock::set_manual(false); }
};

}  // namespace

TEST(AntarmukaUiBuru, TheShownHotbarsSpellsGoToAutoHuntInCellOrder) {
    ui::AntarmukaUi u;
    EXPECT_TRUE(u.sihir_hotbar_aktif().empty());
    u.masuk_dunia("PemburuUji");  // no saved hotbars: filled from the spell slots
    for (int slot : {12, 10, 3, 0, 1, 11, 7}) {
        protokol::InfoSihir s;
        s.jenis = slot % 2 ? 2 : 5;
        s.nama = "spell " + std::to_string(slot);
        u.set_sihir(slot, s);
    }
    std::vector<int> slot;
    for (const dunia::SihirHotbar& s : u.sihir_hotbar_aktif()) {
        EXPECT_EQ(s.sihir.nama, "spell " + std::to_string(s.slot));
        slot.push_back(s.slot);
    }
    EXPECT_EQ(slot, (std::vector<int>{1, 3, 7, 10}));
    u.pilih_hotbar(1);
    slot.clear();
    for (const dunia::SihirHotbar& s : u.sihir_hotbar_aktif()) slot.push_back(s.slot);
    EXPECT_EQ(slot, (std::vector<int>{11, 12}));
    u.bersihkan_sesi();
    EXPECT_TRUE(u.sihir_hotbar_aktif().empty());
}

TEST(AntarmukaUiBuru, ACoolDownRunsDownInWholeSecondsAndABuffShowsUntilItEnds) {
    JamManual jam;
    ui::AntarmukaUi u;
    EXPECT_EQ(u.sisa_aether(3), 0);
    u.set_aether(3, 5);
    EXPECT_EQ(u.sisa_aether(3), 5);
    mesin::Clock::advance(2.5);
    EXPECT_EQ(u.sisa_aether(3), 3);  // 2.5 s left, shown as 3
    mesin::Clock::advance(2.6);
    EXPECT_EQ(u.sisa_aether(3), 0);
    u.set_aether(4, 9);
    u.set_aether(4, 0);
    EXPECT_EQ(u.sisa_aether(4), 0);
    u.set_aether(5, INT64_MAX);  // a hostile count does not wrap round to "ready"
    EXPECT_GT(u.sisa_aether(5), 0);

    EXPECT_FALSE(u.buff_aktif("Stone Skin"));
    u.set_durasi("Stone Skin", 20);
    EXPECT_TRUE(u.buff_aktif("Stone Skin"));
    EXPECT_TRUE(u.buff_aktif("stone skin (2)"));
    u.set_durasi("Stone Skin", 0);
    EXPECT_FALSE(u.buff_aktif("Stone Skin"));

    u.set_buru_tampil(true);
    EXPECT_TRUE(u.simpanan().buru);
    u.set_durasi("Stone Skin", 20);
    u.bersihkan_sesi();
    EXPECT_FALSE(u.buff_aktif("Stone Skin"));
    EXPECT_FALSE(u.simpanan().buru);
}
