// The minimap on the HUD and the full map through the real event path: a
// tap opens the full map and a moved press does not, the minimap's zoom is
// written at most once a second, and the full map zooms around the pointer
// and opens only for a map with a size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/folder_pengguna.h"
#include "dunia/antarmuka_rekam.h"
#include "dunia/dunia.h"
#include "mesin/settings.h"
#include "mesin/test_driver.h"
#include "protokol/net.h"
#include "ui/antarmuka_ui.h"
#include "ui/minimap.h"
#include "ui/peta_penuh.h"

using mesin::Vec2;

namespace {

[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("gfx_peta_");

struct Fixture {
    mesin::TestDriver d;
    ui::AntarmukaUi ant;
    protokol::QvClient client{protokol::QvKunci::bawaan()};
    uji::AntarmukaRekam rekam;
    dunia::Dunia dunia{client, rekam};
    Fixture() {
        ant.pasang(d.app());
        ant.pakai_peta(&dunia, nullptr);
        dunia.map_id = 1;
        dunia.map_title = "Desa";
        dunia.map_w = 100;
        dunia.map_h = 100;
        dunia.me = {50, 50};
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) dunia.cells.set(x, y, {1, 0, 0});
        ant.masuk_dunia("Ayu");
        d.step(2);
    }
    ~Fixture() { ant.lepas(); }
    ui::Minimap& minimap() { return *ant.hud().minimap(); }
    Vec2 pusat_minimap() { return minimap().global_rect().center(); }
};

}  // namespace

TEST(GfxMinimap, SitsAboveTheStatusLineInTheRightColumn) {
    Fixture f;
    const mesin::Rect r = f.minimap().global_rect();
    EXPECT_EQ(r, (mesin::Rect{1280 - 232, 12, 220, 130}));
    EXPECT_FLOAT_EQ(f.ant.hud().label_status()->global_rect().y, r.y + r.h);
}

TEST(GfxMinimap, TapOpensTheFullMapAndAPressMoved20PixelsDoesNot) {
    struct Kasus {
        bool sentuh;
        float geser;
        bool buka;
    } kasus[] = {{false, 0, true}, {false, 10, true}, {false, 20, false}, {true, 0, true}, {true, 20, false}};
    for (const Kasus& k : kasus) {
        Fixture f;
        const Vec2 p = f.pusat_minimap() - Vec2{30, 20};
        const Vec2 q = p + Vec2{k.geser, 0};
        if (k.sentuh) {
            f.d.touch_down(0, p);
            f.d.touch_move(0, q);
            f.d.touch_up(0, q);
        } else {
            f.d.mouse_down(p);
            f.d.mouse_move(q);
            f.d.mouse_up(q);
        }
        f.d.step(2);
        EXPECT_EQ(f.ant.peta_penuh().terbuka(), k.buka) << (k.sentuh ? "touch " : "mouse ") << k.geser;
    }
}

TEST(GfxMinimap, ZoomIsWrittenAtMostOnceASecond) {
    Fixture f;
    mesin::SettingsFile& cfg = mesin::settings();
    cfg.set("peta", "zoom_minimap", 1.0);
    f.minimap().set_zoom(1.0f);
    for (int i = 0; i < 3; ++i) {
        f.d.wheel(f.pusat_minimap(), 1);
        f.d.step();
    }
    const float z = f.minimap().zoom();
    EXPECT_NEAR(z, 1.15f * 1.15f * 1.15f, 1e-4);
    // The first notch is written at once, the next ones wait for their second.
    EXPECT_NEAR(cfg.get_real("peta", "zoom_minimap", 0), 1.15, 1e-4);
    f.d.run_for(1.1);
    EXPECT_NEAR(cfg.get_real("peta", "zoom_minimap", 0), z, 1e-4);
    // Clamped to 0.5 ... 4.
    for (int i = 0; i < 40; ++i) f.d.wheel(f.pusat_minimap(), -1);
    f.d.step();
    EXPECT_FLOAT_EQ(f.minimap().zoom(), 0.5f);
}

TEST(GfxPetaPenuh, WheelZoomKeepsTheMapPointUnderThePointer) {
    Fixture f;
    ASSERT_TRUE(f.ant.peta_penuh().buka_peta());
    f.d.step();
    ui::PetaPenuh& pp = f.ant.peta_penuh();
    const mesin::Rect k = pp.kanvas()->global_rect();
    const Vec2 q = k.pos() + Vec2{k.w * 0.3f, k.h * 0.6f};
    auto titik_peta = [&] {
        const auto& v = pp.pandang();
        const Vec2 lokal = q - k.pos();
        return Vec2{(lokal.x - v.geser.x) / (pp.petak() * v.zoom), (lokal.y - v.geser.y) / (pp.petak() * v.zoom)};
    };
    const Vec2 sebelum = titik_peta();
    for (int i = 0; i < 4; ++i) f.d.wheel(q, 1);
    f.d.step();
    EXPECT_NEAR(pp.pandang().zoom, std::pow(1.15f, 4), 1e-3);
    // Within the half pixel by which the window rounds the pointer.
    const float tepat = 0.5f / pp.petak();
    EXPECT_NEAR(titik_peta().x, sebelum.x, tepat);
    EXPECT_NEAR(titik_peta().y, sebelum.y, tepat);
    // The close button closes.
    f.d.click(pp.tombol_tutup()->global_rect().center());
    f.d.step();
    EXPECT_FALSE(pp.terbuka());
}

TEST(GfxPetaPenuh, OpensOnlyForAMapWithBothSizes) {
    Fixture f;
    f.dunia.map_h = 0;
    EXPECT_FALSE(f.ant.peta_penuh().buka_peta());
    f.dunia.map_h = 100;
    f.dunia.map_w = 0;
    EXPECT_FALSE(f.ant.peta_penuh().buka_peta());
    EXPECT_FALSE(f.ant.peta_penuh().terbuka());
}
