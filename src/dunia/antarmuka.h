// What the world asks of the interface. The interface root implements this
// class; the world and the scene root call it and never see a panel, so
// nothing below the interface layer includes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dunia/gambar_lapis.h"
#include "mesin/geom.h"
#include "protokol/rekaman.h"

namespace aset {
class QvAssets;
class QvChar;
class QvEfek;
class QvIkonKelas;
class QvIkonLegenda;
class QvItem;
class QvMob;
class QvSuara;
}  // namespace aset

namespace dunia {

// The readers of one login, handed to the interface together.
struct AsetAntarmuka {
    aset::QvItem* ikon_barang = nullptr;
    aset::QvMob* sprite_makhluk = nullptr;
    aset::QvIkonKelas* ikon_kelas = nullptr;
    aset::QvIkonLegenda* ikon_legenda = nullptr;
    aset::QvChar* sprite_karakter = nullptr;
    aset::QvEfek* efek = nullptr;
    aset::QvAssets* tile = nullptr;  // the minimap builds its picture from the tiles
};

// A spell of the active hotbar: the spell slot it casts and its record.
struct SihirHotbar {
    int slot = 0;
    protokol::InfoSihir sihir;
};
class Dunia;
class GambarDunia;

// The panels that the scene root and the scripted options open by kind.
// Their names on the command line ("--panel NAME") are the ones of
// `nama_panel`; any other name means the front panel.
enum class JenisPanel : uint8_t {
    DEPAN, LOGIN, DAFTAR, GANTI, CERITA, SIHIR, TAS, TAMPILAN,
    // The in-game menu, its settings box, and the friend and ignore lists.
    MENU, SETTING, TEMAN, ABAIKAN,
    // The full map.
    PETA,
    // Keys, the HUD and its button editor.
    ATUR_TOMBOL,
    // Bag, NPC dialogs and shops, trade, crafting.
    RACIK,
    // Character board, spells, hotbars, the character panel.
    KARAKTER,
    // Boards and mail, groups and player lists, emotes, pop-ups.
    PAPAN, SURAT, GRUP, PEMAIN, EMOSI,
};

const char* nama_panel(JenisPanel p);
JenisPanel panel_dari_nama(std::string_view nama);

class Antarmuka {
public:
    virtual ~Antarmuka() = default;

    // --- read by the world every frame ------------------------------------
    // The on-screen movement control's pressed direction, 0 to 3, or -1.
    virtual int arah_ditekan() const = 0;
    // A text field holds the keyboard focus (the arrow keys then type).
    virtual bool fokus_teks() const = 0;
    // The player's choice for spell animations (settings).
    virtual bool animasi_sihir() const = 0;
    // Drawing settings: object tiles at half opacity, markers on warp cells.
    virtual bool bangunan_transparan() const = 0;
    virtual bool tanda_warp() const = 0;

    // --- read and set by auto-hunt ----------------------------------------
    // The spells of the active hotbar's cells, in cell order.
    virtual std::vector<SihirHotbar> sihir_hotbar_aktif() const = 0;
    // Whole seconds of cool-down left for a spell slot (0 when ready).
    virtual int64_t sisa_aether(int slot) const = 0;
    // The buff of that name shows on the character with time left.
    virtual bool buff_aktif(const std::string& nama) const = 0;
    // The auto-hunt button shows the state.
    virtual void set_buru_tampil(bool aktif) = 0;

    // --- the world's own state --------------------------------------------
    virtual void set_status(const std::string& teks) = 0;
    virtual void tambah_chat(const std::string& teks, mesin::Color warna) = 0;
    // The own character's portrait: the interface blends the layers, cuts
    // the square out and scales it to `sisi` pixels.
    virtual void set_potret(const Potret& potret) = 0;
    virtual void set_stats(const protokol::Stats& stats) = 0;
    // An effect started on the own character, for the effect preview.
    virtual void pratinjau_efek(int nomor, int detik) = 0;
    // The target bar: opened for a selected player, closed otherwise.
    virtual void buka_sasaran(const std::string& nama, uint32_t id) = 0;
    virtual void tutup_sasaran() = 0;

    // --- login glue and session -------------------------------------------
    virtual void masuk_dunia(const std::string& nama) = 0;
    virtual void gagal(const std::string& teks) = 0;
    virtual void putus_koneksi() = 0;
    // Reconnecting in the world: the notice with the attempt under way (of
    // `maks`), and its end (back in the world, cancelled, or given up).
    virtual void sambung_ulang(int coba, int maks) = 0;
    virtual void sambung_ulang_selesai() = 0;
    // Closes every panel; true when something was open.
    virtual bool tutup_semua() = 0;
    virtual void bersihkan_sesi() = 0;
    virtual void pesan_akun(const std::string& teks) = 0;
    // The game server's address as "host:port" (development builds may set it).
    virtual std::string server_bawaan() const = 0;
    // The data folder the interface knows, empty when none yet.
    virtual std::string folder_aset() const = 0;
    // The system back request and Escape close the topmost layer; true when
    // something was closed.
    virtual bool tutup_lapis_teratas() = 0;
    virtual void pakai_sprite_karakter(aset::QvChar* karakter) = 0;
    virtual void pakai_aset(const AsetAntarmuka& aset) = 0;
    virtual void pakai_suara(aset::QvSuara* suara) = 0;
    // Scripted start-up: start the data download (empty: the current address).
    virtual void uji_unduh(const std::string& url) = 0;
    // --- chat and name lists (keys and scripted runs use them) -------------
    // Switches the chat to a mode (and whisper target) and focuses its field.
    virtual void mulai_obrolan(int mode, const std::string& ke) = 0;
    // Adds a name to the character's friend (TEMAN) or ignore (ABAIKAN) list
    // as the list panel's "Add" does (saved and sent to the server).
    virtual void tambah_daftar_nama(JenisPanel daftar, const std::string& nama) = 0;
    virtual void buka_panel(JenisPanel panel) = 0;
    // Scripted registration: the registration panel shows, its fields are
    // filled and "CREATE" is pressed (the panel's checks apply).
    virtual void uji_daftar(const std::string& nama, const std::string& sandi) = 0;

    // --- the maps -------------------------------------------------------------
    // The world the minimap and the full map read, and the map drawing whose
    // tile preparation the minimap's build waits for. Given once by the scene
    // root; both outlive the interface's use of them.
    virtual void pakai_peta(const Dunia* dunia, const GambarDunia* gambar) {}

    // --- boards and mail, groups and player lists, emotes ---------------------
    // Scripted runs: one of the social panels' flows played through the
    // panels ("surat" title body, "baca_surat", "undang" name, "tukar_profil",
    // "emosi" number); an unknown one is logged and ignored.
    virtual void uji_sosial(const std::string& perintah, const std::vector<std::string>& arg) {}

    // --- records the client events carry to the panels ---------------------
    virtual void set_kelas(const std::string& nama) = 0;
    virtual void isi_status_karakter(const protokol::StatusPenuh& status) = 0;
    virtual void set_barang(int slot, const std::optional<protokol::InfoBarang>& barang) = 0;
    virtual void set_sihir(int slot, const std::optional<protokol::InfoSihir>& sihir) = 0;
    // The kind of the spell shown in a slot, none when the slot is empty.
    virtual std::optional<int> jenis_sihir(int slot) const = 0;
    virtual void set_aether(int slot, int64_t detik) = 0;
    virtual void set_durasi(const std::string& nama, int64_t detik) = 0;
    virtual void set_daftar_pemain(const std::vector<protokol::EntriPemain>& daftar) = 0;
    virtual void set_grup(const std::vector<protokol::AnggotaGrup>& anggota) = 0;
    virtual void update_grup(uint32_t id, const std::string& teks, int64_t hp, int64_t mp) = 0;
    // The profile of a clicked player with its body picture (empty when
    // nothing could be drawn).
    virtual void buka_info_pemain(const protokol::InfoPemain& info, const GambarLapis& gambar) = 0;
    virtual void terima_dialog(const protokol::InfoDialog& dialog) = 0;
    virtual void isi_papan(const protokol::InfoPapan& papan) = 0;
    virtual void buka_popup(const std::string& teks, int lebar, int tinggi) = 0;
    virtual void tampilkan_minitext(const std::string& teks) = 0;
    virtual void tampilkan_teks_layar(const std::string& teks) = 0;
    virtual void buka_tukar(const std::string& nama, int level, bool pemrakarsa) = 0;
    virtual void tambah_baris_tukar(int sisi, const std::string& teks, int ikon, int warna) = 0;
    virtual void set_emas_tukar(int sisi, int64_t jumlah) = 0;
    virtual void tanya_jumlah_tukar(int slot) = 0;
    virtual void pesan_tukar(const std::string& teks) = 0;
    virtual void tutup_tukar() = 0;
};

}  // namespace dunia
