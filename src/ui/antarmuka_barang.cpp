// The bag and its item actions, the trade.
#include "ui/antarmuka_ui.h"

#include <algorithm>

#include "mesin/log.h"
#include "mesin/text.h"
#include "ui/info_barang.h"
#include "ui/kotak_chat.h"
#include "ui/simpan_slot.h"
#include "ui/tas.h"
#include "ui/tukar.h"

namespace ui {

namespace {

const mesin::Color WARNA_PERINGATAN{1, 0.8f, 0.4f, 1};
constexpr const char* PESAN_EMAS_ANGKA = "Type the gold in digits only, e.g. 1,500.";

// Changes only the letters A to Z, so "ALL" and "Yes" match the answers tested below; other bytes
// stay as they are.
std::string kecil(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

}  // namespace

// Creates the bag, item and trade panels and wires them both ways: the panels get a pointer to
// _tas and are refreshed by signals, while the player's actions leave as signals for the session
// to handle. The panels must exist before the handlers that use them are connected.
void AntarmukaUi::_pasang_barang() {
    _panel_tas = pasang_panel<PanelTas>();
    _info_barang = pasang_panel<PanelInfoBarang>();
    _tukar = pasang_panel<PanelTukar>();
    // The icons are passed as a function, not as a value, so the grid can ask for the current ones
    // later.
    _panel_tas->kisi().set_sumber(&_tas, [this] { return _ikon_barang(); });
    _panel_tas->kisi().saat_ketuk = [this](int slot) { buka_info_barang(slot); };
    _panel_tas->kisi().saat_pindah = [this](int dari, int ke) { pindah_barang.emit(dari, ke); };
    tas_berubah.connect([this] { _panel_tas->kisi().segarkan(); });
    // The number of slots is derived from the stats, so the bag and the trade are both resized
    // when those change.
    stats_berubah.connect([this](const protokol::Stats&) {
        _panel_tas->kisi().set_ukuran(slot_tas());
        _tukar->set_slot_maks(slot_tas());
    });

    _info_barang->pakai = [this](int slot) { pakai_barang.emit(slot); };
    // Dropping goes through a question first; using and taking off are emitted at once.
    _info_barang->buang = [this](int slot) { tanya_drop(slot); };
    _info_barang->lepas = [this](int nomor) { lepas_slot.emit(nomor); };

    _tukar->set_sumber(&_tas, [this] { return _ikon_barang(); }, [this] { return gold(); });
    _tukar->tambah = [this](int slot) { tukar_tambah.emit(slot); };
    _tukar->jumlah = [this](int slot, int n) { tukar_jumlah.emit(slot, n); };
    _tukar->emas_diatur = [this](int64_t n) { tukar_emas_diatur.emit(n); };
    _tukar->setuju = [this] { tukar_setuju.emit(); };
    _tukar->batal = [this] { tukar_batal.emit(); };

    // The bag lives as long as the session; the stats record is emptied by
    // the core, so the grid goes back to its first size.
    sesi_berakhir.connect([this] {
        // The bag is emptied before the signal, because the handlers redraw from _tas.
        _tas.clear();
        tas_berubah.emit();
        _panel_tas->kisi().set_ukuran(slot_tas());
        _tukar->set_slot_maks(slot_tas());
    });
}

// Returns false for any other panel, which tells the caller that nothing was opened here.
bool AntarmukaUi::_buka_panel_barang(dunia::JenisPanel panel) {
    if (panel != dunia::JenisPanel::TAS) return false;
    buka_tas();
    return true;
}

// The ui:: is needed: without it the name would find this member, which takes no argument.
int AntarmukaUi::slot_tas() const { return ui::slot_tas(_stats); }

std::string AntarmukaUi::nama_barang(int slot) const {
    // Looked up with find, since the [] operator would add an empty item to the bag.
    auto it = _tas.find(slot);
    return it == _tas.end() ? std::string() : it->second.nama;
}

void AntarmukaUi::buka_tas() { _panel_tas->buka(); }

// Builds a further grid over the same _tas, wired like the one in the bag panel. The handlers hold
// the bare pointer k, so the grid has to live for as long as these signals can fire.
KisiTas* AntarmukaUi::pasang_kisi_tas(gui::Control* induk, float sisi, const std::string& grup) {
    auto* k = induk->add<KisiTas>(sisi, grup);
    k->set_sumber(&_tas, [this] { return _ikon_barang(); });
    // Sized right away, as the handlers below only act on the next change.
    k->set_ukuran(slot_tas());
    k->saat_ketuk = [this](int slot) { buka_info_barang(slot); };
    k->saat_pindah = [this](int dari, int ke) { pindah_barang.emit(dari, ke); };
    tas_berubah.connect([k] { k->segarkan(); });
    stats_berubah.connect([this, k](const protokol::Stats&) { k->set_ukuran(slot_tas()); });
    sesi_berakhir.connect([this, k] { k->set_ukuran(slot_tas()); });
    return k;
}

void AntarmukaUi::set_barang(int slot, const std::optional<protokol::InfoBarang>& b) {
    // Stored before the signal for the same reason: the grids read _tas when they are told to
    // refresh.
    simpan_slot(_tas, slot, b);
    tas_berubah.emit();
}

void AntarmukaUi::buka_info_barang(int slot) {
    auto it = _tas.find(slot);
    if (it == _tas.end()) return;
    _info_barang->buka_barang(slot, it->second, _ikon_barang());
}

void AntarmukaUi::buka_info_pakai(int nomor, const std::vector<protokol::BarangPakai>& pakai) {
    // The range is tested before the entry is read. An entry with an empty name counts as nothing
    // worn and opens no panel.
    if (nomor < 0 || (size_t)nomor >= pakai.size() || pakai[(size_t)nomor].nama.empty()) return;
    _info_barang->buka_pakai(nomor, pakai[(size_t)nomor], _ikon_barang());
}

// --- the drop prompts ------------------------------------------------------------

void AntarmukaUi::tanya_drop(int slot) {
    auto it = _tas.find(slot);
    if (it == _tas.end()) return;
    const std::string nama = it->second.nama.empty() ? std::string("this item") : it->second.nama;
    const int64_t jumlah = it->second.jumlah;
    // The answer comes later: the slot must still hold what was asked about.
    auto masih_sama = [this, slot, nama_asli = it->second.nama, ikon = it->second.icon] {
        // Looks the slot up afresh, as the bag may have changed while the question was open. Name
        // and icon are compared but not the count, so a stack that went from 5 to 3 still passes.
        auto b = _tas.find(slot);
        return b != _tas.end() && b->second.nama == nama_asli && b->second.icon == ikon;
    };
    if (jumlah > 1) {
        tanya_lewat_chat("Drop", mesin::strf("Drop %s (%s pcs)? Type 1, all or no.", nama.c_str(),
                                             mesin::thousands(jumlah).c_str()),
                         [this, slot, masih_sama](const std::string& j) {
                             const std::string a = kecil(j);
                             // Any other answer, "no" included, ends the question without a
                             // message.
                             if (a != "1" && a != "all") return;
                             if (!masih_sama()) {
                                 tambah_chat("The item has moved; nothing dropped.", WARNA_PERINGATAN);
                                 return;
                             }
                             // True drops the whole stack and false a single piece: "ALL" becomes
                             // "all" and emits true, "1" emits false.
                             buang_barang.emit(slot, a == "all");
                         });
        return;
    }
    tanya_lewat_chat("Drop", mesin::strf("Drop %s? Type yes or no.", nama.c_str()),
                     [this, slot, masih_sama](const std::string& j) {
                         // A single item takes "yes" or "y" in either case and is emitted with
                         // false, just like the answer "1" for a stack.
                         const std::string a = kecil(j);
                         if (a != "yes" && a != "y") return;
                         if (!masih_sama()) {
                             tambah_chat("The item has moved; nothing dropped.", WARNA_PERINGATAN);
                             return;
                         }
                         buang_barang.emit(slot, false);
                     });
}

void AntarmukaUi::tanya_drop_gold() {
    // The amount is read once and kept for the answer, so the limit applied is the one shown in
    // the question.
    const int64_t punya = gold();
    if (punya <= 0) {
        tambah_chat("No gold to drop.", WARNA_PERINGATAN);
        return;
    }
    tanya_lewat_chat("Gold", mesin::strf("Drop how much gold?  (you have %s)", mesin::thousands(punya).c_str()),
                     [this, punya](const std::string& j) {
                         const std::optional<int64_t> n = baca_jumlah(j);
                         if (!n) {
                             tambah_chat(PESAN_EMAS_ANGKA, WARNA_PERINGATAN);
                             return;
                         }
                         // With 1000 gold, an answer of 1500 drops 1000; an answer of 0 emits
                         // nothing.
                         const int64_t jumlah = std::min(*n, punya);
                         if (jumlah > 0) drop_gold.emit(jumlah);
                     });
}

// --- trade -----------------------------------------------------------------------

void AntarmukaUi::buka_tukar(const std::string& nama, int level, bool pemrakarsa) {
    const std::string& kelas = _kelas;
    // The class is added only when known: name A and class B give "A(B)", otherwise plain "A". A
    // missing level is shown as empty text, not as 0.
    const std::string nama_kita = kelas.empty() ? _nama : _nama + "(" + kelas + ")";
    const std::string level_kita = _stats.level ? std::to_string(*_stats.level) : std::string();
    // Set before opening, so the trade starts with the current number of slots.
    _tukar->set_slot_maks(slot_tas());
    _tukar->buka_tukar(nama, level, pemrakarsa, nama_kita, level_kita);
}

// This and the short trade calls below pass straight to the panel; nothing about the running trade
// is kept here.
void AntarmukaUi::tambah_baris_tukar(int sisi, const std::string& teks, int ikon, int warna) {
    _tukar->tambah_baris(sisi, teks, ikon, warna);
}

void AntarmukaUi::set_emas_tukar(int sisi, int64_t jumlah) { _tukar->set_emas(sisi, jumlah); }

void AntarmukaUi::tanya_jumlah_tukar(int slot) { _tukar->tanya_jumlah(slot); }

void AntarmukaUi::pesan_tukar(const std::string& teks) { _tukar->pesan(teks); }

void AntarmukaUi::tutup_tukar() { _tukar->tutup_tukar(); }

// The result says whether something was closed by this call, so an open trade without its add list
// counts as nothing closed.
bool AntarmukaUi::_tutup_semua_barang() {
    // The trade stays open (only CANCEL or the server ends it); its add list closes.
    if (!_tukar->tambah_terbuka()) return false;
    _tukar->tutup_tambah();
    return true;
}

}  // namespace ui
