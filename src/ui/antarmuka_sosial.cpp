// Boards and mail, groups and player lists, emotes, the target bar,
// pop-ups and screen texts: built and wired once, fed from the world.
#include "mesin/log.h"
#include "mesin/settings.h"
#include "ui/antarmuka_ui.h"
#include "ui/bar_sasaran.h"
#include "ui/emosi.h"
#include "ui/grup.h"
#include "ui/kotak_chat.h"
#include "ui/papan.h"
#include "ui/pemain_daftar.h"
#include "ui/pemain_info.h"
#include "ui/popup.h"
#include "ui/teks_layar.h"

namespace ui {

namespace {

constexpr const char* BAGIAN_GM = "gm";

std::string kecil(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

}  // namespace

void AntarmukaUi::_pasang_sosial() {
    _teks_layar = pasang_panel<TeksLayar>();
    _bar_sasaran = pasang_panel<BarSasaran>();
    _bar_sasaran->klik_sasaran = [this](uint32_t id) { klik_sasaran.emit(id); };

    _popup = pasang_panel<PopupKartu>();

    _emosi = pasang_panel<PanelEmosi>();
    _emosi->emosi_dipilih = [this](int n) { emosi_dipilih.emit(n); };

    _grup = pasang_panel<PanelGrup>();
    _grup->grup_minta = [this] { grup_minta.emit(); };
    _grup->grup_undang = [this](const std::string& n) { grup_undang.emit(n); };
    _grup->grup_terima_diubah = [this] { grup_terima_diubah.emit(); };
    stats_berubah.connect([this](const protokol::Stats& s) {
        if (s.setting) _grup->set_terima((*s.setting & PanelGrup::BIT_TERIMA) != 0);
    });

    _daftar_pemain = pasang_panel<PanelDaftarPemain>();
    _daftar_pemain->daftar_pemain_minta = [this] { daftar_pemain_minta.emit(); };
    _daftar_pemain->gm_terlihat = [this] { _tandai_gm(); };

    _info_pemain = pasang_panel<PanelInfoPemain>();
    _info_pemain->tukar_diminta = [this](uint32_t id) { tukar_diminta.emit(id); };
    _info_pemain->minitext = [this](const std::string& t) { tampilkan_minitext(t); };
    _info_pemain->buka_grup = [this](const std::string& nama) {
        if (!_grup->terbuka()) buka_grup();
        if (!nama.empty()) _grup->set_nama_undangan(nama);
    };

    _papan = pasang_panel<PanelPapan>();
    _papan->papan_daftar = [this] { papan_daftar.emit(); };
    _papan->papan_isi = [this](int papan) { papan_isi.emit(papan); };
    _papan->papan_baca = [this](int papan, int kiriman) { papan_baca.emit(papan, kiriman); };
    _papan->papan_tulis = [this](int papan, const std::string& judul, const std::string& isi) {
        papan_tulis.emit(papan, judul, isi);
    };
    _papan->papan_hapus = [this](int papan, int kiriman) { papan_hapus.emit(papan, kiriman); };
    _papan->tanya = [this](const std::string& label, const std::string& pesan,
                           std::function<void(const std::string&)> lanjut) {
        tanya_lewat_chat(label, pesan, std::move(lanjut));
    };
    _papan->pesan = [this](const std::string& t) { tambah_chat(t, KotakChat::WARNA_PERINGATAN); };

    tiap_frame.connect([this] { _per_frame_sosial(); });
    sesi_berakhir.connect([this] {
        set_gm(false);
        _nama_sosial.clear();
    });
}

bool AntarmukaUi::_buka_panel_sosial(dunia::JenisPanel panel) {
    switch (panel) {
        case dunia::JenisPanel::PAPAN: buka_papan(); return true;
        case dunia::JenisPanel::SURAT: buka_surat(); return true;
        case dunia::JenisPanel::GRUP: buka_grup(); return true;
        case dunia::JenisPanel::PEMAIN: buka_daftar_pemain(); return true;
        case dunia::JenisPanel::EMOSI: buka_emosi(); return true;
        default: return false;
    }
}

void AntarmukaUi::_per_frame_sosial() {
    if (!di_dunia() || nama_masuk() == _nama_sosial) return;
    _nama_sosial = nama_masuk();
    _daftar_pemain->set_nama_sendiri(_nama_sosial);
    _info_pemain->set_nama_sendiri(_nama_sosial);
    set_gm(gm_tersimpan(_nama_sosial));
}

// --- target bar, screen texts, pop-up, emotes ---------------------------------

void AntarmukaUi::buka_sasaran(const std::string& nama, uint32_t id) { _bar_sasaran->buka_sasaran(nama, id); }

void AntarmukaUi::tutup_sasaran() { _bar_sasaran->tutup_sasaran(); }

void AntarmukaUi::tampilkan_minitext(const std::string& teks) { _teks_layar->tampilkan_minitext(teks); }

void AntarmukaUi::tampilkan_teks_layar(const std::string& teks) { _teks_layar->tampilkan_teks_layar(teks); }

void AntarmukaUi::buka_popup(const std::string& teks, int lebar, int tinggi) { _popup->buka_popup(teks, lebar, tinggi); }

void AntarmukaUi::buka_emosi() { _emosi->alih(); }

// --- game master ---------------------------------------------------------------

void AntarmukaUi::set_gm(bool nyala) {
    if (_gm == nyala) return;
    _gm = nyala;
    gm_berubah.emit(nyala);
}

bool AntarmukaUi::gm_tersimpan(const std::string& nama) {
    return !nama.empty() && mesin::settings().get_bool(BAGIAN_GM, kecil(nama), false);
}

void AntarmukaUi::_tandai_gm() {
    set_gm(true);
    const std::string nama = nama_masuk();
    if (nama.empty() || gm_tersimpan(nama)) return;
    mesin::settings().set(BAGIAN_GM, kecil(nama), mesin::SettingsValue(true));
    mesin::log_line(mesin::strf("[ui] %s ditandai sebagai GM", nama.c_str()));
}

// --- groups and players --------------------------------------------------------

void AntarmukaUi::set_grup(const std::vector<protokol::AnggotaGrup>& a) { _grup->set_grup(a); }

void AntarmukaUi::update_grup(uint32_t id, const std::string& teks, int64_t hp, int64_t mp) {
    _grup->update_grup(id, teks, hp, mp);
}

void AntarmukaUi::buka_grup() { _grup->alih(); }

void AntarmukaUi::set_daftar_pemain(const std::vector<protokol::EntriPemain>& d) { _daftar_pemain->set_daftar(d); }

void AntarmukaUi::buka_daftar_pemain() { _daftar_pemain->alih(); }

void AntarmukaUi::buka_info_pemain(const protokol::InfoPemain& info, const dunia::GambarLapis&) {
    _info_pemain->buka_info(info);
}

// --- boards and mail -----------------------------------------------------------

void AntarmukaUi::isi_papan(const protokol::InfoPapan& p) { _papan->isi_papan(p); }

void AntarmukaUi::buka_papan() { _papan->buka_papan(); }

void AntarmukaUi::buka_surat() { _papan->buka_surat(); }

}  // namespace ui
