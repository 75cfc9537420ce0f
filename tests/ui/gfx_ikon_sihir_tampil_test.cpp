/*
 * Checks with injected touches that a spell icon takes input and belongs to the handle group only
 * while it has a slot. One icon goes through the whole cycle: no slot, slot 3, a drag from press
 * to release, then slot 0 again. The drag is followed through its start and end signals, its
 * payload and its preview.
 */
#include "ui/ikon_sihir_tampil.h"

#include <gtest/gtest.h>

#include <vector>

#include "kontrol/kotak_seret.h"
#include "mesin/test_driver.h"

using namespace mesin;
using namespace gui;
using ui::IkonSihirTampil;

TEST(IkonSihirTampil, DraggableOnlyWithASlot) {
    TestDriver d;
    Ui u;
    u.attach(d.app());
    auto* ikon = u.root().add<IkonSihirTampil>();
    ikon->set_rect({100, 100, 80, 60});
    ikon->set_nama("Fireball");
    EXPECT_EQ(ikon->mouse_filter, MouseFilter::Ignore);
    EXPECT_TRUE(u.group_members(IkonSihirTampil::GRUP_PEGANGAN).empty());

    ikon->set_slot_seret(3);
    EXPECT_EQ(ikon->mouse_filter, MouseFilter::Stop);
    ASSERT_EQ(u.group_members(IkonSihirTampil::GRUP_PEGANGAN), (std::vector<Control*>{ikon}));
    std::vector<std::string> log;
    ikon->seret_mulai.connect([&] { log.push_back("mulai"); });
    ikon->seret_selesai.connect([&] { log.push_back("selesai"); });
    d.step();

    Vec2 from{140, 130}, to{400, 300};
    d.touch_down(0, from);
    d.step();
    // Six moves, one per frame, of about (43, 28) each; the last factor is exactly 1, so the
    // pointer ends on the target, as the preview check needs.
    for (int i = 1; i <= 6; ++i) {
        d.touch_move(0, from + (to - from) * (i / 6.0f));
        d.step();
    }
    ASSERT_TRUE(u.is_dragging());
    // The pointer form of any_cast gives null for another payload type instead of throwing, so the
    // assertion can report it.
    const auto* m = std::any_cast<kontrol::Muatan>(u.drag_data());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(kontrol::teks(*m, "jenis"), "sihir");
    EXPECT_EQ(kontrol::angka(*m, "nomor"), 3);
    Control* pv = u.drag_preview();
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(pv->size(), (Vec2{56, 56}));
    // With a side of 56 the preview's corner must be at (372, 272).
    EXPECT_EQ(pv->position() + pv->size() * 0.5f, to) << "centred on the pointer";
    EXPECT_FLOAT_EQ(pv->modulate().a, 0.85f);
    d.touch_up(0, to);
    d.step();
    // The finger is lifted where no drop target was added, and the end signal still follows the
    // start, once.
    EXPECT_EQ(log, (std::vector<std::string>{"mulai", "selesai"}));

    ikon->set_slot_seret(0);  // leaves the group and lets input pass again
    EXPECT_EQ(ikon->mouse_filter, MouseFilter::Ignore);
    EXPECT_TRUE(u.group_members(IkonSihirTampil::GRUP_PEGANGAN).empty());
}
