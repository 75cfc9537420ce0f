// The records that the map-phase messages carry to the listeners of
// QvClient's events. Keys that a message may leave out are std::optional;
// lists end early when the frame does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace protokol {

// 65535 in an equipment field: nothing worn there.
inline constexpr int TIDAK_DIPAKAI = 65535;

// State, speed and worn looks of a player, shared by the player record and
// the state-and-looks message. Absent models are 65535, absent colours 0.
struct RupaPemain {
    int state = 0;
    int disguise = 0;
    int speed = 0;
    int face = TIDAK_DIPAKAI;
    int hair = TIDAK_DIPAKAI;
    int hair_color = 0;
    int face_color = 0;
    int skin = 0;
    int armor = TIDAK_DIPAKAI;
    int armor_color = 0;
    int senjata = TIDAK_DIPAKAI;
    int senjata_warna = 0;
    int perisai = TIDAK_DIPAKAI;
    int perisai_warna = 0;
    int helm = TIDAK_DIPAKAI;
    int helm_warna = 0;
    int jenggot = TIDAK_DIPAKAI;
    int jenggot_warna = 0;
    int mahkota = TIDAK_DIPAKAI;
    int mahkota_warna = 0;
    int jubah = TIDAK_DIPAKAI;
    int jubah_warna = 0;
    int sepatu = TIDAK_DIPAKAI;
    int sepatu_warna = 0;

    bool operator==(const RupaPemain&) const = default;
};

// An effect that an object shows when it appears.
struct EfekEntitas {
    int nomor = 0;
    int detik = 0;
    bool operator==(const EfekEntitas&) const = default;
};

// The record of entity_seen. kind "player" fills the looks and the name;
// "mob", "npc" and "item" fill look, color and efek.
struct InfoEntitas : RupaPemain {
    std::string kind;
    int x = 0;
    int y = 0;
    int dir = 0;
    uint32_t id = 0;
    std::string name;
    int look = 0;
    int color = 0;
    std::vector<EfekEntitas> efek;
};

// The record of penampilan: a player's state and looks changed.
struct Penampilan : RupaPemain {
    uint32_t id = 0;
};

// Character numbers: only the keys of the blocks the message holds.
struct Stats {
    std::optional<int> negara;
    std::optional<int> totem;
    std::optional<int> level;
    std::optional<int64_t> max_hp;
    std::optional<int64_t> max_mp;
    std::optional<int> might;
    std::optional<int> will;
    std::optional<int> grace;
    std::optional<int> ac;
    std::optional<int> maks_tas;
    std::optional<int64_t> hp;
    std::optional<int64_t> mp;
    std::optional<int64_t> exp;
    std::optional<int64_t> gold;
    std::optional<int> exp_persen;
    std::optional<int64_t> setting;
};

// A worn item of the full status.
struct BarangPakai {
    int ikon = 0;
    int warna = 0;
    std::string nama;
    std::string asli;
    int64_t dura = 0;
};

// A legend mark.
struct TandaLegenda {
    int ikon = 0;
    int warna = 0;
    std::string teks;
    bool operator==(const TandaLegenda&) const = default;
};

// The full status of the own character. ac, dam and hit are absent in a
// frame shorter than 8 bytes; the record may end before boleh_grup and tnl,
// and again before boleh_tukar and the legend.
struct StatusPenuh {
    std::optional<int> ac;
    std::optional<int> dam;
    std::optional<int> hit;
    std::string klan;
    std::string gelar_klan;
    std::string gelar;
    std::string pasangan;
    std::optional<bool> boleh_grup;
    std::optional<int64_t> tnl;
    std::string kelas;
    std::vector<BarangPakai> pakai;
    std::optional<bool> boleh_tukar;
    std::vector<TandaLegenda> legenda;
};

// A bag slot's item.
struct InfoBarang {
    int slot = 0;
    int icon = 0;
    int color = 0;
    std::string nama;
    std::string asli;
    int64_t jumlah = 1;
    bool bertumpuk = false;
    int64_t dura = 0;
    std::string pemilik;
};

// A spell slot's spell. jenis 1 asks for a typed answer (tanya is the
// question), 2 needs a target.
struct InfoSihir {
    // The kind of a spell cast on the selected target.
    static constexpr int JENIS_SASARAN = 2;
    int jenis = 0;
    std::string nama;
    std::string tanya;
};

// Class-group names by the path code of the player list.
inline constexpr std::array<const char*, 6> KELOMPOK_PATH{"PEASANT", "WARRIOR", "ROGUE", "MAGE", "POET", "GM"};

// One player of the list of players online.
struct EntriPemain {
    int path = 0;
    int mark = 0;
    int ikon = 0;
    int hunter = 0;
    int warna = 0;
    std::string nama;
};

// One member of the group list.
struct AnggotaGrup {
    uint32_t id = 0;
    std::string nama;
    bool ketua = false;
    int64_t hp_maks = 0;
    int64_t hp = 0;
    int64_t mp_maks = 0;
    int64_t mp = 0;
};

// A worn item seen on another player (slot 0 to 13).
struct SlotPemain {
    int slot = 0;
    int ikon = 0;
    int warna = 0;
    std::string nama;
    bool operator==(const SlotPemain&) const = default;
};

// The profile of a clicked player. Without the clicked id in the frame only
// the five texts are filled and id stays 0.
struct InfoPemain {
    std::string gelar;
    std::string klan;
    std::string gelar_klan;
    std::string kelas;
    std::string nama;
    std::string perlengkapan;
    uint32_t id = 0;
    bool boleh_grup = false;
    bool boleh_tukar = false;
    std::vector<TandaLegenda> legenda;
    std::vector<SlotPemain> slot;
};

// One item a shop sells.
struct BarangToko {
    int ikon = 0;
    int warna = 0;
    int64_t harga = 0;
    std::string nama;
    std::string ket;
};

// The form of a dialog: a message, a numbered message menu, a menu, a typed
// answer, goods to buy, bag items to sell. Its name ("pesan", "urut", "menu",
// "masukan", "beli", "jual") appears in the log only.
enum class BentukDialog : uint8_t { PESAN, URUT, MENU, MASUKAN, BELI, JUAL };
const char* nama_bentuk(BentukDialog b);

// The record of dialog. bentuk is absent only in a record not read from a
// frame; nilai and batas come with MASUKAN only.
struct InfoDialog {
    static constexpr int GESER_MODEL = 38;
    static constexpr int BATAS_MASUKAN = 76;

    uint32_t npc = 0;
    int gambar_jenis = 0;  // 0 none, 2 item icon, other values a creature sprite
    int gambar = 0;
    int warna = 0;
    int geser = 0;
    std::optional<BentukDialog> bentuk;
    std::string teks;
    std::vector<std::string> menu;
    bool lanjut = false;
    bool kembali = false;
    bool masukan = false;
    std::optional<std::string> nilai;
    std::optional<int> batas;
    std::vector<BarangToko> barang;
    std::vector<int> slot;
};

// A board of the board list, or a post of a post list (board entries fill
// id and judul only).
struct EntriPapan {
    int warna = 0;
    int id = 0;
    std::string penulis;
    int bulan = 0;
    int tanggal = 0;
    std::string judul;
};

// The record of papan. bentuk: "daftar_papan", "daftar_kiriman", "kiriman",
// or empty for a frame too short to say.
struct InfoPapan {
    std::string bentuk;
    int papan = 0;
    std::string nama;
    std::vector<EntriPapan> daftar;
    std::optional<bool> surat;
    std::optional<bool> boleh_tulis;
    std::optional<bool> boleh_hapus;
    std::optional<int> id;
    std::optional<std::string> penulis;
    std::optional<int> bulan;
    std::optional<int> tanggal;
    std::optional<std::string> judul;
    std::optional<std::string> isi;
};

}  // namespace protokol
