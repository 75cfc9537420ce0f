// A static tree costs no heap allocation per frame: process and draw of a
// panel with every kind of widget, counted through operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "gui/containers.h"
#include "gui/control.h"
#include "gui/line_edit.h"
#include "gui/rich_text.h"
#include "gui/widgets.h"
#include "mesin/canvas.h"

// The replacement pair below is malloc/free underneath; GCC cannot tell.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Counting is on only around the measured frames. Allocations by the test framework, the tree
// setup and the warm-up frames pass through the same operator new but leave g_allocs alone.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocs{0};
}  // namespace

// Replaces the global operator for the whole test binary, so allocations made inside the gui and
// canvas code linked into it count too. A request for zero bytes asks malloc for one, because
// malloc(0) may return null and operator new must not. When memory runs out it aborts instead of
// throwing.
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    std::abort();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace mesin;
using namespace gui;

TEST(ControlAlloc, StaticTreeDrawsWithoutAllocating) {
    // The last argument 0 keeps a video driver that the environment has already chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto canvas = Canvas::create_offscreen(640, 360, "software");
    ASSERT_TRUE(canvas);
    Ui ui;
    ui.set_view_size({640, 360});
    auto* frame = ui.root().add<PanelContainer>();
    frame->set_anchors_and_offsets_preset(Preset::FullRect, 10);
    auto* col = frame->add<VBox>();
    col->add<Label>("Title")->set_outline(2);
    auto* wrap = col->add<Label>("a wrapped label with several words in it");
    wrap->set_autowrap(true);
    col->add<Button>("Button");
    col->add<CheckBox>("Check")->set_pressed(true, true);
    auto* edit = col->add<LineEdit>();
    edit->set_text("typed text");
    auto* bar = col->add<ProgressBar>();
    bar->set_value(40);
    col->add<Slider>();
    auto* rich = col->add<RichTextLabel>();
    rich->set_custom_minimum_size({0, 60});
    rich->append_text("[color=red]red[/color] [b]bold[/b] [i]slant[/i] [u]line[/u]\nsecond");
    auto* tabs = col->add<TabContainer>();
    auto* sc = tabs->add_tab<ScrollContainer>("List");
    sc->set_custom_minimum_size({0, 40});
    auto* list = sc->add<VBox>();
    for (int i = 0; i < 10; ++i) list->add<Button>("row");
    // Focus goes to the line edit before the loop, so the measured frames cover a focused field as
    // well.
    edit->grab_focus();

    auto frame_once = [&] {
        ui.process(1.0 / 60);
        canvas->begin_frame({}, colors::black);
        ui.draw(*canvas);
        canvas->end_frame();
    };
    for (int i = 0; i < 5; ++i) frame_once();  // caches fill here
    g_allocs = 0;
    g_counting = true;
    for (int i = 0; i < 20; ++i) frame_once();
    // Switched off before the check, so that whatever the assertion allocates is not counted.
    g_counting = false;
    EXPECT_EQ(g_allocs.load(), 0);
}
