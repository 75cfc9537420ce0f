// The particle emitter's simulation and the backdrop blur in a tree.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/backdrop_blur.h"
#include "gui/particles.h"
#include "gui/widgets.h"
#include "mesin/canvas.h"
#include "mesin/test_driver.h"
#include "mesin/texture.h"

using namespace mesin;
using namespace gui;

TEST(Particles, SteadyStreamUnderGravityWithinTheEmissionBox) {
    ParticleEmitter e;
    e.set_size({400, 300});
    e.set_emission_origin({200, -20});
    e.params.lifetime = 2;
    e.params.emission_half_extents = {200, 1};
    e.params.direction = {0, 1};
    e.params.speed_min = e.params.speed_max = 10;
    e.params.gravity = {0, 20};
    e.set_amount(10);
    e.advance(0.05);
    int born = 0;
    for (const auto& p : e.particles()) {
        if (!p.alive) continue;
        ++born;
        EXPECT_GE(p.pos.x, 0);
        EXPECT_LE(p.pos.x, 400);
        EXPECT_NEAR(p.pos.y, -20, 2);
    }
    EXPECT_EQ(born, 1) << "births are spread over the lifetime";
    e.advance(2.0);
    born = 0;
    for (const auto& p : e.particles()) born += p.alive;
    EXPECT_EQ(born, 10);
    // A particle's fall follows v t + g t^2 / 2 (stepped, so close to it).
    ParticleEmitter one;
    one.params.lifetime = 10;
    one.params.speed_min = one.params.speed_max = 10;
    one.params.gravity = {0, 20};
    one.set_emission_origin({0, 0});
    one.set_amount(1);
    for (int i = 0; i < 60; ++i) one.advance(1.0 / 60);
    EXPECT_NEAR(one.particles()[0].pos.y, 10 * 1 + 20 * 0.5, 0.5);

    // Preprocess: full from the start; and reproducible for a seed.
    ParticleEmitter a, b;
    for (ParticleEmitter* x : {&a, &b}) {
        x->params = e.params;
        x->params.preprocess = 2;
        x->set_seed(7);
        x->set_amount(10);
        x->restart();
    }
    int alive = 0;
    for (size_t i = 0; i < 10; ++i) {
        alive += a.particles()[i].alive;
        EXPECT_EQ(a.particles()[i].pos, b.particles()[i].pos);
    }
    EXPECT_EQ(alive, 10);
}

TEST(Particles, BackdropBlurCopiesWhatWasDrawnBeforeIt) {
    TestDriver d;
    Ui ui;
    ui.attach(d.app());
    auto* left = ui.root().add<ColorRect>(Color(1, 0, 0));
    left->set_rect({0, 0, 640, 720});
    auto* blur = ui.root().add<BackdropBlur>();
    blur->set_anchors_and_offsets_preset(Preset::FullRect);
    blur->hide();
    d.step();
    EXPECT_FALSE(blur->has_capture());
    blur->show();
    d.step();
    ASSERT_TRUE(blur->has_capture());
    // Only the blur now, over a blue screen: it shows the copy, red on the
    // left, black on the right, darkened, and blurred across the border.
    d.app().set_clear_color(Color(0, 0, 1));
    auto gone = ui.root().remove_child(left);
    Image img;
    d.app().after_next_draw([&](Canvas& c) { img = c.read_pixels(); });
    d.step();
    ASSERT_FALSE(img.empty());
    EXPECT_NEAR(img.get_pixel(100, 360).r, 140, 3);
    EXPECT_EQ(img.get_pixel(1000, 360).r, 0);
    EXPECT_EQ(img.get_pixel(1000, 360).b, 0) << "opaque over what lies below";
    int mid = img.get_pixel(640, 360).r;
    EXPECT_GT(mid, 20);
    EXPECT_LT(mid, 120);
}
