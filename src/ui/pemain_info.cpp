/*
 * Shows one player's profile from a private copy, so tab switches and shortcuts never depend on
 * the caller's data. Opening stores the copy first, then fills the title, the detail column and
 * the tab body from it, and shows the panel last. Switching tabs empties the body and fills it
 * again from the same copy. The shortcuts read that copy when pressed and report through
 * callbacks, which may be unset. Clearing the session empties the copy together with the texts
 * made from it.
 */
#include "ui/pemain_info.h"

#include <algorithm>
#include <array>

#include "gui/containers.h"
#include "gui/style.h"
#include "gui/widgets.h"
#include "mesin/log.h"
#include "ui/pemain_daftar.h"
#include "ui/ui_gaya.h"

namespace ui {

using namespace gui;
using mesin::Color;

namespace {

// Indexed by slot number. A name left out would still compile and leave a null pointer at the end,
// so the list must keep JUMLAH_SLOT entries.
constexpr std::array<const char*, PanelInfoPemain::JUMLAH_SLOT> NAMA_SLOT{
    "Weapon", "Armor", "Shield", "Helm", "Left Ring", "Right Ring", "Left Accessory",
    "Right Accessory", "Face Accessory", "Crown", "Mantle", "Necklace", "Boots", "Coat"};
// The order of the character panel's equipment grid.
constexpr std::array<int, PanelInfoPemain::JUMLAH_SLOT> URUT_PAKAI{8, 3, 9, 0, 1, 2, 4, 13, 5, 6, 10, 7, 11, 12};
constexpr Color ABU{0.68f, 0.68f, 0.68f, 1};

// Gives a slot's place in URUT_PAKAI: slot 8 gives 0, slot 3 gives 1, slot 0 gives 3. A slot
// missing from the table gives 14, one past the last place, and so sorts behind the known ones.
int urutan(int slot) {
    auto it = std::find(URUT_PAKAI.begin(), URUT_PAKAI.end(), slot);
    return (int)(it - URUT_PAKAI.begin());
}

// Expanding gives the label the width its row has left beside a fixed-width caption, and the text
// wraps within that width.
Label* teks_bungkus(Control* induk, const std::string& teks, int ukuran, Color warna) {
    auto* l = induk->add<Label>(teks);
    l->set_font_size(ukuran);
    l->set_color(warna);
    l->set_autowrap(true);
    l->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    return l;
}

// Changes only the look. A button that is not lit can still be pressed, which lets tukar() explain
// a refusal. Both cases set a style because the same buttons are dressed again for each profile.
void sorot(Button* b, bool nyala) {
    if (!nyala) {
        UiGaya::gaya_tombol(b, 28);
        return;
    }
    StyleBox s;
    s.set_bg(PanelInfoPemain::SOROT).set_radius_all(28).set_border_all(2, Color(1.0f, 0.93f, 0.6f, 1));
    StyleBox p = s;
    p.set_bg(Color(1.0f, 0.85f, 0.35f, 1));
    b->styles.set_all(make_style(s));
    b->styles.pressed = make_style(p);
    b->has_font_colors = true;
    b->font_colors.set_all(Color(0.25f, 0.15f, 0.02f, 1));
}

}  // namespace

// Slot numbers come from the profile, so the range is tested before the cast and the lookup. For
// -1 or 14 the row gets an empty caption but still shows its item.
const char* PanelInfoPemain::nama_slot(int slot) {
    return slot >= 0 && slot < JUMLAH_SLOT ? NAMA_SLOT[(size_t)slot] : "";
}

// Builds the fixed frame once. The pointers kept here are what the other methods refill, so they
// must be set before any of those run.
PanelInfoPemain::PanelInfoPemain() : Panel("PanelInfoPemain", SifatPanel{.layar_penuh = true}) {
    BingkaiPanel b = UiGaya::bingkai_panel(this, 820, 520);
    set_lapis(b.layer);
    auto* atas = b.kolom->add<HBox>();
    _judul = atas->add<Label>();
    _judul->set_font_size(23);
    _judul->set_color(UiGaya::EMAS);
    _judul->set_ellipsis(true);
    _judul->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    auto* x = atas->add<Button>("X");
    x->name = "tutup";
    x->set_custom_minimum_size({44, 44});
    StyleBox sx;
    sx.set_bg(Color(0.45f, 0.08f, 0.06f, 0.95f)).set_radius_all(22).set_border_all(2, Color(0.9f, 0.5f, 0.4f, 1));
    x->styles.set_all(make_style(sx));
    x->pressed.connect([this] { tutup(); });

    auto* badan = b.kolom->add<HBox>();
    badan->set_separation(14);
    badan->size_flags_v = size_flags::FILL | size_flags::EXPAND;
    _detail = badan->add<VBox>();
    _detail->set_custom_minimum_size({250, 0});
    _detail->set_separation(6);

    auto* kanan = badan->add<VBox>();
    kanan->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    auto* tab = kanan->add<HBox>();
    tab->set_separation(8);
    _tab_pakai = tab->add<Button>("EQUIPMENT");
    _tab_legenda = tab->add<Button>("LEGEND");
    for (Button* t : {_tab_pakai, _tab_legenda}) {
        UiGaya::gaya_tombol(t, 8);
        t->set_custom_minimum_size({150, 36});
    }
    _tab_pakai->name = "tab_perlengkapan";
    _tab_legenda->name = "tab_legenda";
    _tab_pakai->pressed.connect([this] { pilih_tab(false); });
    _tab_legenda->pressed.connect([this] { pilih_tab(true); });
    auto gulir_isi = std::make_unique<ScrollContainer>();
    gulir_isi->set_custom_minimum_size({0, 360});
    // Taken before the container is handed over below, since gulir_isi should not be used after
    // the move. The pointer stays good because only ownership moves, not the container itself.
    _isi = gulir_isi->add<VBox>();
    _isi->set_separation(6);
    _isi->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    UiGaya::bingkai_ceruk(kanan, std::move(gulir_isi), true);

    auto* sisi = badan->add<VBox>();
    sisi->set_separation(12);
    _tukar = UiGaya::pintasan(sisi, nullptr, "TRADE", [this] { tukar(); });
    _tukar->name = "tukar";
    _tukar->set_text("\u21C4");
    _grup = UiGaya::pintasan(sisi, nullptr, "GROUP", [this] { grup(); });
    _grup->name = "grup";
    _grup->set_text("\u263A");
}

void PanelInfoPemain::buka_info(const protokol::InfoPemain& info) {
    _info = info;
    _judul->set_text(info.kelas.empty() ? info.nama : mesin::strf("%s  (%s)", info.nama.c_str(), info.kelas.c_str()));
    _isi_detail();
    // Set before _isi_tab(), which reads it. Each profile thus starts on the equipment tab,
    // whichever tab the last one was left on.
    _tab_legenda_dipilih = false;
    _isi_tab();
    sorot(_tukar, info.boleh_tukar);
    sorot(_grup, info.boleh_grup);
    buka();
}

void PanelInfoPemain::_isi_detail() {
    _detail->queue_free_children();
    const auto baris = [this](const char* label, const std::string& nilai) {
        auto* row = _detail->add<HBox>();
        auto* l = row->add<Label>(label);
        l->set_font_size(15);
        l->set_color(ABU);
        l->set_custom_minimum_size({130, 0});
        teks_bungkus(row, nilai, 15, UiGaya::KRIM);
    };
    if (!_info.gelar.empty()) baris("Title", _info.gelar);
    // The rank is shown only beneath a clan; a rank that arrives without one is left out.
    if (!_info.klan.empty()) {
        baris("Clan", _info.klan);
        if (!_info.gelar_klan.empty()) baris("Rank", _info.gelar_klan);
    }
}

void PanelInfoPemain::pilih_tab(bool legenda) {
    _tab_legenda_dipilih = legenda;
    _isi_tab();
}

void PanelInfoPemain::_isi_tab() {
    _tab_pakai->font_colors.set_all(_tab_legenda_dipilih ? UiGaya::TAK_DIPILIH : UiGaya::SOROT_PILIH);
    _tab_legenda->font_colors.set_all(_tab_legenda_dipilih ? UiGaya::SOROT_PILIH : UiGaya::TAK_DIPILIH);
    _isi->queue_free_children();
    if (_tab_legenda_dipilih) {
        if (_info.legenda.empty()) {
            teks_bungkus(_isi, "No legends yet.", 15, ABU);
            return;
        }
        for (const protokol::TandaLegenda& t : _info.legenda) teks_bungkus(_isi, t.teks, 15, UiGaya::KRIM);
        return;
    }
    // The slot list takes precedence. The plain equipment text is used only when there are no
    // slots, and the fixed phrase only when both are empty.
    if (_info.slot.empty()) {
        teks_bungkus(_isi, _info.perlengkapan.empty() ? "Nothing visible." : _info.perlengkapan, 16, UiGaya::KRIM);
        return;
    }
    // Sorts a copy, so info() keeps the profile's own order. Slots 0, 8, 3 have places 3, 0, 1 and
    // are listed as 8, 3, 0. The stable sort leaves unknown slots, which all share place 14, in
    // the order they came.
    std::vector<protokol::SlotPemain> slot = _info.slot;
    std::stable_sort(slot.begin(), slot.end(), [](const auto& a, const auto& b) { return urutan(a.slot) < urutan(b.slot); });
    for (const protokol::SlotPemain& s : slot) {
        auto* row = _isi->add<HBox>();
        row->set_separation(8);
        auto* l = row->add<Label>(nama_slot(s.slot));
        l->set_font_size(14);
        l->set_color(ABU);
        l->set_custom_minimum_size({120, 0});
        teks_bungkus(row, s.nama, 16, UiGaya::KRIM);
    }
}

// Both refusals leave the panel open and name the player. Willingness is tested first, so a player
// who refuses trades gets that message even when the id is 0.
void PanelInfoPemain::tukar() {
    if (!_info.boleh_tukar) {
        if (minitext) minitext(mesin::strf("%s is not accepting trades.", _info.nama.c_str()));
        return;
    }
    if (_info.id == 0) {
        if (minitext) minitext(mesin::strf("Cannot trade with %s from here: click the player again.", _info.nama.c_str()));
        return;
    }
    // The id is still read from _info after closing, so closing must not clear the profile. The
    // same holds in grup().
    tutup();
    if (tukar_diminta) tukar_diminta(_info.id);
}

void PanelInfoPemain::grup() {
    tutup();
    // An unset own name never matches. Otherwise letter case is ignored, so "Budi" and "BUDI" are
    // the same player, and the callback gets an empty name.
    const bool sendiri = !_nama_sendiri.empty() && sama_tanpa_huruf_besar(_info.nama, _nama_sendiri);
    if (buka_grup) buka_grup(sendiri ? std::string() : _info.nama);
}

// The tab choice and the shortcut colours are left as they are, because buka_info() sets them
// again before the next profile is shown.
void PanelInfoPemain::bersihkan_sesi() {
    _info = {};
    _judul->set_text({});
    _detail->queue_free_children();
    _isi->queue_free_children();
}

}  // namespace ui
