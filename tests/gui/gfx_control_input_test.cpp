// The control tree fed by the app: pointer routing, capture, focus and keys,
// the line edit, drag and drop, popups and tooltips, with input injected
// through the test driver.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "gui/containers.h"
#include "gui/control.h"
#include "gui/line_edit.h"
#include "gui/rich_text.h"
#include "gui/widgets.h"
#include "mesin/clipboard.h"
#include "mesin/test_driver.h"

using namespace mesin;
using namespace gui;

namespace {

// Records the pointer presses it sees; takes them when `accept` is set.
class Probe : public Control {
public:
    // The log is borrowed, not owned, and several probes may share it. The order of its entries is
    // then the order in which the controls saw the press.
    explicit Probe(std::vector<std::string>* log, std::string n, bool accept = false) : _log(log), _accept(accept) {
        name = std::move(n);
    }

protected:
    // Logging comes before the decision, so a press that is seen but not accepted still leaves its
    // name. Releases and moves are neither logged nor accepted.
    bool _gui_input(const InputEvent& e) override {
        if (pointer_press(e)) _log->push_back(name);
        return _accept && pointer_press(e);
    }

private:
    std::vector<std::string>* _log;
    bool _accept;
};

// The driver is declared before the Ui because the Ui attaches to the driver's app. Members are
// destroyed in reverse order, so the Ui goes first, while the app still exists.
struct Fixture {
    TestDriver d;
    Ui ui;
    std::vector<std::string> log;
    Fixture() {
        ui.attach(d.app());
        // Stands for the game world behind the controls. Only events that no control took arrive
        // here, so "world" in the log means that the press fell through the whole tree.
        ui.unhandled_input.connect([this](const InputEvent& e) {
            if (pointer_press(e)) log.push_back("world");
            if (e.type == InputType::Key && e.pressed) log.push_back("world-key");
        });
    }
    // Adds a child and places it. The rectangle is relative to the parent, and the returned
    // pointer is a plain reference to a control that the tree holds.
    template <class T, class... A>
    T* at(Control* parent, Rect r, A&&... args) {
        T* c = parent->add<T>(std::forward<A>(args)...);
        c->set_position(r.pos());
        c->set_size(r.size());
        return c;
    }
};

}  // namespace

// Each case clicks once where both probes overlap and compares the full log, so a missing, extra
// or misordered delivery fails it. The fixture is built anew per case, so no focus, capture or log
// entry carries over.
TEST(ControlInput, PointerRoutingThroughFiltersAndVisibility) {
    struct Case {
        const char* what;
        MouseFilter top_filter;
        bool top_accepts;
        bool top_visible;
        MouseFilter bottom_filter;
        std::vector<std::string> expect;
    };
    // `top` is a child of `bottom`; both cover the clicked point.
    const Case cases[] = {
        {"stop takes it even without accepting", MouseFilter::Stop, false, true, MouseFilter::Stop, {"top"}},
        {"pass hands it to the parent", MouseFilter::Pass, false, true, MouseFilter::Stop, {"top", "bottom"}},
        {"pass that accepts keeps it", MouseFilter::Pass, true, true, MouseFilter::Stop, {"top"}},
        {"ignore is skipped", MouseFilter::Ignore, false, true, MouseFilter::Stop, {"bottom"}},
        {"hidden is skipped", MouseFilter::Stop, false, false, MouseFilter::Stop, {"bottom"}},
        {"pass chain ends in the world", MouseFilter::Pass, false, true, MouseFilter::Pass, {"top", "bottom", "world"}},
        {"ignore over ignore reaches the world", MouseFilter::Ignore, false, true, MouseFilter::Ignore, {"world"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        ASSERT_TRUE(f.d.ok());
        auto* bottom = f.at<Probe>(&f.ui.root(), {100, 100, 200, 200}, &f.log, "bottom");
        bottom->mouse_filter = c.bottom_filter;
        // Placed at 50,50 inside a parent at 100,100, so it covers 150 to 200 on both axes and
        // contains the click at 170,170.
        auto* top = f.at<Probe>(bottom, {50, 50, 50, 50}, &f.log, "top", c.top_accepts);
        top->mouse_filter = c.top_filter;
        top->set_visible(c.top_visible);
        f.d.step();
        f.d.mouse_down({170, 170});
        f.d.mouse_up({170, 170});
        f.d.step();
        EXPECT_EQ(f.log, c.expect);
        // Cleared so that the second click is judged alone. It shows that the routing to the world
        // still works after the first press and release.
        f.log.clear();
        f.d.mouse_down({900, 600});  // nothing there
        f.d.mouse_up({900, 600});
        f.d.step();
        EXPECT_EQ(f.log, std::vector<std::string>{"world"});
    }
}

// The control that takes a press keeps the pointer until the release, wherever that happens. The
// same holds for a press that went to the world.
TEST(ControlInput, PressCapturesThePointer) {
    Fixture f;
    auto* b = f.at<Button>(&f.ui.root(), {100, 100, 120, 40}, "OK");
    int pressed = 0, worlds = 0;
    b->pressed.connect([&] { ++pressed; });
    // A second handler beside the one in the fixture. It counts presses and releases alike, which
    // is why a full press and release in the world gives 2 below.
    f.ui.unhandled_input.connect([&](const InputEvent& e) {
        if (e.type == InputType::MouseButton) ++worlds;
    });
    f.d.step();
    // Pressed on the button, released outside: no press, and the world sees nothing.
    f.d.mouse_down({150, 120});
    // Input is injected first and seen by the controls during a step, so the button state is read
    // only after one.
    f.d.step();
    EXPECT_TRUE(b->is_down());
    f.d.mouse_move({600, 500});
    f.d.step();
    EXPECT_FALSE(b->is_down());  // held, but not over it
    f.d.mouse_up({600, 500});
    f.d.step();
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(worlds, 0);
    // Pressed in the world, released on the button: the world gets both.
    f.d.mouse_down({600, 500});
    f.d.mouse_up({150, 120});
    f.d.step();
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(worlds, 2);
    // A click and a tap each press once; the mouse events a touch screen
    // makes from the tap are not a second press.
    f.d.click({150, 120});
    // One press so far, read without a step because click() has already run its events through.
    EXPECT_EQ(pressed, 1);
    f.d.touch_down(0, {150, 120});
    f.d.step();
    // The emulated pair is handed straight to the Ui while the finger is still down. The total
    // must end at 2, one from the click and one from the tap. If the emulated flag were ignored,
    // the pair would add a third.
    InputEvent emu;
    emu.type = InputType::MouseButton;
    emu.button = mouse::LEFT;
    emu.pos = {150, 120};
    emu.emulated = true;
    emu.pressed = true;
    f.ui.handle_input(emu);
    emu.pressed = false;
    f.ui.handle_input(emu);
    f.d.touch_up(0, {150, 120});
    f.d.step();
    EXPECT_EQ(pressed, 2);
}

TEST(ControlInput, FocusKeysAndTab) {
    Fixture f;
    auto* a = f.at<LineEdit>(&f.ui.root(), {100, 100, 300, 40});
    auto* b = f.at<LineEdit>(&f.ui.root(), {100, 200, 300, 40});
    auto* nofocus = f.at<Button>(&f.ui.root(), {100, 300, 120, 40}, "Send");
    // Without this the button would take the focus when clicked, and the check further down that
    // the field keeps it would fail.
    nofocus->focus_mode = FocusMode::None;
    std::vector<std::string> events;
    a->focus_entered.connect([&] { events.push_back("a+"); });
    a->focus_exited.connect([&] { events.push_back("a-"); });
    b->focus_entered.connect([&] { events.push_back("b+"); });
    f.d.step();

    f.d.click({150, 120});
    EXPECT_TRUE(a->has_focus());
    f.d.type_text("hi");
    f.d.press_key(key::F5);  // not a key the field uses
    f.d.step();
    EXPECT_EQ(a->text(), "hi");
    // Exactly one key reached the world, the F5. The focused field kept the typed text to itself.
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "world-key"), 1);

    // Tab moves on from a to b, and Shift+Tab goes back. The button below them is no stop on the
    // way, since its focus mode is None.
    f.d.press_key(key::TAB);
    f.d.step();
    EXPECT_TRUE(b->has_focus());
    f.d.press_key(key::TAB, keymod::LSHIFT);
    f.d.step();
    EXPECT_TRUE(a->has_focus());

    // A button without focus keeps the field focused; a press on the world releases it.
    f.d.click({150, 320});
    EXPECT_TRUE(a->has_focus());
    f.d.click({900, 600});
    EXPECT_EQ(f.ui.focus_owner(), nullptr);
    // The click on a gives a+, Tab gives a- then b+, Shift+Tab gives a+, and the press on the
    // world gives a-. The old owner is told before the new one. Nothing listens to b losing the
    // focus, so that step leaves no entry.
    EXPECT_EQ(events, (std::vector<std::string>{"a+", "a-", "b+", "a+", "a-"}));

    // Keys with no focus go to the world.
    f.log.clear();
    f.d.press_key('x');
    f.d.step();
    EXPECT_EQ(f.log, std::vector<std::string>{"world-key"});
}

TEST(ControlInput, LineEditEditing) {
    Fixture f;
    auto* e = f.at<LineEdit>(&f.ui.root(), {100, 100, 400, 40});
    std::vector<std::string> changed, submitted;
    e->text_changed.connect([&](const std::string& t) { changed.push_back(t); });
    e->text_submitted.connect([&](const std::string& t) { submitted.push_back(t); });
    f.d.step();
    e->grab_focus();

    f.d.type_text("héllo");
    f.d.press_key(key::BACKSPACE);
    f.d.step();
    EXPECT_EQ(e->text(), "héll");
    // The caret counts characters, not bytes: "héll" is 4 characters but 5 bytes in UTF-8.
    EXPECT_EQ(e->caret(), 4);
    // Shift+Left twice selects "ll"; typing replaces the selection.
    f.d.press_key(key::LEFT, keymod::LSHIFT);
    // The caret goes from 4 to 2 while the other end of the selection stays at 4, which covers the
    // two letters l.
    f.d.press_key(key::LEFT, keymod::LSHIFT);
    f.d.step();
    EXPECT_EQ(e->selected_text(), "ll");
    f.d.type_text("y");
    f.d.step();
    EXPECT_EQ(e->text(), "héy");
    // Home, Delete removes the first character (two bytes of é stay whole).
    f.d.press_key(key::HOME);
    // Home puts the caret at 0 and Right moves it past the h, so Delete takes the é at index 1 and
    // leaves "hy".
    f.d.press_key(key::RIGHT);
    f.d.press_key(key::DELETE);
    f.d.step();
    EXPECT_EQ(e->text(), "hy");
    // Copy all and paste at the end.
    f.d.press_key('a', keymod::LCTRL);
    f.d.press_key('c', keymod::LCTRL);
    // End drops the selection that Ctrl+A made. Without it the paste would replace "hy" with
    // itself and the text would not double.
    f.d.press_key(key::END);
    f.d.press_key('v', keymod::LCTRL);
    f.d.step();
    EXPECT_EQ(e->text(), "hyhy");
    f.d.press_key(key::RETURN);
    f.d.step();
    EXPECT_EQ(submitted, std::vector<std::string>{"hyhy"});
    EXPECT_EQ(changed.back(), "hyhy");

    // Length limit: typing and pasting stop at the limit (characters, not bytes).
    e->set_text("");
    // Seven characters are typed against a limit of 5, so the last two are dropped. A limit on
    // bytes would have stopped after two é, at 4 bytes.
    e->set_max_length(5);
    f.d.type_text("ééééééé");
    f.d.step();
    EXPECT_EQ(e->text(), "ééééé");
    // Backspace leaves 4 characters, so there is room for just one of the three typed next: the a
    // goes in, b and c do not.
    f.d.press_key(key::BACKSPACE);
    f.d.type_text("abc");
    f.d.step();
    EXPECT_EQ(e->text(), "ééééa");

    // Hidden text: the field holds the real text; copying it is refused.
    e->set_max_length(0);
    e->set_text("secret");
    e->set_secret(true);
    // A known text is put on the clipboard so that a copy or a cut that got through would be
    // noticed. The cut must also leave the field unchanged, which the last check covers.
    clipboard::set_text("before");
    f.d.press_key('a', keymod::LCTRL);
    f.d.press_key('c', keymod::LCTRL);
    f.d.press_key('x', keymod::LCTRL);
    f.d.step();
    EXPECT_EQ(clipboard::get_text(), "before");
    EXPECT_EQ(e->text(), "secret");
}

TEST(ControlInput, FocusShowsTheKeyboard) {
    Fixture f;
    auto* e = f.at<LineEdit>(&f.ui.root(), {100, 100, 400, 40});
    e->keyboard_type = KeyboardType::Number;
    std::vector<std::pair<bool, KeyboardType>> calls;
    // Records the calls in place of a real on-screen keyboard. The tap on the field must ask for
    // it with the field's own type, and losing the focus must ask to hide it. The type passed with
    // the hide call is not checked.
    f.ui.keyboard_handler = [&](bool show, KeyboardType t) { calls.push_back({show, t}); };
    f.d.step();
    f.d.touch_down(0, {200, 120});
    f.d.touch_up(0, {200, 120});
    f.d.step();
    e->release_focus();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].first);
    EXPECT_EQ(calls[0].second, KeyboardType::Number);
    EXPECT_FALSE(calls[1].first);
}

namespace {
// One drag source and two places to drop, one that accepts and one that refuses. The entries in
// `got` are compared whole, so both the outcome and the order of the callbacks are tested.
struct DragFixture : Fixture {
    Control* source;
    Control* target;
    Control* refuser;
    std::vector<std::string> got;
    DragFixture() {
        source = at<ColorRect>(&ui.root(), {100, 100, 60, 60}, Color(1, 0, 0));
        // Set explicitly on all three, so that they take part in pointer routing whatever filter a
        // ColorRect starts with.
        source->mouse_filter = MouseFilter::Stop;
        target = at<ColorRect>(&ui.root(), {400, 100, 60, 60}, Color(0, 1, 0));
        target->mouse_filter = MouseFilter::Stop;
        refuser = at<ColorRect>(&ui.root(), {400, 300, 60, 60}, Color(0, 0, 1));
        refuser->mouse_filter = MouseFilter::Stop;
        // Runs when a drag begins from the source. It supplies the preview as a side effect and
        // returns the data that the drop callbacks receive.
        source->drag_data_fn = [this](Vec2) {
            auto pv = std::make_unique<ColorRect>(Color(1, 1, 1, 0.75f));
            // Minus half the size of 60, so that the preview is centred on the pointer instead of
            // hanging from it by its corner.
            pv->set_position({-30, -30});
            pv->set_size({60, 60});
            source->set_drag_preview(std::move(pv));
            // Wrapped as a std::string on purpose. A bare literal would be stored as a const
            // char*, and the any_cast to std::string in the target would not match it.
            return std::any(std::string("sword"));
        };
        // The pointer form of any_cast returns null for another type instead of throwing, so data
        // of the wrong kind is simply refused. The drop callback below uses the throwing form and
        // relies on this check having passed.
        target->can_drop_fn = [](Vec2, const std::any& d) { return std::any_cast<std::string>(&d) != nullptr; };
        target->drop_fn = [this](Vec2, const std::any& d) { got.push_back("drop:" + std::any_cast<std::string>(d)); };
        refuser->can_drop_fn = [](Vec2, const std::any&) { return false; };
        // Must not run, because the refuser says no first. If it did, its entry would break the
        // comparison of `got`.
        refuser->drop_fn = [this](Vec2, const std::any&) { got.push_back("refuser dropped"); };
        // The source hears the end of the drag before the Ui does, and both come after the drop
        // itself. The flag tells whether a target took the data.
        source->drag_ended.connect([this](bool ok) { got.push_back(ok ? "source:dropped" : "source:lost"); });
        ui.drag_ended.connect([this](bool ok) { got.push_back(ok ? "ui:dropped" : "ui:lost"); });
        d.step();
    }
};
}  // namespace

TEST(ControlInput, DragAndDropWithPreview) {
    DragFixture f;
    f.d.mouse_down({130, 130});
    f.d.step();
    // The pointer has moved by 5 and 3, about 6 in all, which still counts as a click in the
    // making. The next move goes to 120 away and starts the drag.
    f.d.mouse_move({135, 133});  // under the threshold: no drag
    f.d.step();
    EXPECT_FALSE(f.ui.is_dragging());
    f.d.mouse_move({250, 140});
    f.d.step();
    ASSERT_TRUE(f.ui.is_dragging());
    ASSERT_NE(f.ui.drag_preview(), nullptr);
    f.d.mouse_move({430, 130});
    f.d.step();
    // With the pointer at 430,130 and the offset of -30, the preview's corner belongs at 400,100.
    Rect pv = f.ui.drag_preview()->global_rect();
    EXPECT_NEAR(pv.x, 400, 1.5);  // centred on the pointer
    EXPECT_NEAR(pv.y, 100, 1.5);
    EXPECT_EQ(f.ui.control_at({430, 130}), f.target);  // the preview takes no input
    f.d.mouse_up({430, 130});
    f.d.step();
    EXPECT_FALSE(f.ui.is_dragging());
    // The preview goes away with the drag, so a pointer to it must not be kept past the release.
    EXPECT_EQ(f.ui.drag_preview(), nullptr);
    EXPECT_EQ(f.got, (std::vector<std::string>{"drop:sword", "source:dropped", "ui:dropped"}));
}

// Both endings must look the same to the source: no drop entry, then the lost signal from the
// source and from the Ui.
TEST(ControlInput, DragRefusedOrDroppedOnNothingByTouch) {
    const Vec2 ends[] = {{430, 330} /* refuses */, {800, 600} /* nothing */};
    for (Vec2 end : ends) {
        DragFixture f;
        f.d.touch_down(0, {130, 130});
        f.d.step();
        // This first move, about 99 from the press, only starts the drag. The finger then goes on
        // to the end point, so the drag is already running when it gets there.
        f.d.touch_move(0, {200, 200});
        f.d.step();
        ASSERT_TRUE(f.ui.is_dragging());
        f.d.touch_move(0, end);
        f.d.touch_up(0, end);
        f.d.step();
        EXPECT_EQ(f.got, (std::vector<std::string>{"source:lost", "ui:lost"}));
    }
}

TEST(ControlInput, EscapeEndsADragWithoutDrop) {
    DragFixture f;
    f.d.mouse_down({130, 130});
    // Press and move arrive in the same step here, and the drag still starts.
    f.d.mouse_move({430, 130});
    f.d.step();
    ASSERT_TRUE(f.ui.is_dragging());
    f.d.press_key(key::ESCAPE);
    f.d.step();
    EXPECT_FALSE(f.ui.is_dragging());
    // The release comes after the drag has ended. It must neither drop the data nor report an end
    // a second time, so the list still holds just the two lost entries.
    f.d.mouse_up({430, 130});  // over the target: still nothing is dropped
    f.d.step();
    EXPECT_EQ(f.got, (std::vector<std::string>{"source:lost", "ui:lost"}));
}

TEST(ControlInput, DisabledButtonsTakeNeitherPressNorFocus) {
    Fixture f;
    auto* a = f.at<Button>(&f.ui.root(), {100, 100, 120, 40}, "A");
    auto* off = f.at<Button>(&f.ui.root(), {100, 200, 120, 40}, "Off");
    auto* c = f.at<Button>(&f.ui.root(), {100, 300, 120, 40}, "C");
    off->set_disabled(true);
    int pressed = 0;
    off->pressed.connect([&] { ++pressed; });
    f.d.step();
    f.d.click({150, 220});
    EXPECT_EQ(pressed, 0);
    // An empty log shows that the disabled button still blocks the press. A click on it does not
    // act on the world behind.
    EXPECT_EQ(f.log, std::vector<std::string>{});  // taken, not passed to the world
    a->grab_focus();
    f.d.press_key(key::TAB);
    f.d.step();
    // Tab goes from A straight to C, past the disabled button between them. Moving by key also
    // makes the focus visible.
    EXPECT_TRUE(c->has_focus());
    EXPECT_TRUE(f.ui.focus_visible());
}

TEST(ControlInput, DragDoesNotClickTheSource) {
    Fixture f;
    auto* b = f.at<Button>(&f.ui.root(), {100, 100, 120, 40}, "Drag me");
    int pressed = 0;
    b->pressed.connect([&] { ++pressed; });
    // Any data that is not empty starts a drag, so a plain int is enough. No preview is set here.
    b->drag_data_fn = [](Vec2) { return std::any(1); };
    f.d.step();
    f.d.mouse_down({150, 120});
    f.d.mouse_move({300, 300});
    f.d.step();
    EXPECT_TRUE(f.ui.is_dragging());
    // The button gives up its press as soon as the drag begins. That is why coming back over it
    // and releasing does not count as a click.
    EXPECT_FALSE(b->is_down());
    f.d.mouse_move({150, 120});
    f.d.mouse_up({150, 120});  // back over the button: still no press
    f.d.step();
    EXPECT_EQ(pressed, 0);
}

TEST(ControlInput, PopupMenuChoosesAndClosesOnOutsidePress) {
    Fixture f;
    // Fills the whole view and accepts presses, so any press that the menu lets through shows up
    // in the log.
    auto* under = f.at<Probe>(&f.ui.root(), {0, 0, 1280, 720}, &f.log, "under", true);
    auto* menu = f.ui.root().add<PopupMenu>();
    // The ids differ from the positions 0 and 1, so a menu that reported the position instead of
    // the id would fail.
    menu->add_item("Talk", 10);
    menu->add_item("Shout", 11);
    std::vector<int> ids;
    menu->id_pressed.connect([&](int id) { ids.push_back(id); });
    (void)under;
    f.d.step();
    menu->popup({200, 200});
    // The menu's rectangle is read only after a step, once it has been laid out at its new place.
    f.d.step();
    ASSERT_TRUE(menu->visible());
    Rect r = menu->global_rect();
    // The second item, clicked.
    Vec2 second{r.x + r.w / 2, r.y + r.h * 0.75f};
    f.d.click(second);
    EXPECT_EQ(ids, std::vector<int>{11});
    EXPECT_FALSE(menu->visible());
    // Opened again, a press outside closes it and goes no further.
    menu->popup({200, 200});
    f.d.step();
    f.d.click({900, 600});
    EXPECT_FALSE(menu->visible());
    EXPECT_TRUE(f.log.empty());
    // With the menu closed, the same point now belongs to the control beneath. This shows that the
    // earlier press was held back by the open menu and not lost for another reason.
    f.d.click({900, 600});
    EXPECT_EQ(f.log, std::vector<std::string>{"under"});
}

TEST(ControlInput, TooltipAfterHoverNotOnTouch) {
    Fixture f;
    auto* b = f.at<Button>(&f.ui.root(), {100, 100, 120, 40}, "Bag");
    b->tooltip_text = "Open the bag";
    f.d.step();
    f.d.touch_down(0, {150, 120});
    f.d.step();
    // A full second is longer than the hover delay tested below, so the missing tooltip is due to
    // the touch and not to a short wait.
    f.d.run_for(1.0);
    EXPECT_EQ(f.ui.tooltip(), nullptr);
    f.d.touch_up(0, {150, 120});
    f.d.mouse_move({150, 120});
    f.d.step();
    f.d.run_for(0.2);
    EXPECT_EQ(f.ui.tooltip(), nullptr);
    // Nothing after 0.2 seconds and a tooltip by about 0.7, so the delay must lie between the two.
    // A change to the delay has to stay in that range or adjust these waits.
    f.d.run_for(0.5);
    ASSERT_NE(f.ui.tooltip(), nullptr);
    EXPECT_TRUE(b->is_hovered());
    f.d.mouse_move({700, 500});
    f.d.step();
    EXPECT_EQ(f.ui.tooltip(), nullptr);
    EXPECT_FALSE(b->is_hovered());
}

TEST(ControlInput, ScrollContainerWheelAndFollowFocus) {
    Fixture f;
    auto* sc = f.at<ScrollContainer>(&f.ui.root(), {100, 100, 300, 200});
    auto* col = sc->add<VBox>();
    // With no gaps the rows sit at exact multiples of 50, which the numbers below rely on: 20 rows
    // give 1000, less the 200 in view leaves 800 to scroll.
    col->set_separation(0);
    std::vector<Button*> rows;
    for (int i = 0; i < 20; ++i) {
        auto* b = col->add<Button>("row");
        b->set_custom_minimum_size({0, 50});
        rows.push_back(b);
    }
    f.d.step();
    EXPECT_NEAR(sc->max_scroll().y, 20 * 50 - 200, 0.5);
    // A negative wheel amount scrolls down, towards larger offsets.
    f.d.wheel({200, 200}, -2);
    f.d.step();
    EXPECT_GT(sc->v_scroll(), 0);
    // Back to the top, where only 0 to 200 of the content shows. Row 10 is then out of view and
    // the focus has to scroll by at least 350 to show it whole.
    sc->set_v_scroll(0);
    rows[10]->grab_focus();  // rows 500..550: brought into view
    f.d.step();
    Rect r = rows[10]->global_rect();
    EXPECT_GE(r.y, 100 - 0.5);
    EXPECT_LE(r.y + r.h, 300 + 0.5);
    // The hit test follows the scroll.
    EXPECT_EQ(f.ui.control_at({200, r.y + 10}), rows[10]);
}

TEST(ControlInput, FingerDragScrollsAListWithoutClickingIt) {
    struct Case {
        float move;
        bool scrolls;
    };
    // A finger that moves 5 is still a tap and presses the row. One that moves 40 scrolls the
    // list, and the row under it must let go of its press.
    for (Case c : {Case{5, false}, Case{40, true}}) {
        SCOPED_TRACE(c.move);
        Fixture f;
        auto* sc = f.at<ScrollContainer>(&f.ui.root(), {100, 100, 300, 200});
        auto* col = sc->add<VBox>();
        int pressed = 0;
        for (int i = 0; i < 10; ++i) {
            auto* b = col->add<Button>("row");
            b->set_custom_minimum_size({0, 60});
            b->pressed.connect([&] { ++pressed; });
        }
        f.d.step();
        f.d.touch_down(0, {200, 250});
        f.d.step();
        // The finger moves up, so the content follows it and the offset grows by the same
        // distance. Ten rows of 60 in a view of 200 leave ample room for the 40.
        f.d.touch_move(0, {200, 250 - c.move});
        f.d.step();
        f.d.touch_up(0, {200, 250 - c.move});
        f.d.step();
        EXPECT_EQ(pressed, c.scrolls ? 0 : 1);
        if (c.scrolls) EXPECT_NEAR(sc->v_scroll(), c.move, 0.5);
        else EXPECT_EQ(sc->v_scroll(), 0);
    }
}

TEST(ControlInput, TogglesSlidersAndTabs) {
    Fixture f;
    auto* toggle = f.at<Button>(&f.ui.root(), {100, 100, 120, 40}, "Auto-hunt");
    toggle->set_toggle_mode(true);
    auto* check = f.at<CheckBox>(&f.ui.root(), {100, 160, 200, 30}, "Sound");
    auto* slider = f.at<Slider>(&f.ui.root(), {100, 220, 220, 24});
    slider->set_range(0, 100, 5);
    auto* tabs = f.at<TabContainer>(&f.ui.root(), {400, 100, 400, 300});
    auto* page0 = tabs->add_tab<Label>("First", "one");
    auto* page1 = tabs->add_tab<Label>("Second", "two");
    std::vector<std::string> ev;
    toggle->button_down.connect([&] { ev.push_back("down"); });
    toggle->button_up.connect([&] { ev.push_back("up"); });
    // The new state is reported after the button has come up, so one click reads down, up, on, and
    // the next one down, up, off.
    toggle->toggled.connect([&](bool on) { ev.push_back(on ? "on" : "off"); });
    check->toggled.connect([&](bool on) { ev.push_back(on ? "check on" : "check off"); });
    tabs->tab_changed.connect([&](int i) { ev.push_back("tab " + std::to_string(i)); });
    f.d.step();

    f.d.click({150, 120});
    f.d.click({150, 120});
    f.d.touch_down(0, {110, 175});
    f.d.touch_up(0, {110, 175});
    f.d.step();
    EXPECT_EQ(ev, (std::vector<std::string>{"down", "up", "on", "down", "up", "off", "check on"}));
    EXPECT_TRUE(check->is_pressed());

    // Slider: a press at the far right gives the maximum; dragging left
    // moves in whole steps; Left with the focus takes one step.
    f.d.mouse_down({318, 232});
    f.d.step();
    EXPECT_EQ(slider->value(), 100);
    // The slider spans x from 100 to 320, so 212 is just past the middle, near 51 of 100. Steps of
    // 5 make the value land on a multiple of 5 close to 50.
    f.d.mouse_move({212, 232});  // about the middle
    f.d.step();
    EXPECT_EQ(std::fmod(slider->value(), 5.0), 0.0);
    EXPECT_NEAR(slider->value(), 50, 5);
    f.d.mouse_up({212, 232});
    f.d.step();
    double v = slider->value();
    // The press on the slider has also given it the focus, so the key reaches it without a
    // grab_focus.
    f.d.press_key(key::LEFT);
    f.d.step();
    EXPECT_EQ(slider->value(), v - 5);

    // Tabs: the second tab shows its page.
    ev.clear();
    // The page added first is the one shown at the start, without a call to choose it.
    EXPECT_TRUE(page0->is_visible_in_tree());
    EXPECT_FALSE(page1->is_visible_in_tree());
    Rect second = tabs->tab_bar()->tab_rect(1);
    // The tab's rectangle is in the bar's own coordinates, so its centre is converted before it is
    // used as a click position.
    f.d.click(tabs->tab_bar()->to_global(second.center()));
    EXPECT_EQ(ev, std::vector<std::string>{"tab 1"});
    EXPECT_TRUE(page1->is_visible_in_tree());
    EXPECT_FALSE(page0->is_visible_in_tree());
    EXPECT_EQ(tabs->tab_bar()->tab_title(1), "Second");
}

TEST(ControlInput, RichTextLinkClick) {
    Fixture f;
    auto* r = f.at<RichTextLabel>(&f.ui.root(), {100, 100, 400, 100});
    // The escaped part must show its brackets as plain text. Without the escape it would become a
    // second link, and the click on it would add "evil" to the list.
    r->append_text("[url=guide]Read the guide[/url] " + RichTextLabel::escape("[url=evil]not a link[/url]"));
    std::vector<std::string> clicked;
    r->meta_clicked.connect([&](const std::string& u) { clicked.push_back(u); });
    f.d.step();
    f.d.click({110, 110});  // on "Read"
    f.d.click({300, 110});  // on the escaped text
    // The signal carries the value given in the url tag, not the text that is shown for the link.
    EXPECT_EQ(clicked, std::vector<std::string>{"guide"});
}
