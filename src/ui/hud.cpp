/*
 * Builds the in-world controls, gives them default places and lays the player's own placement over
 * those. `tata_letak` computes the defaults that depend on mode and width, loads the saved layout
 * when the mode changes, and ends in `terapkan_tata`, which runs `_terapkan_satu` on the
 * registered elements. Since the result is written into the same offsets that hold the default,
 * `_tulisan` records what was added so that the next pass can take it off first. Controls built
 * elsewhere join through `daftar_elemen`.
 */
#include "ui/hud.h"

#include <algorithm>
#include <cmath>

#include "gui/widgets.h"
#include "mesin/log.h"
#include "mesin/text.h"
#include "kontrol/joystick.h"
#include "kontrol/tombol_arah.h"
#include "ui/kotak_chat.h"
#include "ui/minimap.h"

namespace ui {

using namespace gui;
using mesin::Color;

const char* teks_kontrol_gerak(KontrolGerak k) { return k == KontrolGerak::DPAD ? "dpad" : "joystick"; }

KontrolGerak kontrol_gerak_dari(const std::string& teks) {
    return teks == "dpad" ? KontrolGerak::DPAD : KontrolGerak::JOYSTICK;
}

Hud::Hud() {
    name = "Hud";
    mouse_filter = MouseFilter::Ignore;
    set_anchors_and_offsets_preset(Preset::FullRect);

    _minimap = add<Minimap>();
    _minimap->set_anchors(1, 0, 1, 0);
    _minimap->set_offsets(STATUS_KIRI, MINIMAP_ATAS, STATUS_KANAN, STATUS_ATAS);

    _status = add<Label>();
    _status->name = "status";
    _status->mouse_filter = MouseFilter::Ignore;
    _status->set_font_size(15);
    _status->set_color(Color(1, 1, 1));
    _status->set_outline(2, Color(0, 0, 0, 0.8f));
    _status->set_align(HAlign::Center);
    _status->set_ellipsis(true);
    _status->set_anchors(1, 0, 1, 0);
    _status->set_offsets(STATUS_KIRI, STATUS_ATAS, STATUS_KANAN, STATUS_ATAS + STATUS_TINGGI);
    _status->hide();

    _chat = add<KotakChat>();
    daftar_elemen("chat", _chat);
    daftar_elemen("minimap", _minimap);
    _menu = add<Button>("\u2261");
    _menu->name = "tombol_menu";
    UiGaya::gaya_tombol(_menu, 12);
    _menu->set_font_size(30);
    _menu->tooltip_text = "Menu";
    _menu->set_anchors(1, 0, 1, 0);
    _menu->set_offsets(MENU_KIRI, MENU_ATAS, MENU_KANAN, MENU_BAWAH);
    _menu->set_modulate(Color(1, 1, 1, _alfa));
    _menu->pressed.connect([this] { menu_ditekan.emit(); });
    daftar_elemen("menu", _menu);
    // Connected after the chat box exists, because `tata_letak` dereferences it.
    resized.connect([this] { tata_letak(_mode); });

    _exp = add<ProgressBar>();
    _exp->name = "bar_exp";
    _exp->mouse_filter = MouseFilter::Ignore;
    _exp->set_range(0, 100);
    UiGaya::warnai_bar(_exp, Color(0.85f, 0.68f, 0.32f, 0.85f));
    _exp->set_anchors(0, 1, 1, 1);
    _exp->set_offsets(0, -TINGGI_EXP, 0, 0);
    _label_exp = UiGaya::label_bar(_exp);
    _label_exp->set_color(Color(1, 1, 1));
    _label_exp->set_outline(2, Color(0, 0, 0, 0.8f));
    set_exp(0, 0);

    // The movement control comes first so that it is registered when `tata_letak` loads and
    // applies the saved layout.
    pasang_kontrol(KontrolGerak::JOYSTICK);
    tata_letak(_mode);
}

void Hud::tata_letak(ModeTampilan mode) {
    _mode = mode;
    // The chat box spans from the movement control's column to 20 left of
    // the hotbar, whose cells shrink with the room left between the sides.
    const bool hp = mode == ModeTampilan::HP;
    const float kiri = TEPI_BAWAH + UKURAN_BAWAH + 20;
    const float kanan = 30 + (hp ? SERANG_HP : SERANG_TABLET) + 20;
    const float lebar = size().x > 0 ? size().x : 1280.0f;
    const float ruang = lebar - kiri - kanan - 20 - CHAT_MIN;
    // The same sum as `Hotbar::ukuran_kotak`; change both together or the chat box and the grid
    // will overlap or drift apart. Tablet at 1280: 500 of room gives 95, capped to 87, so the grid
    // is 459 wide and the chat box runs from 230 to 709 short of the right edge, 341 wide.
    const float kotak = std::clamp(std::floor((ruang - 24) / 5), 48.0f, hp ? KOTAK_HOTBAR_HP : KOTAK_HOTBAR);
    const float lebar_hotbar = 5 * kotak + 24, tinggi_hotbar = 2 * kotak + 6;
    const float atas = (hp ? -30 - tinggi_hotbar : ATAS_BAWAH) - ANGKAT_EXP;
    // A resize in the same mode skips the load, so a layout given to `set_tata` but not saved
    // survives it.
    if (!_mode_tata || *_mode_tata != mode) {
        _mode_tata = mode;
        _tata = Tata{};
        _muat_tata_saja(mode);
    }
    // The keyboard's rise keeps the chat box; placed again once it is down.
    if (!_chat->terangkat()) {
        _chat->set_anchors(0, 1, 1, 1);
        _chat->set_offsets(kiri, atas, -(kanan + lebar_hotbar + 20), -30 - ANGKAT_EXP);
        _chat->lupakan_dasar();
    }
    terapkan_tata();
}

void Hud::pasang_kontrol(KontrolGerak jenis) {
    if (_kontrol) {
        _kontrol->batalkan();
        _kontrol->queue_free();
    }
    std::unique_ptr<kontrol::KontrolArah> k;
    if (jenis == KontrolGerak::DPAD) k = std::make_unique<kontrol::TombolArah>();
    else k = std::make_unique<kontrol::Joystick>();
    k->name = "gerak";
    k->set_anchors(0, 1, 0, 1);
    k->set_offsets(TEPI_BAWAH, ATAS_BAWAH - ANGKAT_EXP, TEPI_BAWAH + UKURAN_BAWAH, ATAS_BAWAH - ANGKAT_EXP + UKURAN_BAWAH);
    k->set_modulate(Color(1, 1, 1, _alfa));
    k->arah_berubah.connect([this](int a) { arah_berubah.emit(a); });
    // The tree takes ownership; `_kontrol` and the entry in `_elemen` are plain pointers and must
    // both be moved to the new control.
    _kontrol = static_cast<kontrol::KontrolArah*>(add_child(std::move(k)));
    _tulisan.erase("gerak");  // a new control at its default place
    daftar_elemen("gerak", _kontrol);
    arah_berubah.emit(-1);
    terapkan_tata();
}

void Hud::set_kontrol_tampil(bool tampil) {
    if (!_kontrol || _kontrol->visible() == tampil) return;
    if (!tampil) _kontrol->batalkan();
    _kontrol->set_visible(tampil);
}

void Hud::set_alfa_tombol(float alfa) {
    // Kept as well as applied, because `pasang_kontrol` gives it to the next movement control.
    _alfa = alfa;
    if (_kontrol) _kontrol->set_modulate(Color(1, 1, 1, alfa));
    _menu->set_modulate(Color(1, 1, 1, alfa));
}

void Hud::set_exp(int64_t exp, int persen) {
    // The bar is held to 0..100 while the text shows the percentage as given: 104 fills the bar
    // and reads "104%".
    _exp->set_value(std::clamp(persen, 0, 100));
    _label_exp->set_text(mesin::strf("EXP  %s   %d%%", mesin::thousands(exp).c_str(), persen));
}

void Hud::set_status(const std::string& teks) {
    _status->set_text(teks);
    // Visibility goes first: `_tata_status` returns at once for a hidden label.
    _status->set_visible(!teks.empty());
    _tata_status();
}

// --- the layout ----------------------------------------------------------------

namespace {

// Beyond any screen: a stored number this large is not a placement.
constexpr double TATA_MAKS = 16384;

}  // namespace

// {10, -20, 2.5} becomes an offset of (10, -20), scale 1.8 and no size change. An item beyond
// TATA_MAKS drops the whole entry, the scale included, instead of being clamped.
NilaiTata nilai_tata_dari(const mesin::SettingsValue::List& v) {
    if (v.size() < 3) return {};
    double n[5] = {0, 0, 1, 0, 0};
    for (size_t i = 0; i < 5 && i < v.size(); ++i) {
        n[i] = v[i].as_real(i == 2 ? 1.0 : 0.0);
        // Finiteness needs its own test: comparisons with NaN are false, so neither the limit nor
        // the clamp below would catch it.
        if (!std::isfinite(n[i]) || std::abs(n[i]) > TATA_MAKS) return {};
    }
    NilaiTata t;
    t.dx = (float)n[0];
    t.dy = (float)n[1];
    t.skala = (float)std::clamp(n[2], (double)SKALA_TATA_MIN, (double)SKALA_TATA_MAKS);
    t.dw = (float)n[3];
    t.dh = (float)n[4];
    return t;
}

// The item order must match what `nilai_tata_dari` reads back.
mesin::SettingsValue::List daftar_tata(const NilaiTata& n) {
    return {(double)n.dx, (double)n.dy, (double)n.skala, (double)n.dw, (double)n.dh};
}

std::string bagian_tata(ModeTampilan mode) { return mode == ModeTampilan::HP ? "tata_hp" : "tata_tablet"; }

// The keys double as the names in the settings, so renaming one cuts it off from layouts already
// saved. The order is also the order of application.
const std::vector<Hud::KunciTata>& Hud::urutan_tata() {
    static const std::vector<KunciTata> u{
        {"papan", "Character panel"},   {"gerak", "Joystick / D-Pad"},  {"serang", "Attack button"},
        {"hotbar", "Hotbar"},           {"chat", "Chat"},               {"menu", "Menu"},
        {"minimap", "Minimap"},         {"segarkan", "Refresh"},        {"stealth", "Stealth"},
        {"busur0", "Target monster"},   {"busur1", "Target character"}, {"busur2", "Switch hotbar"},
        {"bulat_tangan", "Pick up"},    {"bulat_sihir", "Spell"},       {"bulat_tas", "Bag"},
        {"bulat_grup", "Group"},        {"bulat_senyum", "Emotes"},     {"bulat_kuda", "Ride"},
        {"bulat_daftar", "Player list"}, {"bulat_bidik", "Auto Hunt"},
    };
    return u;
}

// Stores a plain pointer and places nothing yet; the next `terapkan_tata` does. Registering a key
// again replaces its control. Call `lepas_elemen` before a registered control is destroyed, or the
// next pass will use a dangling pointer.
bool Hud::daftar_elemen(const std::string& kunci, gui::Control* kontrol) {
    const auto& u = urutan_tata();
    const bool dikenal = std::any_of(u.begin(), u.end(), [&](const KunciTata& k) { return kunci == k.kunci; });
    if (!dikenal || !kontrol) return false;
    _elemen[kunci] = kontrol;
    return true;
}

// The entry in `_tata` stays, so an element registered again under this key gets its placement
// back.
void Hud::lepas_elemen(const std::string& kunci) {
    _elemen.erase(kunci);
    _tulisan.erase(kunci);
    _geser.erase(kunci);
}

std::vector<ElemenTata> Hud::elemen_tata() const {
    std::vector<ElemenTata> r;
    for (const KunciTata& k : urutan_tata()) {
        auto it = _elemen.find(k.kunci);
        if (it != _elemen.end()) r.push_back({k.kunci, it->second, k.nama});
    }
    return r;
}

mesin::Vec2 Hud::ukuran_min_tata(const std::string& kunci) {
    if (kunci == "chat") return {240, 90};
    if (kunci == "hotbar") return {48, 48};
    return {40, 40};
}

void Hud::set_tata(Tata tata) {
    _tata = std::move(tata);
    terapkan_tata();
}

void Hud::simpan_tata(Tata tata) {
    _tata = std::move(tata);
    mesin::SettingsSection bagian;
    // Covers entries whose element is not registered at the moment, so their placement is not lost
    // by the section being replaced.
    for (const auto& [kunci, nilai] : _tata)
        if (!nilai.bawaan()) bagian[kunci] = daftar_tata(nilai);
    mesin::settings().set_section(bagian_tata(_mode), bagian);
    terapkan_tata();
}

void Hud::_muat_tata_saja(ModeTampilan mode) {
    // Cleared before the lookup, so a mode with no saved section starts from the defaults and not
    // from the previous mode's layout.
    _tata.clear();
    const mesin::SettingsData data = mesin::settings().load();
    auto it = data.find(bagian_tata(mode));
    if (it == data.end()) return;
    for (const auto& [kunci, nilai] : it->second)
        if (nilai.is_list() && nilai.as_list().size() >= 3) _tata[kunci] = nilai_tata_dari(nilai.as_list());
}

void Hud::muat_tata(ModeTampilan mode) {
    // Marks the mode as loaded, so a following `tata_letak` for it does not read the settings
    // again.
    _mode_tata = mode;
    _muat_tata_saja(mode);
    terapkan_tata();
}

mesin::Vec2 Hud::geser_efektif(const std::string& kunci) const {
    auto it = _geser.find(kunci);
    return it == _geser.end() ? mesin::Vec2() : it->second;
}

mesin::Rect Hud::kotak_tampil(const gui::Control* c) const {
    // From the offsets as written (the layout pass may not have run yet).
    using gui::Side;
    const mesin::Vec2 w = size();
    const float x0 = c->anchor(Side::Left) * w.x + c->offset(Side::Left);
    const float y0 = c->anchor(Side::Top) * w.y + c->offset(Side::Top);
    const float x1 = c->anchor(Side::Right) * w.x + c->offset(Side::Right);
    const float y1 = c->anchor(Side::Bottom) * w.y + c->offset(Side::Bottom);
    const mesin::Vec2 s = c->scale();
    const float lw = x1 - x0, lh = y1 - y0;
    // Assumes the pivot is at the centre, as `_terapkan_satu` sets it. A box from 200 to 300 at
    // scale 1.5 is drawn from 175, 150 wide.
    return {x0 + lw * (1 - s.x) / 2, y0 + lh * (1 - s.y) / 2, lw * s.x, lh * s.y};
}

void Hud::terapkan_tata() {
    // Stops a nested call made while offsets are being written, which would read half-updated
    // records.
    if (_menerapkan) return;
    _menerapkan = true;
    for (const ElemenTata& e : elemen_tata()) {
        // A raised chat box has offsets that are not its default place, and they must not be taken
        // for it.
        if (e.kunci == "chat" && _chat->terangkat()) continue;
        _terapkan_satu(e);
    }
    _tata_status();
    // Cleared before the signal, so a listener may apply a layout itself; one that does so
    // unconditionally would recurse without end.
    _menerapkan = false;
    tata_diterapkan.emit();
}

void Hud::_terapkan_satu(const ElemenTata& e) {
    using gui::Side;
    gui::Control* c = e.kontrol;
    auto v_it = _tata.find(e.kunci);
    const NilaiTata v = v_it == _tata.end() ? NilaiTata{} : v_it->second;
    const mesin::Vec2 d(v.dx, v.dy);
    const float s = v.skala;
    mesin::Vec2 du = bisa_ubah_ukuran(e.kunci) ? mesin::Vec2(v.dw, v.dh) : mesin::Vec2();

    // The default place: the current offsets less what the last application
    // added, as far as the default placement left them alone since.
    float l = c->offset(Side::Left), t = c->offset(Side::Top);
    float lebar = c->offset(Side::Right) - l, tinggi = c->offset(Side::Bottom) - t;
    auto w_it = _tulisan.find(e.kunci);
    if (w_it != _tulisan.end()) {
        const Tulisan& w = w_it->second;
        // An edge equal to what was last written still carries the old shift, which comes off; a
        // differing edge was placed anew and counts as the default. With a default of -296 and dx
        // 10, the first pass writes -286 and the second gets back to -296 before adding 10 again.
        // Without this the element would creep by 10 on each pass.
        const bool l_sama = l == w.l, t_sama = t == w.t;
        const bool r_sama = c->offset(Side::Right) == w.r, b_sama = c->offset(Side::Bottom) == w.b;
        // The width depends on both edges, so the old size change comes off when neither has
        // moved.
        if (l_sama && r_sama) lebar -= w.dw;
        if (t_sama && b_sama) tinggi -= w.dh;
        if (l_sama) l -= w.dx;
        if (t_sama) t -= w.dy;
    }
    const mesin::Vec2 view = size();
    // With stretched anchors the offset difference is not the size: the chat box above has 230 and
    // -709, a difference of -939, and 1280 added for the anchor span makes 341.
    const mesin::Vec2 aktual(lebar + (c->anchor(Side::Right) - c->anchor(Side::Left)) * view.x,
                             tinggi + (c->anchor(Side::Bottom) - c->anchor(Side::Top)) * view.y);
    if ((du.x != 0 || du.y != 0) && view.x > 0 && view.y > 0) {
        const mesin::Vec2 min = ukuran_min_tata(e.kunci);
        const mesin::Vec2 mau(std::max(aktual.x + du.x, min.x), std::max(aktual.y + du.y, min.y));
        // The upper limit is divided by the scale so that the drawn size fits the view, and it
        // wins over the minimum in a small view. A chat box 341 wide with dw -150 would be 191, is
        // raised to 240, and so gets -101. Without a size change this block is skipped and the
        // default size stands, even below the minimum.
        du = mesin::Vec2(std::min(mau.x, view.x / s) - aktual.x, std::min(mau.y, view.y / s) - aktual.y);
    }
    float nl = l + d.x, nt = t + d.y;
    c->set_offsets(nl, nt, nl + lebar + du.x, nt + tinggi + du.y);
    const mesin::Vec2 ukuran = aktual + du;
    // Half the final size, so the scale works about the centre as `kotak_tampil` expects.
    c->set_pivot_offset(ukuran * 0.5f);
    c->set_scale(s);

    // Kept on screen: an element that fits the view is moved back inside it.
    mesin::Vec2 k;
    if (view.x > 0 && view.y > 0) {
        const mesin::Rect r = kotak_tampil(c);
        // At most one of the two terms is non-zero, as the box is no wider than the view. A left
        // edge at -15 gives +15; a right edge at 1300 in a 1280 view gives -20.
        if (r.w <= view.x) k.x = std::max(0.0f, -r.x) + std::min(0.0f, view.x - (r.x + r.w));
        if (r.h <= view.y) k.y = std::max(0.0f, -r.y) + std::min(0.0f, view.y - (r.y + r.h));
    }
    if (k.x != 0 || k.y != 0) {
        nl += k.x;
        nt += k.y;
        c->set_offsets(nl, nt, nl + lebar + du.x, nt + tinggi + du.y);
    }
    // The correction is recorded with the shift so that both come off next time. `_tata` keeps the
    // player's own values, so the element returns to the wanted spot once the view is large
    // enough.
    _tulisan[e.kunci] = {nl, nt, c->offset(Side::Right), c->offset(Side::Bottom), d.x + k.x, d.y + k.y, du.x, du.y};
    _geser[e.kunci] = d + k;
}

void Hud::_tata_status() {
    // Right under the minimap as it is drawn, as wide as it.
    if (!_status->visible()) return;
    const mesin::Rect m = kotak_tampil(_minimap);
    // The rectangle is in HUD coordinates, so the right-hand anchors from the constructor are
    // replaced by the top left corner.
    _status->set_anchors(0, 0, 0, 0);
    _status->set_offsets(m.x, m.y + m.h + 2, m.x + m.w, m.y + m.h + 2 + STATUS_TINGGI);
}

}  // namespace ui
