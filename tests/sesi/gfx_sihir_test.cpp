// The hotbar and the spell panel in front of the world, through the real
// event path: taps cast (the cast reaches the map server), spells are dragged
// from the list and between cells, a cell dragged off empties only when it
// is let go, and a hotbar lifted for a drag always comes back down.
#include <string>
#include <vector>

#include "gui/widgets.h"
#include "kontrol/joystick.h"
#include "mesin/input.h"
#include "mesin/settings.h"
#include "mesin/test_driver.h"
#include "sesi/adegan_uji.h"
#include "sesi/antarmuka_loopback.h"
#include "ui/antarmuka_ui.h"
#include "ui/hotbar.h"
#include "ui/panel.h"
#include "ui/sihir_kotak.h"
#include "ui/sihir_panel.h"

namespace {

// The per-user folder is the one tests/sesi/gfx_antarmuka_test.cpp sets for this binary.

constexpr int OP_RAPAL = 15;

// A full-view panel holding a spells-tab grid, as the character panel does.
class PanelTab : public ui::Panel {
public:
    PanelTab() : Panel("PanelTab") {
        auto* redup = add<gui::ColorRect>(ui::UiGaya::REDUP);
        redup->set_anchors_and_offsets_preset(gui::Preset::FullRect);
        kisi = add<ui::KisiSihir>(4);
        kisi->set_position({200, 150});
        hide();
    }
    ui::KisiSihir* kisi;
};

class SihirLoopback : public AntarmukaLoopback {
protected:
    void SetUp() override {
        AntarmukaLoopback::SetUp();
        for (const std::string& k : mesin::settings().keys(ui::IsiHotbar::BAGIAN))
            mesin::settings().erase(ui::IsiHotbar::BAGIAN, k);
    }
    void masuk() {
        masuk_dunia();
        if (HasFatalFailure()) return;
        u.set_sihir(1, protokol::InfoSihir{3, "Heal", ""});
        u.set_sihir(2, protokol::InfoSihir{5, "Stone Skin", ""});
        u.set_sihir(4, protokol::InfoSihir{3, "Fire Bolt", ""});
        diam(3);
    }
    Vec2 sel(int i) { return u.hotbar().kotak(i)->global_rect().center(); }
    // The mouse from one point to another in steps; let go unless told not to.
    void seret(Vec2 dari, Vec2 ke, bool lepas = true) {
        d.mouse_down(dari);
        diam(1);
        for (int i = 1; i <= 10; ++i) {
            d.mouse_move(dari + (ke - dari) * ((float)i / 10));
            diam(1);
        }
        if (!lepas) return;
        d.mouse_up(ke);
        diam(2);
    }
    std::vector<int> slot_rapal() {
        std::vector<int> r;
        for (const Bytes& b : dengan_op(peta.take(), OP_RAPAL))
            if (!b.empty()) r.push_back(b[0]);
        return r;
    }
};

}  // namespace

TEST_F(SihirLoopback, ATapOnAHotbarCellCastsItsSpellAndAnEmptyCellOpensTheSpellPanel) {
    masuk();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(u.hotbar().is_visible_in_tree());
    peta.take();
    d.click(sel(0));
    diam(2);
    u.ketuk_hotbar(4);  // cell 4 holds slot 4 by the first-time fill
    diam(5);
    EXPECT_EQ(slot_rapal(), (std::vector<int>{1, 4}));
    d.click(sel(6));
    diam(2);
    EXPECT_TRUE(u.panel_sihir().terbuka());
    EXPECT_TRUE(slot_rapal().empty());
    d.click({40, 40});  // the dimmed view around the frame
    diam(2);
    EXPECT_FALSE(u.panel_sihir().terbuka());
}

TEST_F(SihirLoopback, ASpellDraggedFromTheListOntoACellIsAssignedAndThePanelComesBack) {
    masuk();
    if (HasFatalFailure()) return;
    u.buka_panel_sihir();
    diam(2);
    gui::Control* ikon = u.panel_sihir().baris()->child(2)->child(0);  // Fire Bolt's row
    seret(ikon->global_rect().center(), sel(7), false);
    ASSERT_TRUE(u.tree().is_dragging());
    EXPECT_TRUE(u.panel_sihir().tersingkir()) << "moved aside so the hotbar takes the drop";
    EXPECT_TRUE(u.hotbar().kotak(7)->disorot());
    d.mouse_up(sel(7));
    diam(2);
    EXPECT_EQ(u.isi_hotbar().nama(7), "Fire Bolt");
    EXPECT_EQ(u.slot_hotbar(7), 4);
    EXPECT_FALSE(u.panel_sihir().tersingkir());
    EXPECT_TRUE(u.panel_sihir().terbuka());
    ASSERT_NE(u.panel_sihir().tombol_sihir(4), nullptr);
    EXPECT_EQ(u.panel_sihir().tombol_sihir(4)->text(), "[1-4, 1-8]  Fire Bolt") << "rebuilt after the drop";

    // Escape ends the next drag: the panel is back at once.
    ikon = u.panel_sihir().baris()->child(0)->child(0);
    seret(ikon->global_rect().center(), sel(9), false);
    ASSERT_TRUE(u.panel_sihir().tersingkir());
    d.press_key(mesin::key::ESCAPE);
    diam(2);
    d.mouse_up(sel(9));
    diam(2);
    EXPECT_FALSE(u.panel_sihir().tersingkir());
    EXPECT_EQ(u.isi_hotbar().nama(9), "");

    // Closed in the middle of a drag, it is back in place when opened again.
    ikon = u.panel_sihir().baris()->child(0)->child(0);
    seret(ikon->global_rect().center(), sel(9), false);
    ASSERT_TRUE(u.panel_sihir().tersingkir());
    u.panel_sihir().tutup();
    EXPECT_FALSE(u.panel_sihir().tersingkir());
    d.mouse_up(sel(9));
    diam(2);
    u.buka_panel_sihir();
    diam(2);
    EXPECT_TRUE(u.panel_sihir().tombol_tutup()->is_visible_in_tree());
    EXPECT_LT(u.panel_sihir().tombol_tutup()->global_rect().y, 720.0f);
}

TEST_F(SihirLoopback, CellsSwapOnTheShownHotbarEmptyWhenLetGoOffAndKeepOnEscape) {
    masuk();
    if (HasFatalFailure()) return;
    seret(sel(0), sel(3));
    EXPECT_EQ(u.isi_hotbar().nama(0), "Fire Bolt");
    EXPECT_EQ(u.isi_hotbar().nama(3), "Heal");
    seret(sel(1), sel(1) + Vec2{0, -300});  // over the map: nothing takes it
    EXPECT_EQ(u.isi_hotbar().nama(1), "");
    EXPECT_FALSE(u.hotbar().kotak(1)->ada_isi);
    seret(sel(3), sel(3) + Vec2{0, -300}, false);
    d.press_key(mesin::key::ESCAPE);
    diam(2);
    d.mouse_up(sel(3) + Vec2{0, -300});
    diam(2);
    EXPECT_EQ(u.isi_hotbar().nama(3), "Heal") << "a cancelled drag keeps its cell";

    // The switch button goes 1, 2, 3, 1; the other hotbars hold their own cells.
    gui::Button* ganti = u.hotbar().tombol_ganti();
    std::vector<std::string> angka;
    for (int i = 0; i < 3; ++i) {
        d.click(ganti->global_rect().center());
        diam(2);
        angka.push_back(ganti->text());
    }
    EXPECT_EQ(angka, (std::vector<std::string>{"2", "3", "1"}));
    d.click(ganti->global_rect().center());
    diam(2);
    EXPECT_EQ(u.isi_hotbar().aktif(), 1);
    EXPECT_FALSE(u.hotbar().kotak(0)->ada_isi);
    EXPECT_EQ(mesin::settings().get_int(ui::IsiHotbar::BAGIAN, "aktif", -1), 1);
}

TEST_F(SihirLoopback, ASpellsTabDragLiftsTheHotbarAboveItsPanelAndEveryEndPutsItBack) {
    masuk();
    if (HasFatalFailure()) return;
    auto* tab = u.pasang_panel<PanelTab>();
    tab->kisi->saat_ketuk = [this](int slot) { u.rapal_slot(slot); };
    tab->kisi->seret_mulai.connect([this] { u.angkat_hotbar(true); });
    tab->kisi->isi(u.isi_sihir());
    tab->buka();
    diam(3);
    ASSERT_EQ(tab->kisi->kotak().size(), 3u);
    EXPECT_EQ(tab->kisi->kotak()[2]->label_nomor()->text(), "3") << "numbered by position";
    const Vec2 fire = tab->kisi->kotak()[2]->global_rect().center();
    seret(fire, sel(8), false);
    EXPECT_TRUE(u.hotbar().terangkat());
    d.mouse_up(sel(8));
    diam(2);
    EXPECT_FALSE(u.hotbar().terangkat());
    EXPECT_EQ(u.isi_hotbar().nama(8), "Fire Bolt") << "the lifted hotbar took the drop over the panel";

    // Escape, and a drag whose box is freed meanwhile, put it back too.
    seret(fire, sel(9), false);
    ASSERT_TRUE(u.hotbar().terangkat());
    d.press_key(mesin::key::ESCAPE);
    diam(2);
    d.mouse_up(sel(9));
    diam(2);
    EXPECT_FALSE(u.hotbar().terangkat());
    seret(fire, sel(9), false);
    ASSERT_TRUE(u.hotbar().terangkat());
    tab->kisi->queue_free_children();
    tab->tutup();
    diam(1);
    d.mouse_up(sel(9));
    diam(2);
    EXPECT_FALSE(u.hotbar().terangkat());
    EXPECT_FALSE(u.tree().is_dragging());
}
