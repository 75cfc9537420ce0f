/*
 * Keeps the message boards and the mail in one map by board id, where mail is simply the board
 * SURAT with extra rules on who may read and delete. muat has to run first, as it creates the
 * fixed boards and sets the file that simpan writes. Reading goes through isi, which filters mail
 * by recipient, and cari builds on it. tulis and hapus save the whole file after each change.
 */
#include "server/lib/papan.h"

#include <algorithm>

#include "mesin/files.h"
#include "mesin/json.h"
#include "mesin/log.h"
#include "server/lib/akun.h"
#include "server/lib/json_bantu.h"

namespace server {

bool Papan::muat(const std::filesystem::path& folder) {
    _berkas = folder / "papan.json";
    // The fixed boards are set up before the file is read, so they exist even when it is missing
    // or unreadable. Stored entries then fill them or add further boards.
    _papan.clear();
    _papan[SURAT].nama = "Mail";
    _papan[1].nama = "Town News";
    _papan[2].nama = "Market";
    _papan[3].nama = "Notices";
    // simpan does not store this flag, so it comes from here on each load; boards known only from
    // the file are writable.
    _papan[3].hanya_baca = true;
    if (auto teks = mesin::read_text(_berkas)) {
        auto j = mesin::parse_json(*teks);
        if (!j || !j->is_object() || !j->contains("papan") || !(*j)["papan"].is_array()) {
            mesin::log_line("[server] papan.json tidak terbaca; papan dimulai kosong");
            // Later saves go to a new file, which leaves the unreadable one as it was.
            _berkas = folder / "papan.baru.json";
            return true;
        }
        for (const auto& e : (*j)["papan"]) {
            int id = json::ambil_int(e, "id", -1);
            // An entry that is not an object gets the default id -1 and is dropped by the first
            // test.
            if (id < 0 || id > 65535 || !e.contains("kiriman") || !e["kiriman"].is_array()) continue;
            SatuPapan& sp = _papan[id];
            std::string n = json::ambil_teks(e, "nama");
            if (!n.empty()) sp.nama = n;
            for (const auto& k : e["kiriman"]) {
                Kiriman x;
                x.id = json::ambil_int(k, "id", 0);
                if (x.id <= 0 || x.id > 65535) continue;
                x.penulis = json::ambil_teks(k, "penulis");
                x.judul = json::ambil_teks(k, "judul");
                x.isi = json::ambil_teks(k, "isi");
                x.bulan = json::ambil_int(k, "bulan", 1);
                x.tanggal = json::ambil_int(k, "tanggal", 1);
                x.untuk = json::ambil_teks(k, "untuk");
                // Moves the next id past the highest one loaded. With post 65535 on file it
                // becomes 65536, which tulis wraps back to 1.
                sp.berikut = std::max(sp.berikut, x.id + 1);
                sp.kiriman.push_back(std::move(x));
            }
        }
    }
    return true;
}

bool Papan::simpan() const {
    mesin::OrderedJson daftar_j = mesin::OrderedJson::array();
    for (const auto& [id, sp] : _papan) {
        mesin::OrderedJson k = mesin::OrderedJson::array();
        for (const Kiriman& x : sp.kiriman)
            k.push_back({{"id", x.id}, {"penulis", x.penulis}, {"judul", x.judul}, {"isi", x.isi},
                         {"bulan", x.bulan}, {"tanggal", x.tanggal}, {"untuk", x.untuk}});
        daftar_j.push_back({{"id", id}, {"nama", sp.nama}, {"kiriman", k}});
    }
    return mesin::write_file_atomic(_berkas, mesin::dump_json(mesin::OrderedJson{{"papan", daftar_j}}, 1));
}

// Mail is left out here, as it is not a public board.
std::vector<std::pair<int, std::string>> Papan::daftar() const {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& [id, sp] : _papan)
        if (id != SURAT) out.push_back({id, sp.nama});
    return out;
}

bool Papan::hanya_baca(int papan) const {
    auto it = _papan.find(papan);
    return it != _papan.end() && it->second.hanya_baca;
}

std::string Papan::nama(int papan) const {
    auto it = _papan.find(papan);
    return it == _papan.end() ? std::string() : it->second.nama;
}

// The pointers lead into the board's own list, so use them before the next tulis, hapus or muat.
// For mail, untuk is compared with the reader's lower-case name, so it must already be lower case
// when stored.
std::vector<const Kiriman*> Papan::isi(int papan, const std::string& pembaca) const {
    std::vector<const Kiriman*> out;
    auto it = _papan.find(papan);
    if (it == _papan.end()) return out;
    const std::string k = huruf_kecil(pembaca);
    for (const Kiriman& x : it->second.kiriman)
        if (papan != SURAT || x.untuk == k) out.push_back(&x);
    return out;
}

// Searches only what isi shows this reader, so a letter addressed to someone else gives null just
// like an unknown id.
const Kiriman* Papan::cari(int papan, int id, const std::string& pembaca) const {
    for (const Kiriman* k : isi(papan, pembaca))
        if (k->id == id) return k;
    return nullptr;
}

// Returns the new post's id, or 0 when the board is unknown or read-only; 0 is never given to a
// post.
int Papan::tulis(int papan, Kiriman k) {
    auto it = _papan.find(papan);
    if (it == _papan.end()) return 0;
    SatuPapan& sp = it->second;
    if (sp.hanya_baca) return 0;
    const auto dipakai = [&sp](int id) {
        return std::any_of(sp.kiriman.begin(), sp.kiriman.end(), [id](const Kiriman& x) { return x.id == id; });
    };
    // Ids wrap at 65535; a wrapped id skips the ones still on the board.
    for (int coba = 0; coba < 65535 && (sp.berikut > 65535 || sp.berikut < 1 || dipakai(sp.berikut)); ++coba)
        sp.berikut = sp.berikut >= 65535 ? 1 : sp.berikut + 1;
    k.id = sp.berikut++;
    sp.kiriman.push_back(std::move(k));
    // Posts are kept in the order they were added, so a full board drops the one at the front. The
    // new post stays at the back, where its id is read after k has been moved from.
    if (sp.kiriman.size() > MAKS_KIRIMAN) sp.kiriman.erase(sp.kiriman.begin());
    simpan();
    return sp.kiriman.back().id;
}

bool Papan::hapus(int papan, int id, const std::string& oleh) {
    auto it = _papan.find(papan);
    if (it == _papan.end()) return false;
    const std::string k = huruf_kecil(oleh);
    auto& v = it->second.kiriman;
    for (auto i = v.begin(); i != v.end(); ++i) {
        if (i->id != id) continue;
        // A letter may be deleted by its recipient, not its sender, while a board post may be
        // deleted by its author in any letter case.
        bool boleh = papan == SURAT ? i->untuk == k : huruf_kecil(i->penulis) == k;
        if (!boleh) return false;
        v.erase(i);
        simpan();
        return true;
    }
    return false;
}

}  // namespace server
