// The HUD's layout: stored values read and normalised, applied over the
// default places, kept on screen, saved in one settings write.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>

#include "gui/widgets.h"
#include "mesin/files.h"
#include "mesin/settings.h"
#include "support/folder_pengguna.h"
#include "ui/antarmuka_ui.h"
#include "ui/hud.h"
#include "ui/kotak_chat.h"

namespace {

using mesin::SettingsValue;
using mesin::Vec2;
using ui::NilaiTata;

[[maybe_unused]] auto* const folder = uji::pasang_folder_pengguna("hud_tata_");

TEST(HudTata, StoredValuesAreNormalised) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Kasus {
        const char* nama;
        SettingsValue::List v;
        NilaiTata diharap;
    };
    const Kasus kasus[] = {
        {"three numbers", {4.5, -3.0, 1.2}, {4.5f, -3, 1.2f, 0, 0}},
        {"five", {1.0, 2.0, 1.0, 30.0, -40.0}, {1, 2, 1, 30, -40}},
        {"whole numbers", {SettingsValue(7), SettingsValue(8), SettingsValue(1)}, {7, 8, 1, 0, 0}},
        {"scale 5", {0.0, 0.0, 5.0}, {0, 0, 1.8f, 0, 0}},
        {"scale 0.1", {0.0, 0.0, 0.1}, {0, 0, 0.6f, 0, 0}},
        {"too short", {1.0, 2.0}, {}},
        {"NaN", {nan, 2.0, 1.0}, {}},
        {"infinite size", {1.0, 2.0, 1.0, inf, 0.0}, {}},
        {"beyond any screen", {1e12, 0.0, 1.0}, {}},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        EXPECT_EQ(ui::nilai_tata_dari(k.v), k.diharap);
    }
}

class HudTataUi : public testing::Test {
protected:
    void SetUp() override { ukuran({1280, 720}); }
    void ukuran(Vec2 s) {
        u.tree().set_view_size(s);
        u.tree().update_layout();
    }
    ui::Hud& h() { return u.hud(); }
    mesin::Rect kotak(const std::string& kunci) {
        for (const ui::ElemenTata& e : h().elemen_tata())
            if (e.kunci == kunci) return h().kotak_tampil(e.kontrol);
        ADD_FAILURE() << "no element " << kunci;
        return {};
    }
    // No layout of an earlier test: the settings go before the interface reads them.
    struct TanpaSetting {
        TanpaSetting() { std::filesystem::remove(mesin::settings().path()); }
    } _tanpa_setting;
    ui::AntarmukaUi u;
};

TEST_F(HudTataUi, TheElementsThatExistAreListedInLayoutOrder) {
    std::string kunci;
    for (const ui::ElemenTata& e : h().elemen_tata()) kunci += e.kunci + " ";
    EXPECT_EQ(kunci, "papan gerak hotbar chat menu minimap ");
    // Another group's control joins with one line; an unknown key does not.
    auto* b = h().add<gui::Control>();
    h().lepas_elemen("hotbar");
    EXPECT_EQ(h().elemen_tata()[1].nama, "Joystick / D-Pad");
    EXPECT_TRUE(h().daftar_elemen("hotbar", b));
    EXPECT_FALSE(h().daftar_elemen("sesuatu", b));
    EXPECT_EQ(h().elemen_tata()[2].nama, "Hotbar");
}

TEST_F(HudTataUi, ANaNEntryLoadsAsTheDefaultAndAScaleOfFiveAs18) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    mesin::settings().set("tata_tablet", "menu", SettingsValue{nan, 0.0, 1.0});
    mesin::settings().set("tata_tablet", "chat", SettingsValue{0.0, -20.0, 5.0});
    mesin::settings().set("tata_tablet", "minimap", SettingsValue{1.0, 2.0});  // too short: left out
    h().muat_tata(ui::ModeTampilan::TABLET);
    EXPECT_TRUE(h().tata().at("menu").bawaan());
    EXPECT_FLOAT_EQ(h().tata().at("chat").skala, 1.8f);
    EXPECT_EQ(h().tata().count("minimap"), 0u);
    EXPECT_EQ(h().geser_efektif("menu"), Vec2(0, 0));
}

TEST_F(HudTataUi, TheLayoutLiesOverTheDefaultAndFollowsItOnResize) {
    const mesin::Rect awal = kotak("chat");
    const mesin::Rect menu = kotak("menu");
    h().set_tata({{"chat", {0, -20, 1, 0, 0}}, {"menu", {-30, 10, 1.5f, 0, 0}}});
    EXPECT_FLOAT_EQ(kotak("chat").y, awal.y - 20);
    // Scaled about its centre.
    EXPECT_NEAR(kotak("menu").center().x, menu.center().x - 30, 0.01);
    EXPECT_NEAR(kotak("menu").w, menu.w * 1.5f, 0.01);
    // A narrower window moves the default; the offset stays on top of it.
    ukuran({1000, 600});
    const mesin::Rect baru = kotak("chat");
    h().set_tata({});
    EXPECT_FLOAT_EQ(kotak("chat").y, baru.y + 20);
    EXPECT_FLOAT_EQ(kotak("chat").x, baru.x);
}

TEST_F(HudTataUi, AnElementPastTheEdgeStopsAtTheEdge) {
    h().set_tata({{"menu", {5000, 0, 1, 0, 0}}, {"gerak", {-5000, 9000, 1, 0, 0}}});
    EXPECT_NEAR(kotak("menu").x + kotak("menu").w, 1280, 0.01);
    EXPECT_LT(h().geser_efektif("menu").x, 5000);
    EXPECT_NEAR(kotak("gerak").x, 0, 0.01);
    EXPECT_NEAR(kotak("gerak").y + kotak("gerak").h, 720, 0.01);
    // Applying again changes nothing: the correction does not pile up.
    const Vec2 g = h().geser_efektif("gerak");
    h().terapkan_tata();
    EXPECT_EQ(h().geser_efektif("gerak"), g);
}

TEST_F(HudTataUi, ResizedChatKeepsItsLeastSizeAndFitsTheView) {
    h().set_tata({{"chat", {0, 0, 1, -5000, -5000}}});
    EXPECT_NEAR(kotak("chat").w, 240, 0.01);
    EXPECT_NEAR(kotak("chat").h, 90, 0.01);
    h().set_tata({{"chat", {0, 0, 1.5f, 9000, 0}}});
    EXPECT_LE(kotak("chat").w, 1280 + 0.01);
    // Only the chat and the hotbar change size.
    const float w = kotak("menu").w;
    h().set_tata({{"menu", {0, 0, 1, 300, 300}}});
    EXPECT_FLOAT_EQ(kotak("menu").w, w);
}

TEST_F(HudTataUi, SavingReplacesTheSectionInOneWriteAndLeavesDefaultsOut) {
    const std::filesystem::path cfg = mesin::settings().path();
    mesin::settings().set("tata_tablet", "minimap", SettingsValue{3.0, 3.0, 1.0});
    const int fd = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_GE(inotify_add_watch(fd, cfg.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    h().simpan_tata({{"chat", {0, -20, 1, 40, 0}}, {"menu", {-30, 10, 1.2f, 0, 0}}, {"gerak", {}}});
    alignas(inotify_event) char buf[8192];
    int tulis = 0;
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            auto* ev = reinterpret_cast<inotify_event*>(p);
            if ((ev->mask & IN_MOVED_TO) && ev->len && std::string(ev->name) == cfg.filename().string()) ++tulis;
            p += sizeof(inotify_event) + ev->len;
        }
    close(fd);
    EXPECT_EQ(tulis, 1);
    const auto keys = mesin::settings().keys("tata_tablet");
    EXPECT_EQ(keys, (std::vector<std::string>{"chat", "menu"}));  // the old minimap entry is gone
    // Every element back at its default: the section is removed.
    h().simpan_tata({{"chat", {}}});
    const auto bagian = mesin::settings().sections();
    EXPECT_EQ(std::count(bagian.begin(), bagian.end(), "tata_tablet"), 0);
}

TEST_F(HudTataUi, ALayoutSavedLargeKeepsEveryElementOnScreenSmall) {
    // Every element pushed into a corner of the large view.
    ui::Tata t;
    for (const ui::ElemenTata& e : h().elemen_tata()) t[e.kunci] = {1200, 650, 1.8f, 0, 0};
    h().simpan_tata(t);
    u.terapkan_tampilan(ui::ModeTampilan::HP, false);
    h().muat_tata(ui::ModeTampilan::TABLET);  // the same layout at the small size
    ukuran({800, 360});
    for (const ui::ElemenTata& e : h().elemen_tata()) {
        SCOPED_TRACE(e.kunci);
        const mesin::Rect r = h().kotak_tampil(e.kontrol);
        if (r.w > 800 || r.h > 360) continue;  // larger than the view: cannot be kept inside
        EXPECT_GE(r.x, -0.01);
        EXPECT_GE(r.y, -0.01);
        EXPECT_LE(r.x + r.w, 800.01);
        EXPECT_LE(r.y + r.h, 360.01);
    }
}

}  // namespace

namespace {

TEST(HudExp, TheBarShowsTheMergedExperienceWithThousandsSeparators) {
    ui::AntarmukaUi u;
    protokol::Stats s;
    s.exp = 1234567;
    s.exp_persen = 42;
    u.set_stats(s);
    EXPECT_EQ(u.hud().label_exp()->text(), "EXP  1,234,567   42%");
    EXPECT_DOUBLE_EQ(u.hud().bar_exp()->value(), 42);
    // A later record with the percentage only keeps the experience.
    protokol::Stats t;
    t.exp_persen = 43;
    u.set_stats(t);
    EXPECT_EQ(u.hud().label_exp()->text(), "EXP  1,234,567   43%");
    // A percentage out of range fills the bar at most.
    t.exp_persen = 250;
    u.set_stats(t);
    EXPECT_DOUBLE_EQ(u.hud().bar_exp()->value(), 100);
}

}  // namespace
