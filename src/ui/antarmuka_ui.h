// The interface root: it owns the control tree of the running client, drawn
// above the world, and implements what the world asks of the interface.
//
// Input reaches the tree first; what no control takes goes on to the world
// through `masukan_dunia` (a touch that no control took reaches it as the
// left mouse button, so a tap on the map targets on every platform; mouse
// events that the system made from touches are dropped there, so a tap acts
// once).
//
// How a panel is made
// -------------------
// - One file pair per panel in src/ui (subfolders once a group grows), a
//   subclass of `ui::Panel` (ui/panel.h) that builds its whole tree in its
//   constructor with the `UiGaya` builders; `bingkai_panel` gives a framed,
//   dimmed panel with phone fitting, and the panel hands its layer to
//   `set_lapis`. Child pointers stay private; tests get a few getters.
// - Registered once by the root with `pasang_panel<P>(...)`, in the file of
//   its group (the class below has one section per group of panels, and each
//   group its own antarmuka_*.cpp: front screen, chat and settings, maps,
//   keys and HUD, bag and dialogs, character and spells, boards and groups):
//   the root keeps it under its kind, tracks the order in which closable
//   panels were opened (Escape and the back request close the topmost;
//   `tutup_semua` closes them all) and hides the movement control while a
//   full-view panel is open.
// - Fed from the world: a record reaches the root through a `dunia::Antarmuka`
//   method (a new one also goes into tests/dunia/antarmuka_rekam.h) and the
//   root hands it to the panel's `isi(...)`, which rebuilds from the whole
//   record and keeps nothing else. Requests go out only as signals of
//   `PeristiwaUi` (numbers and enums, never text to be parsed again); the
//   scene root wires each to the world or the client in one table.
// - Laid out for the 1280 x 720 logical view; `bingkai_panel` fits framed
//   panels to phone screens, and a panel that needs more overrides
//   `Panel::tata_letak(ModeTampilan)`, which the root calls on every panel
//   after each mode change.
// - Emptied at session end: the root calls every panel's `bersihkan_sesi`.
// - Tested through the real event path (`mesin::TestDriver`: clicks,
//   touches, keys, text) against the real root, at 1280 x 720 and at a phone
//   size, with a screenshot looked at (tests/sesi/antarmuka_loopback.h has the
//   root, the scene and loopback servers together); the scene's own tests use
//   the recorder; tests/e2e/e2e_uji.h runs the client against the local server.
//
// Until their panels exist, the records of the world are kept as the latest
// value per kind (`Simpanan`, bounded whatever the server sends) and emptied
// at session end.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dunia/antarmuka.h"
#include "gui/control.h"
#include "mesin/signal.h"
#include "protokol/rekaman.h"
#include "ui/hotbar_isi.h"
#include "ui/hud.h"
#include "ui/panel.h"
#include "ui/peristiwa_ui.h"
#include "ui/sihir_buku.h"
#include "ui/ui_gaya.h"

namespace mesin {
class App;
struct InputEvent;
}  // namespace mesin
namespace aset {
class QvEfek;
class QvIkonSihir;
}  // namespace aset

namespace ui {

class PanelMasuk;
class PemberitahuanPutus;
class PanelSambungUlang;
// The front screen and the account panels.
class CekVersi;
class LatarDepan;
class LayarDepan;
class PanelCerita;
class PanelDaftar;
class PanelGantiSandi;
class PanelUnduh;
class PilihTampilan;
class KotakChat;
class PanelMenu;
class PanelDaftarNama;
struct NilaiSetting;
class PetaPenuh;
class PapanKarakter;
class PanelKarakter;
// Spells and hotbars.
class Hotbar;
class PanelSihir;
// The bag and item actions, trade.
class KisiTas;
class PanelInfoBarang;
class PanelTas;
class PanelTukar;
class PanelDialog;
class PanelRacik;
// Boards and mail, groups and player lists, emotes, the target bar, pop-ups.
class BarSasaran;
class PanelDaftarPemain;
class PanelEmosi;
class PanelGrup;
class PanelInfoPemain;
class PanelPapan;
class PopupKartu;
class TeksLayar;
class AturTombol;

// The data folders tried in this order when none is known.
std::vector<std::string> folder_calon();
// The first candidate data folder that exists, else the first candidate.
std::string tebak_folder();

// What the root keeps for the panels that are not built yet: the latest
// record of each kind, bounded whatever the server sends. One part per group
// of panels; a panel that takes a kind over removes its field.
struct BatasSimpanan {
    static constexpr int SLOT_MAKS = 256;  // slots travel as one byte
};

// Bag and trade; NPC dialogs and shops.
struct SimpananBarang : virtual BatasSimpanan {
};

// The character (spells, aether and buffs live in the spell book).
struct SimpananKarakter : virtual BatasSimpanan {
    std::optional<std::pair<int, int>> efek_pratinjau;
    bool buru = false;  // the auto-hunt state shown

};

struct Simpanan : SimpananBarang, SimpananKarakter {
    void kosongkan() { *this = Simpanan{}; }
};

// The root's code is split by group, one file each (antarmuka_*.cpp), and
// so is this class: each group's members stay together in their section.
class AntarmukaUi : public dunia::Antarmuka, public PeristiwaUi {
public:
    // ======================================================================
    // Core (antarmuka_ui.cpp): the tree, input, the panels, display mode.
    // ======================================================================
    AntarmukaUi();
    ~AntarmukaUi() override;
    AntarmukaUi(const AntarmukaUi&) = delete;
    AntarmukaUi& operator=(const AntarmukaUi&) = delete;

    // Attaches the tree to the app: connect it after the world's drawing so
    // that the interface is drawn on top (listeners run in connection order).
    void pasang(mesin::App& app);
    // Lets go of the app (the destructor does it too; call it first when
    // the app goes before the interface).
    void lepas();
    gui::Ui& tree() { return _ui; }
    // Input no control took, for the world (Adegan::masukan).
    mesin::Signal<const mesin::InputEvent&> masukan_dunia;

    ModeTampilan mode_tampilan() const { return _mode; }
    // Applies a display mode (saved in "tampilan" / "mode" when asked) and
    // lays every panel out for it.
    void terapkan_tampilan(ModeTampilan mode, bool simpan = true);
    // The device's own mode: phone on a mobile screen narrower than 600
    // density-independent units, else tablet.
    static ModeTampilan mode_tampilan_bawaan(bool seluler, int lebar_px, int tinggi_px, float dpi);
    // The phone mode's magnification for a window of this many pixels: just
    // enough for the phone HUD's least size (1064 x 562) to fill the logical
    // view, never below 1.
    static float skala_hp(mesin::Vec2 jendela_px);
    // The interface's own magnification ("tampilan" / "skala_antarmuka",
    // 0.75 to 2, 1 by default), independent of the display mode: saved and
    // applied to the tree at once.
    static constexpr float SKALA_MIN = 0.75f, SKALA_MAKS = 2.0f;
    float skala_antarmuka() const { return _skala; }
    void set_skala_antarmuka(float skala);
    KontrolGerak kontrol_gerak() const { return _gerak; }
    // Replaces the movement control and saves the choice.
    void set_kontrol_gerak(KontrolGerak k);
    // Stores the movement control's direction (0 to 3, -1 none).
    void set_dir(int d) { _arah = d; }

    PanelMasuk& panel_masuk() { return *_masuk; }
    PemberitahuanPutus& pemberitahuan_putus() { return *_putus; }
    Hud& hud() { return *_hud; }
    // Adds a panel under the root and keeps it under its kind (every panel
    // of the interface is made this way, once).
    template <class P, class... A>
    P* pasang_panel(A&&... args);
    // The open closable panels, the topmost last.
    const std::vector<Panel*>& panel_terbuka() const { return _terbuka; }
    // Hides the disconnect notice.
    void tutup_putus();
    const Simpanan& simpanan() const { return _simpan; }
    const std::string& status() const { return _status; }
    const std::string& nama_masuk() const { return _nama; }
    bool di_dunia() const { return _di_dunia; }
    // The last stats record, merged from every update (fields an update
    // leaves out keep their value); `stats_berubah` follows each update with
    // the merged record. Emptied at session end.
    const protokol::Stats& stats() const { return _stats; }
    mesin::Signal<const protokol::Stats&> stats_berubah;
    // After every panel's `bersihkan_sesi`, for what a group keeps besides its panels.
    mesin::Signal<> sesi_berakhir;
    // Once per frame, for the groups' timers (keep it light).
    mesin::Signal<> tiap_frame;

    int arah_ditekan() const override { return _arah; }
    bool fokus_teks() const override;
    void set_status(const std::string& teks) override;
    void masuk_dunia(const std::string& nama) override;
    void gagal(const std::string& teks) override;
    void putus_koneksi() override { tampilkan_putus({}); }
    // The disconnect notice with a text (the default two lines when empty).
    void tampilkan_putus(const std::string& teks);
    void sambung_ulang(int coba, int maks) override;
    void sambung_ulang_selesai() override;
    PanelSambungUlang& panel_sambung_ulang() { return *_sambung_ulang; }
    bool tutup_semua() override;
    void bersihkan_sesi() override;
    bool tutup_lapis_teratas() override;
    void buka_panel(dunia::JenisPanel panel) override;
    void pakai_aset(const dunia::AsetAntarmuka& a) override;
    void set_stats(const protokol::Stats& s) override;

private:
    class Akar;
    gui::Control* _akar_control();
    void _panel_berubah(Panel* p, bool buka);
    void _ke_dunia(const mesin::InputEvent& e);
    void _per_frame();
    // The world view is magnified in phone mode while no front-screen panel shows.
    void _perbarui_skala();

    gui::Ui _ui;
    Akar* _akar = nullptr;
    Hud* _hud = nullptr;
    PanelMasuk* _masuk = nullptr;
    PemberitahuanPutus* _putus = nullptr;
    PanelSambungUlang* _sambung_ulang = nullptr;
    std::vector<Panel*> _panel;
    std::vector<Panel*> _terbuka;
    ModeTampilan _mode = ModeTampilan::TABLET;
    float _skala = 1.0f;
    KontrolGerak _gerak = KontrolGerak::JOYSTICK;
    int _arah = -1;
    bool _di_dunia = false;
    int _jari_dunia = -1;  // the finger whose touch the world gets as the mouse, -1 none
    std::string _nama;     // the character last shown
    std::string _status;
    Simpanan _simpan;
    protokol::Stats _stats;
    dunia::AsetAntarmuka _aset;
    mesin::App* _app = nullptr;
    uint64_t _sambungan_resized = 0;

public:
    // ======================================================================
    // Front screen, account panels, start-up checks (antarmuka_depan.cpp).
    // ======================================================================
    // The login button (and Enter in the password field): checks the fields,
    // remembers the name and raises login_requested. The password goes on
    // and is never written.
    void on_masuk(const std::string& nama, const std::string& sandi);
    // The start-up checks: the version check, then the data check (run once,
    // at the first frame, when everything is wired; tests may call it).
    void mulai_awal();
    LatarDepan& latar_depan() { return *_latar; }
    LayarDepan& layar_depan() { return *_depan; }
    PilihTampilan& pilih_tampilan() { return *_pilih; }
    PanelDaftar& panel_daftar() { return *_daftar; }
    PanelGantiSandi& panel_ganti_sandi() { return *_ganti; }
    PanelCerita& panel_cerita() { return *_cerita; }
    PanelUnduh& panel_unduh() { return *_unduh; }
    CekVersi& cek_versi() { return *_cek_versi; }
    // The front-screen panel shown, null in the world.
    Panel* panel_depan() const;

    void pesan_akun(const std::string& teks) override;
    std::string server_bawaan() const override;
    std::string folder_aset() const override { return _folder; }
    void pakai_sprite_karakter(aset::QvChar* k) override;
    void uji_unduh(const std::string& url) override;
    void uji_daftar(const std::string& nama, const std::string& sandi) override;

private:
    void _buat_depan();
    // Shows exactly this front-screen panel (with the backdrop behind it).
    void _tampilkan_depan(Panel* p);
    void _tutup_depan();
    void _periksa_aset();
    void _aset_siap(const std::string& folder);
    // Opens a front-screen panel by kind; false when the kind is not one.
    bool _buka_panel_depan(dunia::JenisPanel panel);
    LatarDepan* _latar = nullptr;
    LayarDepan* _depan = nullptr;
    PilihTampilan* _pilih = nullptr;
    PanelDaftar* _daftar = nullptr;
    PanelGantiSandi* _ganti = nullptr;
    PanelCerita* _cerita = nullptr;
    PanelUnduh* _unduh = nullptr;
    CekVersi* _cek_versi = nullptr;
    std::vector<Panel*> _panel_depan;
    std::string _folder;   // the data folder in use (empty until known)
    aset::QvChar* _sprite_karakter = nullptr;
    bool _awal_mulai = false;     // the start-up checks have begun
    bool _aset_diperiksa = false; // the data check ran (the version check's go-on comes once)
    bool _unduh_diminta = false;  // a scripted download runs in place of the data check
    bool _aset_tertunda = false;  // the data check waits: a scripted login reached the world first
    bool _sudah_sambut = false;   // the welcome overlay of this start was shown
    Panel* _panel_diminta = nullptr;  // a panel opened before the data was ready

public:
    // ======================================================================
    // Chat, menu and settings, name lists (antarmuka_obrolan.cpp).
    // ======================================================================
    KotakChat& chat();
    // Asks through the chat field; `lanjut` gets the trimmed answer.
    void tanya_lewat_chat(const std::string& label, const std::string& pesan,
                          std::function<void(const std::string&)> lanjut);
    void mulai_obrolan(int mode, const std::string& ke = "") override;
    void tambah_daftar_nama(dunia::JenisPanel daftar, const std::string& nama) override;
    void fokus_chat();
    void lepas_chat();
    // The menu on its main list, or directly on the settings box.
    void buka_menu();
    void buka_setting();
    PanelMenu& panel_menu() { return *_menu; }
    // The values the settings box shows (sound and music from the sound
    // player when there is one, else as saved).
    NilaiSetting nilai_setting() const;
    void set_animasi_sihir(bool nyala);
    void set_bangunan_transparan(bool nyala);
    void set_tanda_warp(bool nyala);
    // Sound effects and music: saved at once, applied to the sound player
    // when there is one (else when it is handed over).
    void set_efek_nyala(bool nyala);
    void set_musik_nyala(bool nyala);
    // Master volume in steps (keys): rounded to 0.1, kept within 0 to 1.
    void ubah_volume(double langkah);
    double volume() const { return _volume; }
    void set_alfa_tombol(float alfa);
    // One chat line per bag slot ("a: Apple (12)") or spell slot, in slot
    // order, for the keyboard prompts that ask for slot letters.
    void daftar_huruf_tas();
    void daftar_huruf_sihir();
    // The friend ("teman") or ignore ("abaikan") list of the character in play.
    void buka_daftar_nama(const std::string& jenis);
    PanelDaftarNama& panel_nama() { return *_daftar_nama; }
    // Reads the switches the world draws by (section "suara").
    void muat_pengaturan();

    bool animasi_sihir() const override { return _animasi; }
    bool bangunan_transparan() const override { return _bangunan; }
    bool tanda_warp() const override { return _warp; }
    // Each line also goes to the log as "[chat] ..." (console players and tests read it).
    void tambah_chat(const std::string& teks, mesin::Color warna) override;
    // Takes the sound player and applies the saved switches and volume to it.
    void pakai_suara(aset::QvSuara* s) override;

private:
    // Chat, menu and name lists: built and wired once.
    void _pasang_obrolan();
    void _terapkan_volume();
    PanelMenu* _menu = nullptr;
    PanelDaftarNama* _daftar_nama = nullptr;
    double _volume = 1.0;
    bool _animasi = true;
    bool _bangunan = false;
    bool _warp = true;
    aset::QvSuara* _suara = nullptr;

public:
    // ======================================================================
    // Minimap and full map (antarmuka_peta.cpp).
    // ======================================================================
    void pakai_peta(const dunia::Dunia* dunia, const dunia::GambarDunia* gambar) override;
    PetaPenuh& peta_penuh() { return *_peta_penuh; }

private:
    void _pasang_peta();
    // Opens the full map now, or once a map is there (a scripted opening).
    void _buka_peta();
    void _per_frame_peta();
    PetaPenuh* _peta_penuh = nullptr;
    bool _peta_tertunda = false;

public:
    // ======================================================================
    // Keys, the HUD and its button editor (antarmuka_hud.cpp).
    // ======================================================================
    // The button editor: closes every panel and opens it above them.
    void buka_atur_tombol();
    AturTombol& atur_tombol() { return *_atur; }
    // Asks "Log out of the game?"; "Exit" raises keluar_permainan.
    void tanya_keluar();

private:
    // Each group builds and wires its panels once, from the constructor, and
    // opens its panels by kind (false when the kind is not its own).
    void _pasang_hud();
    // After every group: registers their HUD elements with the layout.
    void _pasang_hud_akhir();
    bool _buka_panel_hud(dunia::JenisPanel panel);
    AturTombol* _atur = nullptr;

public:
    // ======================================================================
    // The bag and item actions, trade (antarmuka_barang.cpp).
    // ======================================================================
    // The bag as the server reports it, slot to item; `tas_berubah` follows
    // every change (other panels read the bag only through these two).
    const std::map<int, protokol::InfoBarang>& isi_tas() const { return _tas; }
    mesin::Signal<> tas_berubah;
    // The bag size of the last stats record (27 when it names none, at most 52).
    int slot_tas() const;
    bool punya_barang(int slot) const { return _tas.count(slot) > 0; }
    // The item's name, "" when the slot is empty.
    std::string nama_barang(int slot) const;
    int64_t gold() const { return _stats.gold.value_or(0); }
    void buka_tas();
    // The drop prompts, asked through the chat line.
    void tanya_drop(int slot);
    void tanya_drop_gold();
    // The item information panel of a bag item (nothing when the slot is
    // empty) or of a worn item (equipment box 0..13 of this worn list;
    // nothing when the entry is missing or has no name).
    void buka_info_barang(int slot);
    void buka_info_pakai(int nomor, const std::vector<protokol::BarangPakai>& pakai);
    // A bag grid under `induk` (for a panel that shows the bag as its own
    // tab): it follows the bag and its size, a tap opens the item panel and
    // a drop onto another box asks the server to move the item. Inside a
    // finger-scrolled list give the boxes the hold-handle group
    // (KisiTas::GRUP_TAHAN) so a swipe scrolls and a hold drags.
    KisiTas* pasang_kisi_tas(gui::Control* induk, float sisi, const std::string& grup = "");
    PanelTas& panel_tas() { return *_panel_tas; }
    PanelInfoBarang& info_barang() { return *_info_barang; }
    PanelTukar& panel_tukar() { return *_tukar; }
    void set_barang(int slot, const std::optional<protokol::InfoBarang>& b) override;
    void buka_tukar(const std::string& nama, int level, bool pemrakarsa) override;
    void tambah_baris_tukar(int sisi, const std::string& teks, int ikon, int warna) override;
    void set_emas_tukar(int sisi, int64_t jumlah) override;
    void tanya_jumlah_tukar(int slot) override;
    void pesan_tukar(const std::string& teks) override;
    void tutup_tukar() override;

private:
    void _pasang_barang();
    bool _buka_panel_barang(dunia::JenisPanel panel);
    // Closes what the group shows at a "close all"; true when something was open.
    bool _tutup_semua_barang();
    aset::QvItem* _ikon_barang() const { return _aset.ikon_barang; }
    std::map<int, protokol::InfoBarang> _tas;
    PanelTas* _panel_tas = nullptr;
    PanelInfoBarang* _info_barang = nullptr;
    PanelTukar* _tukar = nullptr;

public:
    // ======================================================================
    // NPC dialogs, menus and shops, crafting (antarmuka_dialog.cpp).
    // ======================================================================
    // A server dialog: shown at once, unless it belongs to the player whose
    // clicked-player panel opened less than JEDA_SPECIAL_MS ago, in which
    // case it is held for that panel's SPECIAL button.
    void terima_dialog(const protokol::InfoDialog& d) override;
    // The dialog panel also serves every group's own prompts (choices,
    // confirmations, typed answers); the crafting panel is opened by kind.
    PanelDialog& panel_dialog() { return *_dialog; }
    PanelRacik& panel_racik() { return *_racik; }

    // The clicked-player panel tells whose profile it shows when it opens
    // (and none when it closes); a dialog held for it goes with
    // `buka_dialog_khusus` (its SPECIAL button). A held dialog that the
    // player never opened is answered as its CANCEL would when the panel
    // closes or shows another player, so the server is never left waiting.
    static constexpr int64_t JEDA_SPECIAL_MS = 2000;
    void set_pemain_diklik(std::optional<uint32_t> id);
    const std::optional<protokol::InfoDialog>& dialog_khusus() const { return _dialog_khusus; }
    void buka_dialog_khusus();
    mesin::Signal<> dialog_khusus_berubah;

private:
    void _pasang_dialog();
    bool _buka_panel_dialog(dunia::JenisPanel panel);
    void _lepas_dialog_khusus();
    PanelDialog* _dialog = nullptr;
    PanelRacik* _racik = nullptr;
    std::optional<uint32_t> _pemain_diklik;
    int64_t _pemain_diklik_ms = 0;
    std::optional<protokol::InfoDialog> _dialog_khusus;

public:
    // ======================================================================
    // The character board, the character panel, status and legend
    // (antarmuka_karakter.cpp).
    // ======================================================================
    // The board's portrait and the class shown on the board and the panel.
    void set_potret(const dunia::Potret& p) override;
    void pratinjau_efek(int nomor, int detik) override { _simpan.efek_pratinjau.emplace(nomor, detik); }
    void set_kelas(const std::string& nama) override;
    const std::string& kelas() const { return _kelas; }
    // Stored in the character panel (its refresh follows when it is open).
    void isi_status_karakter(const protokol::StatusPenuh& s) override;
    void set_buru_tampil(bool aktif) override { _simpan.buru = aktif; }
    // Opens the character panel on its current tab, or on `tab`, and asks
    // for the full status.
    void buka_karakter();
    void buka_tab_karakter(int tab);
    // Worn entries with a name (slot, name), for the unequip question.
    std::vector<std::pair<int, std::string>> daftar_pakai() const;
    PapanKarakter& papan_karakter() { return *_papan; }
    PanelKarakter& panel_karakter() { return *_panel_karakter; }
    // The board's place in the HUD: the board and the button over it that
    // opens the character panel; its size follows the board's.
    gui::Control& area_papan() { return *_area_papan; }
    gui::Button& tombol_papan() { return *_tombol_papan; }
    // The board's place in each display mode (top left).
    static constexpr float PAPAN_KIRI = 10, PAPAN_ATAS = 10, PAPAN_KIRI_HP = 8, PAPAN_ATAS_HP = 8;

private:
    void _pasang_karakter();
    bool _buka_panel_karakter(dunia::JenisPanel panel);
    void _per_frame_karakter();
    // A new character name clears what belonged to the previous one.
    void _cek_nama_karakter();
    void _segarkan_nama();
    void _ukur_papan();
    void _tata_papan(ModeTampilan mode);
    // The buffs of the spell records, as end times on the board.
    void _samakan_buff_papan();
    PapanKarakter* _papan = nullptr;
    gui::Control* _area_papan = nullptr;
    gui::Button* _tombol_papan = nullptr;
    PanelKarakter* _panel_karakter = nullptr;
    std::string _kelas;
    std::vector<std::pair<std::string, int64_t>> _buff_terlihat;  // the buff records last put on the board
    std::optional<ModeTampilan> _mode_papan;                       // the mode the board was placed for
    dunia::AsetAntarmuka _aset_karakter;                           // the readers the panel and board were given

public:
    // ======================================================================
    // Spells, aether and buffs, the hotbars (antarmuka_sihir.cpp).
    // ======================================================================
    // The spell book, slot to spell; `sihir_berubah` follows every change
    // (other panels read the spells only through these two).
    const std::map<int, protokol::InfoSihir>& isi_sihir() const { return _buku_sihir.sihir(); }
    mesin::Signal<> sihir_berubah;
    // The spell book with its aether and buffs; `buff_berubah` follows every
    // change of the buffs (the character board draws them from `buff()`).
    const BukuSihir& buku_sihir() const { return _buku_sihir; }
    mesin::Signal<> buff_berubah;
    const IsiHotbar& isi_hotbar() const { return _isi_hotbar; }
    Hotbar& hotbar() { return *_hotbar; }
    PanelSihir& panel_sihir() { return *_panel_sihir; }

    // Casting a slot as a tap on its spell box does: an empty slot opens the
    // spell panel; kind 1 asks its question on the chat line first. A spells
    // tab made elsewhere (KisiSihir) sends its taps here, its moves as
    // `pindah_sihir`, and lifts the hotbar with `angkat_hotbar` while a drag
    // from it lasts.
    void rapal_slot(int slot);
    // Casts hotbar cell n (1 to 10) of the shown hotbar, as a tap on it.
    void ketuk_hotbar(int n);
    // Shows hotbar n (clamped to 0..2) and keeps the choice.
    void pilih_hotbar(int n);
    // The spell slot cell i of the shown hotbar resolves to, 0 when none.
    int slot_hotbar(int i) const;
    void angkat_hotbar(bool naik);
    // The spell button of the HUD: refreshes and opens the spell panel, or closes it.
    void alih_panel_sihir();
    void buka_panel_sihir();
    // The effect reader of this login (null: none) becomes the spell icons' picture source.
    void pakai_efek(aset::QvEfek* efek);

    // The spells of the shown hotbar's cells, in cell order.
    std::vector<dunia::SihirHotbar> sihir_hotbar_aktif() const override;
    int64_t sisa_aether(int slot) const override;
    bool buff_aktif(const std::string& nama) const override;
    std::optional<int> jenis_sihir(int slot) const override;
    void set_sihir(int slot, const std::optional<protokol::InfoSihir>& s) override;
    void set_aether(int slot, int64_t detik) override;
    void set_durasi(const std::string& nama, int64_t detik) override;

private:
    void _pasang_sihir();
    bool _buka_panel_sihir(dunia::JenisPanel panel);
    // A character entered the world: another name loads its hotbars and
    // drops the previous character's cool-downs.
    void _masuk_dunia_sihir(const std::string& nama);
    void _sesi_berakhir_sihir();
    void _per_frame_sihir();
    void _segarkan_sihir();
    void _ketuk_sel_hotbar(int i);
    void _jatuh_ke_hotbar(int i, const kontrol::Muatan& m);
    // The painter's source is dropped with the root (the painter outlives it).
    struct SumberIkonSihir {
        std::unique_ptr<aset::QvIkonSihir> ikon;
        SumberIkonSihir();
        ~SumberIkonSihir();
    };
    BukuSihir _buku_sihir;
    IsiHotbar _isi_hotbar;
    Hotbar* _hotbar = nullptr;
    PanelSihir* _panel_sihir = nullptr;
    SumberIkonSihir _sumber_ikon;
    int64_t _jeda_terakhir_ms = 0;  // the last refresh of the aether overlays
    int64_t _buff_terakhir_ms = 0;  // the last pruning of the buffs
    ModeTampilan _mode_hotbar = ModeTampilan::TABLET;  // the mode the hotbar was laid out for

public:
    // ======================================================================
    // Boards and mail, groups and player lists, emotes, the target bar,
    // pop-ups and screen texts (antarmuka_sosial.cpp).
    // ======================================================================
    void buka_sasaran(const std::string& nama, uint32_t id) override;
    void tutup_sasaran() override;
    void set_daftar_pemain(const std::vector<protokol::EntriPemain>& d) override;
    void set_grup(const std::vector<protokol::AnggotaGrup>& a) override;
    void update_grup(uint32_t id, const std::string& teks, int64_t hp, int64_t mp) override;
    void buka_info_pemain(const protokol::InfoPemain& info, const dunia::GambarLapis& gambar) override;
    void isi_papan(const protokol::InfoPapan& p) override;
    void buka_popup(const std::string& teks, int lebar, int tinggi) override;
    void tampilkan_minitext(const std::string& teks) override;
    void tampilkan_teks_layar(const std::string& teks) override;
    void buka_emosi();
    void buka_grup();
    void buka_daftar_pemain();
    void buka_papan();
    void buka_surat();
    BarSasaran& bar_sasaran() { return *_bar_sasaran; }
    TeksLayar& teks_layar() { return *_teks_layar; }
    PopupKartu& popup() { return *_popup; }
    PanelEmosi& panel_emosi() { return *_emosi; }
    PanelGrup& panel_grup() { return *_grup; }
    PanelDaftarPemain& panel_daftar_pemain() { return *_daftar_pemain; }
    PanelInfoPemain& panel_info_pemain() { return *_info_pemain; }
    PanelPapan& panel_papan() { return *_panel_papan; }

    // The game-master flag of the character in play; `gm_berubah` follows
    // each change (the HUD shows its stealth button while it is set). On
    // each entry into the world it takes the character's stored mark
    // (section "gm" of the settings, key the lower-cased name), and the
    // session's end clears it.
    bool gm() const { return _gm; }
    void uji_sosial(const std::string& perintah, const std::vector<std::string>& arg) override;
    void set_gm(bool nyala);
    static bool gm_tersimpan(const std::string& nama);
    mesin::Signal<bool> gm_berubah;

private:
    void _pasang_sosial();
    bool _buka_panel_sosial(dunia::JenisPanel panel);
    // Marks the character in play as a game master, for good.
    void _tandai_gm();
    // Once per frame: a new character in the world takes its stored mark.
    void _per_frame_sosial();
    BarSasaran* _bar_sasaran = nullptr;
    TeksLayar* _teks_layar = nullptr;
    PopupKartu* _popup = nullptr;
    PanelEmosi* _emosi = nullptr;
    PanelGrup* _grup = nullptr;
    PanelDaftarPemain* _daftar_pemain = nullptr;
    PanelInfoPemain* _info_pemain = nullptr;
    PanelPapan* _panel_papan = nullptr;
    bool _gm = false;
    std::string _nama_sosial;  // the character the group's panels were last told of
    // A scripted flow's steps, each tried once per frame until it is done.
    std::deque<std::function<bool()>> _uji_langkah;
    // Types into the focused field and presses Enter, through the app's input.
    void _ketik_uji(const std::string& teks);
};

template <class P, class... A>
P* AntarmukaUi::pasang_panel(A&&... args) {
    P* p = _akar_control()->template add<P>(std::forward<A>(args)...);
    _panel.push_back(p);
    p->berubah.connect([this, p](bool buka) { _panel_berubah(p, buka); });
    p->latar_dilepas.connect([this, p] {
        if (p->sifat().bisa_ditutup && p->sifat().tutup_di_latar) tutup_semua();
    });
    return p;
}

}  // namespace ui
