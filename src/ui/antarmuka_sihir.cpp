// The spells, their aether and the buffs, the hotbars: the spell book and
// the hotbars' contents are kept here and every spell view is refreshed from
// them.
#include "ui/antarmuka_ui.h"

#include "aset/qvikonsihir.h"
#include "gui/widgets.h"
#include "mesin/clock.h"
#include "ui/hotbar.h"
#include "ui/ikon_sihir.h"
#include "ui/kotak_chat.h"
#include "ui/sihir_kotak.h"
#include "ui/sihir_panel.h"

namespace ui {

namespace {

constexpr int64_t JEDA_SEGAR_MS = 250;   // the aether overlays count down in quarter seconds
constexpr int64_t BUFF_SEGAR_MS = 1000;  // ended buffs go once a second
constexpr int JENIS_TANYA = 1;           // the kind that asks for a typed answer first

}  // namespace

AntarmukaUi::SumberIkonSihir::SumberIkonSihir() = default;

// The body runs before the ikon member is destroyed, so the global icon source is unhooked while
// it still exists. If another source has been set meanwhile, it is left in place.
AntarmukaUi::SumberIkonSihir::~SumberIkonSihir() {
    if (ikon && IKON_SIHIR.sumber() == ikon.get()) IKON_SIHIR.set_sumber(nullptr);
}

// The stored active bar is loaded first, and the closing _segarkan_sihir comes last because it
// uses both the hotbar and the spell panel.
void AntarmukaUi::_pasang_sihir() {
    _isi_hotbar.muat_aktif();
    _hotbar = _hud->add<Hotbar>();
    _hotbar->set_tombol_ganti(_hud->add<gui::Button>());
    _hotbar->saat_ketuk = [this](int i) { _ketuk_sel_hotbar(i); };
    _hotbar->saat_jatuh = [this](int i, const kontrol::Muatan& m) { _jatuh_ke_hotbar(i, m); };
    _hotbar->saat_dibuang = [this](int n, int i) {
        // An empty name clears the cell the spell was dragged out of.
        _isi_hotbar.pasang(n, i, "");
        _segarkan_sihir();
    };
    // Steps to the next bar; after the last one the remainder brings the index back to 0.
    _hotbar->saat_ganti = [this] { pilih_hotbar((_isi_hotbar.aktif() + 1) % IsiHotbar::JUMLAH_HOTBAR); };
    _hud->resized.connect([this] { _hotbar->tata_letak(_mode); });
    _hotbar->tata_letak(_mode);
    // Remembers the mode just laid out, so the frame handler repeats the layout only when _mode
    // changes.
    _mode_hotbar = _mode;

    _panel_sihir = pasang_panel<PanelSihir>();
    _panel_sihir->saat_rapal = [this](int slot) { rapal_slot(slot); };

    sesi_berakhir.connect([this] { _sesi_berakhir_sihir(); });
    tiap_frame.connect([this] { _per_frame_sihir(); });
    _segarkan_sihir();
}

bool AntarmukaUi::_buka_panel_sihir(dunia::JenisPanel panel) {
    if (panel != dunia::JenisPanel::SIHIR) return false;
    buka_panel_sihir();
    return true;
}

// --- the spell book ------------------------------------------------------------

void AntarmukaUi::set_sihir(int slot, const std::optional<protokol::InfoSihir>& s) {
    // When the book reports false nothing is refreshed and sihir_berubah is not emitted.
    if (!_buku_sihir.set_sihir(slot, s)) return;
    // Runs before the refresh, so that whatever it puts into the hotbar is drawn at once.
    _isi_hotbar.isi_awal(slot, _buku_sihir.cari(slot));
    _segarkan_sihir();
}

// An empty slot gives no value, which keeps it apart from a spell whose kind is 0.
std::optional<int> AntarmukaUi::jenis_sihir(int slot) const {
    const protokol::InfoSihir* s = _buku_sihir.cari(slot);
    if (!s) return std::nullopt;
    return s->jenis;
}

void AntarmukaUi::set_aether(int slot, int64_t detik) {
    const int64_t sekarang = mesin::Clock::msec();
    _buku_sihir.set_aether(slot, detik, sekarang);
    // Counts as a refresh: with an aether set at 1000 ms, the frame handler redraws the overlays
    // from 1250 ms on.
    _jeda_terakhir_ms = sekarang;
    _hotbar->segarkan_jeda(_buku_sihir, sekarang);
}

int64_t AntarmukaUi::sisa_aether(int slot) const { return _buku_sihir.sisa_aether(slot, mesin::Clock::msec()); }

void AntarmukaUi::set_durasi(const std::string& nama, int64_t detik) {
    _buku_sihir.set_durasi(nama, detik, mesin::Clock::msec());
    buff_berubah.emit();
}

bool AntarmukaUi::buff_aktif(const std::string& nama) const { return _buku_sihir.buff_aktif(nama, mesin::Clock::msec()); }

// The common way to redraw after a change to the book or the hotbars. A closed panel is skipped,
// since buka_panel_sihir fills it on opening; other views follow through the signal.
void AntarmukaUi::_segarkan_sihir() {
    const int64_t sekarang = mesin::Clock::msec();
    _hotbar->segarkan(_isi_hotbar, _buku_sihir, sekarang);
    if (_panel_sihir->terbuka()) _panel_sihir->isi(_buku_sihir, _isi_hotbar, sekarang);
    sihir_berubah.emit();
}

void AntarmukaUi::_per_frame_sihir() {
    if (_mode != _mode_hotbar) {
        _mode_hotbar = _mode;
        _hotbar->tata_letak(_mode);
    }
    const int64_t sekarang = mesin::Clock::msec();
    // Trims ended cool-downs first and then redraws only the overlays, not the whole bar. Without
    // a running aether nothing is done.
    if (_buku_sihir.ada_aether() && sekarang - _jeda_terakhir_ms >= JEDA_SEGAR_MS) {
        _jeda_terakhir_ms = sekarang;
        _buku_sihir.pangkas_aether(sekarang);
        _hotbar->segarkan_jeda(_buku_sihir, sekarang);
    }
    if (!_buku_sihir.buff().empty() && sekarang - _buff_terakhir_ms >= BUFF_SEGAR_MS) {
        _buff_terakhir_ms = sekarang;
        // The signal goes out only if a buff was really removed, so listeners are not woken each
        // second for nothing.
        if (_buku_sihir.pangkas_buff(sekarang)) buff_berubah.emit();
    }
}

void AntarmukaUi::pakai_efek(aset::QvEfek* efek) {
    // The new source is in place before the old one (and the reader it
    // reads) goes.
    std::unique_ptr<aset::QvIkonSihir> baru = efek ? std::make_unique<aset::QvIkonSihir>(efek) : nullptr;
    // A null efek leaves the spell icons without a source.
    IKON_SIHIR.set_sumber(baru.get());
    _sumber_ikon.ikon = std::move(baru);
}

// --- casting -------------------------------------------------------------------

void AntarmukaUi::rapal_slot(int slot) {
    // All casts by slot pass through here. An empty slot opens the spell panel instead, a spell of
    // the asking kind goes to the chat for its text, and any other is emitted at once with an
    // empty text.
    const protokol::InfoSihir* s = _buku_sihir.cari(slot);
    if (!s) {
        buka_panel_sihir();
        return;
    }
    _panel_sihir->tutup();
    if (s->jenis == JENIS_TANYA) {
        chat().tanya_sihir(slot, *s);
        return;
    }
    rapal.emit(slot, s->jenis, "");
}

void AntarmukaUi::buka_panel_sihir() {
    // Filled before it is shown, because refreshes pass over a closed panel and its contents may
    // be old.
    _panel_sihir->isi(_buku_sihir, _isi_hotbar, mesin::Clock::msec());
    _panel_sihir->buka();
}

void AntarmukaUi::alih_panel_sihir() {
    if (_panel_sihir->terbuka()) _panel_sihir->tutup();
    else buka_panel_sihir();
}

// --- the hotbars ---------------------------------------------------------------

int AntarmukaUi::slot_hotbar(int i) const {
    // 0 means that the cell has no usable spell, which is also the answer while no character's
    // hotbars are loaded.
    if (!_isi_hotbar.dimuat()) return 0;
    // The bars hold spell names, not slots, so a spell that has moved within the book is still
    // found.
    return _buku_sihir.slot_nama(_isi_hotbar.nama(i));
}

std::vector<dunia::SihirHotbar> AntarmukaUi::sihir_hotbar_aktif() const {
    std::vector<dunia::SihirHotbar> daftar;
    for (int i = 0; i < IsiHotbar::SLOT_HOTBAR; ++i) {
        const int slot = slot_hotbar(i);
        // Cells without a spell are left out, so the list may be shorter than the bar and an index
        // in it is not a cell number.
        if (const protokol::InfoSihir* s = slot > 0 ? _buku_sihir.cari(slot) : nullptr) daftar.push_back({slot, *s});
    }
    return daftar;
}

void AntarmukaUi::ketuk_hotbar(int n) {
    // n counts from 1 and the cells from 0, so 1 taps cell 0; numbers outside the bar are ignored.
    if (n >= 1 && n <= IsiHotbar::SLOT_HOTBAR) _ketuk_sel_hotbar(n - 1);
}

void AntarmukaUi::_ketuk_sel_hotbar(int i) {
    const int slot = slot_hotbar(i);
    if (slot <= 0) buka_panel_sihir();
    else rapal_slot(slot);
}

void AntarmukaUi::pilih_hotbar(int n) {
    _isi_hotbar.pilih(n);
    _segarkan_sihir();
}

void AntarmukaUi::angkat_hotbar(bool naik) { _hotbar->angkat(naik); }

void AntarmukaUi::_jatuh_ke_hotbar(int i, const kontrol::Muatan& m) {
    // The rule function decides from the dragged load what a drop means: refuse, swap two cells of
    // the active bar, or place a spell. A refused drop or an empty book slot returns without a
    // refresh.
    const JatuhHotbar j = aturan_jatuh_hotbar(m, i, _isi_hotbar.aktif());
    switch (j.jenis) {
        case JatuhHotbar::Jenis::TOLAK: return;
        case JatuhHotbar::Jenis::TUKAR: _isi_hotbar.tukar(_isi_hotbar.aktif(), i, j.dari); break;
        case JatuhHotbar::Jenis::PASANG: {
            const protokol::InfoSihir* s = _buku_sihir.cari(j.slot);
            if (!s) return;
            _isi_hotbar.pasang(_isi_hotbar.aktif(), i, s->nama);
            break;
        }
    }
    _segarkan_sihir();
}

// --- session -------------------------------------------------------------------

void AntarmukaUi::_masuk_dunia_sihir(const std::string& nama) {
    // The same character coming back keeps the loaded bars. Names are compared by their key, so
    // two spellings with one key count as one owner.
    if (_isi_hotbar.dimuat() && IsiHotbar::kunci(nama) == IsiHotbar::kunci(_isi_hotbar.pemilik())) return;
    // Another character: the cool-downs and buffs shown were the previous one's.
    _buku_sihir.kosongkan_aether();
    _buku_sihir.kosongkan_buff();
    // Loaded with the spells already in the book, then drawn by the refresh below.
    _isi_hotbar.muat(nama, _buku_sihir.sihir());
    _segarkan_sihir();
    buff_berubah.emit();
}

void AntarmukaUi::_sesi_berakhir_sihir() {
    // A drag cut off by the end of the session might not report its end, which would leave the bar
    // raised.
    _hotbar->angkat(false);
    // Only the book is emptied. _isi_hotbar keeps its owner and contents, which lets
    // _masuk_dunia_sihir return early when the same character enters again.
    _buku_sihir.kosongkan_sihir();
    _buku_sihir.kosongkan_buff();
    _segarkan_sihir();
    buff_berubah.emit();
}

}  // namespace ui
