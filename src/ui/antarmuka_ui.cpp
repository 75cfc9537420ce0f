#include "ui/antarmuka_ui.h"

#include <algorithm>
#include <cmath>

#include "gui/line_edit.h"
#include "kontrol/joystick.h"
#include "mesin/app.h"
#include "mesin/clock.h"
#include "mesin/files.h"
#include "mesin/input.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "mesin/text.h"
#include "protokol/net.h"
#include "ui/cek_versi.h"
#include "ui/layar_depan.h"
#include "mesin/audio.h"
#include "aset/qvsuara.h"
#include "ui/kotak_chat.h"
#include "ui/panel.h"
#include "ui/panel_akun.h"
#include "ui/panel_daftar.h"
#include "ui/panel_masuk.h"
#include "ui/panel_unduh.h"
#include "ui/panel_menu.h"
#include "ui/panel_nama.h"
#include "dunia/dunia.h"
#include "dunia/gambar_dunia.h"
#include "ui/minimap.h"
#include "ui/peta_penuh.h"
#include "ui/putus_koneksi.h"

namespace ui {

using mesin::InputEvent;
using mesin::InputType;

// The top control of the tree: the display-mode owner that phone fitting asks.
class AntarmukaUi::Akar : public gui::Control, public PemilikMode {
public:
    explicit Akar(const AntarmukaUi& ui) : _ui(ui) {
        name = "AntarmukaUi";
        mouse_filter = gui::MouseFilter::Ignore;
        set_anchors_and_offsets_preset(gui::Preset::FullRect);
        set_process(true);
    }
    ModeTampilan mode_tampilan() const override { return _ui.mode_tampilan(); }
    std::function<void()> per_frame;

protected:
    void _process(double) override {
        if (per_frame) per_frame();
    }

private:
    const AntarmukaUi& _ui;
};

namespace {

// The phone HUD's least size in logical units.
constexpr float LEBAR_HP_MIN = 1064.0f, TINGGI_HP_MIN = 562.0f;

std::string rapikan(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

constexpr const char* SERVER_BAWAAN = "127.0.0.1:2000";

}  // namespace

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

gui::Control* AntarmukaUi::_akar_control() { return _akar; }

AntarmukaUi::AntarmukaUi() {
    _akar = _ui.root().add<Akar>(*this);
    _akar->per_frame = [this] { _per_frame(); };
    _ui.unhandled_input.connect([this](const InputEvent& e) { _ke_dunia(e); });

    mesin::SettingsFile& cfg = mesin::settings();
    _hud = _akar->add<Hud>();
    _hud->hide();
    _hud->arah_berubah.connect([this](int a) { set_dir(a); });
    _gerak = kontrol_gerak_dari(cfg.get_text("kontrol", "gerak", "joystick"));
    _hud->pasang_kontrol(_gerak);
    double alfa = cfg.get_real("tampilan", "alfa_tombol", 0.75);
    if (!std::isfinite(alfa)) alfa = 0.75;
    _hud->set_alfa_tombol((float)std::clamp(alfa, 0.0, 1.0));

    _masuk = pasang_panel<PanelMasuk>();
    _masuk->masuk = [this](const std::string& n, const std::string& s) { on_masuk(n, s); };
    _masuk->set_nama(cfg.get_text("akun", "nama"));
    _buat_depan();
    _putus = pasang_panel<PemberitahuanPutus>();
    _pasang_obrolan();

    // The minimap's tap opens the full map.
    _peta_penuh = pasang_panel<PetaPenuh>();
    _peta_penuh->set_minimap(_hud->minimap());
    _hud->minimap()->tanda_warp = [this] { return _warp; };
    _hud->minimap()->diketuk.connect([this] { _peta_penuh->buka_peta(); });

    muat_pengaturan();
}

AntarmukaUi::~AntarmukaUi() { lepas(); }

void AntarmukaUi::lepas() {
    if (_app) _app->resized.disconnect(_sambungan_resized);
    _app = nullptr;
    _ui.detach();
}

void AntarmukaUi::pasang(mesin::App& app) {
    lepas();
    _app = &app;
    _ui.attach(app);
    const mesin::ScreenInfo layar = app.screen();
    const std::string simpan = mesin::settings().get_text("tampilan", "mode");
    ModeTampilan mode = simpan.empty()
                            ? mode_tampilan_bawaan(mesin::App::is_mobile(), layar.width, layar.height, layar.dpi)
                            : mode_dari_teks(simpan);
    terapkan_tampilan(mode, false);
    _sambungan_resized = app.resized.connect([this] { _perbarui_skala(); });
}

float AntarmukaUi::skala_hp(mesin::Vec2 jendela) {
    const float dasar = std::min(jendela.x / mesin::App::BASE_WIDTH, jendela.y / mesin::App::BASE_HEIGHT);
    if (!(dasar > 0)) return 1.0f;
    const float w = jendela.x / dasar, h = jendela.y / dasar;
    return std::max(1.0f, std::min(h / TINGGI_HP_MIN, w / LEBAR_HP_MIN));
}

void AntarmukaUi::_perbarui_skala() {
    if (!_app) return;
    const float s = _mode == ModeTampilan::HP && _di_dunia ? skala_hp(_app->pixel_size()) : 1.0f;
    if (s != _app->content_scale()) _app->set_content_scale(s);
}

ModeTampilan AntarmukaUi::mode_tampilan_bawaan(bool seluler, int lebar_px, int tinggi_px, float dpi) {
    if (!seluler || !(dpi > 0)) return ModeTampilan::TABLET;
    const float pendek = (float)std::min(lebar_px, tinggi_px) / (dpi / 160.0f);
    return pendek >= 600 ? ModeTampilan::TABLET : ModeTampilan::HP;
}

void AntarmukaUi::terapkan_tampilan(ModeTampilan mode, bool simpan) {
    _mode = mode;
    if (simpan) mesin::settings().set("tampilan", "mode", teks_mode(mode));
    _masuk->tata_letak(mode);
    _depan->tata_letak(mode);
    _ganti->tata_letak(mode);
    _cerita->tata_letak(mode);
    _daftar->tata_letak(mode);
    if (_app) {
        const mesin::ScreenInfo layar = _app->screen();
        _pilih->set_mode(mode, mode_tampilan_bawaan(mesin::App::is_mobile(), layar.width, layar.height, layar.dpi));
    } else {
        _pilih->set_mode(mode, ModeTampilan::TABLET);
    }
    _menu->tata_letak(mode);
    _hud->tata_letak(mode);
    UiGaya::muat_ulang_hp(*_akar);
    _perbarui_skala();
}

void AntarmukaUi::set_kontrol_gerak(KontrolGerak k) {
    if (k == _gerak) return;
    _gerak = k;
    _hud->pasang_kontrol(k);
    mesin::settings().set("kontrol", "gerak", teks_kontrol_gerak(k));
}

void AntarmukaUi::muat_pengaturan() {
    mesin::SettingsFile& cfg = mesin::settings();
    _animasi = cfg.get_bool("suara", "animasi_sihir", true);
    _bangunan = cfg.get_bool("suara", "bangunan_transparan", false);
    _warp = cfg.get_bool("suara", "tanda_warp", true);
}

// --- input -----------------------------------------------------------------

void AntarmukaUi::_ke_dunia(const InputEvent& e) {
    switch (e.type) {
        case InputType::MouseButton:
        case InputType::MouseMotion:
            // The system's mouse copy of a touch: the touch itself reaches the world.
            if (e.emulated) return;
            break;
        case InputType::TouchDown:
        case InputType::TouchUp:
        case InputType::TouchMotion: {
            if (e.emulated) return;
            // The first finger on the map acts as the left mouse button.
            if (e.type == InputType::TouchDown) {
                if (_jari_dunia >= 0) return;
                _jari_dunia = e.index;
            } else if (e.index != _jari_dunia) {
                return;
            }
            InputEvent m;
            m.type = e.type == InputType::TouchMotion ? InputType::MouseMotion : InputType::MouseButton;
            m.pos = e.pos;
            m.relative = e.relative;
            m.button = mesin::mouse::LEFT;
            m.pressed = e.type != InputType::TouchUp;
            if (e.type == InputType::TouchUp) _jari_dunia = -1;
            masukan_dunia.emit(m);
            return;
        }
        default: break;
    }
    masukan_dunia.emit(e);
}

bool AntarmukaUi::fokus_teks() const { return dynamic_cast<const gui::LineEdit*>(_ui.focus_owner()) != nullptr; }

void AntarmukaUi::_per_frame() {
    if (!_awal_mulai) mulai_awal();
    _unduh->proses();
    bool penuh = false;
    for (const Panel* p : _panel)
        if (p->sifat().layar_penuh && p->terbuka()) penuh = true;
    _hud->set_kontrol_tampil(!penuh && !fokus_teks());
    if (_peta_tertunda && _di_dunia && _peta_penuh->buka_peta()) _peta_tertunda = false;
}

void AntarmukaUi::pakai_aset(const dunia::AsetAntarmuka& a) {
    _aset = a;
    _hud->minimap()->gambar().set_tile(a.tile);
}

void AntarmukaUi::pakai_peta(const dunia::Dunia* d, const dunia::GambarDunia* gambar) {
    _hud->minimap()->set_dunia(d, [gambar] { return gambar && gambar->tile_sedang_disiapkan(); });
    _peta_penuh->set_dunia(d);
}

// --- panels ------------------------------------------------------------------

void AntarmukaUi::_panel_berubah(Panel* p, bool buka) {
    std::erase(_terbuka, p);
    if (buka && p->sifat().bisa_ditutup) _terbuka.push_back(p);
}

bool AntarmukaUi::tutup_semua() {
    bool ada = false;
    // Closing changes the list: close from a copy.
    const std::vector<Panel*> buka = _terbuka;
    for (Panel* p : buka) {
        ada = ada || p->terbuka();
        p->tutup();
    }
    if (_ui.has_open_popup()) {
        _ui.close_popups();
        ada = true;
    }
    if (_simpan.tukar_dengan) {
        _simpan.tukar_dengan.reset();
        ada = true;
    }
    return ada;
}

bool AntarmukaUi::tutup_lapis_teratas() {
    if (fokus_teks()) {
        _ui.release_focus();
        return true;
    }
    if (_ui.has_open_popup()) {
        _ui.close_popups();
        return true;
    }
    if (chat().tutup_menu_mode()) return true;
    if (_terbuka.empty()) return false;
    _terbuka.back()->tutup();
    return true;
}

void AntarmukaUi::tampilkan_putus(const std::string& teks) { _putus->tampilkan(teks); }

void AntarmukaUi::tutup_putus() { _putus->tutup(); }

void AntarmukaUi::buka_panel(dunia::JenisPanel panel) {
    Panel* p = nullptr;
    switch (panel) {
        case dunia::JenisPanel::LOGIN: p = _masuk; break;
        case dunia::JenisPanel::DAFTAR: p = _daftar; break;
        case dunia::JenisPanel::GANTI: p = _ganti; break;
        case dunia::JenisPanel::CERITA: p = _cerita; break;
        case dunia::JenisPanel::TAMPILAN: p = _pilih; break;
        case dunia::JenisPanel::DEPAN: p = _depan; break;
        case dunia::JenisPanel::MENU: buka_menu(); return;
        case dunia::JenisPanel::SETTING: buka_setting(); return;
        case dunia::JenisPanel::TEMAN: buka_daftar_nama(PanelDaftarNama::TEMAN); return;
        case dunia::JenisPanel::ABAIKAN: buka_daftar_nama(PanelDaftarNama::ABAIKAN); return;
        case dunia::JenisPanel::PETA:
            if (!_di_dunia || !_peta_penuh->buka_peta()) _peta_tertunda = true;
            return;
        default:
            mesin::log_line(std::string("[ui] panel belum ada: ") + dunia::nama_panel(panel));
            return;
    }
    _tampilkan_depan(p);
    // Asked before the data check ended (a scripted option): the panel
    // comes back when the data is ready, in place of the welcome.
    if (_folder.empty()) _panel_diminta = p;
}

// --- login glue and session ----------------------------------------------------

std::string AntarmukaUi::server_bawaan() const {
    mesin::SettingsFile& cfg = mesin::settings();
#ifdef PELWYN_DEV
    std::string dev = cfg.get_text("akun", "server");
    if (!dev.empty()) return dev;
#endif
    if (mesin::App::os_name() == "Android") return cfg.get_text("protokol", "server_android", SERVER_BAWAAN);
    return cfg.get_text("protokol", "server", SERVER_BAWAAN);
}

void AntarmukaUi::on_masuk(const std::string& nama, const std::string& sandi) {
    const std::string n = rapikan(nama);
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

void AntarmukaUi::masuk_dunia(const std::string& nama) {
    _tutup_depan();
    _putus->tutup();
    _nama = nama;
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

void AntarmukaUi::set_status(const std::string& teks) {
    _status = teks;
    _hud->set_status(teks);
    // Before the world the HUD is hidden: the login card tells how its
    // login goes ("Entering map...").
    if (!teks.empty() && _masuk->terbuka()) _masuk->set_pesan(teks);
}

void AntarmukaUi::pesan_akun(const std::string& teks) {
    // Server text is shown as plain text (labels take no markup).
    if (_daftar->terbuka()) _daftar->set_pesan(teks);
    else if (_ganti->terbuka()) _ganti->set_pesan(teks);
    else _masuk->set_pesan(teks);
}

void AntarmukaUi::bersihkan_sesi() {
    for (Panel* p : _panel) p->bersihkan_sesi();
    chat().bersihkan_sesi();
    _hud->minimap()->gambar().kosongkan_sesi();
    _peta_tertunda = false;
    _simpan.kosongkan();
    _arah = -1;
    _jari_dunia = -1;
}

// --- kept records -------------------------------------------------------------

void AntarmukaUi::tambah_chat(const std::string& teks, mesin::Color warna) {
    mesin::log_line("[chat] " + teks);
    chat().tambah_chat(teks, warna);
}

namespace {

template <class M, class V>
void simpan_slot(M& peta, int slot, const std::optional<V>& nilai) {
    if (slot < 0 || slot >= Simpanan::SLOT_MAKS) return;
    if (nilai) peta[slot] = *nilai;
    else peta.erase(slot);
}

}  // namespace

void AntarmukaUi::set_barang(int slot, const std::optional<protokol::InfoBarang>& b) {
    simpan_slot(_simpan.barang, slot, b);
}

void AntarmukaUi::set_sihir(int slot, const std::optional<protokol::InfoSihir>& s) {
    simpan_slot(_simpan.sihir, slot, s);
}

std::optional<int> AntarmukaUi::jenis_sihir(int slot) const {
    auto it = _simpan.sihir.find(slot);
    if (it == _simpan.sihir.end()) return std::nullopt;
    return it->second.jenis;
}

void AntarmukaUi::set_aether(int slot, int64_t detik) {
    if (slot < 0 || slot >= Simpanan::SLOT_MAKS) return;
    if (detik > 0) {
        _simpan.aether[slot] = detik;
        _simpan.aether_sampai[slot] = mesin::Clock::msec() + std::min<int64_t>(detik, INT32_MAX) * 1000;
    } else {
        _simpan.aether.erase(slot);
        _simpan.aether_sampai.erase(slot);
    }
}

std::vector<dunia::SihirHotbar> AntarmukaUi::sihir_hotbar_aktif() const {
    std::vector<dunia::SihirHotbar> daftar;
    for (auto it = _simpan.sihir.lower_bound(1); it != _simpan.sihir.end() && it->first <= Simpanan::SEL_HOTBAR; ++it)
        daftar.push_back({it->first, it->second});
    return daftar;
}

int64_t AntarmukaUi::sisa_aether(int slot) const {
    auto it = _simpan.aether_sampai.find(slot);
    if (it == _simpan.aether_sampai.end()) return 0;
    const int64_t sisa = it->second - mesin::Clock::msec();
    return sisa > 0 ? (sisa + 999) / 1000 : 0;
}

bool AntarmukaUi::buff_aktif(const std::string& nama) const {
    for (const auto& [n, detik] : _simpan.durasi)
        if (n == nama) return true;
    return false;
}

void AntarmukaUi::set_durasi(const std::string& nama, int64_t detik) {
    auto& d = _simpan.durasi;
    std::erase_if(d, [&](const auto& e) { return e.first == nama; });
    if (detik <= 0) return;
    if (d.size() >= Simpanan::DURASI_MAKS) d.erase(d.begin());
    d.emplace_back(nama, detik);
}

void AntarmukaUi::update_grup(uint32_t id, const std::string&, int64_t hp, int64_t mp) {
    for (protokol::AnggotaGrup& a : _simpan.grup) {
        if (a.id != id) continue;
        a.hp = hp;
        a.mp = mp;
    }
}

void AntarmukaUi::buka_tukar(const std::string& nama, int, bool) {
    _simpan.tukar_dengan = nama;
    _simpan.baris_tukar.clear();
    _simpan.emas_tukar = {0, 0};
}

void AntarmukaUi::tambah_baris_tukar(int, const std::string& teks, int, int) {
    _simpan.baris_tukar.push_back(teks);
    while (_simpan.baris_tukar.size() > Simpanan::BARIS_TUKAR_MAKS) _simpan.baris_tukar.pop_front();
}

void AntarmukaUi::set_emas_tukar(int sisi, int64_t jumlah) {
    if (sisi == 0 || sisi == 1) _simpan.emas_tukar[(size_t)sisi] = jumlah;
}

void AntarmukaUi::tutup_tukar() {
    _simpan.tukar_dengan.reset();
    _simpan.baris_tukar.clear();
    _simpan.emas_tukar = {0, 0};
}

// --- front screen and account panels ----------------------------------------------

void AntarmukaUi::_buat_depan() {
    mesin::SettingsFile& cfg = mesin::settings();
    // The backdrop lies behind everything else of the interface.
    _latar = _akar->add<LatarDepan>();
    _akar->move_child(_latar, 0);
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

    _cek_versi = _akar->add<CekVersi>();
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

// --- chat, menu and settings, name lists ------------------------------------------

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
    _menu->edit_tombol = [] { mesin::log_line("[ui] panel belum ada: atur_tombol"); };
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
        _menu->segarkan(nilai_setting());
    };
    _menu->alfa_dipilih = [this](float a) { set_alfa_tombol(a); };

    _daftar_nama = pasang_panel<PanelDaftarNama>();
    _daftar_nama->chat = [this](const std::string& t, mesin::Color w) { tambah_chat(t, w); };
    _daftar_nama->teman_diubah = [this](const std::vector<std::string>& d) { teman_diubah.emit(d); };
    _daftar_nama->abaikan_diubah = [this](const std::string& n, bool t) { abaikan_diubah.emit(n, t); };
    _daftar_nama->bisik = [this](const std::string& n) { mulai_obrolan(KotakChat::MODE_BISIK, n); };

    // A hand-edited volume may be anything: out of range is clamped, a
    // non-number is the default.
    const double v = cfg.get_real("suara", "volume", 1.0);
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

void AntarmukaUi::buka_menu() {
    _menu->tampilkan_daftar();
    _menu->buka();
}

void AntarmukaUi::buka_setting() {
    _menu->tampilkan_setting(nilai_setting());
    _menu->buka();
}

NilaiSetting AntarmukaUi::nilai_setting() const {
    mesin::SettingsFile& cfg = mesin::settings();
    NilaiSetting n;
    n.saklar[(size_t)Saklar::ANIMASI_SIHIR] = _animasi;
    n.saklar[(size_t)Saklar::BANGUNAN] = _bangunan;
    n.saklar[(size_t)Saklar::TANDA_WARP] = _warp;
    n.saklar[(size_t)Saklar::SUARA] = _suara ? _suara->nyala_suara() : cfg.get_bool("suara", "efek", true);
    n.saklar[(size_t)Saklar::MUSIK] = _suara ? _suara->nyala_musik() : cfg.get_bool("suara", "musik", true);
    n.gerak = _gerak;
    double a = cfg.get_real("tampilan", "alfa_tombol", 0.75);
    n.alfa_tombol = std::isfinite(a) ? (float)std::clamp(a, 0.0, 1.0) : 0.75f;
    return n;
}

void AntarmukaUi::set_animasi_sihir(bool nyala) {
    _animasi = nyala;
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
    bangunan_diubah.emit();
}

void AntarmukaUi::set_efek_nyala(bool nyala) {
    if (_suara) _suara->set_nyala_suara(nyala);
    mesin::settings().set("suara", "efek", nyala);
}

void AntarmukaUi::set_musik_nyala(bool nyala) {
    if (_suara) _suara->set_nyala_musik(nyala);
    mesin::settings().set("suara", "musik", nyala);
}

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

void AntarmukaUi::_terapkan_volume() {
    mesin::AudioDevice::set_master_muted(_volume <= 0.001);
    mesin::AudioDevice::set_master_db((float)(20.0 * std::log10(std::max(_volume, 0.001))));
}

void AntarmukaUi::ubah_volume(double langkah) {
    if (!std::isfinite(langkah)) return;
    _volume = std::clamp(std::round((_volume + langkah) * 10.0) / 10.0, 0.0, 1.0);
    _terapkan_volume();
    mesin::settings().set("suara", "volume", _volume);
    tambah_chat(mesin::strf("Volume: %d%%", (int)std::lround(_volume * 100)), KotakChat::WARNA_PERINGATAN);
}

void AntarmukaUi::set_alfa_tombol(float alfa) {
    if (!std::isfinite(alfa)) return;
    alfa = std::clamp(alfa, 0.0f, 1.0f);
    mesin::settings().set("tampilan", "alfa_tombol", (double)alfa);
    _hud->set_alfa_tombol(alfa);
    _menu->segarkan(nilai_setting());
}

void AntarmukaUi::daftar_huruf_tas() {
    const mesin::Color abu(0.85f, 0.85f, 0.85f);
    if (_simpan.barang.empty()) {
        tambah_chat("Bag is empty.", KotakChat::WARNA_PERINGATAN);
        return;
    }
    for (const auto& [slot, b] : _simpan.barang)
        tambah_chat(mesin::strf("%s: %s%s", huruf_slot(slot).c_str(), b.nama.c_str(),
                                b.jumlah > 1 ? (" (" + mesin::thousands(b.jumlah) + ")").c_str() : ""),
                    abu);
}

void AntarmukaUi::daftar_huruf_sihir() {
    const mesin::Color abu(0.85f, 0.85f, 0.85f);
    for (const auto& [slot, s] : _simpan.sihir)
        tambah_chat(mesin::strf("%s: %s", huruf_slot(slot).c_str(), s.nama.c_str()), abu);
}

void AntarmukaUi::buka_daftar_nama(const std::string& jenis) { _daftar_nama->buka_daftar(jenis, _nama); }

void AntarmukaUi::tambah_daftar_nama(dunia::JenisPanel daftar, const std::string& nama) {
    buka_daftar_nama(daftar == dunia::JenisPanel::ABAIKAN ? PanelDaftarNama::ABAIKAN : PanelDaftarNama::TEMAN);
    _daftar_nama->tambah(nama);
}

}  // namespace ui
