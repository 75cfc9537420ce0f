/*
 * Keeps the accounts in a map keyed by lower-case name, so "Demo" and "demo" are one account, and
 * mirrors it to a JSON file. muat must run first: it sets the file path that simpan writes to and
 * rebuilds the map and the next free id. Creating an account or changing a password alters memory
 * only, so the caller has to call simpan afterwards. Passwords pass through hash_sandi on the way
 * in, and periksa repeats the same derivation to compare.
 */
#include "server/lib/akun.h"

#include <tuple>

#include <cctype>

#include "mesin/digest.h"
#include "mesin/files.h"
#include "mesin/json.h"
#include "mesin/log.h"
#include "server/lib/json_bantu.h"

namespace server {

using json::ambil_bool;
using json::ambil_int;
using json::ambil_teks;

namespace {

// Writes the high half of each byte first, so 0xAF becomes "af"; json::dari_hex reads this form
// back.
std::string hex(std::span<const uint8_t> b) {
    static const char* H = "0123456789abcdef";
    std::string s;
    for (uint8_t c : b) {
        s += H[c >> 4];
        s += H[c & 15];
    }
    return s;
}

}  // namespace

// Builds the key for _akun, so storing and looking up must both go through it. The cast to
// unsigned char is needed because tolower is undefined for negative char values.
std::string huruf_kecil(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = (char)std::tolower((unsigned char)c);
    return r;
}

// Lengths are counted in bytes, and both ends, 3 and MAKS_NAMA, are accepted.
bool Akun::nama_sah(std::string_view nama) {
    if (nama.size() < 3 || nama.size() > MAKS_NAMA) return false;
    for (char c : nama)
        if (!std::isalnum((unsigned char)c)) return false;
    return true;
}

bool Akun::sandi_sah(std::string_view sandi) { return !sandi.empty() && sandi.size() <= MAKS_SANDI; }

// Draws a fresh salt on each call, so equal passwords get different hashes. When no random bytes
// can be had the pair is empty, which buat_dengan_hash and ganti_sandi treat as failure.
std::pair<std::string, std::string> Akun::hash_sandi(std::string_view sandi) {
    uint8_t garam[16];
    if (!mesin::random_bytes(garam)) return {};
    return {hex(garam), hex(mesin::pbkdf2_sha256(sandi, garam, ITERASI))};
}

// A missing file is no error: the map then starts empty and receives the built-in accounts. The
// result is that of the final save, not of the read.
bool Akun::muat(const std::filesystem::path& folder) {
    mesin::make_dirs(folder);
    _berkas = folder / "akun.json";
    _akun.clear();
    if (auto teks = mesin::read_text(_berkas)) {
        auto j = mesin::parse_json(*teks);
        if (!j || !j->is_object() || !j->contains("akun") || !(*j)["akun"].is_array()) {
            mesin::log_line("[server] akun.json tidak terbaca; berkas lama dibiarkan, akun baru dimulai");
            // muat ends with a save, so the path is moved to another file first; otherwise that
            // save would overwrite the file that could not be read.
            _berkas = folder / "akun.baru.json";
        } else {
            for (const auto& e : (*j)["akun"]) {
                if (!e.is_object()) continue;
                DataAkun a;
                a.nama = ambil_teks(e, "nama");
                a.garam = ambil_teks(e, "garam");
                a.hash = ambil_teks(e, "hash");
                a.iterasi = ambil_int(e, "iterasi", 0);
                a.id = (uint32_t)ambil_int(e, "id", 0);
                // An entry without a valid name, hash, iteration count or id is left out, and
                // therefore also missing from the save that ends muat.
                if (!nama_sah(a.nama) || a.hash.empty() || a.iterasi <= 0 || a.id == 0) continue;
                a.rupa.wajah = ambil_int(e, "wajah", 0);
                a.rupa.rambut = ambil_int(e, "rambut", 0);
                a.rupa.warna_wajah = ambil_int(e, "warna_wajah", 0);
                a.rupa.warna_rambut = ambil_int(e, "warna_rambut", 0);
                a.rupa.sex = ambil_int(e, "sex", 0);
                a.rupa.totem = ambil_int(e, "totem", 0);
                a.peta = ambil_int(e, "peta", 0);
                a.x = ambil_int(e, "x", 0);
                a.y = ambil_int(e, "y", 0);
                // Keeps the direction within 0 to 3 whatever the file holds; a stored 5 becomes 1.
                a.arah = ambil_int(e, "arah", 2) & 3;
                a.level = std::max(1, ambil_int(e, "level", 1));
                a.hp = ambil_int(e, "hp", 0);
                a.mp = ambil_int(e, "mp", 0);
                a.exp = (uint32_t)std::max(0, ambil_int(e, "exp", 0));
                a.gold = (uint32_t)std::max(0, ambil_int(e, "gold", 100));
                a.baru = ambil_bool(e, "baru", true);
                if (auto t = e.find("tas"); t != e.end() && t->is_array()) {
                    for (const auto& s : *t) {
                        if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer())
                            continue;
                        a.tas.push_back({s[0].get<int>(), (uint32_t)std::max(0, s[1].get<int>())});
                    }
                }
                // Runs the same reading code for both name lists, through pointers into a, so it
                // must finish before a is moved into the map. Names beyond a list's limit, or
                // longer than MAKS_NAMA_DAFTAR bytes, are dropped.
                for (auto [kunci, daftar, maks] : {std::tuple{"teman", &a.teman, MAKS_TEMAN},
                                                    std::tuple{"abaikan", &a.abaikan, MAKS_ABAIKAN}}) {
                    auto t = e.find(kunci);
                    if (t == e.end() || !t->is_array()) continue;
                    for (const auto& n : *t)
                        if (n.is_string() && daftar->size() < maks && n.get<std::string>().size() <= MAKS_NAMA_DAFTAR)
                            daftar->push_back(n.get<std::string>());
                }
                a.klan = ambil_teks(e, "klan", "Pelwyn");
                // Keeps new ids above those on file: with ids 3 and 7 loaded, the next account
                // gets 8.
                _id_berikut = std::max(_id_berikut, a.id + 1);
                _akun[huruf_kecil(a.nama)] = std::move(a);
            }
        }
    }
    // Added only when absent, so a demo account whose password or character has changed survives a
    // restart.
    if (!ada("demo")) {
        buat("demo", "demo", Rupa{});
        mesin::log_line("[server] akun demo dibuat");
    }
    // The game master of the local server (listed in the game master's colour).
    if (!ada("gm")) {
        buat("gm", "gm", Rupa{});
        mesin::log_line("[server] akun gm dibuat");
    }
    return simpan();
}

bool Akun::simpan() const {
    mesin::OrderedJson daftar = mesin::OrderedJson::array();
    for (const auto& [k, a] : _akun) {
        mesin::OrderedJson tas = mesin::OrderedJson::array();
        // Bag slots are told apart by position, so empty ones are written too, as [-1, 0].
        for (const IsiTas& s : a.tas) tas.push_back({s.nomor, s.jumlah});
        daftar.push_back({{"nama", a.nama}, {"id", a.id}, {"garam", a.garam}, {"hash", a.hash},
                          {"iterasi", a.iterasi}, {"wajah", a.rupa.wajah}, {"rambut", a.rupa.rambut},
                          {"warna_wajah", a.rupa.warna_wajah}, {"warna_rambut", a.rupa.warna_rambut},
                          {"sex", a.rupa.sex}, {"totem", a.rupa.totem}, {"peta", a.peta}, {"x", a.x},
                          {"y", a.y}, {"arah", a.arah}, {"level", a.level}, {"hp", a.hp}, {"mp", a.mp},
                          {"exp", a.exp}, {"gold", a.gold}, {"baru", a.baru}, {"tas", tas},
                          {"teman", a.teman}, {"abaikan", a.abaikan}, {"klan", a.klan}});
    }
    // The map key is not stored, as muat derives it again from "nama". muat does not look at
    // "versi".
    mesin::OrderedJson j = {{"versi", 1}, {"akun", daftar}};
    return mesin::write_file_atomic(_berkas, mesin::dump_json(j, 1));
}

bool Akun::ada(std::string_view nama) const { return _akun.count(huruf_kecil(nama)) > 0; }

bool Akun::periksa(std::string_view nama, std::string_view sandi) const {
    auto it = _akun.find(huruf_kecil(nama));
    if (it == _akun.end()) return false;
    const DataAkun& a = it->second;
    // Text that is not valid hex turns into an empty vector, and an empty stored hash is refused
    // below before anything is derived.
    std::vector<uint8_t> garam = json::dari_hex(a.garam).value_or(std::vector<uint8_t>{});
    std::vector<uint8_t> simpanan = json::dari_hex(a.hash).value_or(std::vector<uint8_t>{});
    if (simpanan.empty()) return false;
    // Uses the account's own iteration count and hash length rather than the current constants, so
    // accounts stored with an older count can still log in after ITERASI changes.
    std::vector<uint8_t> h = mesin::pbkdf2_sha256(sandi, garam, a.iterasi, simpanan.size());
    return mesin::equal_bytes_ct(h, simpanan);
}

bool Akun::buat(std::string_view nama, std::string_view sandi, const Rupa& rupa) {
    // The checks come before hash_sandi, so a refused name or password does not cost a full key
    // derivation.
    if (!nama_sah(nama) || !sandi_sah(sandi) || ada(nama)) return false;
    return buat_dengan_hash(nama, hash_sandi(sandi), rupa);
}

bool Akun::buat_dengan_hash(std::string_view nama, const std::pair<std::string, std::string>& garam_hash,
                            const Rupa& rupa) {
    // The name is checked again here because this method can also be called directly with a hash
    // made earlier, and the name may have been taken since.
    if (!nama_sah(nama) || ada(nama) || garam_hash.first.empty() || garam_hash.second.empty()) return false;
    DataAkun a;
    a.nama.assign(nama);
    a.id = _id_berikut++;
    a.rupa = rupa;
    a.garam = garam_hash.first;
    a.hash = garam_hash.second;
    // Assumes the pair came from hash_sandi, which uses ITERASI; a hash made with another count
    // would not match in periksa.
    a.iterasi = ITERASI;
    _akun[huruf_kecil(nama)] = std::move(a);
    return true;
}

bool Akun::ganti_sandi(std::string_view nama, std::string_view baru) {
    DataAkun* a = cari(nama);
    if (!a || !sandi_sah(baru)) return false;
    // The new pair is complete before the account is touched, so a failure leaves the old password
    // working.
    auto gh = hash_sandi(baru);
    if (gh.first.empty()) return false;
    a->garam = gh.first;
    a->hash = gh.second;
    a->iterasi = ITERASI;
    return true;
}

// The pointer leads into the map and stays valid while other accounts are added, until muat clears
// it. Changing nama through it to anything but another letter case would break the match with its
// key.
DataAkun* Akun::cari(std::string_view nama) {
    auto it = _akun.find(huruf_kecil(nama));
    return it == _akun.end() ? nullptr : &it->second;
}

}  // namespace server
