// The interface's own magnification: at 150 % on a phone-sized window the
// settings box is laid out inside the window, a click lands on the button
// drawn under it, and what no control takes reaches the world in the app's
// own units.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "gui/containers.h"
#include "gui/widgets.h"
#include "mesin/input.h"
#include "mesin/settings.h"
#include "mesin/test_driver.h"
#include "support/folder_pengguna.h"
#include "ui/antarmuka_ui.h"
#include "ui/panel_menu.h"

namespace {

using mesin::Vec2;

[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("skala_pengguna_");

mesin::AppConfig hp() {
    mesin::AppConfig c = mesin::TestDriver::default_config();
    c.width = 800;
    c.height = 360;
    return c;
}

TEST(SkalaAntarmuka, APanelAt150PercentFitsAPhoneWindowAndTakesClicksWhereItIsDrawn) {
    mesin::TestDriver d(hp());
    ASSERT_TRUE(d.ok());
    auto u = std::make_unique<ui::AntarmukaUi>();
    u->pasang(d.app());
    u->masuk_dunia("Demo");
    u->set_skala_antarmuka(1.5f);
    EXPECT_DOUBLE_EQ(mesin::settings().get_real("tampilan", "skala_antarmuka", 0), 1.5);
    u->buka_setting();
    d.step(4);
    const float s = u->tree().scale();
    ASSERT_FLOAT_EQ(s, 1.5f);
    const Vec2 layar = d.app().logical_size();
    EXPECT_NEAR(u->tree().view_size().x, layar.x / s, 0.01f);

    // The whole box, as drawn (the tree's rectangle with its fitting), lies
    // inside the window.
    gui::Control* kotak = u->panel_menu().kotak_setting();
    ASSERT_TRUE(kotak->is_visible_in_tree());
    const mesin::Rect r = kotak->global_rect();
    EXPECT_GE(r.x * s, -0.5f);
    EXPECT_GE(r.y * s, -0.5f);
    EXPECT_LE(r.end().x * s, layar.x + 0.5f);
    EXPECT_LE(r.end().y * s, layar.y + 0.5f);

    // A click where the 200 % button is drawn presses it.
    gui::Button* t200 = u->panel_menu().tombol_skala().back();
    d.click(t200->global_rect().center() * s);
    d.step(3);
    EXPECT_FLOAT_EQ(u->skala_antarmuka(), 2.0f);
    EXPECT_FLOAT_EQ(u->tree().scale(), 2.0f);

    // Out of range or not a number: clamped, or left as it was.
    u->set_skala_antarmuka(9.0f);
    EXPECT_FLOAT_EQ(u->skala_antarmuka(), ui::AntarmukaUi::SKALA_MAKS);
    u->set_skala_antarmuka(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(u->skala_antarmuka(), ui::AntarmukaUi::SKALA_MAKS);

    // Nothing open: a click goes on to the world at the window's own point.
    u->tutup_semua();
    d.step(2);
    std::vector<mesin::InputEvent> dunia;
    u->masukan_dunia.connect([&](const mesin::InputEvent& e) { dunia.push_back(e); });
    // A point of the window over no control (the HUD's own elements may lie anywhere).
    const float s2 = u->tree().scale();
    Vec2 titik{-1, -1};
    for (float y = 60; y < layar.y - 60 && titik.x < 0; y += 20)
        for (float x = 60; x < layar.x - 60; x += 20)
            if (!u->tree().control_at(Vec2{x, y} / s2)) {
                titik = {x, y};
                break;
            }
    ASSERT_GE(titik.x, 0) << "no free point on the map";
    d.click(titik);
    d.step(2);
    ASSERT_FALSE(dunia.empty());
    EXPECT_NEAR(dunia.front().pos.x, titik.x, 0.5f);
    EXPECT_NEAR(dunia.front().pos.y, titik.y, 0.5f);
    u->set_skala_antarmuka(1.0f);
    u->lepas();
}

}  // namespace
