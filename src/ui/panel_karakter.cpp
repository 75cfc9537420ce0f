/*
 * Shows a character's worn items, bag, spells, legend marks and status in one panel, and passes
 * clicks on as signals for others to act on. Stats and status are pushed in and stored, while bag
 * and spells are read from source functions at each rebuild. `segarkan` rebuilds everything for
 * the current `_tab`; `segarkan_tunda` merges a burst of changes into one rebuild and holds it
 * back during a drag. The helm tick box follows `SaklarHelm`, which keeps the player's wish until
 * a different setting arrives.
 */
#include "ui/panel_karakter.h"

#include <algorithm>
#include <cmath>

#include "aset/qvikonlegenda.h"
#include "aset/qvitem.h"
#include "gui/containers.h"
#include "gui/widgets.h"
#include "mesin/canvas.h"
#include "ui/centang.h"
#include "ui/ikon_sihir.h"
#include "ui/panel_karakter_ikon.h"
#include "ui/ui_gaya.h"

namespace ui {

using namespace gui;
using mesin::Color;
using mesin::Vec2;

// --- tables -----------------------------------------------------------------------

const std::array<const char*, PanelKarakter::SLOT_PAKAI> PanelKarakter::NAMA_SLOT{
    "Weapon",         "Armor", "Shield", "Helm",   "Left Ring", "Right Ring", "Left Accessory", "Right Accessory",
    "Face Accessory", "Crown", "Mantle", "Necklace", "Boots",   "Coat"};
// Indexed by slot number like `NAMA_SLOT`; the two rings share a drawing, as do the two side
// accessories.
const std::array<const char*, PanelKarakter::SLOT_PAKAI> PanelKarakter::SILUET_PAKAI{
    "pedang", "baju", "perisai", "helm", "sarung", "sarung", "bintang", "bintang", "wajah", "mahkota", "jubah",
    "kalung", "sepatu", "mantel"};
// Slot numbers in the order the boxes are placed, three to a row: 8, 3, 9 puts face accessory,
// helm and crown on top. Each slot must appear exactly once, because this list drives the creation
// of `_kotak` and `segarkan` uses every entry of it. The 14 boxes and the STATUS button fill five
// rows.
const std::array<int, PanelKarakter::SLOT_PAKAI> PanelKarakter::URUT_PAKAI{8, 3, 9, 0, 1, 2, 4, 13, 5, 6, 10, 7, 11, 12};

namespace {

// Position of "Helm" in `NAMA_SLOT`; the hide switch is attached to this box.
constexpr int SLOT_HELM = 3;
constexpr Color JUDUL{1, 0.85f, 0.5f, 1};
constexpr Color ABU{0.68f, 0.68f, 0.68f, 1};
constexpr Color TAB_PILIH{1, 0.88f, 0.55f, 1};
constexpr Color MERAH_GELAP{0.55f, 0.1f, 0.08f, 0.95f};
constexpr Color TAN{0.76f, 0.6f, 0.35f, 1};
constexpr Color TAN_TEPI{0.45f, 0.32f, 0.15f, 1};
constexpr int BAG_MAKS = 255;  // bag slots travel as one byte

// `nama_negara` and `nama_totem` hold the lengths of these two tables, 5 and 4, as plain numbers,
// so a new entry needs its bound raised too.
const char* const NEGARA[] = {"Exile", "The Empire of Cathay", "Hon by the Sea", "Cold Iron", "San Lisban"};
const char* const TOTEM[] = {"Phoenix", "Tiger", "Turtle", "Dragon"};
// Indexed by `_tab`. There are four titles but three labels below, because STATUS is reached from
// the equipment grid and has no button in the top row.
const char* const JUDUL_TAB[] = {"INVENTORY  \xC2\xB7  hold and drag to move", "SPELLS  \xC2\xB7  hold and drag to the hotbar",
                                 "LEGEND LIST", "STATUS"};
const char* const LABEL_TAB[] = {"INVENTORY", "SPELLS", "LEGEND LIST"};

void gaya_merah(Button* b, float radius) {
    StyleBox s;
    s.set_bg(MERAH_GELAP).set_radius_all(radius).set_border_all(2, Color(1, 1, 1, 0.25f)).set_margins(6, 4);
    // Goes first, so that the darker copy then replaces the pressed state alone; in the other
    // order it would be overwritten.
    b->styles.set_all(make_style(s));
    StyleBox p = s;
    p.set_bg(Color(0.35f, 0.05f, 0.04f, 0.95f));
    b->styles.pressed = make_style(p);
    b->has_font_colors = true;
    b->font_colors.set_all(Color(1, 0.93f, 0.85f));
}

// An unknown value reads "No".
std::string ya_tidak(const std::optional<bool>& b) { return b.value_or(false) ? "Yes" : "No"; }

// A plain spell box of the spells tab: the spell's icon, its name as tooltip.
class KotakSihirPolos : public Control {
public:
    explicit KotakSihirPolos(std::string nama) : _nama(std::move(nama)) {
        tooltip_text = _nama;
        mouse_filter = MouseFilter::Pass;
    }

protected:
    Vec2 _minimum_size() const override { return {PanelKarakter::KOTAK_KAR, PanelKarakter::KOTAK_KAR}; }
    void _draw(mesin::Canvas& c) override {
        c.fill_rounded_rect({0, 0, size().x, size().y}, 6, Color(0, 0, 0, 0.35f), true);
        // The picture is found by the spell's name and drawn 5 in from each side.
        IKON_SIHIR.gambar(c, {5, 5, size().x - 10, size().y - 10}, _nama);
    }

private:
    std::string _nama;
};

}  // namespace

// --- the helm switch -------------------------------------------------------------------

bool SaklarHelm::set_setting(std::optional<int64_t> setting) {
    // A changed setting ends the pending wish, while a repeat of the known one leaves it standing.
    // The comparison has to come before `_setting` is overwritten. The first setting to arrive
    // counts as changed.
    if (setting && setting != _setting) _tertunda.reset();
    if (setting) _setting = setting;
    return !helm_tampil();
}

bool SaklarHelm::helm_tampil() const {
    // The pending wish wins over the stored setting. With neither, the helm counts as shown.
    if (_tertunda) return *_tertunda;
    return !_setting || (*_setting & FLAG_HELM) != 0;
}

bool SaklarHelm::ubah(bool sembunyi) {
    const bool tampil = helm_tampil();
    // Ticked means hidden: a wish equal to the shown state is a change.
    if (sembunyi != tampil) return false;
    // With the helm shown and the box ticked, `sembunyi` and `tampil` are both true: the wish
    // becomes "not shown" and the result tells the caller to send a request. A second call with
    // true then finds `tampil` false and asks for nothing.
    _tertunda = !tampil;
    return true;
}

// --- the equipment box -----------------------------------------------------------------

KotakPakai::KotakPakai(int slot, std::string nama_slot, std::string siluet)
    : _slot(slot), _nama_slot(std::move(nama_slot)) {
    name = "KotakPakai";
    mouse_filter = MouseFilter::Pass;
    // The children go in from back to front: silhouette, item picture, count, and last the flat
    // button that covers the box and takes the presses.
    _siluet = add<IkonSlot>(std::move(siluet));
    _siluet->set_anchors_and_offsets_preset(Preset::FullRect);
    _gambar = add<TextureRect>();
    _gambar->set_anchors_and_offsets_preset(Preset::FullRect);
    _gambar->set_offsets(6, 6, -6, -6);
    _gambar->set_expand(true);
    _gambar->mouse_filter = MouseFilter::Ignore;
    _jumlah = add<Label>();
    _jumlah->set_anchors_and_offsets_preset(Preset::FullRect);
    _jumlah->set_offsets(0, 0, -4, -2);
    _jumlah->set_align(HAlign::Right, VAlign::Bottom);
    _jumlah->set_font_size(12);
    _jumlah->set_outline(2);
    _tombol = add<Button>();
    _tombol->set_flat(true);
    _tombol->set_anchors_and_offsets_preset(Preset::FullRect);
    _tombol->focus_mode = FocusMode::None;
    _tombol->pressed.connect([this] { ditekan.emit(_slot); });
    // Needs every child above to exist, so it stays at the end.
    kosongkan();
}

Vec2 KotakPakai::_minimum_size() const { return {PanelKarakter::KOTAK_KAR, PanelKarakter::KOTAK_KAR}; }

void KotakPakai::_draw(mesin::Canvas& c) {
    c.fill_rounded_rect({0, 0, size().x, size().y}, 6, TAN, true);
    c.stroke_rounded_rect({1, 1, size().x - 2, size().y - 2}, 6, TAN_TEPI, 2);
}

// Shows an item in place of the silhouette. The picture may be null; the tooltip still names the
// item. A number appears from 2 upwards. Worn boxes prefix the slot, as in "Helm - " and the
// item's name, while bag boxes have no slot name and show the item alone.
void KotakPakai::isi(std::shared_ptr<mesin::Texture> gambar, const std::string& nama, int64_t jumlah) {
    _nama = nama;
    _gambar->set_texture(std::move(gambar));
    _jumlah->set_text(jumlah > 1 ? UiGaya::ribuan(jumlah) : "");
    _siluet->hide();
    _tombol->tooltip_text = _nama_slot.empty() ? nama : _nama_slot + " - " + nama;
}

// Reverses all that `isi` sets, so a box can be filled and emptied in any order.
void KotakPakai::kosongkan() {
    _nama.clear();
    _gambar->set_texture(nullptr);
    _jumlah->set_text("");
    _siluet->show();
    _tombol->tooltip_text = _nama_slot;
}

// --- the panel -----------------------------------------------------------------------------

std::string PanelKarakter::nama_negara(int n) { return n >= 0 && n < 5 ? NEGARA[n] : "NONE"; }
std::string PanelKarakter::nama_totem(int t) { return t >= 0 && t < 4 ? TOTEM[t] : "NONE"; }

int PanelKarakter::kolom_untuk(float lebar_area, float lebar_bar) {
    // The scroll bar's width is set aside whether or not the bar shows, so its appearance does not
    // change the column count.
    const float pakai = lebar_area - lebar_bar - 2;
    // A row of n boxes has n - 1 gaps, so one gap is added before dividing. If boxes were 60 wide
    // with gaps of 6, 388 of usable width would give 394 / 66, rounded down to 5. The lower bound
    // of 1 covers an area that has no width yet.
    return std::max(1, (int)std::floor((pakai + JARAK_KAR) / (KOTAK_KAR + JARAK_KAR)));
}

PanelKarakter::PanelKarakter() : Panel("PanelKarakter", SifatPanel{true, true}) {
    BingkaiPanel b = UiGaya::bingkai_panel(this, LEBAR, TINGGI);
    set_lapis(b.layer);
    b.kolom->set_separation(10);
    _buat_atas(b.kolom);
    auto* badan = b.kolom->add<HBox>();
    badan->set_separation(14);
    badan->size_flags_v = size_flags::FILL | size_flags::EXPAND;
    _buat_kiri(badan);
    _buat_kanan(badan);
    _buat_samping(badan);

    // Until `set_sumber` replaces them, both sources return an empty map. It is static because a
    // reference is returned and must outlive the call.
    _tas = []() -> const std::map<int, protokol::InfoBarang>& {
        static const std::map<int, protokol::InfoBarang> kosong;
        return kosong;
    };
    _sihir = []() -> const std::map<int, protokol::InfoSihir>& {
        static const std::map<int, protokol::InfoSihir> kosong;
        return kosong;
    };
}

PanelKarakter::~PanelKarakter() {
    // The queued refresh captures `this` and must not run once the panel is gone. `_tunda` is 0
    // when nothing is queued.
    if (_tunda) mesin::Timers::main().cancel(_tunda);
}

void PanelKarakter::_buat_atas(Control* kolom) {
    auto* atas = kolom->add<HBox>();
    atas->set_separation(10);
    _judul = atas->add<Label>();
    _judul->set_font_size(23);
    _judul->set_color(JUDUL);
    _level = atas->add<Label>();
    _level->set_font_size(16);
    _level->set_color(ABU);
    // An empty control that takes up the spare width and so pushes the tabs and the close button
    // to the right.
    atas->add<Control>()->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    for (int i = 0; i < 3; ++i) {
        auto* t = atas->add<Button>(LABEL_TAB[i]);
        t->set_custom_minimum_size({146, 38});
        t->set_font_size(14);
        t->focus_mode = FocusMode::None;
        UiGaya::gaya_tombol(t, 8);
        t->pressed.connect([this, i] { _pilih_tab(i); });
        _tombol_tab[(size_t)i] = t;
    }
    _tutup = atas->add<Button>("X");
    _tutup->set_custom_minimum_size({38, 38});
    _tutup->focus_mode = FocusMode::None;
    gaya_merah(_tutup, 19);
    _tutup->pressed.connect([this] { tutup(); });
}

void PanelKarakter::_buat_kiri(Control* baris) {
    auto* kiri = baris->add<VBox>();
    kiri->set_separation(8);
    auto* kepala = kiri->add<HBox>();
    kepala->set_separation(6);
    auto* label = kepala->add_child(UiGaya::label_kecil("EQUIPMENT"));
    label->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    _lepas_semua = kepala->add<Button>("UNEQUIP ALL");
    _lepas_semua->set_custom_minimum_size({0, 26});
    _lepas_semua->set_font_size(12);
    _lepas_semua->focus_mode = FocusMode::None;
    UiGaya::gaya_tombol(_lepas_semua, 6);
    _lepas_semua->pressed.connect([this] { lepas_semua.emit(); });

    auto* kisi = kiri->add<GridContainer>();
    kisi->set_columns(3);
    kisi->set_separation(JARAK_KAR, JARAK_KAR);
    for (int slot : URUT_PAKAI) {
        auto* k = kisi->add<KotakPakai>(slot, NAMA_SLOT[(size_t)slot], SILUET_PAKAI[(size_t)slot]);
        k->ditekan.connect([this](int s) { pakai_ditekan.emit(s); });
        _kotak[(size_t)slot] = k;
    }
    auto* status = kisi->add<Button>("STATUS");
    status->set_custom_minimum_size({KOTAK_KAR, KOTAK_KAR});
    status->set_font_size(12);
    status->focus_mode = FocusMode::None;
    UiGaya::gaya_tombol(status, 6);
    status->pressed.connect([this] { _pilih_tab(STATUS); });

    // The helm's switch sits on the helm's box, above its button.
    _helm = _kotak[SLOT_HELM]->add<Centang>("HIDE");
    _helm->set_anchors_and_offsets_preset(Preset::TopRight);
    // Measured from the box's top right corner: an area 56 wide and 22 high, 2 in from the edges.
    _helm->set_offsets(-58, 2, -2, 24);
    _helm->set_custom_minimum_size({0, 18});
    _helm->tooltip_text = "Hide helm";
    _helm->set_pressed(!_saklar.helm_tampil(), true);
    // Programmatic changes that repeat the shown state are harmless here, since `ubah` answers
    // false for them.
    _helm->toggled.connect([this](bool t) { _helm_diubah(t); });

    kiri->add<Control>()->size_flags_v = size_flags::FILL | size_flags::EXPAND;
    auto* emas = kiri->add<HBox>();
    emas->set_separation(6);
    _emas = emas->add<Label>("GOLD: 0");
    _emas->set_font_size(17);
    _emas->set_color(UiGaya::EMAS);
    _emas->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    _drop = emas->add<Button>("DROP");
    _drop->set_custom_minimum_size({96, 34});
    _drop->focus_mode = FocusMode::None;
    gaya_merah(_drop, 8);
    _drop->pressed.connect([this] { drop_diminta.emit(); });
}

void PanelKarakter::_buat_kanan(Control* baris) {
    auto* kanan = baris->add<VBox>();
    kanan->set_separation(6);
    kanan->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    auto* kepala = kanan->add<HBox>();
    _judul_isi = static_cast<Label*>(kepala->add_child(UiGaya::label_kecil("")));
    _judul_isi->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    _penghitung = static_cast<Label*>(kepala->add_child(UiGaya::label_kecil("")));
    _gulir = kanan->add<ScrollContainer>();
    _gulir->size_flags_v = size_flags::FILL | size_flags::EXPAND;
    // The width is known only after layout, so the columns are counted again at each resize;
    // `KOLOM_TAS` is just the starting value.
    _gulir->resized.connect([this] { _atur_kolom(); });
    _isi = _gulir->add<VBox>();
    _isi->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    // Grid, list and any control given to `set_isi_tab` share this scroll area; `segarkan` decides
    // which of them is visible.
    _kisi = _isi->add<GridContainer>();
    _kisi->set_columns(KOLOM_TAS);
    _kisi->set_separation(JARAK_KAR, JARAK_KAR);
    _daftar = _isi->add<VBox>();
    _daftar->set_separation(8);
    _daftar->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    UiGaya::pasang_gulir_sentuh(*_gulir);
}

void PanelKarakter::_buat_samping(Control* baris) {
    auto* samping = baris->add<VBox>();
    samping->set_separation(10);
    // Makes a press handler for one target panel. `j` is captured by value because `ke` has long
    // returned when the handler runs. This panel closes before the other is asked for.
    const auto ke = [this](dunia::JenisPanel j) {
        return [this, j] {
            tutup();
            buka_lain.emit(j);
        };
    };
    UiGaya::pintasan(samping, nullptr, "BULLETIN", ke(dunia::JenisPanel::PAPAN));
    UiGaya::pintasan(samping, nullptr, "CRAFTING", ke(dunia::JenisPanel::RACIK));
    UiGaya::pintasan(samping, nullptr, "EXCHANGE", {});
    UiGaya::pintasan(samping, nullptr, "GROUP", ke(dunia::JenisPanel::GRUP));
}

void PanelKarakter::_atur_kolom() {
    const int k = kolom_untuk(_gulir->size().x, theme().scroll_bar_width);
    // Set only on a change, as this runs at each resize and after each rebuild.
    if (k != _kisi->columns()) _kisi->set_columns(k);
}

// --- feeding -------------------------------------------------------------------------------

void PanelKarakter::set_sumber(std::function<const std::map<int, protokol::InfoBarang>&()> tas,
                               std::function<const std::map<int, protokol::InfoSihir>&()> sihir) {
    // An empty function leaves the present source in place, so `_tas` and `_sihir` can be called
    // without a test.
    if (tas) _tas = std::move(tas);
    if (sihir) _sihir = std::move(sihir);
}

Control* PanelKarakter::set_isi_tab(int tab, std::unique_ptr<Control> isi) {
    // Only the two grid tabs take a replacement. For another tab the content handed over is
    // destroyed with the parameter, and the caller gets null.
    if ((tab != INVENTORY && tab != SPELLS) || !isi) return nullptr;
    Control*& ada = _isi_tab[(size_t)tab];
    if (ada) ada->queue_free();
    // The control tree takes ownership. `ada` refers to the array entry, so this also records the
    // plain pointer that `segarkan` looks up.
    ada = _isi->add_child(std::move(isi));
    ada->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    // Stays hidden until `segarkan` finds its tab selected.
    ada->set_visible(false);
    if (terbuka()) segarkan();
    return ada;
}

void PanelKarakter::set_nama(const std::string& nama, const std::string& kelas) {
    _nama_karakter = nama;
    _kelas = kelas;
    _judul->set_text(_kelas.empty() ? _nama_karakter : _nama_karakter + "  (" + _kelas + ")");
}

void PanelKarakter::isi_stats(const protokol::Stats& s) {
    // Lists the fields the panel displays. A field shown but not compared here would change
    // without causing a rebuild.
    const auto sama = [](const protokol::Stats& a, const protokol::Stats& b) {
        return a.level == b.level && a.gold == b.gold && a.negara == b.negara && a.totem == b.totem &&
               a.might == b.might && a.grace == b.grace && a.will == b.will && a.ac == b.ac &&
               a.max_hp == b.max_hp && a.max_mp == b.max_mp && a.maks_tas == b.maks_tas;
    };
    // Must be worked out before `_stats` is overwritten.
    const bool berubah = !sama(_stats, s);
    _stats = s;
    // Kept apart from the comparison, so the tick box follows a received setting even when no
    // displayed number changed or the panel is closed.
    if (s.setting) _helm->set_pressed(_saklar.set_setting(s.setting), true);
    _level->set_text("Level " + std::to_string(_stats.level.value_or(0)));
    _emas->set_text("GOLD: " + UiGaya::ribuan(_stats.gold.value_or(0)));
    // Health and mana change all through a fight: only what the panel shows
    // rebuilds it.
    if (berubah) segarkan_tunda();
}

void PanelKarakter::isi_status(const std::optional<protokol::StatusPenuh>& s) {
    _status = s;
    if (terbuka()) segarkan();
}

// The pointers are stored, not owned, and read at each rebuild, so they must stay valid until
// replaced. With null, items and legend marks appear without pictures.
void PanelKarakter::pakai_aset(aset::QvItem* ikon_barang, aset::QvIkonLegenda* ikon_legenda) {
    _ikon_barang = ikon_barang;
    _ikon_legenda = ikon_legenda;
    if (terbuka()) segarkan();
}

std::vector<std::pair<int, std::string>> PanelKarakter::daftar_pakai() const {
    std::vector<std::pair<int, std::string>> r;
    if (!_status) return r;
    // Stops at the shorter of the received list and the panel's slots. The number in each pair is
    // the slot, not the position in the result: items worn in slots 0 and 3 keep 0 and 3.
    for (size_t i = 0; i < _status->pakai.size() && i < SLOT_PAKAI; ++i)
        if (!_status->pakai[i].nama.empty()) r.emplace_back((int)i, _status->pakai[i].nama);
    return r;
}

void PanelKarakter::bersihkan_sesi() {
    // Closing comes first; a refresh still in the queue then finds the panel closed and does
    // nothing. The level and gold texts are not reset here but rewritten at the next opening.
    tutup();
    _status.reset();
    _stats = {};
    _saklar.kosongkan();
    _helm->set_pressed(!_saklar.helm_tampil(), true);
    _nama_karakter.clear();
    _kelas.clear();
    _judul->set_text("");
    _setelah_drag = false;
    set_process(false);
    for (KotakPakai* k : _kotak) k->kosongkan();
    _kisi->queue_free_children();
    _daftar->queue_free_children();
}

// --- opening and tabs -------------------------------------------------------------------------

void PanelKarakter::buka_tab(int tab) {
    // An unknown tab leaves the last one selected, which keeps `JUDUL_TAB[_tab]` within its table.
    if (tab >= INVENTORY && tab <= STATUS) _tab = tab;
    buka();
}

void PanelKarakter::_saat_buka() {
    // The panel is not shown yet while this runs: refresh after it is.
    lapis()->show();
    // Ends in a full `segarkan`, so data that arrived while the panel was closed shows now.
    _pilih_tab(_tab);
}

void PanelKarakter::_pilih_tab(int n) {
    _tab = n;
    for (size_t i = 0; i < _tombol_tab.size(); ++i) {
        // With STATUS selected none of the three buttons matches, and all return to white.
        _tombol_tab[i]->set_self_modulate((int)i == n ? TAB_PILIH : mesin::colors::white);
        _tombol_tab[i]->queue_redraw();
    }
    segarkan();
}

void PanelKarakter::_helm_diubah(bool sembunyi) {
    // The signal names the setting but carries no wanted state, so it goes out only when `ubah`
    // reports a real change.
    if (_saklar.ubah(sembunyi)) pengaturan_diminta.emit(SaklarHelm::PENGATURAN_HELM);
}

// --- refreshing -------------------------------------------------------------------------------

void PanelKarakter::segarkan_tunda() {
    if (!terbuka()) return;
    // A rebuild frees the boxes, possibly the one a drag began on. The work is left to `_process`,
    // which watches for the end of the drag.
    if (ui() && ui()->is_dragging()) {
        _setelah_drag = true;
        set_process(true);
        return;
    }
    // One queued refresh serves every request made before it runs: ten calls in a row lead to one
    // rebuild.
    if (_antri) return;
    _antri = true;
    _tunda = mesin::Timers::main().defer([this] {
        // Reset before anything else, so that later requests can queue again and the destructor
        // has nothing to cancel.
        _antri = false;
        _tunda = 0;
        // Both conditions are tested again, since the panel may have closed or a drag begun
        // between queueing and running.
        if (!terbuka()) return;
        if (ui() && ui()->is_dragging()) {
            _setelah_drag = true;
            set_process(true);
            return;
        }
        segarkan();
    });
}

void PanelKarakter::_process(double) {
    if (!_setelah_drag) {
        set_process(false);
        return;
    }
    if (ui() && ui()->is_dragging()) return;
    _setelah_drag = false;
    set_process(false);
    // The panel may have closed during the drag; in that case the next opening rebuilds it.
    if (terbuka()) segarkan();
}

void PanelKarakter::segarkan() {
    ++_jumlah_segarkan;
    set_nama(_nama_karakter, _kelas);
    _level->set_text("Level " + std::to_string(_stats.level.value_or(0)));
    _emas->set_text("GOLD: " + UiGaya::ribuan(_stats.gold.value_or(0)));
    for (int i = 0; i < SLOT_PAKAI; ++i) {
        KotakPakai* k = _kotak[(size_t)i];
        // Null when no status has arrived or its list ends before this slot; the box is then
        // emptied like one with an unnamed item.
        const protokol::BarangPakai* b =
            _status && (size_t)i < _status->pakai.size() ? &_status->pakai[(size_t)i] : nullptr;
        if (b && !b->nama.empty())
            k->isi(_ikon_barang ? _ikon_barang->icon(b->ikon, b->warna) : nullptr, b->nama, 1);
        else
            k->kosongkan();
    }
    // Old children are only queued for deletion and still exist while the new ones are added
    // below, which is why `teks_daftar` has to skip them.
    _kisi->queue_free_children();
    _daftar->queue_free_children();
    const bool kisi = _tab == INVENTORY || _tab == SPELLS;
    // Looked up only for the grid tabs. On the list tabs `ganti` stays null, and the loop below
    // hides every replacement.
    Control* ganti = kisi ? _isi_tab[(size_t)_tab] : nullptr;
    _kisi->set_visible(kisi && !ganti);
    _daftar->set_visible(!kisi);
    for (size_t i = 0; i < _isi_tab.size(); ++i)
        if (_isi_tab[i]) _isi_tab[i]->set_visible(_isi_tab[i] == ganti && ganti);
    _judul_isi->set_text(JUDUL_TAB[_tab]);
    switch (_tab) {
        case INVENTORY: _isi_kisi_tas(); break;
        case SPELLS: _isi_kisi_sihir(); break;
        case LEGEND: _isi_legenda(); break;
        default: _isi_status(); break;
    }
    _atur_kolom();
}

void PanelKarakter::_isi_kisi_tas() {
    const auto& tas = _tas();
    // The stated capacity wins; without it the highest occupied slot is used, the last key of the
    // sorted map. Items in slots 1 and 7 and no capacity give a size of 7, the text "2 / 7" and
    // seven boxes, five of them empty.
    const int ukuran = std::clamp(_stats.maks_tas.value_or(tas.empty() ? 0 : tas.rbegin()->first), 0, BAG_MAKS);
    int terisi = 0;
    // Items outside slots 1 to `ukuran` are not counted, so the first number cannot exceed the
    // second.
    for (const auto& [slot, b] : tas) terisi += slot >= 1 && slot <= ukuran;
    _penghitung->set_text(std::to_string(terisi) + " / " + std::to_string(ukuran));
    // Comes after the counter, so the header is also right when a replacement control fills the
    // tab.
    if (_isi_tab[INVENTORY]) return;
    for (int slot = 1; slot <= ukuran; ++slot) {
        auto* k = _kisi->add<KotakPakai>(slot, "", "");
        auto it = tas.find(slot);
        if (it != tas.end())
            k->isi(_ikon_barang ? _ikon_barang->icon(it->second.icon, it->second.color) : nullptr, it->second.nama,
                   it->second.jumlah);
    }
}

void PanelKarakter::_isi_kisi_sihir() {
    const auto& sihir = _sihir();
    _penghitung->set_text(std::to_string(sihir.size()));
    if (_isi_tab[SPELLS]) return;
    // Spells follow slot order, with no blank boxes for unused slots.
    for (const auto& [slot, s] : sihir) _kisi->add<KotakSihirPolos>(s.nama);
}

void PanelKarakter::_isi_legenda() {
    // Gives the reference below something to bind to when there is no status, without copying the
    // list when there is.
    const std::vector<protokol::TandaLegenda> kosong;
    const auto& legenda = _status ? _status->legenda : kosong;
    _penghitung->set_text(std::to_string(legenda.size()));
    if (legenda.empty()) {
        auto* l = _daftar->add<Label>("No legends yet.");
        l->set_font_size(15);
        l->set_color(ABU);
        return;
    }
    for (const protokol::TandaLegenda& t : legenda) {
        auto* baris = _daftar->add<HBox>();
        baris->set_separation(10);
        auto* gambar = baris->add<TextureRect>();
        gambar->set_expand(true);
        gambar->stretch = StretchMode::Scale;
        gambar->set_custom_minimum_size({24, 24});
        gambar->size_flags_v = size_flags::SHRINK_CENTER;
        gambar->mouse_filter = MouseFilter::Ignore;
        if (_ikon_legenda) gambar->set_texture(_ikon_legenda->texture(t.ikon, t.warna));
        auto* teks = baris->add<Label>(t.teks);
        teks->set_font_size(15);
        teks->set_autowrap(true);
        teks->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    }
}

void PanelKarakter::_baris_status(const std::string& label, const std::string& nilai) {
    auto* baris = _daftar->add<HBox>();
    baris->set_separation(8);
    auto* l = baris->add<Label>(label);
    l->set_font_size(15);
    l->set_color(ABU);
    l->set_custom_minimum_size({190, 0});
    auto* v = baris->add<Label>(nilai);
    v->set_font_size(15);
    v->set_color(UiGaya::KRIM);
    v->set_autowrap(true);
    v->size_flags_h = size_flags::FILL | size_flags::EXPAND;
}

void PanelKarakter::_isi_status() {
    _penghitung->set_text("");
    // A default status stands in before the first one arrives, so the rows are still written, with
    // 0 for missing numbers and "No" for missing switches.
    const protokol::StatusPenuh d = _status.value_or(protokol::StatusPenuh{});
    const auto n = [](auto v) { return std::to_string(v); };
    _baris_status("CLAN", d.klan);
    _baris_status("C.T.", d.gelar_klan);
    // A missing nation falls back to 0, "Exile"; a missing totem to 4, which lies past the table
    // and reads "NONE".
    _baris_status("NATION", nama_negara(_stats.negara.value_or(0)) + "   " + nama_totem(_stats.totem.value_or(4)));
    _baris_status("PARTNER", d.pasangan);
    if (!d.gelar.empty()) _baris_status("TITLE", d.gelar);
    _baris_status("MGT / GRC / WIL", n(_stats.might.value_or(0)) + "   " + n(_stats.grace.value_or(0)) + "   " +
                                         n(_stats.will.value_or(0)));
    // The value from the full status goes first, then the one from the stats, then 0.
    _baris_status("AC", n(d.ac ? *d.ac : _stats.ac.value_or(0)));
    _baris_status("DAMAGE / HIT", n(d.dam.value_or(0)) + "   " + n(d.hit.value_or(0)));
    _baris_status("NEXT LEVEL", UiGaya::ribuan(d.tnl.value_or(0)));
    _baris_status("MAX VITA", UiGaya::ribuan(_stats.max_hp.value_or(0)));
    _baris_status("MAX MANA", UiGaya::ribuan(_stats.max_mp.value_or(0)));
    _baris_status("ALLOW GROUP", ya_tidak(d.boleh_grup));
    _baris_status("ALLOW TRADE", ya_tidak(d.boleh_tukar));
}

std::vector<std::string> PanelKarakter::teks_daftar() const {
    std::vector<std::string> r;
    for (const auto& c : _daftar->all_children()) {
        // Rows from before the last rebuild may still be waiting for deletion and would otherwise
        // be listed twice.
        if (c->is_queued_for_deletion()) continue;
        std::string baris;
        // Joins a row's labels with "|", so the label "AC" with the value 5 gives "AC|5". A legend
        // row yields its text alone, as the picture is not a label.
        for (const auto& k : c->all_children())
            if (const auto* l = dynamic_cast<const Label*>(k.get())) baris += (baris.empty() ? "" : "|") + l->text();
        // A label placed straight in the list, such as "No legends yet.", has no row around it and
        // is taken as it is.
        if (const auto* l = dynamic_cast<const Label*>(c.get())) baris = l->text();
        r.push_back(baris);
    }
    return r;
}

}  // namespace ui
