// The interface root in front of the world, through the real event path:
// the app's input goes to the control tree first, and only what no control
// takes reaches the world; the scene root plays against loopback servers.
#include <unistd.h>

#include <filesystem>

#include "support/folder_pengguna.h"
#include "gui/line_edit.h"
#include "kontrol/joystick.h"
#include "mesin/input.h"
#include "mesin/test_driver.h"
#include "sesi/adegan_uji.h"
#include "sesi/antarmuka_loopback.h"
#include "ui/antarmuka_ui.h"
#include "ui/hud.h"
#include "ui/kotak_chat.h"
#include "ui/panel.h"
#include "ui/putus_koneksi.h"

namespace {

using mesin::InputEvent;
using mesin::InputType;
using mesin::Vec2;

[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("antarmuka_pengguna_");

// A closable panel for the tests of the layer order.
class PanelUji : public ui::Panel {
public:
    explicit PanelUji(std::string n) : Panel(std::move(n)) {}
};

TEST_F(AntarmukaLoopback, AClickOnAButtonOverTheWorldPressesItAndDoesNotReachTheWorld) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    u.tampilkan_putus("Server restarting.");
    diam(3);
    ASSERT_TRUE(u.pemberitahuan_putus().terbuka());
    ke_dunia.clear();
    d.click(u.pemberitahuan_putus().tombol_ok()->global_rect().center());
    diam(3);
    EXPECT_FALSE(u.pemberitahuan_putus().terbuka());
    EXPECT_EQ(tombol_mouse_ke_dunia(), 0);
}

TEST_F(AntarmukaLoopback, AClickOnEmptyMapReachesTheTargeting) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    diam(3);
    a.world().sasaran = 777;
    d.click({900, 120});
    diam(3);
    EXPECT_EQ(tombol_mouse_ke_dunia(), 2);
    EXPECT_EQ(a.world().sasaran, 0u);
}

TEST_F(AntarmukaLoopback, ATapOnTheMapReachesTheTargetingAsTheLeftButton) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    diam(3);
    a.world().sasaran = 777;
    d.touch_down(0, {900, 120});
    d.step();
    d.touch_up(0, {900, 120});
    diam(3);
    EXPECT_EQ(tombol_mouse_ke_dunia(), 2);
    EXPECT_EQ(a.world().sasaran, 0u);
}

TEST_F(AntarmukaLoopback, ATypedLetterInAFocusedFieldDoesNotWalk) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    auto* isian = u.tree().root().add<gui::LineEdit>();
    isian->set_position({500, 300});
    isian->set_size({300, 50});
    diam(3);
    d.click({650, 325});
    diam(2);
    ASSERT_TRUE(u.fokus_teks());
    peta.take();
    ke_dunia.clear();
    d.type_text("d");
    d.key_down(mesin::key::RIGHT);
    diam(40);
    d.key_up(mesin::key::RIGHT);
    EXPECT_EQ(isian->text(), "d");
    EXPECT_FALSE(a.world().tombol.kanan);
    EXPECT_TRUE(arah_jalan(peta.take()).empty());
    for (const InputEvent& e : ke_dunia) EXPECT_NE(e.type, InputType::Key);
    // The movement control hides while the field has the focus.
    EXPECT_FALSE(u.hud().kontrol()->visible());
}

TEST_F(AntarmukaLoopback, TheJoystickDraggedRightWalksThePlayerRight) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    diam(3);
    ASSERT_TRUE(u.hud().kontrol()->is_visible_in_tree());
    peta.take();
    const Vec2 m = tengah_gerak();
    d.touch_down(0, m);
    d.touch_move(0, m + Vec2{80, 4});
    std::vector<Frame> got = terima_sampai([&](const std::vector<Frame>& g) { return !arah_jalan(g).empty(); });
    ASSERT_FALSE(arah_jalan(got).empty());
    EXPECT_EQ(arah_jalan(got)[0], 1);
    EXPECT_EQ(u.arah_ditekan(), 1);
    d.touch_up(0, m + Vec2{80, 4});
    d.step();
    EXPECT_EQ(u.arah_ditekan(), -1);
    EXPECT_EQ(tombol_mouse_ke_dunia(), 0);
}

TEST_F(AntarmukaLoopback, EscapeClosesTheTopmostLayerThenNothing) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    auto* pa = u.pasang_panel<PanelUji>("A");
    auto* pb = u.pasang_panel<PanelUji>("B");
    pa->buka();
    pb->buka();
    diam(2);
    d.press_key(mesin::key::ESCAPE);
    diam(2);
    EXPECT_TRUE(pa->terbuka());
    EXPECT_FALSE(pb->terbuka());
    d.press_key(mesin::key::ESCAPE);
    diam(2);
    EXPECT_FALSE(pa->terbuka());
    EXPECT_FALSE(u.tutup_lapis_teratas());
    d.press_key(mesin::key::ESCAPE);
    diam(2);
    EXPECT_TRUE(u.di_dunia());
    // Opening again brings a panel to the top of the order.
    pb->buka();
    pa->buka();
    pb->buka();
    EXPECT_EQ(u.panel_terbuka().back(), pb);
    EXPECT_EQ(u.panel_terbuka().size(), 2u);
}

TEST_F(AntarmukaLoopback, AFullViewPanelHidesTheMovementControlAndLetsGoOfIt) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    diam(3);
    const Vec2 m = tengah_gerak();
    d.touch_down(0, m);
    d.touch_move(0, m + Vec2{0, -80});
    d.step();
    ASSERT_EQ(u.arah_ditekan(), 0);
    // The disconnect path ends the session: the login panel covers the view.
    u.gagal("You have logged out.");
    d.step(2);
    EXPECT_FALSE(u.hud().is_visible_in_tree());
    EXPECT_EQ(u.arah_ditekan(), -1);
}

}  // namespace

// Each chat mode typed into the HUD's chat field reaches the map server as
// its command: speech and shout as speech of kind 0 and 1, group and clan as
// whispers to "!!" and "!", a whisper to the name given first.
TEST_F(AntarmukaLoopback, EachChatModeTypedInTheFieldSendsItsCommand) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    diam(3);
    ui::KotakChat& c = u.chat();
    const auto klik = [&](gui::Control* k) {
        d.click(k->global_rect().center());
        diam(2);
    };
    const auto baris = [&](int mode, const std::string& teks) {
        klik(c.tombol_mode());
        klik(c.pilihan_mode()[(size_t)mode]);
        d.type_text(teks);
        d.press_key(mesin::key::RETURN);
        diam(2);
    };
    peta.take();
    baris(0, "hi all");
    baris(1, "HI ALL");
    baris(2, "group hi");
    baris(3, "clan hi");
    baris(4, "Budi");  // the name first
    d.type_text("psst");
    d.press_key(mesin::key::RETURN);
    constexpr int OP_UCAP = 14, OP_BISIK = 25;
    const auto teks8 = [](const Bytes& b, size_t pos) {
        return pos < b.size() ? std::string(b.begin() + (long)pos + 1, b.begin() + (long)std::min(b.size(), pos + 1 + b[pos]))
                              : std::string();
    };
    std::vector<Frame> got = terima_sampai([&](const std::vector<Frame>& g) { return dengan_op(g, OP_BISIK).size() >= 3; });
    const std::vector<Bytes> ucap = dengan_op(got, OP_UCAP), bisik = dengan_op(got, OP_BISIK);
    ASSERT_EQ(ucap.size(), 2u);
    EXPECT_EQ(ucap[0][0], 0);
    EXPECT_EQ(teks8(ucap[0], 1), "hi all");
    EXPECT_EQ(ucap[1][0], 1);
    EXPECT_EQ(teks8(ucap[1], 1), "HI ALL");
    ASSERT_EQ(bisik.size(), 3u);
    std::vector<std::pair<std::string, std::string>> tujuan;
    for (const Bytes& b : bisik) tujuan.emplace_back(teks8(b, 0), teks8(b, 1 + (b.empty() ? 0 : b[0])));
    EXPECT_EQ(tujuan, (std::vector<std::pair<std::string, std::string>>{
                          {"!!", "group hi"}, {"!", "clan hi"}, {"Budi", "psst"}}));
    // Nothing typed walked the player.
    EXPECT_TRUE(arah_jalan(got).empty());
}
