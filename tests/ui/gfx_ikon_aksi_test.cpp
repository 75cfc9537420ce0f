// The drawn action icons: every kind draws inside its centred, scaled
// square and nothing outside it; an unknown kind draws nothing; the
// auto-hunt crosshair is red only while active.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "mesin/canvas.h"
#include "mesin/test_driver.h"
#include "ui/ikon_aksi.h"

using namespace mesin;

namespace {

struct Hasil {
    int dilukis = 0;       // pixels drawn
    int di_luar = 0;       // drawn outside the scaled 40 x 40 square
    int merah = 0;         // of the active crosshair's red
};

// Draws a single icon in an interface of its own and counts pixels by colour, so each result
// depends on the three arguments alone.
Hasil lukis(const std::string& jenis, bool aktif, Vec2 ukuran) {
    TestDriver d;
    gui::Ui ui;
    ui.attach(d.app());
    auto* ikon = ui.root().add<ui::IkonAksi>(jenis);
    ikon->set_position({100, 100});
    ikon->set_size(ukuran);
    ikon->set_aktif(aktif);
    d.step();
    auto canvas = Canvas::create_offscreen(400, 400);
    canvas->begin_frame();
    // The opaque black ground makes brightness the test for a drawn pixel.
    canvas->fill_rect({0, 0, 400, 400}, Color(0, 0, 0, 1));
    ui.draw(*canvas);
    const Image img = canvas->read_pixels();
    // The square's side is the shorter side times SKALA, centred in the control: for 120 x 80 at
    // (100, 100) it is 80 * SKALA around (160, 140). It is widened by 2 px on each side to allow
    // for soft edges.
    const float k = std::min(ukuran.x, ukuran.y) * ui::IkonAksi::SKALA;
    const Rect kotak{100 + ukuran.x / 2 - k / 2 - 2, 100 + ukuran.y / 2 - k / 2 - 2, k + 4, k + 4};
    Hasil h;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            const Rgba p = img.get_pixel(x, y);
            // Channel sums below 30 count as background, so the faintest edge pixels are left out.
            if (p.r + p.g + p.b < 30) continue;
            ++h.dilukis;
            if (!kotak.has_point({(float)x, (float)y})) ++h.di_luar;
            // The upper limits on green and blue keep pale colours, which are also strong in red,
            // out of this count.
            if (p.r > 200 && p.g > 90 && p.g < 140 && p.b < 130) ++h.merah;
        }
    ui.detach();
    return h;
}

}  // namespace

TEST(GfxIkonAksi, EveryKindDrawsInsideItsScaledSquare) {
    for (const char* j : {"tangan", "papan", "palu", "tukar", "sihir", "tas", "kuda", "senyum", "daftar", "grup",
                          "pedang", "cari_monster", "cari_orang", "bidik"}) {
        SCOPED_TRACE(j);
        // A size that is not square shows that the shorter side sets the scale and that the icon
        // is centred along the longer one.
        const Hasil h = lukis(j, false, {120, 80});
        EXPECT_GT(h.dilukis, 150);
        EXPECT_EQ(h.di_luar, 0);
    }
    // Exactly 0 is expected, so an unknown or empty kind may not leave even a placeholder.
    EXPECT_EQ(lukis("special", false, {80, 80}).dilukis, 0);
    EXPECT_EQ(lukis("", false, {80, 80}).dilukis, 0);
}

TEST(GfxIkonAksi, TheAutoHuntCrosshairIsRedOnlyWhileActive) {
    EXPECT_GT(lukis("bidik", true, {80, 80}).merah, 50);
    EXPECT_EQ(lukis("bidik", false, {80, 80}).merah, 0);
}

TEST(GfxIkonAksi, SheetForTheEye) {
    // Writes a picture for a person to look at, so it runs only when the variable names a folder.
    const char* folder = std::getenv("PELWYN_GAMBAR_UJI");
    if (!folder) GTEST_SKIP() << "PELWYN_GAMBAR_UJI not set";
    TestDriver d;
    gui::Ui ui;
    ui.attach(d.app());
    const char* jenis[] = {"tangan", "papan", "palu", "tukar", "sihir", "tas", "kuda", "senyum",
                           "daftar", "grup", "pedang", "cari_monster", "cari_orang", "bidik", "bidik"};
    // Eight icons to a row at a pitch of 110: index 8 starts the second row at (10, 120), and the
    // last row ends at 220, within the 240 px canvas.
    for (int i = 0; i < 15; ++i) {
        auto* ikon = ui.root().add<ui::IkonAksi>(jenis[i]);
        ikon->set_position({(float)(i % 8) * 110 + 10, (float)(i / 8) * 110 + 10});
        ikon->set_size({100, 100});
        // The crosshair is listed twice, and the last entry shows its active state beside the idle
        // one.
        ikon->set_aktif(i == 14);
    }
    d.step();
    auto canvas = Canvas::create_offscreen(900, 240);
    canvas->begin_frame();
    canvas->fill_rect({0, 0, 900, 240}, Color(0.12f, 0.1f, 0.08f, 1));
    ui.draw(*canvas);
    EXPECT_TRUE(canvas->read_pixels().save_png(std::string(folder) + "/ikon_aksi.png"));
    ui.detach();
}
