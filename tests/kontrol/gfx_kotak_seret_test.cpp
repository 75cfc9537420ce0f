// Drag boxes driven through the control tree's drag and drop: the preview,
// the drop test, the highlight, and the notifications at both ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/widgets.h"
#include "kontrol/kotak_seret.h"
#include "mesin/image.h"
#include "mesin/test_driver.h"
#include "mesin/texture.h"

using namespace mesin;
using namespace gui;
using namespace kontrol;

namespace {

// Cell a is filled and has slot 1, cell b is empty and has slot 2. Both write to one log, so a
// test can check the order of notifications across the two ends of a drag.
struct Fixture {
    TestDriver d;
    Ui ui;
    KotakSeret* a;
    KotakSeret* b;
    std::vector<std::string> log;
    Fixture() {
        ui.attach(d.app());
        a = buat({100, 100}, "a", 1);
        b = buat({300, 100}, "b", 2);
        a->ada_isi = true;
        a->set_gambar(Texture::from_image(Image(8, 8, {200, 40, 40, 255})));
        d.step();
    }
    KotakSeret* buat(Vec2 pos, std::string n, int nomor) {
        auto* k = ui.root().add<KotakSeret>();
        k->set_position(pos);
        k->set_size({54, 54});
        k->nomor = nomor;
        // n is captured by value because the handlers run long after buat has returned.
        k->saat_ketuk = [this, n] { log.push_back(n + ":ketuk"); };
        k->saat_jatuh = [this, n](int dari) { log.push_back(n + ":jatuh " + std::to_string(dari)); };
        k->saat_seret_mulai = [this, n] { log.push_back(n + ":mulai"); };
        k->saat_seret_selesai = [this, n] { log.push_back(n + ":selesai"); };
        k->saat_dibuang = [this, n] { log.push_back(n + ":dibuang"); };
        return k;
    }
    Vec2 pusat(KotakSeret* k) { return k->global_rect().center(); }
    // A finger from one point to another in steps, not lifted.
    void seret(Vec2 dari, Vec2 ke, int langkah = 8) {
        d.touch_down(0, dari);
        d.step();
        // The cast keeps i / langkah from being an integer division, which would give 0 until the
        // last step. From a to b, 200 pixels in 8 steps makes 25 each, and the last step lands
        // exactly on ke.
        for (int i = 1; i <= langkah; ++i) {
            d.touch_move(0, dari + (ke - dari) * ((float)i / langkah));
            d.step();
        }
    }
};

}  // namespace

TEST(KotakSeret, DragOntoAnotherCellWithPreviewAndBothEnds) {
    Fixture f;
    f.seret(f.pusat(f.a), f.pusat(f.b));
    ASSERT_TRUE(f.ui.is_dragging());
    Control* pv = f.ui.drag_preview();
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(pv->size(), f.a->size());
    // The finger is still down on b's centre, so the preview's middle has to be there too.
    EXPECT_EQ(pv->position() + pv->size() * 0.5f, f.pusat(f.b)) << "centred on the pointer";
    EXPECT_FLOAT_EQ(pv->modulate().a, 0.75f);
    auto* pic = dynamic_cast<TextureRect*>(pv);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->texture(), f.a->gambar());
    EXPECT_TRUE(f.a->sedang_diseret());
    EXPECT_TRUE(f.b->disorot());
    EXPECT_EQ(f.b->modulate(), KotakSeret::SOROT);
    f.d.touch_up(0, f.pusat(f.b));
    f.d.step();
    // The target hears of the drop first, with the source's slot number 1, and the source's end
    // notice follows.
    EXPECT_EQ(f.log, (std::vector<std::string>{"a:mulai", "b:jatuh 1", "a:selesai"}));
    EXPECT_EQ(f.b->modulate(), colors::white);
    EXPECT_FALSE(f.a->sedang_diseret());
    EXPECT_FALSE(f.ui.is_dragging());
}

TEST(KotakSeret, DragIntoNowhereIsThrownAwayAndTheHighlightFades) {
    Fixture f;
    f.seret(f.pusat(f.a), f.pusat(f.b));
    f.d.touch_move(0, {700, 500});  // off every cell
    // The highlight goes away over time, so frames have to pass before the colour is exactly white
    // again.
    f.d.run_for(0.2);
    EXPECT_FALSE(f.b->disorot());
    EXPECT_EQ(f.b->modulate(), colors::white);
    f.d.touch_up(0, {700, 500});
    f.d.step();
    // saat_seret_selesai also comes after a drag that was thrown away, and comes last, so it marks
    // the end of the drag in both cases.
    EXPECT_EQ(f.log, (std::vector<std::string>{"a:mulai", "a:dibuang", "a:selesai"}));
}

TEST(KotakSeret, WhatMayBeDraggedAndDropped) {
    Fixture f;
    // terima gets a std::any and has to check that it holds a Muatan, as the plain 42 below shows.
    // The slot number is stored as int64_t.
    auto payload = [](std::string jenis, int64_t nomor) { return std::any(Muatan{{"jenis", jenis}, {"nomor", nomor}}); };
    EXPECT_TRUE(f.b->terima(payload("tas", 1)));
    // Cell b has slot 2 itself, so the same kind with the same number means the cell that is being
    // dragged.
    EXPECT_FALSE(f.b->terima(payload("tas", 2))) << "not onto itself";
    EXPECT_FALSE(f.b->terima(payload("sihir", 1))) << "another kind";
    EXPECT_FALSE(f.b->terima(std::any(42))) << "not a payload";
    f.b->nomor = 0;
    EXPECT_FALSE(f.b->terima(payload("tas", 1))) << "a cell without a slot";
    // Both the kind and b's slot 0 were refused a moment ago. A set boleh_jatuh replaces those
    // checks instead of adding to them.
    f.b->boleh_jatuh = [](const Muatan& m) { return teks(m, "jenis") == "sihir"; };
    EXPECT_TRUE(f.b->terima(payload("sihir", 1))) << "the cell's own test decides";

    // The payload: kind and slot, overridden by the cell's extra fields.
    f.a->muatan = {{"nomor", int64_t{7}}, {"nama", std::string("Fire")}};
    // a has slot 1 but its muatan says 7, and the extra field wins. jenis is not in muatan, so the
    // cell's own kind stays.
    Muatan m = f.a->muatan_seret();
    EXPECT_EQ(teks(m, "jenis"), "tas");
    EXPECT_EQ(angka(m, "nomor"), 7);
    EXPECT_EQ(teks(m, "nama"), "Fire");

    // An empty cell, or one without a slot, does not drag; a short press taps.
    f.log.clear();
    // A valid slot leaves the missing content as the only reason not to drag.
    f.b->nomor = 3;
    f.seret(f.pusat(f.b), f.pusat(f.a));
    EXPECT_FALSE(f.ui.is_dragging()) << "empty cell";
    f.d.touch_up(0, f.pusat(f.a));
    f.d.step();
    // a still has content, so here slot 0 is the only reason.
    f.a->nomor = 0;
    f.seret(f.pusat(f.a), f.pusat(f.b));
    EXPECT_FALSE(f.ui.is_dragging()) << "slot 0";
    f.d.touch_up(0, f.pusat(f.b));
    f.d.step();
    // Neither press counts as a tap, as the finger was lifted over the other cell.
    EXPECT_TRUE(f.log.empty());
    // Two moves of 4 pixels stay inside the 54 pixel cell and are too short for a drag. The tap
    // works although the slot is still 0.
    f.seret(f.pusat(f.a), f.pusat(f.a) + Vec2{0, 8}, 2);
    f.d.touch_up(0, f.pusat(f.a) + Vec2{0, 8});
    f.d.step();
    EXPECT_EQ(f.log, (std::vector<std::string>{"a:ketuk"}));
}

TEST(KotakSeret, DropDataHandlerTakesTheWholePayload) {
    Fixture f;
    Muatan got;
    f.b->saat_jatuh_data = [&](const Muatan& m) { got = m; };
    f.a->muatan = {{"nama", std::string("Potion")}};
    f.seret(f.pusat(f.a), f.pusat(f.b));
    f.d.touch_up(0, f.pusat(f.b));
    f.d.step();
    EXPECT_EQ(teks(got, "nama"), "Potion");
    // muatan only adds nama here, so the number is a's own slot.
    EXPECT_EQ(angka(got, "nomor"), 1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"a:mulai", "a:selesai"})) << "saat_jatuh is not called as well";
}
