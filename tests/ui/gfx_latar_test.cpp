// A closable panel's dimmed background: released under the left button or a
// tap, it closes every panel; a press that began on the card closes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "mesin/test_driver.h"
#include "support/folder_pengguna.h"
#include "ui/antarmuka_ui.h"
#include "ui/panel_menu.h"
#include "ui/panel_nama.h"

namespace {

using mesin::Vec2;

[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("latar_pengguna_");

class Latar : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(d.ok());
        u = std::make_unique<ui::AntarmukaUi>();
        u->pasang(d.app());
        u->masuk_dunia("Demo");
        d.step(3);
    }
    void TearDown() override {
        if (u) u->lepas();
    }
    // The menu and the friend list open, the menu on top.
    void buka_dua() {
        u->buka_daftar_nama(ui::PanelDaftarNama::TEMAN);
        u->buka_menu();
        d.step(2);
        ASSERT_TRUE(u->panel_menu().terbuka());
        ASSERT_TRUE(u->panel_nama().terbuka());
    }
    Vec2 sudut() const { return {8, 8}; }  // the dimmed background, far from any card
    Vec2 kartu() { return u->panel_menu().daftar()->global_rect().center(); }

    mesin::TestDriver d;
    std::unique_ptr<ui::AntarmukaUi> u;
};

TEST_F(Latar, AClickOnTheDimmedBackgroundClosesEveryPanel) {
    buka_dua();
    if (HasFatalFailure()) return;
    d.click(sudut());
    d.step(2);
    EXPECT_FALSE(u->panel_menu().terbuka());
    EXPECT_FALSE(u->panel_nama().terbuka());
    EXPECT_TRUE(u->panel_terbuka().empty());
}

TEST_F(Latar, ATapOnTheDimmedBackgroundClosesEveryPanel) {
    buka_dua();
    if (HasFatalFailure()) return;
    d.touch_down(0, sudut());
    d.step();
    EXPECT_TRUE(u->panel_menu().terbuka()) << "the press alone closes nothing";
    d.touch_up(0, sudut());
    d.step(2);
    EXPECT_FALSE(u->panel_menu().terbuka());
    EXPECT_FALSE(u->panel_nama().terbuka());
}

TEST_F(Latar, APressOnTheCardOrAnotherButtonClosesNothing) {
    buka_dua();
    if (HasFatalFailure()) return;
    // Pressed on the card, let go over the background.
    d.mouse_down(kartu());
    d.step();
    d.mouse_move(sudut());
    d.step();
    d.mouse_up(sudut());
    d.step(2);
    EXPECT_TRUE(u->panel_menu().terbuka());
    // The right button on the background.
    d.click(sudut(), mesin::mouse::RIGHT);
    d.step(2);
    EXPECT_TRUE(u->panel_menu().terbuka());
    EXPECT_TRUE(u->panel_nama().terbuka());
}

}  // namespace
