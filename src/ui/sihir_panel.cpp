/*
 * Builds the list of learned spells and keeps it usable as a drag source. `isi` stores the spell
 * book, the hotbar and the time, and `_bangun` turns them into rows unless a drag is under way. A
 * drag started on a row goes through `_seret_mulai`, which shifts the layer aside and arms the
 * guard. The end of the drag or the closing of the panel leads to `_kembali`, which undoes the
 * shift and rebuilds from the stored sources.
 */
#include "ui/sihir_panel.h"

#include "gui/containers.h"
#include "gui/widgets.h"
#include "ui/hotbar_isi.h"
#include "ui/ikon_sihir_tampil.h"
#include "ui/sihir_buku.h"

namespace ui {

using namespace gui;

PanelSihir::PanelSihir() : Panel("PanelSihir") {
    BingkaiPanel b = UiGaya::bingkai_panel(this, LEBAR, TINGGI);
    set_lapis(b.layer);
    // A tap on the dimmed view around the frame closes the panel.
    if (b.layer->child_count() > 0)
        b.layer->child(0)->on_gui_input = [this](const mesin::InputEvent& e) {
            if (!pointer_release(e)) return false;
            tutup();
            return true;
        };

    auto* judul = b.kolom->add<Label>("SPELLS");
    judul->set_font_size(24);
    judul->set_color(UiGaya::EMAS);
    judul->set_align(HAlign::Center);
    auto* petunjuk = b.kolom->add<Label>("Drag an icon onto a hotbar slot to assign it.");
    petunjuk->set_font_size(13);
    petunjuk->set_color(UiGaya::KRIM);
    petunjuk->set_align(HAlign::Center);

    auto* gulir = b.kolom->add<ScrollContainer>();
    gulir->set_custom_minimum_size({388, 300});
    gulir->size_flags_v = size_flags::FILL | size_flags::EXPAND;
    _baris = gulir->add<VBox>();
    _baris->set_separation(6);
    _baris->size_flags_h = size_flags::FILL | size_flags::EXPAND;

    _tutup = b.kolom->add<Button>("Close");
    UiGaya::gaya_tombol(_tutup, 8);
    _tutup->set_custom_minimum_size({140, 42});
    _tutup->size_flags_h = size_flags::SHRINK_CENTER;
    _tutup->pressed.connect([this] { tutup(); });
    UiGaya::pasang_gulir_sentuh(*b.bingkai);
}

// Keeps pointers to both sources, not copies: `_kembali` reads them again later without a new
// call, so they must stay alive as long as the panel can rebuild.
void PanelSihir::isi(const BukuSihir& buku, const IsiHotbar& hotbar, int64_t sekarang) {
    _buku = &buku;
    _hotbar = &hotbar;
    _sekarang = sekarang;
    // The rows hold the icon being dragged, so they must stay until the drag ends. The sources and
    // time stored above are then used by the rebuild in `_kembali`.
    if (_tersingkir) {
        _tertunda = true;
        return;
    }
    _bangun();
}

void PanelSihir::_bangun() {
    _tertunda = false;
    _baris->queue_free_children();
    if (!_buku || _buku->sihir().empty()) {
        _baris->add_child(UiGaya::label_kecil(PESAN_KOSONG));
        return;
    }
    for (const auto& [slot, s] : _buku->sihir()) {
        auto* baris = _baris->add<HBox>();
        baris->set_separation(8);
        auto* ikon = baris->add<IkonSihirTampil>();
        ikon->set_custom_minimum_size({46, 46});
        ikon->set_nama(s.nama);
        ikon->set_slot_seret(slot);
        ikon->seret_mulai.connect([this] { _seret_mulai(); });

        // With the marks "1-3, 2-7" the text becomes "[1-3, 2-7]  Fire Bolt"; a spell without
        // marks keeps its bare name, and the aether part is added only above 0.
        std::string teks = s.nama;
        const std::string tanda = _hotbar ? _hotbar->tanda(s.nama) : std::string();
        if (!tanda.empty()) teks = "[" + tanda + "]  " + teks;
        const int64_t jeda = _buku->sisa_aether(slot, _sekarang);
        if (jeda > 0) teks += "   (aether " + teks_jeda(jeda) + ")";
        auto* tombol = baris->add<Button>(teks);
        // `tombol_sihir` finds the button by this name, so both places must build it the same way.
        tombol->name = "rapal_" + std::to_string(slot);
        UiGaya::gaya_tombol(tombol, 8);
        tombol->set_text_align(HAlign::Left);
        tombol->set_custom_minimum_size({0, 46});
        tombol->size_flags_h = size_flags::FILL | size_flags::EXPAND;
        tombol->pressed.connect([this, slot] {
            if (saat_rapal) saat_rapal(slot);
        });
    }
}

Button* PanelSihir::tombol_sihir(int slot) const {
    return dynamic_cast<Button*>(_baris->find_child("rapal_" + std::to_string(slot)));
}

void PanelSihir::_seret_mulai() {
    if (!_tersingkir) {
        _tersingkir = true;
        // Top and bottom move by the same amount, so the layer keeps its size while it is out of
        // sight.
        lapis()->set_offsets(0, GESER_SERET, 0, GESER_SERET);
    }
    _jaga.tunggu(ui(), [this] { _kembali(); });
}

void PanelSihir::_kembali() {
    // Forgets the pending action first, so a drag that outlives the closing of the panel does not
    // call back here a second time.
    _jaga.lepas();
    if (!_tersingkir) return;
    _tersingkir = false;
    lapis()->set_offsets(0, 0, 0, 0);
    _bangun();
}

void PanelSihir::_saat_tutup() { _kembali(); }

}  // namespace ui
