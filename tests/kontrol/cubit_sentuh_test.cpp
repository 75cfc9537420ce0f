// Pinch tracking from two fingers.
#include <gtest/gtest.h>

#include "kontrol/cubit_sentuh.h"

using namespace mesin;
using namespace kontrol;

namespace {
// pressed follows from the type, so motion and lift events both carry false.
InputEvent ev(InputType t, int finger, Vec2 p) {
    InputEvent e;
    e.type = t;
    e.index = finger;
    e.pos = p;
    e.pressed = t == InputType::TouchDown;
    return e;
}
}  // namespace

TEST(CubitSentuh, FactorCentreAndPanFromTwoFingers) {
    CubitSentuh c;
    c.sentuh(ev(InputType::TouchDown, 3, {100, 100}));
    EXPECT_FALSE(c.pernah_cubit);
    EXPECT_FALSE(c.seret(ev(InputType::TouchMotion, 3, {110, 100}))) << "one finger is no pinch";
    c.sentuh(ev(InputType::TouchDown, 5, {210, 100}));  // 100 apart, centre (160, 100)
    EXPECT_TRUE(c.pernah_cubit);
    EXPECT_EQ(c.jumlah_jari(), 2);
    // Finger 3 stayed at (110, 100), so the centre goes from x = 160 to (110 + 260) / 2 = 185, a
    // pan of 25, and the factor is 150 / 100.
    auto h = c.seret(ev(InputType::TouchMotion, 5, {260, 100}));  // 150 apart
    ASSERT_TRUE(h);
    EXPECT_FLOAT_EQ(h->faktor, 1.5f);
    EXPECT_EQ(h->pusat, (Vec2{185, 100}));
    EXPECT_EQ(h->geser, (Vec2{25, 0}));
    EXPECT_FALSE(c.seret(ev(InputType::TouchMotion, 9, {0, 0}))) << "unknown finger";

    // Lifting one finger and putting it back starts from the new distance.
    c.sentuh(ev(InputType::TouchUp, 5, {260, 100}));
    EXPECT_EQ(c.jumlah_jari(), 1);
    c.sentuh(ev(InputType::TouchDown, 5, {410, 100}));  // 300 apart
    // The finger reports the point where it landed, so 300 / 300 gives 1. Measured from the 150
    // before the lift it would be 2.
    h = c.seret(ev(InputType::TouchMotion, 5, {410, 100}));
    ASSERT_TRUE(h);
    EXPECT_FLOAT_EQ(h->faktor, 1.0f) << "no jump";
    EXPECT_EQ(h->geser, Vec2{});

    // A new gesture clears pernah_cubit; coincident fingers give factor 1.
    c.sentuh(ev(InputType::TouchUp, 5, {410, 100}));
    c.sentuh(ev(InputType::TouchUp, 3, {110, 100}));
    c.sentuh(ev(InputType::TouchDown, 1, {50, 50}));
    EXPECT_FALSE(c.pernah_cubit);
    c.sentuh(ev(InputType::TouchDown, 2, {50, 50}));
    // The starting distance is 0, so 30 / 0 has no usable ratio and the factor must fall back to
    // 1.
    h = c.seret(ev(InputType::TouchMotion, 2, {80, 50}));
    ASSERT_TRUE(h);
    EXPECT_FLOAT_EQ(h->faktor, 1.0f);
}
