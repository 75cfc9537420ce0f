// The character board and the character panel in the real interface, in
// front of the scene root against loopback servers: opened from the board,
// filled from the stats and the full status, its tabs, the helm switch and
// the unequip buttons down to the commands the map server receives. With
// PELWYN_TANGKAPAN set to a folder, every tab is saved as a picture at
// 1280 x 720 and in the phone mode at 800 x 360.
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>

#include "gui/containers.h"
#include "gui/widgets.h"
#include "kontrol/joystick.h"
#include "mesin/clock.h"
#include "sesi/antarmuka_loopback.h"
#include "support/folder_pengguna.h"
#include "ui/centang.h"
#include "ui/panel_karakter.h"
#include "ui/info_barang.h"
#include "ui/tas.h"
#include "ui/panel_karakter_ikon.h"
#include "ui/papan_karakter.h"

namespace {

// Kept for the effect of the call during static initialisation, not for the pointer. Nothing below
// reads it, hence the maybe_unused.
[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("karakter_pengguna_");

// Command numbers that dengan_op picks out of the frames the map server received. Payload bytes
// are compared separately, where a test cares about them.
constexpr int OP_MINTA_STATUS = 45, OP_PENGATURAN = 27, OP_LEPAS = 31, OP_BUANG_EMAS = 36;

// The usual order in a test is masuk(), isi(), then buka_panel(). Input goes in through the driver
// d, interface state is read from u, and sent commands are read back from peta.
class KarakterLoopback : public AntarmukaLoopback {
protected:
    ui::PanelKarakter& panel() { return u.panel_karakter(); }

    // Enters the world and throws away the commands this produced, so that a later search finds
    // only what the test itself triggered. A fatal failure in here returns from this helper alone,
    // which is why each test checks HasFatalFailure() again straight after calling it.
    void masuk() {
        masuk_dunia();
        if (HasFatalFailure()) return;
        diam(3);
        peta.take();
    }
    // Numbers that differ enough to tell the fields apart on the status tab. The seven-digit gold
    // exercises the thousands separators, and the set helm flag means the helm is shown, so the
    // "Hide helm" box starts unticked.
    static protokol::Stats stats_contoh() {
        protokol::Stats s;
        s.level = 12;
        s.gold = 1234567;
        s.negara = 0;
        s.might = 14;
        s.grace = 9;
        s.will = 11;
        // Deliberately unlike the -5 in status_contoh(): the status tab must show the value from
        // the full status.
        s.ac = 3;
        s.max_hp = 2400;
        s.max_mp = 1100;
        s.hp = 1800;
        s.mp = 1100;
        s.maks_tas = 30;
        s.setting = ui::SaklarHelm::FLAG_HELM;
        return s;
    }
    // The index in pakai is the equipment position: 0 is the weapon, 3 the helm and 12 the boots.
    // The group and trade flags are opposites so that both "Yes" and "No" appear on the status
    // tab.
    static protokol::StatusPenuh status_contoh() {
        protokol::StatusPenuh d;
        d.ac = -5;
        d.dam = 29;
        d.hit = 22;
        d.klan = "Moon Guard";
        d.gelar_klan = "Scout";
        d.pasangan = "Ayu";
        d.boleh_grup = true;
        d.boleh_tukar = false;
        d.tnl = 1234567;
        d.kelas = "Fighter (iv)";
        d.pakai.resize(14);
        d.pakai[0] = {3, 0, "Iron Sword", "Iron Sword", 1000};
        d.pakai[3] = {7, 2, "Leather Cap", "Leather Cap", 800};
        d.pakai[12] = {0, 0, "", "", 0};
        d.legenda = {{1, 0, "Slew the cave rat king"}, {2, 3, "Reached level 10 in 3 days of play"}};
        return d;
    }
    // Stats and full status as the scene's tables hand them over.
    void isi() {
        u.set_kelas("Fighter (iv)");
        u.set_stats(stats_contoh());
        u.isi_status_karakter(status_contoh());
    }
    // Clicks by screen position, as a user would, so the control must already be laid out and not
    // covered. Let frames pass after opening a panel before calling this.
    void klik(gui::Control* c) {
        d.click(c->global_rect().center());
        diam(2);
    }
    // Does nothing when the variable is unset or empty. The extra frames pass only when pictures
    // are wanted, so no check may depend on them. A picture that can't be saved fails the test
    // without stopping it.
    void tangkap(const std::string& nama) {
        const char* dir = std::getenv("PELWYN_TANGKAPAN");
        if (!dir || !*dir) return;
        diam(2);
        EXPECT_TRUE(d.app().save_screenshot((std::filesystem::path(dir) / nama).string()));
    }
};

TEST_F(KarakterLoopback, TheBoardOpensThePanelWhichAsksForTheFullStatus) {
    masuk();
    if (HasFatalFailure()) return;
    // Emptied so that the zero below speaks only of the click on the board: the interface must
    // keep that click and not pass it on to the world.
    ke_dunia.clear();
    klik(&u.tombol_papan());
    EXPECT_TRUE(panel().terbuka());
    EXPECT_EQ(tombol_mouse_ke_dunia(), 0);
    auto got = terima_sampai([](const std::vector<Frame>& f) { return !dengan_op(f, OP_MINTA_STATUS).empty(); });
    // Exactly one: a second request arriving along with the first would fail here.
    EXPECT_EQ(dengan_op(got, OP_MINTA_STATUS).size(), 1u);
    klik(panel().tombol_tutup());
    EXPECT_FALSE(panel().terbuka());
}

TEST_F(KarakterLoopback, TheBoardShowsTheCharacterAndFollowsItsBuffs) {
    masuk();
    if (HasFatalFailure()) return;
    isi();
    diam(2);
    ui::PapanKarakter& papan = u.papan_karakter();
    // isi() sets no name, so this one has been there since the world was entered.
    EXPECT_EQ(papan.nama(), "Rahmat");
    EXPECT_EQ(papan.kelas(), "Fighter (iv)");
    EXPECT_EQ(papan.level(), 12);
    EXPECT_EQ(u.area_papan().size(), Vec2(300, 88));
    EXPECT_EQ(u.area_papan().global_rect().pos(), Vec2(10, 10));

    u.set_durasi("Fire Shield", 90);
    u.set_durasi("Haste", 3);
    diam(2);
    EXPECT_EQ(papan.sihir().size(), 2u);
    // The buff row adds 44 to the height, 88 + 44 = 132. Both buffs share that one row.
    EXPECT_EQ(u.area_papan().size(), Vec2(300, 132));
    // The button has to grow with the card, or a click on the buff row would miss it.
    EXPECT_EQ(u.tombol_papan().size(), Vec2(300, 132));
    tangkap("papan_karakter_1280.png");

    // Haste runs out by the board's own clock; the card keeps its buff row.
    maju(4);
    diam(3);
    // Haste had 3 left and the clock moved on by 4. Fire Shield still has about 86 of its 90, so
    // one buff remains and the height stays at 132.
    EXPECT_EQ(papan.sihir().count("Haste"), 0u);
    EXPECT_EQ(u.area_papan().size().y, 132);
    // The last buff taken away: the area shrinks with the board.
    u.set_durasi("Fire Shield", 0);
    diam(2);
    // A duration of 0 removes the buff at once instead of leaving an entry with no time left.
    EXPECT_TRUE(papan.sihir().empty());
    EXPECT_EQ(u.area_papan().size(), Vec2(300, 88));
}

TEST_F(KarakterLoopback, TheFullStatusFillsTheEquipmentAndEachTab) {
    masuk();
    if (HasFatalFailure()) return;
    isi();
    // Slots 1 and 4 leave a gap on purpose, so that counting filled slots and taking the highest
    // slot give different results.
    u.set_barang(1, protokol::InfoBarang{1, 5, 0, "Apple", "Apple", 12, true, 0, ""});
    u.set_barang(4, protokol::InfoBarang{4, 9, 0, "Red Potion", "Red Potion", 3, true, 0, ""});
    u.set_sihir(1, protokol::InfoSihir{2, "Fire Bolt", ""});
    u.buka_panel(dunia::JenisPanel::KARAKTER);
    diam(3);
    ASSERT_TRUE(panel().terbuka());
    EXPECT_EQ(panel().judul()->text(), "Rahmat  (Fighter (iv))");
    EXPECT_EQ(panel().label_level()->text(), "Level 12");
    EXPECT_EQ(panel().label_emas()->text(), "GOLD: 1,234,567");
    EXPECT_TRUE(panel().kotak_pakai(0)->terisi());
    // A worn box names the part and the item; an empty one, as with the boots below, names only
    // the part and shows its silhouette.
    EXPECT_EQ(panel().kotak_pakai(0)->tombol()->tooltip_text, "Weapon - Iron Sword");
    EXPECT_FALSE(panel().kotak_pakai(0)->siluet()->visible());
    // An entry with an empty name is an empty box.
    EXPECT_FALSE(panel().kotak_pakai(12)->terisi());
    EXPECT_EQ(panel().kotak_pakai(12)->tombol()->tooltip_text, "Boots");
    EXPECT_TRUE(panel().kotak_pakai(12)->siluet()->visible());
    // Only worn positions are listed, each with its index, so the empty entry at 12 is left out.
    EXPECT_EQ(panel().daftar_pakai(), (std::vector<std::pair<int, std::string>>{{0, "Iron Sword"}, {3, "Leather Cap"}}));

    EXPECT_EQ(panel().tab(), ui::PanelKarakter::INVENTORY);
    // Filled slots over maks_tas from the stats: slots 1 and 4 give 2, not 4.
    EXPECT_EQ(panel().penghitung()->text(), "2 / 30");
    // The bag's own grid fills the tab: one box per bag slot.
    auto* tas = dynamic_cast<ui::KisiTas*>(panel().find_child("KisiTas"));
    ASSERT_NE(tas, nullptr);
    EXPECT_TRUE(tas->is_visible_in_tree());
    // Bag slots count from 1, so with maks_tas at 30 the last box is 30 and asking for 31 gives
    // null.
    EXPECT_NE(tas->kotak(30), nullptr);
    EXPECT_EQ(tas->kotak(31), nullptr);
    tangkap("panel_karakter_tas_1280.png");

    klik(panel().tombol_tab(ui::PanelKarakter::SPELLS));
    EXPECT_EQ(panel().tab(), ui::PanelKarakter::SPELLS);
    // Spells and legend entries are counted without a maximum, unlike the bag.
    EXPECT_EQ(panel().penghitung()->text(), "1");
    tangkap("panel_karakter_sihir_1280.png");

    klik(panel().tombol_tab(ui::PanelKarakter::LEGEND));
    EXPECT_EQ(panel().teks_daftar(),
              (std::vector<std::string>{"Slew the cave rat king", "Reached level 10 in 3 days of play"}));
    EXPECT_EQ(panel().penghitung()->text(), "2");
    tangkap("panel_karakter_legenda_1280.png");

    // The fifteenth box of the equipment grid is the status button.
    klik(panel().kotak_pakai(12)->parent()->child(14));
    EXPECT_EQ(panel().tab(), ui::PanelKarakter::STATUS);
    // Each row is "label|value", drawn from both sources: nation, might, grace, will, vita and
    // mana come from the stats, the rest from the full status. Nation 0 reads as "Exile", and AC
    // is the full status's -5, not the 3 of the stats.
    EXPECT_EQ(panel().teks_daftar(), (std::vector<std::string>{
                                         "CLAN|Moon Guard", "C.T.|Scout", "NATION|Exile   NONE", "PARTNER|Ayu",
                                         "MGT / GRC / WIL|14   9   11", "AC|-5", "DAMAGE / HIT|29   22",
                                         "NEXT LEVEL|1,234,567", "MAX VITA|2,400", "MAX MANA|1,100",
                                         "ALLOW GROUP|Yes", "ALLOW TRADE|No"}));
    tangkap("panel_karakter_status_1280.png");

    // The tab stays while the panel is closed; a new opening asks again.
    klik(panel().tombol_tutup());
    // The request from the first opening is still waiting here. Without this it would be counted
    // together with the new one.
    peta.take();
    u.buka_panel(dunia::JenisPanel::KARAKTER);
    diam(2);
    EXPECT_EQ(panel().tab(), ui::PanelKarakter::STATUS);
    auto got = terima_sampai([](const std::vector<Frame>& f) { return !dengan_op(f, OP_MINTA_STATUS).empty(); });
    EXPECT_EQ(dengan_op(got, OP_MINTA_STATUS).size(), 1u);
}

TEST_F(KarakterLoopback, TheHelmSwitchSendsToggle14OnlyForRealChangesAlsoTwiceBeforeTheAnswer) {
    masuk();
    if (HasFatalFailure()) return;
    isi();
    u.buka_panel(dunia::JenisPanel::KARAKTER);
    diam(3);
    ui::Centang* helm = panel().centang_helm();
    EXPECT_FALSE(helm->is_pressed());  // the flag is set: the helm shows
    EXPECT_EQ(helm->tooltip_text, "Hide helm");
    peta.take();
    klik(helm);
    EXPECT_TRUE(helm->is_pressed());
    // Changed back before the server's answer: the pending state counts.
    klik(helm);
    // The last stats still say the helm is shown. Compared with those, the second click would look
    // like no change, only one toggle would go out and the server would be left with the helm
    // hidden.
    EXPECT_FALSE(helm->is_pressed());
    auto got = terima_sampai([](const std::vector<Frame>& f) { return dengan_op(f, OP_PENGATURAN).size() >= 2; });
    const auto toggles = dengan_op(got, OP_PENGATURAN);
    ASSERT_EQ(toggles.size(), 2u);
    // Both directions send the same bytes, since the command flips the setting and doesn't name
    // the wanted state. One toggle too many would therefore leave the helm the wrong way round.
    for (const Bytes& b : toggles) EXPECT_EQ(b, (Bytes{0, 14, 0}));

    // The server reports the helm hidden: the box follows without sending,
    // and unticking it shows the helm again.
    protokol::Stats s;
    s.setting = 0;
    u.set_stats(s);
    diam(5);
    EXPECT_TRUE(helm->is_pressed());
    // take() also empties the queue, so the count after the next click covers that click alone.
    EXPECT_TRUE(dengan_op(peta.take(), OP_PENGATURAN).empty());
    klik(helm);
    EXPECT_FALSE(helm->is_pressed());
    got = terima_sampai([](const std::vector<Frame>& f) { return !dengan_op(f, OP_PENGATURAN).empty(); });
    EXPECT_EQ(dengan_op(got, OP_PENGATURAN).size(), 1u);
}

TEST_F(KarakterLoopback, UnequipAllAndTheWornBoxMenuSendTheUnequipCommands) {
    masuk();
    if (HasFatalFailure()) return;
    isi();
    u.buka_panel(dunia::JenisPanel::KARAKTER);
    diam(3);
    peta.take();
    klik(panel().tombol_lepas_semua());
    // One removal goes out for each of the 14 positions, though only two of them hold an item.
    auto got = terima_sampai([](const std::vector<Frame>& f) { return dengan_op(f, OP_LEPAS).size() >= 14; });
    EXPECT_EQ(dengan_op(got, OP_LEPAS).size(), 14u);

    // An empty box opens nothing; a worn one the item panel, whose UNEQUIP sends that part.
    klik(panel().kotak_pakai(12)->tombol());
    EXPECT_FALSE(u.info_barang().terbuka());
    klik(panel().kotak_pakai(3)->tombol());
    ASSERT_TRUE(u.info_barang().terbuka());
    // Fatal because the next line dereferences this pointer.
    ASSERT_NE(u.info_barang().tombol("UNEQUIP"), nullptr);
    klik(u.info_barang().tombol("UNEQUIP"));
    got = terima_sampai([](const std::vector<Frame>& f) { return !dengan_op(f, OP_LEPAS).empty(); });
    ASSERT_EQ(dengan_op(got, OP_LEPAS).size(), 1u);
    // The removal code is the equipment index plus one: index 3 gives 4.
    EXPECT_EQ(dengan_op(got, OP_LEPAS)[0], (Bytes{4}));  // the helm's part
}

TEST_F(KarakterLoopback, DropAsksHowMuchGoldInTheChatFieldAndDropsAtMostTheGoldHeld) {
    masuk();
    if (HasFatalFailure()) return;
    isi();
    u.buka_panel(dunia::JenisPanel::KARAKTER);
    diam(3);
    peta.take();
    // An empty jumlah means that the answer must send no command.
    struct Kasus {
        const char* jawab;
        std::optional<uint32_t> jumlah;
    };
    // "1,000" is read by its digits as 1000, 99999999 is cut to the 1234567 held, and "none" has
    // no digits. The second case still expects the full 1234567 after 1000 was dropped: the client
    // doesn't subtract by itself but goes by the last stats.
    for (const Kasus& k : {Kasus{"1,000", 1000u}, Kasus{"99999999", 1234567u}, Kasus{"none", std::nullopt}}) {
        if (!panel().terbuka()) u.buka_panel(dunia::JenisPanel::KARAKTER);
        diam(2);
        klik(panel().tombol_drop());
        EXPECT_TRUE(u.fokus_teks()) << k.jawab;
        d.type_text(k.jawab);
        d.press_key(mesin::key::RETURN);
        // For "none" the condition never becomes true, so the wait has to run out before the empty
        // result means anything.
        auto got = terima_sampai([](const std::vector<Frame>& f) { return !dengan_op(f, OP_BUANG_EMAS).empty(); });
        const auto drop = dengan_op(got, OP_BUANG_EMAS);
        if (!k.jumlah) {
            EXPECT_TRUE(drop.empty()) << k.jawab;
            continue;
        }
        ASSERT_EQ(drop.size(), 1u) << k.jawab;
        const uint32_t n = *k.jumlah;
        // The amount travels as four bytes, highest first: 1000 is 0, 0, 3, 232 and 1234567 is 0,
        // 18, 214, 135.
        EXPECT_EQ(drop[0], (Bytes{(uint8_t)(n >> 24), (uint8_t)(n >> 16), (uint8_t)(n >> 8), (uint8_t)n})) << k.jawab;
    }
    // Without gold nothing is asked.
    protokol::Stats s;
    s.gold = 0;
    u.set_stats(s);
    if (!panel().terbuka()) u.buka_panel(dunia::JenisPanel::KARAKTER);
    diam(2);
    klik(panel().tombol_drop());
    EXPECT_FALSE(u.fokus_teks());
}

TEST_F(KarakterLoopback, ABurstOfBagRecordsRebuildsOncePerFrameAndNotDuringADrag) {
    masuk();
    if (HasFatalFailure()) return;
    isi();
    u.buka_panel(dunia::JenisPanel::KARAKTER);
    diam(3);
    // Opening the panel has already caused rebuilds, so the test compares with this count and not
    // with zero.
    const int sebelum = panel().jumlah_segarkan();
    // All twenty records arrive before the next frame, which must answer them with a single
    // rebuild.
    for (int i = 1; i <= 20; ++i) u.set_barang(i, protokol::InfoBarang{i, 5, 0, "Apple", "Apple", i, true, 0, ""});
    diam(1);
    EXPECT_EQ(panel().jumlah_segarkan(), sebelum + 1);
    EXPECT_EQ(panel().penghitung()->text(), "20 / 30");

    // A drag from anywhere holds the rebuild until it ends.
    auto* sumber = u.tree().root().add<gui::ColorRect>();
    sumber->set_position({1100, 650});
    sumber->set_size({60, 60});
    // What the drag carries doesn't matter here. The source lies outside the panel's own controls,
    // to show that the hold applies to a foreign drag too.
    sumber->drag_data_fn = [](Vec2) { return std::any(7); };
    // The press lands in the middle of the 60 x 60 source, at 1100 + 30 and 650 + 30. Frames pass
    // between the moves so that each is handled on its own.
    d.mouse_down({1130, 680});
    d.step();
    d.mouse_move({1100, 600});
    d.step();
    d.mouse_move({1000, 500});
    diam(2);
    // Without a drag really under way, the unchanged count below would prove nothing.
    ASSERT_TRUE(u.tree().is_dragging());
    const int saat_drag = panel().jumlah_segarkan();
    for (int i = 21; i <= 25; ++i) u.set_barang(i, protokol::InfoBarang{i, 5, 0, "Apple", "Apple", 1, true, 0, ""});
    diam(3);
    EXPECT_EQ(panel().jumlah_segarkan(), saat_drag);
    d.mouse_up({1000, 500});
    diam(3);
    // The five held-back records cost one rebuild after the release, and the counter's 25 shows
    // that none was lost.
    EXPECT_EQ(panel().jumlah_segarkan(), saat_drag + 1);
    EXPECT_EQ(panel().penghitung()->text(), "25 / 30");
}

TEST_F(KarakterLoopback, ThePhoneModeFitsThePanelAndKeepsTheBoardInTheCorner) {
    masuk();
    if (HasFatalFailure()) return;
    d.app().set_window_size(800, 360);
    u.terapkan_tampilan(ui::ModeTampilan::HP, false);
    isi();
    u.set_durasi("Fire Shield", 600);
    diam(3);
    // The corner margin is 8 in phone mode, against 10 on the desktop.
    EXPECT_EQ(u.area_papan().global_rect().pos(), Vec2(8, 8));
    tangkap("papan_karakter_hp.png");
    u.buka_panel(dunia::JenisPanel::KARAKTER);
    diam(3);
    // The limit is the size the interface tree reports, in the same units as global_rect(), and
    // not the window's 800. Only the horizontal fit of the close button is checked.
    const mesin::Vec2 layar = u.tree().view_size();
    const mesin::Rect r = panel().tombol_tutup()->global_rect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, layar.x);
    tangkap("panel_karakter_tas_hp.png");
    for (int tab : {ui::PanelKarakter::SPELLS, ui::PanelKarakter::LEGEND}) {
        klik(panel().tombol_tab(tab));
        EXPECT_EQ(panel().tab(), tab);
        // The tab's number goes into the file name, so renumbering the tabs renames these
        // pictures.
        tangkap("panel_karakter_" + std::to_string(tab) + "_hp.png");
    }
    klik(panel().kotak_pakai(12)->parent()->child(14));
    EXPECT_EQ(panel().tab(), ui::PanelKarakter::STATUS);
    tangkap("panel_karakter_status_hp.png");
}

TEST_F(KarakterLoopback, TheSessionEndEmptiesThePanelAndTheBoard) {
    masuk();
    if (HasFatalFailure()) return;
    isi();
    u.set_durasi("Fire Shield", 90);
    u.buka_panel(dunia::JenisPanel::KARAKTER);
    diam(3);
    // Called with the panel still open and a buff still running: clearing the session must close
    // the one and drop the other without help from the test.
    u.bersihkan_sesi();
    diam(2);
    EXPECT_FALSE(panel().terbuka());
    EXPECT_FALSE(panel().status().has_value());
    EXPECT_TRUE(panel().daftar_pakai().empty());
    EXPECT_FALSE(panel().kotak_pakai(0)->terisi());
    EXPECT_TRUE(u.papan_karakter().sihir().empty());
    EXPECT_EQ(u.kelas(), "");
    // Back to the height without a buff row, so the area doesn't keep the size from the ended
    // session.
    EXPECT_EQ(u.area_papan().size().y, 88);
}

}  // namespace
