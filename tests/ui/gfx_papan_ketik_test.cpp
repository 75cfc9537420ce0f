// The login card rises above the on-screen keyboard while one of its fields
// has the focus, and goes back to its place when the focus leaves.
#include <gtest/gtest.h>

#include "gui/containers.h"
#include "gui/line_edit.h"
#include "mesin/test_driver.h"
#include "support/folder_pengguna.h"
#include "ui/angkat_papan_ketik.h"
#include "ui/panel_masuk.h"

namespace {

[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("papan_ketik_pengguna_");

TEST(PapanKetik, TheLoginCardRisesAboveTheKeyboardWhileAFieldHasTheFocus) {
    mesin::TestDriver d;
    ASSERT_TRUE(d.ok());
    gui::Ui tree;
    tree.attach(d.app());
    ui::PanelMasuk& m = *tree.root().add<ui::PanelMasuk>();
    m.buka();
    float papan = 0;
    m.angkat()->tinggi_papan_ketik = [&papan] { return papan; };
    d.step(3);
    const float tinggi = d.app().logical_size().y;
    const float bawah_awal = m.kartu()->global_rect().end().y;
    EXPECT_NEAR(bawah_awal, tinggi - ui::PanelMasuk::JARAK_BAWAH, 1.0f);

    // The keyboard alone moves nothing; with the focus in a field the card's
    // bottom edge sits just above it.
    papan = 300;
    d.step(2);
    EXPECT_FLOAT_EQ(m.kartu()->global_rect().end().y, bawah_awal);
    for (gui::LineEdit* f : {m.isian_nama(), m.isian_sandi()}) {
        f->grab_focus();
        d.step(2);
        EXPECT_TRUE(m.angkat()->terangkat());
        EXPECT_NEAR(m.kartu()->global_rect().end().y, tinggi - 300 - ui::AngkatPapanKetik::JARAK, 1.0f);
    }
    // A keyboard lower than the card's own gap needs no rise.
    papan = 10;
    d.step(2);
    EXPECT_NEAR(m.kartu()->global_rect().end().y, bawah_awal, 1.0f);

    papan = 300;
    d.step(2);
    m.isian_sandi()->release_focus();
    d.step(2);
    EXPECT_FALSE(m.angkat()->terangkat());
    EXPECT_FLOAT_EQ(m.kartu()->global_rect().end().y, bawah_awal);
    tree.detach();
}

}  // namespace
