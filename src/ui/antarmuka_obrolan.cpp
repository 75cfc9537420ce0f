// The chat, the menu and its settings box, the friend and ignore lists.
#include "ui/antarmuka_ui.h"

#include <algorithm>
#include <cmath>

#include "aset/qvsuara.h"
#include "mesin/audio.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "mesin/text.h"
#include "ui/hud.h"
#include "ui/kotak_chat.h"
#include "ui/panel_menu.h"
#include "ui/panel_nama.h"

namespace ui {

// Needs the HUD with its chat box already built. The menu's callbacks go through the public
// setters below, so a change made in the menu is stored the same way as one made elsewhere.
void AntarmukaUi::_pasang_obrolan() {
    mesin::SettingsFile& cfg = mesin::settings();
    KotakChat& c = chat();
    c.obrolan.connect([this](const std::string& t, int m, const std::string& ke) { obrolan.emit(t, m, ke); });
    c.rapal.connect([this](int slot, int jenis, const std::string& t) { rapal.emit(slot, jenis, t); });
    _hud->menu_ditekan.connect([this] { buka_menu(); });

    _menu = pasang_panel<PanelMenu>();
    _menu->status = [this] { status_diminta.emit(); };
    _menu->keluar = [this] { keluar_permainan.emit(); };
    _menu->setting = [this] { buka_setting(); };
    _menu->edit_tombol = [this] { buka_atur_tombol(); };
    _menu->saklar_diubah = [this](Saklar s, bool nyala) {
        switch (s) {
            case Saklar::ANIMASI_SIHIR: set_animasi_sihir(nyala); break;
            case Saklar::BANGUNAN: set_bangunan_transparan(nyala); break;
            case Saklar::TANDA_WARP: set_tanda_warp(nyala); break;
            case Saklar::SUARA: set_efek_nyala(nyala); break;
            case Saklar::MUSIK: set_musik_nyala(nyala); break;
        }
    };
    _menu->gerak_dipilih = [this](KontrolGerak k) {
        set_kontrol_gerak(k);
        // The box is filled again from the stored state, so it shows what was really set and not
        // merely what was tapped.
        _menu->segarkan(nilai_setting());
    };
    _menu->alfa_dipilih = [this](float a) { set_alfa_tombol(a); };
    _menu->skala_dipilih = [this](float k) { set_skala_antarmuka(k); };

    _daftar_nama = pasang_panel<PanelDaftarNama>();
    _daftar_nama->chat = [this](const std::string& t, mesin::Color w) { tambah_chat(t, w); };
    _daftar_nama->teman_diubah = [this](const std::vector<std::string>& d) { teman_diubah.emit(d); };
    _daftar_nama->abaikan_diubah = [this](const std::string& n, bool t) { abaikan_diubah.emit(n, t); };
    _daftar_nama->bisik = [this](const std::string& n) { mulai_obrolan(KotakChat::MODE_BISIK, n); };

    // A hand-edited volume may be anything: out of range is clamped, a
    // non-number is the default.
    const double v = cfg.get_real("suara", "volume", 1.0);
    // std::clamp lets NaN through, since its comparisons are all false, so the finite test has to
    // come first. A stored 1.7 becomes 1.0 and -0.2 becomes 0.0; an infinity of either sign falls
    // back to 1.0.
    _volume = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0;
}

KotakChat& AntarmukaUi::chat() { return *_hud->chat(); }

void AntarmukaUi::tanya_lewat_chat(const std::string& label, const std::string& pesan,
                                   std::function<void(const std::string&)> lanjut) {
    chat().tanya_lewat_chat(label, pesan, std::move(lanjut));
}

void AntarmukaUi::mulai_obrolan(int mode, const std::string& ke) { chat().mulai_obrolan(mode, ke); }

void AntarmukaUi::fokus_chat() { chat().fokus_chat(); }

void AntarmukaUi::lepas_chat() { chat().lepas_chat(); }

// The menu list and the settings box share one panel, so the view is chosen before it opens.
void AntarmukaUi::buka_menu() {
    _menu->tampilkan_daftar();
    _menu->buka();
}

void AntarmukaUi::buka_setting() {
    _menu->tampilkan_setting(nilai_setting());
    _menu->buka();
}

// Gathers the settings box from three places: members for the switches loaded by muat_pengaturan,
// the sound object for sound and music, and the settings file for the button opacity.
NilaiSetting AntarmukaUi::nilai_setting() const {
    mesin::SettingsFile& cfg = mesin::settings();
    NilaiSetting n;
    n.saklar[(size_t)Saklar::ANIMASI_SIHIR] = _animasi;
    n.saklar[(size_t)Saklar::BANGUNAN] = _bangunan;
    n.saklar[(size_t)Saklar::TANDA_WARP] = _warp;
    // Without a sound object the stored value is shown, and a missing entry counts as on.
    n.saklar[(size_t)Saklar::SUARA] = _suara ? _suara->nyala_suara() : cfg.get_bool("suara", "efek", true);
    n.saklar[(size_t)Saklar::MUSIK] = _suara ? _suara->nyala_musik() : cfg.get_bool("suara", "musik", true);
    n.gerak = _gerak;
    double a = cfg.get_real("tampilan", "alfa_tombol", 0.75);
    n.alfa_tombol = std::isfinite(a) ? (float)std::clamp(a, 0.0, 1.0) : 0.75f;
    n.skala_antarmuka = _skala;
    return n;
}

void AntarmukaUi::set_animasi_sihir(bool nyala) {
    _animasi = nyala;
    // Section and key must match those in muat_pengaturan, or the choice is lost at the next
    // start.
    mesin::settings().set("suara", "animasi_sihir", nyala);
    animasi_sihir_diubah.emit();
}

void AntarmukaUi::set_bangunan_transparan(bool nyala) {
    _bangunan = nyala;
    mesin::settings().set("suara", "bangunan_transparan", nyala);
    _menu->segarkan(nilai_setting());
    bangunan_diubah.emit();
}

void AntarmukaUi::set_tanda_warp(bool nyala) {
    _warp = nyala;
    mesin::settings().set("suara", "tanda_warp", nyala);
    // The same signal as for the buildings, so a listener cannot tell from it which of the two
    // switches changed.
    bangunan_diubah.emit();
}

// Also works without a sound object: the choice is stored, and pakai_suara applies it when one is
// attached.
void AntarmukaUi::set_efek_nyala(bool nyala) {
    if (_suara) _suara->set_nyala_suara(nyala);
    mesin::settings().set("suara", "efek", nyala);
}

void AntarmukaUi::set_musik_nyala(bool nyala) {
    if (_suara) _suara->set_nyala_musik(nyala);
    mesin::settings().set("suara", "musik", nyala);
}

// Null detaches the sound object, after which nilai_setting answers from the settings file.
// Otherwise the stored switches and volume are applied now, as _pasang_obrolan only reads the
// volume and does not send it to the audio device. The pointer is not owned through _suara, so the
// object must outlive its use here.
void AntarmukaUi::pakai_suara(aset::QvSuara* s) {
    _suara = s;
    if (!s) return;
    mesin::SettingsFile& cfg = mesin::settings();
    s->set_nyala_suara(cfg.get_bool("suara", "efek", true));
    s->set_nyala_musik(cfg.get_bool("suara", "musik", true));
    const double v = cfg.get_real("suara", "volume", 1.0);
    _volume = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0;
    _terapkan_volume();
    _menu->segarkan(nilai_setting());
}

// Turns the linear volume into decibels: 1.0 gives 0 dB, 0.5 about -6 dB. The floor of 0.001 gives
// -60 dB and keeps log10 away from 0, where it would be minus infinity; at or below it the output
// is muted as well.
void AntarmukaUi::_terapkan_volume() {
    mesin::AudioDevice::set_master_muted(_volume <= 0.001);
    mesin::AudioDevice::set_master_db((float)(20.0 * std::log10(std::max(_volume, 0.001))));
}

void AntarmukaUi::ubah_volume(double langkah) {
    // A NaN step would pass through the rounding and the clamp and end up in the settings file.
    if (!std::isfinite(langkah)) return;
    // Rounding to tenths keeps binary errors from adding up: 0.7 + 0.1 comes out slightly below
    // 0.8 and is brought back to it. A step smaller than 0.05 leaves a volume that lies on a tenth
    // unchanged.
    _volume = std::clamp(std::round((_volume + langkah) * 10.0) / 10.0, 0.0, 1.0);
    _terapkan_volume();
    mesin::settings().set("suara", "volume", _volume);
    tambah_chat(mesin::strf("Volume: %d%%", (int)std::lround(_volume * 100)), KotakChat::WARNA_PERINGATAN);
}

void AntarmukaUi::set_alfa_tombol(float alfa) {
    if (!std::isfinite(alfa)) return;
    alfa = std::clamp(alfa, 0.0f, 1.0f);
    // Stored before the refresh, because nilai_setting reads the opacity back from the settings
    // and no member holds it.
    mesin::settings().set("tampilan", "alfa_tombol", (double)alfa);
    _hud->set_alfa_tombol(alfa);
    _menu->segarkan(nilai_setting());
}

void AntarmukaUi::daftar_huruf_tas() {
    const mesin::Color abu(0.85f, 0.85f, 0.85f);
    if (isi_tas().empty()) {
        tambah_chat("Bag is empty.", KotakChat::WARNA_PERINGATAN);
        return;
    }
    // The count appears only for stacks above 1. The joined text is a temporary that lives until
    // the whole tambah_chat call ends, so its c_str() is still valid while strf reads it.
    for (const auto& [slot, b] : isi_tas())
        tambah_chat(mesin::strf("%s: %s%s", huruf_slot(slot).c_str(), b.nama.c_str(),
                                b.jumlah > 1 ? (" (" + mesin::thousands(b.jumlah) + ")").c_str() : ""),
                    abu);
}

void AntarmukaUi::daftar_huruf_sihir() {
    const mesin::Color abu(0.85f, 0.85f, 0.85f);
    for (const auto& [slot, s] : isi_sihir())
        tambah_chat(mesin::strf("%s: %s", huruf_slot(slot).c_str(), s.nama.c_str()), abu);
}

void AntarmukaUi::buka_daftar_nama(const std::string& jenis) { _daftar_nama->buka_daftar(jenis, _nama); }

void AntarmukaUi::tambah_daftar_nama(dunia::JenisPanel daftar, const std::string& nama) {
    // The list is opened first so that the name goes into the right one. Any kind other than
    // ABAIKAN means the friend list.
    buka_daftar_nama(daftar == dunia::JenisPanel::ABAIKAN ? PanelDaftarNama::ABAIKAN : PanelDaftarNama::TEMAN);
    _daftar_nama->tambah(nama);
}

// Fills the members only and emits no signal, so whoever draws by these switches must read them
// after this call.
void AntarmukaUi::muat_pengaturan() {
    mesin::SettingsFile& cfg = mesin::settings();
    _animasi = cfg.get_bool("suara", "animasi_sihir", true);
    _bangunan = cfg.get_bool("suara", "bangunan_transparan", false);
    _warp = cfg.get_bool("suara", "tanda_warp", true);
}

void AntarmukaUi::tambah_chat(const std::string& teks, mesin::Color warna) {
    // Each chat line goes to the log as well, including local notices such as the volume.
    mesin::log_line("[chat] " + teks);
    chat().tambah_chat(teks, warna);
}

}  // namespace ui
