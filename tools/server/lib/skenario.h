// A scenario file (JSON) scripts what the server does for a test:
//
//   {
//     "kirim":  [{"tahap": "masuk", "op": 10, "hex": "03000568656c6c6f", "sandi": "tabel"}],
//     "banjir": {"tahap": "masuk", "op": 10, "hex": "...", "jumlah": 500},
//     "tutup": "login",
//     "diam_chunk": true,
//     "ubah_sel": [{"peta": 1, "x": 60, "y": 40, "sel": [3, 0, 0]}],
//     "keep_alive_detik": 10,
//     "batas_login_detik": 10,
//     "makhluk_diam": true,
//     "benih": 7,
//     "mulai": {"peta": 1, "x": 118, "y": 44, "arah": 1},
//     "makhluk": [{"peta": 1, "rupa": 0, "warna": 0, "x": 61, "y": 47, "level": 3, "hp": 400}],
//     "tanpa_makhluk": [2],
//     "npc": [{"nomor": 2, "x": 70, "y": 40}]
//   }
//
// Stages ("tahap"): "salam" (a login connection got its greeting), "login"
// (a login was accepted, before the redirect), "masuk" (a player entered a
// map server's world). "kirim" sends the frames at their stage ("sandi":
// "tabel" enciphers with the table, "statis" with the static key, "polos"
// sends a plain frame; the default is "tabel" on a map server and "polos"
// before it); "banjir" sends one frame `jumlah` times; "tutup" closes the
// connection at that stage; "diam_chunk" leaves chunk and validation
// requests unanswered; "ubah_sel" changes cells of the server's maps (so that
// a client's pack differs); "makhluk_diam" keeps creatures from wandering;
// "mulai" is where every login into the first map server appears (instead
// of the saved place; a map of that server); "makhluk" puts creatures of the
// world's kinds (look and colour) on given cells (they do not come back
// when killed; "level" and "hp" replace the kind's own); "tanpa_makhluk"
// leaves the world's own creatures out of the listed maps (an area to
// explore undisturbed); "mulai" may also give the login's "mp";
// "npc" stands a non-player character of the world (by its number) on
// another cell of its map, away from its usual place (the full map then
// labels it where it stands); "keep_alive_detik" is the pause between keep-alives and
// "batas_login_detik" how long a connection may take to log in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "protokol/qvproto.h"

namespace server {

// A connection that has not logged in by then is closed: the client's own
// exchange takes a few round trips, so only a silent one ever reaches it.
inline constexpr int BATAS_LOGIN_DETIK = 10;

struct FrameSkenario {
    std::string tahap;
    int op = 0;
    protokol::Bytes data;
    std::string sandi;  // "tabel", "statis", "polos" or empty (the stage's default)
    int jumlah = 1;
};

struct UbahSel {
    int peta = 0, x = 0, y = 0;
    uint16_t nilai[3] = {0, 0, 0};
};

struct MulaiSkenario {
    int peta = 0, x = 0, y = 0, arah = 2;
    int mp = -1;  // the mana a login starts with, -1 keeps it
};

struct MakhlukSkenario {
    int peta = 0, rupa = 0, warna = 0, x = 0, y = 0;
    int level = 0, hp = 0;  // 0: the kind's own
};

struct NpcSkenario {
    int nomor = 0, x = 0, y = 0;
};

struct Skenario {
    std::vector<FrameSkenario> kirim;  // "banjir" is kept here as one entry with its count
    std::string tutup;
    bool diam_chunk = false;
    bool makhluk_diam = false;
    std::vector<UbahSel> ubah_sel;
    int keep_alive_detik = 10;
    int batas_login_detik = BATAS_LOGIN_DETIK;
    uint32_t benih = 1;
    std::optional<MulaiSkenario> mulai;
    std::vector<MakhlukSkenario> makhluk;
    std::vector<int> tanpa_makhluk;  // maps where the world's own creatures are left out
    std::vector<NpcSkenario> npc;

    // Reads the file; nullopt with a "[server] ..." line when it is unusable.
    static std::optional<Skenario> muat(const std::filesystem::path& berkas);
    static std::optional<Skenario> dari_teks(std::string_view teks);
};

}  // namespace server
