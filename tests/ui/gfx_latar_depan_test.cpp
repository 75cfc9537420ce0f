// The front screens' backdrop: the picture covers a view of its own shape;
// a wider view shows it whole in front of its blurred, darkened copy, which
// is made the first time such a view is drawn. The picture itself comes
// from a worker, a frame or so after the start.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/control.h"
#include "mesin/canvas.h"
#include "mesin/tasks.h"
#include "mesin/test_driver.h"
#include "ui/layar_depan.h"

using namespace mesin;

TEST(GfxLatarDepan, OnlyAViewWiderThanThePictureShowsTheBlurredCopyAtItsSides) {
    struct Kasus {
        const char* nama;
        int w, h;
        bool kabur;
    } kasus[] = {{"the picture's own shape", 1280, 720, false}, {"wider", 1600, 600, true}};
    for (const Kasus& k : kasus) {
        AppConfig c = TestDriver::default_config();
        c.width = k.w;
        c.height = k.h;
        TestDriver d(c);
        ASSERT_TRUE(d.ok());
        gui::Ui ui;
        ui.attach(d.app());
        auto* latar = ui.root().add<ui::LatarDepan>();
        // The picture is decoded on a worker and taken at the next frame.
        Tasks::main().wait_idle();
        d.step();
        Image shot;
        d.app().after_next_draw([&](Canvas& cv) { shot = cv.read_pixels(); });
        d.step();
        ASSERT_TRUE(latar->ada_gambar()) << k.nama;
        EXPECT_EQ(latar->pakai_kabur(), k.kabur) << k.nama;
        ASSERT_FALSE(shot.empty()) << k.nama;
        // The left edge shows the picture or its copy, never the bare fill
        // (0.07, 0.06, 0.05) behind them.
        const Rgba p = shot.get_pixel(4, shot.height() / 2);
        const bool bare = std::abs(p.r - 18) <= 2 && std::abs(p.g - 15) <= 2 && std::abs(p.b - 13) <= 2;
        EXPECT_FALSE(bare) << k.nama << ": " << (int)p.r << "," << (int)p.g << "," << (int)p.b;
    }
}
