// The joystick and the direction pad driven by injected touch and mouse
// input: the direction rule with its hysteresis, the dead zones, release,
// the touch-over-mouse rule and the pad's plus-shaped hit area.
#include <gtest/gtest.h>

#include <vector>

#include "kontrol/joystick.h"
#include "kontrol/tombol_arah.h"
#include "mesin/test_driver.h"

using namespace mesin;
using namespace gui;
using namespace kontrol;

namespace {

const Vec2 POJOK{100, 100};
const Vec2 TENGAH{190, 190};

template <class T>
struct Fixture {
    TestDriver d;
    Ui ui;
    T* k;
    std::vector<int> laporan;
    int ke_dunia = 0;
    Fixture() {
        ui.attach(d.app());
        k = ui.root().add<T>();
        k->set_position(POJOK);
        k->set_size({180, 180});
        k->arah_berubah.connect([this](int a) { laporan.push_back(a); });
        ui.unhandled_input.connect([this](const InputEvent& e) {
            if (e.type == InputType::TouchDown || (e.type == InputType::MouseButton && e.pressed)) ++ke_dunia;
        });
        d.step();
    }
    // Touch path of finger 0 through offsets from the centre.
    void sentuh(std::initializer_list<Vec2> jalan, bool lepas = true) {
        bool first = true;
        Vec2 last;
        for (Vec2 v : jalan) {
            last = TENGAH + v;
            if (first) d.touch_down(0, last);
            else d.touch_move(0, last);
            first = false;
            d.step();
        }
        if (lepas) {
            d.touch_up(0, last);
            d.step();
        }
    }
};

}  // namespace

TEST(Arah, JoystickHoldsADirectionUntilTheOtherAxisIsClearlyLarger) {
    Fixture<Joystick> f;
    // From straight right towards up and back again, radius about 96 (the
    // thumb is cut to 90, the rule only looks at the ratio).
    f.sentuh({{60, 0}, {60, -74}, {60, -76}, {74, -60}, {76, -60}});
    EXPECT_EQ(f.laporan, (std::vector<int>{1, 0, 1, -1}));
    EXPECT_EQ(f.k->dorong(), Vec2{}) << "the thumb returns to the centre";
}

TEST(Arah, JoystickDeadZoneAndThumbLimit) {
    Fixture<Joystick> f;
    f.sentuh({{60, 0}, {200, 0}}, false);  // dragged far outside the pad
    EXPECT_NEAR(f.k->dorong().x, Joystick::RADIUS, 0.01f);
    f.sentuh({{26, 0}, {0, 28}}, false);  // inside 27: none; then out again downwards
    EXPECT_EQ(f.laporan, (std::vector<int>{1, -1, 2}));
}

TEST(Arah, PadKeepsItsDirectionInTheDeadCentreUntilRelease) {
    Fixture<TombolArah> f;
    f.sentuh({{0, -50}, {0, -5}, {5, 0}}, false);
    EXPECT_EQ(f.laporan, (std::vector<int>{0}));
    EXPECT_EQ(f.k->arah(), 0);
    f.d.touch_up(0, TENGAH);
    f.d.step();
    EXPECT_EQ(f.laporan, (std::vector<int>{0, -1}));
}

TEST(Arah, DiagonalFirstTouchIsVertical) {
    struct Case {
        Vec2 v;
        int arah;
    };
    // Within the pad's plus shape (|v| <= 39 on one axis).
    for (Case c : {Case{{30, -30}, 0}, Case{{-30, 30}, 2}, Case{{31, -30}, 1}, Case{{-30, 29}, 3}}) {
        {
            Fixture<Joystick> j;
            j.sentuh({c.v}, false);
            EXPECT_EQ(j.k->arah(), c.arah) << c.v.x << "," << c.v.y;
        }
        Fixture<TombolArah> p;
        p.sentuh({c.v}, false);
        EXPECT_EQ(p.k->arah(), c.arah) << c.v.x << "," << c.v.y;
    }
}

TEST(Arah, MouseWorksUntilTheFirstTouch) {
    Fixture<Joystick> f;
    f.d.mouse_down(TENGAH + Vec2{0, 50});
    f.d.step();
    f.d.mouse_move(TENGAH + Vec2{-50, 0});
    f.d.step();
    f.d.mouse_up(TENGAH + Vec2{-50, 0});
    f.d.step();
    EXPECT_EQ(f.laporan, (std::vector<int>{2, 3, -1}));
    f.sentuh({{50, 0}});
    f.laporan.clear();
    f.d.mouse_down(TENGAH + Vec2{0, 50});
    f.d.step();
    f.d.mouse_up(TENGAH + Vec2{0, 50});
    f.d.step();
    EXPECT_TRUE(f.laporan.empty()) << "mouse buttons are ignored after a touch";
}

TEST(Arah, PadCornersFallThroughAndANewFingerTakesOver) {
    Fixture<TombolArah> f;
    f.d.touch_down(0, POJOK + Vec2{10, 10});
    f.d.step();
    f.d.touch_up(0, POJOK + Vec2{10, 10});
    f.d.step();
    EXPECT_TRUE(f.laporan.empty());
    EXPECT_EQ(f.ke_dunia, 1);
    // Finger 0 holds right; finger 1 presses up and takes over; finger 0's
    // release is then not ours.
    f.d.touch_down(0, TENGAH + Vec2{60, 0});
    f.d.step();
    f.d.touch_down(1, TENGAH + Vec2{0, -60});
    f.d.step();
    f.d.touch_up(0, TENGAH + Vec2{60, 0});
    f.d.step();
    EXPECT_EQ(f.laporan, (std::vector<int>{1, 0}));
    f.d.touch_up(1, TENGAH + Vec2{0, -60});
    f.d.step();
    EXPECT_EQ(f.laporan, (std::vector<int>{1, 0, -1}));
}
