// The front screen, the account panels and the start-up checks.
#include "ui/antarmuka_ui.h"

#include <utility>

#include "mesin/app.h"
#include "mesin/files.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "mesin/text.h"
#include "protokol/net.h"
#include "ui/cek_versi.h"
#include "ui/layar_depan.h"
#include "ui/panel_akun.h"
#include "ui/panel_daftar.h"
#include "ui/panel_masuk.h"
#include "ui/panel_unduh.h"
#include "ui/putus_koneksi.h"
#include "ui/hud.h"

namespace ui {

std::vector<std::string> folder_calon() {
    return {mesin::path_to_utf8(mesin::res_path("Data")), "C:/Games/PelwynQV/Data",
            "/storage/emulated/0/Pelwyn/Data", mesin::path_to_utf8(mesin::user_data_dir() / "Data")};
}

std::string tebak_folder() {
    const std::vector<std::string> calon = folder_calon();
    for (const std::string& c : calon) {
        if (mesin::is_dir(mesin::path_from_utf8(c))) return c;
    }
    return calon.front();
}

void AntarmukaUi::_buat_depan() {
    mesin::SettingsFile& cfg = mesin::settings();
    // The backdrop lies behind everything else of the interface.
    _latar = _akar_control()->add<LatarDepan>();
    _akar_control()->move_child(_latar, 0);
    _latar->hide();

    _depan = pasang_panel<LayarDepan>();
    _depan->buka = [this](dunia::JenisPanel p) { buka_panel(p); };
    _depan->keluar = [this] { quit_requested.emit(); };
    _depan->pilih_tampilan = [this] { _tampilkan_depan(_pilih); };
    _pilih = pasang_panel<PilihTampilan>();
    _pilih->pilih = [this](ModeTampilan m) {
        terapkan_tampilan(m);
        _tampilkan_depan(_depan);
        _depan->tampilan_dipilih();
    };
    _daftar = pasang_panel<PanelDaftar>();
    _daftar->kirim = [this](const std::string& n, const std::string& s, const protokol::Tampilan& t) {
        daftar_requested.emit(n, s, t);
    };
    _ganti = pasang_panel<PanelGantiSandi>();
    _ganti->set_nama(cfg.get_text("akun", "nama"));
    _ganti->kirim = [this](const std::string& n, const std::string& lama, const std::string& baru) {
        ganti_sandi_requested.emit(n, lama, baru);
    };
    _cerita = pasang_panel<PanelCerita>();
    _unduh = pasang_panel<PanelUnduh>();
    _unduh->set_alamat(PanelUnduh::alamat_awal(cfg.get_text("unduh", "url_bawaan", ""),
                                               cfg.get_text("akun", "url_data", ""),
                                               cfg.get_text("akun", "url_data_bawaan", "")));
    _unduh->siap = [this](const std::string& f) { _aset_siap(f); };
    const auto ke_depan = [this] { _tampilkan_depan(_depan); };
    _masuk->kembali = ke_depan;
    _daftar->kembali = ke_depan;
    _ganti->kembali = ke_depan;
    _cerita->kembali = ke_depan;
    _panel_depan = {_depan, _pilih, _masuk, _daftar, _ganti, _cerita, _unduh};

    _cek_versi = _akar_control()->add<CekVersi>();
    _cek_versi->lanjut.connect([this] {
        if (_aset_diperiksa || _unduh_diminta) return;
        // A scripted login may have reached the world before the version
        // check answered: the data check must not pull the front screen
        // over the world, so it waits until the front screen is back.
        if (_di_dunia) {
            _aset_tertunda = true;
            return;
        }
        _periksa_aset();
    });
    _tampilkan_depan(_unduh);
    _unduh->set_status(STATUS_VERSI);
}

void AntarmukaUi::_periksa_aset() {
    _aset_diperiksa = true;
    _unduh->periksa_aset(tebak_folder());
    if (_unduh->terbuka()) _tampilkan_depan(_unduh);
}

void AntarmukaUi::mulai_awal() {
    if (_awal_mulai) return;
    _awal_mulai = true;
    _cek_versi->periksa(_unduh->alamat());
}

Panel* AntarmukaUi::panel_depan() const {
    for (Panel* p : _panel_depan)
        if (p->terbuka()) return p;
    return nullptr;
}

void AntarmukaUi::_tampilkan_depan(Panel* p) {
    if (!p->terbuka()) mesin::log_line("[ui] layar depan: " + p->name);
    for (Panel* q : _panel_depan)
        if (q != p) q->tutup();
    _latar->show();
    p->buka();
    _hud->hide();
    _di_dunia = false;
    _perbarui_skala();
}

void AntarmukaUi::_tutup_depan() {
    for (Panel* q : _panel_depan) q->tutup();
    _latar->hide();
    _hud->show();
    _di_dunia = true;
    _perbarui_skala();
}

void AntarmukaUi::_aset_siap(const std::string& folder) {
    _folder = folder;
    mesin::log_line("[ui] data siap: " + folder);
    aset_siap.emit(folder);
    // A scripted login may have reached the world meanwhile, or a scripted
    // option opened a panel.
    if (_di_dunia) return;
    if (_panel_diminta) {
        _tampilkan_depan(_panel_diminta);
        return;
    }
    _tampilkan_depan(_depan);
    if (!_sudah_sambut) {
        _sudah_sambut = true;
        _depan->sambut();
        mesin::log_line("[ui] sambutan");
    }
#ifdef PELWYN_DEV
    // Development builds only: log in at once with the stored name and
    // password ("sandi" is only ever read, never written).
    mesin::SettingsFile& cfg = mesin::settings();
    if (cfg.get_bool("akun", "masuk_otomatis", false)) {
        const std::string nama = cfg.get_text("akun", "nama"), sandi = cfg.get_text("akun", "sandi");
        _masuk->set_nama(nama);
        _masuk->set_sandi(sandi);
        _tampilkan_depan(_masuk);
        on_masuk(nama, sandi);
    }
#endif
}

void AntarmukaUi::uji_unduh(const std::string& url) {
    _unduh_diminta = true;
    _tampilkan_depan(_unduh);
    _unduh->uji(url);
}

void AntarmukaUi::uji_daftar(const std::string& nama, const std::string& sandi) {
    buka_panel(dunia::JenisPanel::DAFTAR);
    _daftar->daftar_langsung(nama, sandi);
}

void AntarmukaUi::pakai_sprite_karakter(aset::QvChar* k) {
    _sprite_karakter = k;
    _daftar->pakai_sprite(k);
}

bool AntarmukaUi::_buka_panel_depan(dunia::JenisPanel panel) {
    Panel* p = nullptr;
    switch (panel) {
        case dunia::JenisPanel::LOGIN: p = _masuk; break;
        case dunia::JenisPanel::DAFTAR: p = _daftar; break;
        case dunia::JenisPanel::GANTI: p = _ganti; break;
        case dunia::JenisPanel::CERITA: p = _cerita; break;
        case dunia::JenisPanel::TAMPILAN: p = _pilih; break;
        case dunia::JenisPanel::DEPAN: p = _depan; break;
        default: return false;
    }
    _tampilkan_depan(p);
    // Asked before the data check ended (a scripted option): the panel
    // comes back when the data is ready, in place of the welcome.
    if (_folder.empty()) _panel_diminta = p;
    return true;
}

// --- login glue ------------------------------------------------------------------

std::string AntarmukaUi::server_bawaan() const {
    mesin::SettingsFile& cfg = mesin::settings();
#ifdef PELWYN_DEV
    std::string dev = cfg.get_text("akun", "server");
    if (!dev.empty()) return dev;
#endif
    if (mesin::App::os_name() == "Android") return cfg.get_text("protokol", "server_android", protokol::SERVER_BAWAAN);
    return cfg.get_text("protokol", "server", protokol::SERVER_BAWAAN);
}

void AntarmukaUi::on_masuk(const std::string& nama, const std::string& sandi) {
    const std::string n = mesin::trim(nama);
    if (n.empty() || sandi.empty()) {
        _masuk->set_pesan("Enter your name and password.");
        return;
    }
    if (_folder.empty()) {
        _masuk->set_pesan("The game data is not ready yet.");
        return;
    }
    mesin::settings().set("akun", "nama", n);
    _masuk->set_pesan("Connecting to server...");
    login_requested.emit(n, sandi, _folder, server_bawaan());
}

void AntarmukaUi::gagal(const std::string& teks) {
    _putus->tutup();
    _tampilkan_depan(_masuk);
    _masuk->set_pesan(teks);
    // The data check that waited for the front screen runs now; the login
    // card stays the panel shown once the data is ready.
    if (std::exchange(_aset_tertunda, false)) {
        _panel_diminta = _masuk;
        _periksa_aset();
    }
}

void AntarmukaUi::pesan_akun(const std::string& teks) {
    // Server text is shown as plain text (labels take no markup).
    if (_daftar->terbuka()) _daftar->set_pesan(teks);
    else if (_ganti->terbuka()) _ganti->set_pesan(teks);
    else _masuk->set_pesan(teks);
}

}  // namespace ui
