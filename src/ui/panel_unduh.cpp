/*
 * Decides which data folder the game will use and reports it through `siap`. `periksa_aset` either
 * accepts the guessed folder at once or opens the panel and starts the downloader, whose three
 * signals end in `_kemajuan`, `_selesai` and `_gagal`. The owner must call `proses` each frame,
 * since that is what drives the downloader. `_cek_pembaruan` remembers that the folder was
 * complete beforehand, and this decides whether a failure falls back to it or offers a retry.
 */
#include "ui/panel_unduh.h"

#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "mesin/clock.h"
#include "mesin/files.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "mesin/text.h"
#include "ui/panel_akun.h"
#include "unduh/qvunduh.h"

namespace ui {

using namespace gui;
namespace fs = std::filesystem;

PanelUnduh::PanelUnduh(fs::path folder)
    : Panel("PanelUnduh", SifatPanel{.bisa_ditutup = false, .layar_penuh = true}),
      _folder(folder.empty() ? unduh::QvUnduh::default_folder() : std::move(folder)) {
    _b = UiGaya::bingkai_panel(this, 620, 0);
    _b.kolom->set_separation(12);
    auto* judul = _b.kolom->add<Label>("Game Data");
    judul->set_font_size(26);
    judul->set_color(mesin::Color(0.95f, 0.82f, 0.45f));
    judul->set_align(HAlign::Center);
    _status = _b.kolom->add<Label>();
    _status->name = "status";
    _status->set_font_size(18);
    _status->set_color(UiGaya::KRIM);
    _status->set_autowrap(true);
    _status->set_align(HAlign::Center);
    _status->set_custom_minimum_size({0, 48});
    _bar = _b.kolom->add<ProgressBar>();
    _bar->set_custom_minimum_size({0, 28});
    // The bar works in fractions, so `_kemajuan` divides bytes done by the total and `_selesai`
    // sets 1.
    _bar->set_range(0, 1);
    UiGaya::warnai_bar(_bar, UiGaya::EMAS);
    _label_bar = UiGaya::label_bar(_bar);
    _label_bar->set_font_size(14);
    _label_bar->set_color(UiGaya::KRIM);
    _alamat = UiGaya::isian(_b.kolom, "Data address");
    _alamat->set_custom_minimum_size({0, 42});
    _alamat->set_font_size(18);
    _alamat->set_placeholder("https://...");
    _mulai = tombol_utama(_b.kolom, "Download", 240);
    _mulai->pressed.connect([this] { mulai_unduh(); });
    _mulai->hide();
    set_lapis(_b.layer);
}

// Defined here because the header only declares `QvUnduh`, and `unique_ptr` needs the complete
// type to delete it.
PanelUnduh::~PanelUnduh() = default;

// A changed built-in address thus wins over an older saved one. If B was saved while the built-in
// address was A, B is used as long as it is still A; once it becomes C, C is used.
std::string PanelUnduh::alamat_awal(const std::string& bawaan, const std::string& simpan,
                                    const std::string& simpan_bawaan) {
    return !simpan.empty() && simpan_bawaan == bawaan ? simpan : bawaan;
}

// Compares path components, not text, so "/a/Data2" is not inside "/a/Data". A folder counts as
// inside itself, since the relative path is then ".". Paths with no common root give an empty
// relative path and so false.
bool PanelUnduh::di_dalam(const fs::path& folder, const fs::path& induk) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    const fs::path b = fs::weakly_canonical(fs::absolute(induk, ec), ec);
    const fs::path rel = a.lexically_relative(b);
    return !rel.empty() && *rel.begin() != "..";
}

void PanelUnduh::set_alamat(const std::string& url) { _alamat->set_text(url); }
std::string PanelUnduh::alamat() const { return mesin::trim(_alamat->text()); }
void PanelUnduh::set_status(const std::string& teks) { _status->set_text(teks); }
const std::string& PanelUnduh::status() const { return _status->text(); }

void PanelUnduh::periksa_aset(const std::string& tebakan) {
    const fs::path t = mesin::path_from_utf8(tebakan);
    // A guess inside the per-user folder is not accepted here, as that data still has to go
    // through the update check below.
    if (mesin::is_dir(t) && !di_dalam(t, mesin::user_data_dir())) {
        if (siap) siap(tebakan);
        return;
    }
    buka();
    // Recorded before the download starts, because `_gagal` needs to know whether this was an
    // update or a first download.
    _cek_pembaruan = unduh::QvUnduh::sudah_lengkap(_folder);
    _bar->set_value(0);
    _label_bar->set_text("");
    // Without an address a complete folder is used as it stands; only an incomplete one makes the
    // player wait for an address.
    if (alamat().empty()) {
        if (_cek_pembaruan) {
            _pakai_lokal();
            return;
        }
        // The player may type one: the start button offers the download.
        set_status(STATUS_TANPA_ALAMAT);
        _mulai->set_disabled(false);
        _mulai->show();
        return;
    }
    set_status(_cek_pembaruan ? STATUS_PERIKSA : STATUS_SIAPKAN);
    mulai_unduh();
}

void PanelUnduh::mulai_unduh() {
    // The button stays hidden while a download runs, so it cannot start a second one; `_gagal`
    // brings it back.
    _mulai->set_disabled(true);
    _mulai->hide();
    set_status(STATUS_HUBUNGI);
    mesin::log_line("[unduh] mulai dari " + (alamat().empty() ? std::string("(tanpa alamat)") : alamat()));
    // Created on first use and kept for retries, so the handlers are connected once and a retry
    // does not report everything twice.
    if (!_unduh) {
        _unduh = std::make_unique<unduh::QvUnduh>(_folder);
        _unduh->kemajuan.connect([this](int64_t a, int64_t b, const std::string& n) { _kemajuan(a, b, n); });
        _unduh->selesai.connect([this](const std::string& f) { _selesai(f); });
        _unduh->gagal.connect([this](const std::string& p) { _gagal(p); });
    }
    mesin::SettingsFile& cfg = mesin::settings();
    // The address is saved together with the built-in one in force now; `alamat_awal` compares
    // that pair at a later start.
    cfg.set("akun", "url_data", alamat());
    cfg.set("akun", "url_data_bawaan", cfg.get_text("unduh", "url_bawaan", ""));
    _unduh->mulai(alamat());
}

// Skips the folder checks of `periksa_aset`. An empty address keeps what the field already holds.
void PanelUnduh::uji(const std::string& url) {
    buka();
    if (!url.empty()) set_alamat(url);
    mulai_unduh();
}

void PanelUnduh::proses() {
    // There is no downloader until the first `mulai_unduh`, so earlier frames do nothing.
    if (_unduh) _unduh->proses();
}

void PanelUnduh::_kemajuan(int64_t sudah, int64_t total, const std::string& nama) {
    // An unknown or zero total would make the division below meaningless.
    if (total <= 0) return;
    // The console reads the progress at most once a second.
    const double kini = mesin::Clock::seconds();
    if (kini - _log_terakhir >= 1.0) {
        _log_terakhir = kini;
        mesin::log_line(mesin::strf("[unduh] %lld / %lld KB: %s", (long long)(sudah / 1024), (long long)(total / 1024),
                                    nama.c_str()));
    }
    // With 5242880 of 20971520 bytes the bar stands at 0.25, the status reads "5 / 20 MB" and the
    // bar's label counts 5120 of 20480 KB.
    _bar->set_value((double)sudah / (double)total);
    set_status(mesin::strf("%s  \xe2\x80\x94  %.0f / %.0f MB", nama.c_str(), (double)sudah / 1048576.0,
                           (double)total / 1048576.0));
    _label_bar->set_text(mesin::strf("%s / %s KB   \xc2\xb7   file %zu of %zu", UiGaya::ribuan(sudah / 1024).c_str(),
                                     UiGaya::ribuan(total / 1024).c_str(), _unduh->berkas_ke(),
                                     _unduh->jumlah_berkas()));
}

void PanelUnduh::_selesai(const std::string& folder) {
    _cek_pembaruan = false;
    _bar->set_value(1);
    mesin::log_line("[unduh] selesai: " + folder);
    if (siap) siap(folder);
}

void PanelUnduh::_gagal(const std::string& pesan) {
    // Completeness is checked again because the failed run may have changed the folder since
    // `periksa_aset` looked. If it is no longer complete, the failure is handled like that of a
    // first download.
    if (_cek_pembaruan && unduh::QvUnduh::sudah_lengkap(_folder)) {
        mesin::log_line("[unduh] pembaruan dilewati: " + pesan);
        _pakai_lokal();
        return;
    }
    mesin::log_line("[unduh] gagal: " + pesan);
    _mulai->set_disabled(false);
    _mulai->set_text("Retry");
    _mulai->show();
    set_status(pesan);
}

void PanelUnduh::_pakai_lokal() {
    // Cleared before `siap` is called, so the hook finds the check already finished.
    _cek_pembaruan = false;
    if (siap) siap(mesin::path_to_utf8(_folder));
}

}  // namespace ui
