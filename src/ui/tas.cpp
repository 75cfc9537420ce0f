/*
 * Shows a bag record as a grid of numbered boxes and reads amounts typed by the player. Every
 * change of source or size ends in `segarkan`, which either applies it at once or leaves it to
 * `_process` until the drag is over. `_terapkan` then matches the number of boxes to the size and
 * has `_isi` fill each one from the record. Taps and drops come back out through the grid's
 * callbacks with slot numbers.
 */
#include "ui/tas.h"

#include <algorithm>
#include <limits>

#include "aset/qvitem.h"
#include "gui/control.h"
#include "gui/widgets.h"
#include "mesin/text.h"

namespace ui {

using namespace gui;

int slot_tas(const protokol::Stats& s) {
    const int m = s.maks_tas.value_or(0);
    return m > 0 ? std::clamp(m, 1, SLOT_TAS_MAKS) : SLOT_TAS;
}

// Walks the text once, counting the digits of the current group. "12,500" passes the comma with a
// group of 2, ends with a group of 3 and gives 12500; "1,5" fails at the end because its last
// group has 1 digit.
std::optional<int64_t> baca_jumlah(const std::string& masukan) {
    const std::string t = mesin::trim(masukan);
    if (t.empty()) return std::nullopt;
    constexpr int64_t MAKS = std::numeric_limits<int64_t>::max();
    int64_t n = 0;
    int digit_grup = 0;   // digits since the last comma
    bool ada_koma = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == ',') {
            // A comma follows one to three digits (three after an earlier comma).
            if (digit_grup == 0 || digit_grup > 3 || (ada_koma && digit_grup != 3)) return std::nullopt;
            ada_koma = true;
            digit_grup = 0;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++digit_grup;
        const int d = c - '0';
        // The test comes before the multiplication, so the sum cannot overflow. Once `n` is MAKS
        // it stays there for all further digits, yet the rest of the text is still checked for
        // form.
        n = n > (MAKS - d) / 10 ? MAKS : n * 10 + d;
    }
    // Refuses a trailing comma (group of 0) and a short or long last group; without any comma the
    // number of digits is free.
    if (digit_grup == 0 || (ada_koma && digit_grup != 3)) return std::nullopt;
    return n;
}

KotakTas::KotakTas() {
    _jumlah = add<Label>();
    _jumlah->set_font_size(11);
    _jumlah->set_outline(2);
    _jumlah->set_align(HAlign::Right, VAlign::Bottom);
    _jumlah->size_flags_h = size_flags::FILL;
    _jumlah->size_flags_v = size_flags::FILL;
    // Lets the pointer through to the box, since the label fills it and would otherwise take its
    // taps and drags.
    _jumlah->mouse_filter = MouseFilter::Ignore;
}

KisiTas::KisiTas(float sisi, std::string grup) : _sisi(sisi), _grup(std::move(grup)) {
    name = "KisiTas";
    set_columns(KOLOM);
    set_separation(JARAK, JARAK);
    set_ukuran(SLOT_TAS);
}

void KisiTas::set_sumber(const IsiTas* tas, std::function<aset::QvItem*()> ikon) {
    _tas = tas;
    _ikon = std::move(ikon);
    segarkan();
}

void KisiTas::set_ukuran(int slot) {
    // The wanted size changes at once, but `ukuran()` counts the boxes and so reports the old size
    // while a drag holds the refresh back.
    _ukuran = std::clamp(slot, 1, SLOT_TAS_MAKS);
    segarkan();
}

KotakTas* KisiTas::kotak(int slot) const {
    if (slot < 1 || slot > (int)_kotak.size()) return nullptr;
    return _kotak[(size_t)slot - 1];
}

// A grid outside a tree has no `ui()` and counts as not dragging; the constructor relies on this
// to make its first boxes.
bool KisiTas::_sedang_seret() const { return ui() && ui()->is_dragging(); }

void KisiTas::segarkan() {
    if (_sedang_seret()) {
        _tertunda = true;
        set_process(true);
        return;
    }
    _terapkan();
}

// Runs each frame after a deferred refresh and switches itself off once it has applied it. Several
// requests made during one drag end in a single refresh.
void KisiTas::_process(double) {
    if (!_tertunda || _sedang_seret()) return;
    set_process(false);
    _terapkan();
}

void KisiTas::_terapkan() {
    _tertunda = false;
    while ((int)_kotak.size() > _ukuran) {
        _kotak.back()->queue_free();
        _kotak.pop_back();
    }
    while ((int)_kotak.size() < _ukuran) {
        auto* k = add<KotakTas>();
        // Taken before the box is pushed, so growing from 27 to 29 numbers the new boxes 28 and
        // 29, in step with `kotak(slot)`.
        k->nomor = (int)_kotak.size() + 1;
        k->set_custom_minimum_size({_sisi, _sisi});
        k->name = "kotak_" + std::to_string(k->nomor);
        if (!_grup.empty()) k->add_to_group(_grup);
        k->saat_ketuk = [this, k] {
            if (k->ada_isi && saat_ketuk) saat_ketuk(k->nomor);
        };
        k->saat_jatuh = [this, k](int dari) {
            if (saat_pindah) saat_pindah(dari, k->nomor);
        };
        _kotak.push_back(k);
    }
    for (KotakTas* k : _kotak) _isi(*k);
}

void KisiTas::_isi(KotakTas& k) {
    const protokol::InfoBarang* b = nullptr;
    if (_tas) {
        auto it = _tas->find(k.nomor);
        if (it != _tas->end()) b = &it->second;
    }
    aset::QvItem* ikon = _ikon ? _ikon() : nullptr;
    // Depends on the record alone, so a box whose item has no picture for want of an icon reader
    // still answers a tap.
    k.ada_isi = b != nullptr;
    if (!b || !ikon) {
        k.set_gambar(nullptr);
        k.label_jumlah()->set_text("");
        k.tooltip_text.clear();
        return;
    }
    k.set_gambar(ikon->icon(b->icon, b->color));
    k.label_jumlah()->set_text(b->jumlah > 1 ? std::to_string(b->jumlah) : std::string());
    k.tooltip_text = b->nama;
}

PanelTas::PanelTas() : Panel("PanelTas", SifatPanel{true, true}) {
    BingkaiPanel b = UiGaya::bingkai_panel(this, LEBAR, TINGGI);
    set_lapis(b.layer);
    // A tap on the dimmer closes the bag.
    if (Control* redup = b.layer->child(0))
        redup->on_gui_input = [this](const mesin::InputEvent& e) {
            if (pointer_release(e)) tutup();
            return pointer_press(e) || pointer_release(e);
        };
    auto* judul = b.kolom->add<Label>("BAG");
    judul->set_font_size(24);
    judul->set_color(UiGaya::EMAS);
    judul->set_align(HAlign::Center);
    _kisi = b.kolom->add<KisiTas>();
    _kisi->size_flags_h = size_flags::SHRINK_CENTER;
    _kisi->size_flags_v = size_flags::EXPAND_FILL;
    _tutup = b.kolom->add<Button>("Close");
    UiGaya::gaya_tombol(_tutup, 8);
    _tutup->set_custom_minimum_size({140, 42});
    _tutup->size_flags_h = size_flags::SHRINK_CENTER;
    _tutup->pressed.connect([this] { tutup(); });
}

// The grid is not told when the record changes, so it is read afresh at each opening.
void PanelTas::_saat_buka() { _kisi->segarkan(); }

}  // namespace ui
