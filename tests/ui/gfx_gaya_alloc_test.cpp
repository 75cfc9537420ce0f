// The game's own widgets cost no heap allocation per frame, moving ones
// included: petals falling, a pad held down, a list with its scroll helper.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "gui/particles.h"
#include "kontrol/gulir_sentuh.h"
#include "kontrol/joystick.h"
#include "kontrol/kotak_seret.h"
#include "kontrol/tombol_arah.h"
#include "mesin/canvas.h"
#include "mesin/texture.h"
#include "ui/centang.h"
#include "ui/ui_gaya.h"

// The replacement pair below is malloc/free underneath; GCC cannot tell.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Both are atomic because operator new may run on any thread. Counting is gated so that building
// the widgets and the test framework's own work stay out of the sum.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocs{0};
}  // namespace

// This replaces the global operator for the whole program it is linked into, so every caller
// passes through here, not just the widgets. A size of 0 asks for 1 byte, since malloc(0) may
// return null and operator new may not. When memory runs out it aborts and throws no bad_alloc.
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    std::abort();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace mesin;
using namespace gui;
using ui::UiGaya;

TEST(GfxGayaAlloc, GameWidgetsDrawWithoutAllocating) {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto canvas = Canvas::create_offscreen(640, 360, "software");
    ASSERT_TRUE(canvas);
    Ui ui;
    ui.set_view_size({640, 360});
    Control& root = ui.root();
    UiGaya::buat_kelopak(&root);
    auto* col = root.add<VBox>();
    col->add_child(UiGaya::baris_persen("HP", 64, Color(0.8f, 0.2f, 0.2f)));
    col->add<ui::Centang>("Sound")->set_pressed(true, true);
    auto* hud = col->add<Button>("B");
    UiGaya::gaya_tombol(hud, 28);
    auto* cell = col->add<kontrol::KotakSeret>();
    cell->set_gambar(Texture::from_image(UiGaya::gambar_kelopak()));
    auto* list = col->add<ScrollContainer>();
    list->set_custom_minimum_size({200, 60});
    auto* rows = list->add<VBox>();
    for (int i = 0; i < 10; ++i) rows->add<Button>("row");
    auto* pad = root.add<kontrol::TombolArah>();
    pad->set_position({440, 160});
    root.add<kontrol::Joystick>()->set_position({250, 160});
    UiGaya::pasang_gulir_sentuh(root);
    // Hold the pad's right arm down.
    InputEvent down;
    // The finger is never lifted, so the pad stays held through all measured frames. With the pad
    // at (440, 160), the touch lands 150 right and 90 down from its corner.
    down.type = InputType::TouchDown;
    down.pos = {440 + 150, 250};
    ui.handle_input(down);
    // Without this check a missed touch would go unnoticed and the loop would measure an idle pad.
    ASSERT_EQ(pad->arah(), 1);

    auto frame_once = [&] {
        ui.process(1.0 / 60);
        canvas->begin_frame({}, colors::black);
        ui.draw(*canvas);
        canvas->end_frame();
    };
    // Five uncounted frames come first, so that whatever is allocated once at first use is already
    // there; the claim is about the steady state.
    for (int i = 0; i < 5; ++i) frame_once();
    g_allocs = 0;
    g_counting = true;
    for (int i = 0; i < 20; ++i) frame_once();
    // Counting stops before the expectation, whose own allocations would otherwise be included.
    g_counting = false;
    EXPECT_EQ(g_allocs.load(), 0);
}
