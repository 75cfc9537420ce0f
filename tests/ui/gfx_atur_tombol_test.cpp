// The button editor through the real event path: opened from the menu's
// "Edit Buttons", elements dragged and resized with the mouse, and the
// layout written only on "Save".
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gui/containers.h"
#include "gui/widgets.h"
#include "mesin/settings.h"
#include "mesin/test_driver.h"
#include "support/folder_pengguna.h"
#include "ui/antarmuka_ui.h"
#include "ui/atur_tombol.h"
#include "ui/hud.h"
#include "ui/kotak_chat.h"
#include "ui/panel_menu.h"

namespace {

using mesin::Rect;
using mesin::Vec2;

[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("atur_tombol_");

class AturTombolUji : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(d.ok());
        std::filesystem::remove(mesin::settings().path());
        u = std::make_unique<ui::AntarmukaUi>();
        u->pasang(d.app());
        u->masuk_dunia("Demo");
        d.step(3);
    }
    void TearDown() override {
        if (u) u->lepas();
    }
    void klik(gui::Control* k) {
        ASSERT_TRUE(k && k->is_visible_in_tree()) << (k ? k->name : "null");
        d.click(k->global_rect().center());
        d.step(2);
    }
    // A mouse drag in small steps, as a hand would move it.
    void seret(Vec2 dari, Vec2 ke, int langkah = 8) {
        d.mouse_move(dari);
        d.mouse_down(dari);
        d.step();
        for (int i = 1; i <= langkah; ++i) {
            d.mouse_move(dari + (ke - dari) * ((float)i / (float)langkah));
            d.step();
        }
        d.mouse_up(ke);
        d.step(2);
    }
    Rect kotak(const std::string& kunci) {
        for (const ui::ElemenTata& e : u->hud().elemen_tata())
            if (e.kunci == kunci) return u->hud().kotak_tampil(e.kontrol);
        ADD_FAILURE() << kunci;
        return {};
    }
    void simpan_gambar(const std::string& nama) {
        const char* folder = std::getenv("PELWYN_GAMBAR_UJI");
        if (!folder) return;
        d.step(2);
        d.app().save_screenshot(std::string(folder) + "/" + nama + ".png");
    }
    ui::AturTombol& a() { return u->atur_tombol(); }

    mesin::TestDriver d;
    std::unique_ptr<ui::AntarmukaUi> u;
};

TEST_F(AturTombolUji, EditButtonsOpensTheEditorAndADragMovesTheElementOnlyUntilCancel) {
    klik(u->hud().tombol_menu());
    ASSERT_TRUE(u->panel_menu().terbuka());
    klik(u->panel_menu().entri("Setting"));
    klik(u->panel_menu().tombol_edit());
    ASSERT_TRUE(a().terbuka());
    EXPECT_FALSE(u->panel_menu().terbuka());
    EXPECT_EQ(a().label_nama()->text(), "Tap a button to select it");
    const Rect menu = kotak("menu");
    seret(menu.center(), menu.center() + Vec2(-203, 101));
    EXPECT_EQ(a().terpilih(), "menu");
    EXPECT_EQ(a().label_nama()->text(), "Menu");
    EXPECT_NEAR(kotak("menu").x, menu.x - 203, 11);
    EXPECT_NEAR(kotak("menu").y, menu.y + 101, 11);
    // Nothing is written before "Save"; "Cancel" puts the old place back.
    EXPECT_TRUE(mesin::settings().keys("tata_tablet").empty());
    klik(a().tombol_batal());
    EXPECT_FALSE(a().terbuka());
    EXPECT_FLOAT_EQ(kotak("menu").x, menu.x);
    EXPECT_TRUE(mesin::settings().keys("tata_tablet").empty());
}

TEST_F(AturTombolUji, ADragPastTheEdgeStopsThereAndSaveWritesTheOffsetAtTheEdge) {
    u->buka_atur_tombol();
    d.step(2);
    a().set_rata(false);  // no snapping to the minimap's top
    const Rect menu = kotak("menu");
    seret(menu.center(), {1400, menu.center().y});
    EXPECT_NEAR(kotak("menu").x + kotak("menu").w, 1280, 0.01);
    klik(a().tombol_simpan());
    EXPECT_FALSE(a().terbuka());
    const auto v = ui::nilai_tata_dari(mesin::settings().get_list("tata_tablet", "menu"));
    EXPECT_NEAR(v.dx, 1280 - (menu.x + menu.w), 0.01);
    EXPECT_NEAR(v.dy, 0, 0.01);
}

TEST_F(AturTombolUji, AlignSnapsToTheViewCentreWithAGuide) {
    u->buka_atur_tombol();
    d.step(2);
    ASSERT_TRUE(a().rata());
    const Rect menu = kotak("menu");
    // Within 10 pixels of the view's centre line: the centre snaps to it.
    const float mau = 640 - menu.center().x + 6;
    d.mouse_move(menu.center());
    d.mouse_down(menu.center());
    d.step();
    d.mouse_move(menu.center() + Vec2(mau, 0));
    d.step();
    EXPECT_NEAR(kotak("menu").center().x, 640, 0.01);
    ASSERT_FALSE(a().garis_x().empty());
    EXPECT_NEAR(a().garis_x()[0], 640, 0.01);
    simpan_gambar("atur_tombol_1280");
    d.mouse_up(menu.center() + Vec2(mau, 0));
    d.step();
    EXPECT_TRUE(a().garis_x().empty());
}

TEST_F(AturTombolUji, TheChatBoxResizesByItsHandleAndNotBelowItsLeastSize) {
    u->buka_atur_tombol();
    d.step(2);
    const Rect chat = kotak("chat");
    d.click(chat.center() + Vec2(0, 20));  // away from the field's own controls: the editor takes the press
    d.step(2);
    ASSERT_EQ(a().terpilih(), "chat");
    EXPECT_EQ(a().label_nama()->text(), "Chat (drag its edges)");
    ASSERT_EQ(a().pegangan().size(), 8u);
    // The right-edge handle dragged 60 left: the left edge stays.
    const Vec2 kanan = a().pegangan()[4].center();
    seret(kanan, kanan + Vec2(-60, 0));
    EXPECT_NEAR(kotak("chat").w, chat.w - 60, 0.5);
    EXPECT_NEAR(kotak("chat").x, chat.x, 0.5);
    // Far to the left: never below 240 wide.
    const Vec2 kanan2 = a().pegangan()[4].center();
    seret(kanan2, kanan2 + Vec2(-900, 0), 20);
    EXPECT_NEAR(kotak("chat").w, 240, 0.5);
    // "Default" puts everything back.
    klik(a().tombol_bawaan());
    EXPECT_FLOAT_EQ(kotak("chat").w, chat.w);
}

}  // namespace
