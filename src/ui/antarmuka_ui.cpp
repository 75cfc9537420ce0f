// The interface root's core: the tree, input, the panel registry, the
// display mode and the session's start and end. Each group of panels has
// its own file (antarmuka_*.cpp).
#include "ui/antarmuka_ui.h"

#include <algorithm>
#include <cmath>

#include "gui/line_edit.h"
#include "mesin/app.h"
#include "mesin/input.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "ui/kotak_chat.h"
#include "ui/layar_depan.h"
#include "ui/minimap.h"
#include "ui/panel_masuk.h"
#include "ui/panel_menu.h"
#include "ui/panel_nama.h"
#include "ui/panel_unduh.h"
#include "ui/putus_koneksi.h"
#include "ui/sambung_ulang.h"

namespace ui {

using mesin::InputEvent;
using mesin::InputType;

// The top control of the tree: the display-mode owner that phone fitting asks.
class AntarmukaUi::Akar : public gui::Control, public PemilikMode {
public:
    explicit Akar(const AntarmukaUi& ui) : _ui(ui) {
        name = "AntarmukaUi";
        // This control covers the whole view, so it must not take the pointer itself; otherwise
        // clicks on the map would not fall through to unhandled_input and the world.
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

}  // namespace

// Akar is defined only in this file, so the pasang_panel template in the header cannot convert the
// pointer itself and asks here for the plain control.
gui::Control* AntarmukaUi::_akar_control() { return _akar; }

AntarmukaUi::AntarmukaUi() {
    // Akar only stores the reference, so handing over a root still under construction works; _mode
    // already has its default when the tree asks for it.
    _akar = _ui.root().add<Akar>(*this);
    _akar->per_frame = [this] { _per_frame(); };
    _ui.unhandled_input.connect([this](const InputEvent& e) { _ke_dunia(e); });

    mesin::SettingsFile& cfg = mesin::settings();
    _hud = _akar->add<Hud>();
    _hud->hide();
    // The direction is only stored; the world reads it when it wants through arah_ditekan().
    _hud->arah_berubah.connect([this](int a) { set_dir(a); });
    _gerak = kontrol_gerak_dari(cfg.get_text("kontrol", "gerak", "joystick"));
    _hud->pasang_kontrol(_gerak);
    double alfa = cfg.get_real("tampilan", "alfa_tombol", 0.75);
    // The check must precede the clamp, because clamping a NaN gives NaN back. A saved 1.7 becomes
    // 1.0, but an infinite value becomes 0.75.
    if (!std::isfinite(alfa)) alfa = 0.75;
    _hud->set_alfa_tombol((float)std::clamp(alfa, 0.0, 1.0));

    _masuk = pasang_panel<PanelMasuk>();
    _masuk->masuk = [this](const std::string& n, const std::string& s) { on_masuk(n, s); };
    _masuk->set_nama(cfg.get_text("akun", "nama"));
    _buat_depan();
    _putus = pasang_panel<PemberitahuanPutus>();
    _sambung_ulang = pasang_panel<PanelSambungUlang>();
    _sambung_ulang->batal = [this] { batal_sambung_ulang.emit(); };
    _pasang_obrolan();
    _pasang_peta();
    _pasang_hud();
    _pasang_barang();
    _pasang_dialog();
    _pasang_karakter();
    _pasang_sihir();
    _pasang_sosial();
    _pasang_hud_akhir();

    muat_pengaturan();
    // A hand-edited value may be anything: out of range is clamped, a
    // non-number is the default.
    const double skala = cfg.get_real("tampilan", "skala_antarmuka", 1.0);
    _skala = std::isfinite(skala) ? std::clamp((float)skala, SKALA_MIN, SKALA_MAKS) : 1.0f;
    _ui.set_scale(_skala);
}

void AntarmukaUi::set_skala_antarmuka(float skala) {
    // A non-number is refused outright, leaving the current scale and the saved one as they were.
    if (!std::isfinite(skala)) return;
    _skala = std::clamp(skala, SKALA_MIN, SKALA_MAKS);
    // Saves the clamped value, not the requested one: asking for 3.0 stores and applies 2.0. The
    // menu is refreshed last so that it shows what was really applied.
    mesin::settings().set("tampilan", "skala_antarmuka", (double)_skala);
    _ui.set_scale(_skala);
    UiGaya::muat_ulang_hp(*_akar);
    _menu->segarkan(nilai_setting());
}

AntarmukaUi::~AntarmukaUi() { lepas(); }

// May be called repeatedly: a second call finds no app and skips the disconnect. The resize
// listener captures this object, so it has to be gone before the interface is destroyed.
void AntarmukaUi::lepas() {
    if (_app) _app->resized.disconnect(_sambungan_resized);
    _app = nullptr;
    _ui.detach();
}

void AntarmukaUi::pasang(mesin::App& app) {
    // Drops any earlier app first, so attaching again never leaves two resize listeners.
    lepas();
    _app = &app;
    _ui.attach(app);
    const mesin::ScreenInfo layar = app.screen();
    const std::string simpan = mesin::settings().get_text("tampilan", "mode");
    ModeTampilan mode = simpan.empty()
                            ? mode_tampilan_bawaan(mesin::App::is_mobile(), layar.width, layar.height, layar.dpi)
                            : mode_dari_teks(simpan);
    // Not saved, so a mode derived from the device is worked out afresh at each attach until the
    // player chooses one.
    terapkan_tampilan(mode, false);
    _sambungan_resized = app.resized.connect([this] { _perbarui_skala(); });
}

float AntarmukaUi::skala_hp(mesin::Vec2 jendela) {
    // The scale at which the base view fits the window; dividing by it gives the logical view, in
    // which one side equals the base and the other is at least as long.
    const float dasar = std::min(jendela.x / mesin::App::BASE_WIDTH, jendela.y / mesin::App::BASE_HEIGHT);
    // Written as a negation so that a NaN also ends here, along with a window of zero size.
    if (!(dasar > 0)) return 1.0f;
    const float w = jendela.x / dasar, h = jendela.y / dasar;
    // The smaller ratio wins, so neither side drops below its least size. With a 1280 x 720 base,
    // a 2400 x 1080 window gives 1600 x 720 logical units and ratios of 1.28 and 1.50; at 1.28
    // about 1249 x 562 remain.
    return std::max(1.0f, std::min(h / TINGGI_HP_MIN, w / LEBAR_HP_MIN));
}

void AntarmukaUi::_perbarui_skala() {
    if (!_app) return;
    // Phone magnification applies only in the world; elsewhere the scale returns to 1.
    const float s = _mode == ModeTampilan::HP && _di_dunia ? skala_hp(_app->pixel_size()) : 1.0f;
    if (s != _app->content_scale()) _app->set_content_scale(s);
}

ModeTampilan AntarmukaUi::mode_tampilan_bawaan(bool seluler, int lebar_px, int tinggi_px, float dpi) {
    // Desktops, and screens whose density is unknown (zero or NaN), count as tablets.
    if (!seluler || !(dpi > 0)) return ModeTampilan::TABLET;
    // Density-independent units equal pixels at 160 dpi. The shorter side is used, so rotation
    // does not matter: 1080 x 2400 at 420 dpi gives about 411 and is a phone, 1600 x 2560 at 320
    // dpi gives 800 and is a tablet.
    const float pendek = (float)std::min(lebar_px, tinggi_px) / (dpi / 160.0f);
    return pendek >= 600 ? ModeTampilan::TABLET : ModeTampilan::HP;
}

void AntarmukaUi::terapkan_tampilan(ModeTampilan mode, bool simpan) {
    // Set before anything is laid out, because phone fitting asks the tree's top control for the
    // mode and that control reads this field.
    _mode = mode;
    if (simpan) mesin::settings().set("tampilan", "mode", teks_mode(mode));
    for (Panel* p : _panel) p->tata_letak(mode);
    if (_app) {
        const mesin::ScreenInfo layar = _app->screen();
        _pilih->set_mode(mode, mode_tampilan_bawaan(mesin::App::is_mobile(), layar.width, layar.height, layar.dpi));
    } else {
        _pilih->set_mode(mode, ModeTampilan::TABLET);
    }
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
                // While one finger is tracked, further ones are ignored, and stay ignored after it
                // lifts until they touch down anew.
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
            // True for a press and also for a move, since the finger is down while it moves; only
            // the release carries false.
            m.pressed = e.type != InputType::TouchUp;
            // Freed before the signal goes out, so the next touch can claim the map.
            if (e.type == InputType::TouchUp) _jari_dunia = -1;
            masukan_dunia.emit(m);
            return;
        }
        default: break;
    }
    masukan_dunia.emit(e);
}

// With nothing focused the cast receives null and gives null, so the answer is false.
bool AntarmukaUi::fokus_teks() const { return dynamic_cast<const gui::LineEdit*>(_ui.focus_owner()) != nullptr; }

void AntarmukaUi::_per_frame() {
    if (!_awal_mulai) mulai_awal();
    _unduh->proses();
    bool penuh = false;
    for (const Panel* p : _panel)
        if (p->sifat().layar_penuh && p->terbuka()) penuh = true;
    // The movement control also gives way while text is typed, not only behind a full-view panel.
    _hud->set_kontrol_tampil(!penuh && !fokus_teks());
    _per_frame_peta();
    tiap_frame.emit();
}

void AntarmukaUi::pakai_aset(const dunia::AsetAntarmuka& a) {
    _aset = a;
    _hud->minimap()->gambar().set_tile(a.tile);
    pakai_efek(a.efek);
}

// --- panels ------------------------------------------------------------------

void AntarmukaUi::_panel_berubah(Panel* p, bool buka) {
    // Removing first means a panel reported open twice moves to the top instead of being listed
    // twice.
    std::erase(_terbuka, p);
    if (buka && p->sifat().bisa_ditutup) _terbuka.push_back(p);
}

bool AntarmukaUi::tutup_semua() {
    bool ada = false;
    // Closing changes the list: close from a copy.
    const std::vector<Panel*> buka = _terbuka;
    for (Panel* p : buka) {
        // Asked before tutup(), and asked again for each panel, since closing an earlier one may
        // have closed this one too.
        ada = ada || p->terbuka();
        p->tutup();
    }
    if (_ui.has_open_popup()) {
        _ui.close_popups();
        ada = true;
    }
    if (_tutup_semua_barang()) ada = true;
    return ada;
}

bool AntarmukaUi::tutup_lapis_teratas() {
    // Peels off one layer per call: text focus, then pop-ups, the chat mode menu, and finally the
    // newest panel. False means nothing was left to close.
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

void AntarmukaUi::sambung_ulang(int coba, int maks) {
    // The two notices replace each other, so the disconnect notice goes before the attempt count
    // is shown.
    _putus->tutup();
    _sambung_ulang->tampilkan(coba, maks);
}

void AntarmukaUi::sambung_ulang_selesai() { _sambung_ulang->tutup(); }

void AntarmukaUi::buka_panel(dunia::JenisPanel panel) {
    // The chain stops at the first group that claims the kind, so a kind handled by a group never
    // reaches the switch below.
    if (_buka_panel_depan(panel) || _buka_panel_hud(panel) || _buka_panel_barang(panel) ||
        _buka_panel_dialog(panel) || _buka_panel_karakter(panel) || _buka_panel_sihir(panel) ||
        _buka_panel_sosial(panel))
        return;
    switch (panel) {
        case dunia::JenisPanel::MENU: buka_menu(); return;
        case dunia::JenisPanel::SETTING: buka_setting(); return;
        case dunia::JenisPanel::TEMAN: buka_daftar_nama(PanelDaftarNama::TEMAN); return;
        case dunia::JenisPanel::ABAIKAN: buka_daftar_nama(PanelDaftarNama::ABAIKAN); return;
        case dunia::JenisPanel::PETA: _buka_peta(); return;
        default: break;
    }
    mesin::log_line(std::string("[ui] panel belum ada: ") + dunia::nama_panel(panel));
}

// --- session ---------------------------------------------------------------------

void AntarmukaUi::masuk_dunia(const std::string& nama) {
    _tutup_depan();
    _putus->tutup();
    // Called while _nama still holds the previous character's name; the new one is stored only
    // afterwards.
    _masuk_dunia_sihir(nama);
    _nama = nama;
}

void AntarmukaUi::set_status(const std::string& teks) {
    _status = teks;
    _hud->set_status(teks);
    // Before the world the HUD is hidden: the login card tells how its
    // login goes ("Entering map...").
    if (!teks.empty() && _masuk->terbuka()) _masuk->set_pesan(teks);
}

void AntarmukaUi::bersihkan_sesi() {
    for (Panel* p : _panel) p->bersihkan_sesi();
    chat().bersihkan_sesi();
    _hud->minimap()->gambar().kosongkan_sesi();
    _peta_tertunda = false;
    _simpan.kosongkan();
    // Emptied without stats_berubah, so listeners are not told here; they learn of it from
    // sesi_berakhir, which comes last, when the shared state is already cleared.
    _stats = {};
    _arah = -1;
    _jari_dunia = -1;
    sesi_berakhir.emit();
}

void AntarmukaUi::set_stats(const protokol::Stats& s) {
    // Tests whether a field is present, not its value, so a gold of 0 does overwrite. After level
    // 5 and hp 40, an update with only hp 30 leaves level 5. A field without its own line below
    // never reaches the merged record.
    const auto gabung = [](auto& ke, const auto& dari) {
        if (dari) ke = dari;
    };
    gabung(_stats.negara, s.negara);
    gabung(_stats.totem, s.totem);
    gabung(_stats.level, s.level);
    gabung(_stats.max_hp, s.max_hp);
    gabung(_stats.max_mp, s.max_mp);
    gabung(_stats.might, s.might);
    gabung(_stats.will, s.will);
    gabung(_stats.grace, s.grace);
    gabung(_stats.ac, s.ac);
    gabung(_stats.maks_tas, s.maks_tas);
    gabung(_stats.hp, s.hp);
    gabung(_stats.mp, s.mp);
    gabung(_stats.exp, s.exp);
    gabung(_stats.gold, s.gold);
    gabung(_stats.exp_persen, s.exp_persen);
    gabung(_stats.setting, s.setting);
    stats_berubah.emit(_stats);
}

}  // namespace ui
