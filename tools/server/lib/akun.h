// Accounts of the local server, kept in "akun.json" in the state folder:
// per account a random salt and the PBKDF2-HMAC-SHA256 hash of the password
// (never the password itself), the look chosen at registration, and the
// character's saved place, numbers and bag.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/lib/pesan.h"

namespace server {

struct IsiTas {
    int nomor = -1;  // item number, -1 empty
    uint32_t jumlah = 0;
};

struct DataAkun {
    std::string nama;
    std::string garam;  // hex
    std::string hash;   // hex
    int iterasi = 0;
    uint32_t id = 0;
    Rupa rupa;
    // Saved character (0 for the map: a new character, placed at the town's start).
    int peta = 0, x = 0, y = 0, arah = 2;
    int level = 1, hp = 0, mp = 0;
    uint32_t exp = 0, gold = 100;
    std::vector<IsiTas> tas;  // slot 1 at index 0
    bool baru = true;         // not yet entered the world
    // Friends and ignored names as the client last sent them, and the clan
    // whose chat the account takes part in.
    std::vector<std::string> teman, abaikan;
    std::string klan = "Pelwyn";
};

class Akun {
public:
    static constexpr int ITERASI = 100000;
    static constexpr size_t MAKS_NAMA = 12;
    static constexpr size_t MAKS_SANDI = 32;
    static constexpr size_t MAKS_TEMAN = 20, MAKS_ABAIKAN = 50, MAKS_NAMA_DAFTAR = 16;

    // Reads the accounts of the folder; the account demo / demo is added when missing.
    bool muat(const std::filesystem::path& folder);
    bool simpan() const;

    // A name the server accepts for a new character: 3 to 12 letters or digits.
    static bool nama_sah(std::string_view nama);
    static bool sandi_sah(std::string_view sandi);

    bool ada(std::string_view nama) const;
    bool periksa(std::string_view nama, std::string_view sandi) const;
    // Creates the account; false when the name is taken or unusable.
    bool buat(std::string_view nama, std::string_view sandi, const Rupa& rupa);
    // The same from a salt and hash made earlier with hash_sandi (the
    // registration keeps no password between its two steps).
    bool buat_dengan_hash(std::string_view nama, const std::pair<std::string, std::string>& garam_hash,
                          const Rupa& rupa);
    // A new random salt and the password's hash under it, both hex.
    static std::pair<std::string, std::string> hash_sandi(std::string_view sandi);
    bool ganti_sandi(std::string_view nama, std::string_view baru);
    DataAkun* cari(std::string_view nama);
    const std::map<std::string, DataAkun>& semua() const { return _akun; }

private:
    std::filesystem::path _berkas;
    std::map<std::string, DataAkun> _akun;  // by lower-case name
    uint32_t _id_berikut = 1;
};

std::string huruf_kecil(std::string_view s);

}  // namespace server
