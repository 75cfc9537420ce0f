// A drag cell's drag cancelled with Escape is not thrown away: only letting
// go of the pointer over nothing that takes the drop is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/widgets.h"
#include "kontrol/kotak_seret.h"
#include "mesin/input.h"
#include "mesin/test_driver.h"

using namespace mesin;
using namespace gui;
using namespace kontrol;

TEST(KotakSeretBatal, EscapeCancelsWithoutThrowingAwayAndALaterReleaseClicksNothing) {
    TestDriver d;
    Ui ui;
    ui.attach(d.app());
    auto* k = ui.root().add<KotakSeret>();
    k->set_position({100, 100});
    k->set_size({54, 54});
    k->nomor = 3;
    k->ada_isi = true;
    std::vector<std::string> log;
    k->saat_ketuk = [&] { log.push_back("ketuk"); };
    k->saat_dibuang = [&] { log.push_back("dibuang"); };
    k->saat_seret_selesai = [&] { log.push_back("selesai"); };
    d.step();
    const Vec2 p = k->global_rect().center();
    d.mouse_down(p);
    d.step();
    for (int i = 1; i <= 6; ++i) {
        d.mouse_move(p + Vec2{60.0f * (float)i, 0});
        d.step();
    }
    ASSERT_TRUE(ui.is_dragging());
    d.press_key(key::ESCAPE);
    d.step();
    EXPECT_FALSE(ui.is_dragging());
    d.mouse_up(p + Vec2{360, 0});
    d.step();
    EXPECT_EQ(log, (std::vector<std::string>{"selesai"}));
    ui.detach();
}
