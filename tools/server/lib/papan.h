// Bulletin boards and mail, kept in "papan.json" in the state folder.
// Boards 1 and up are public; board 0 is each player's mail box, whose posts
// are the letters addressed to that player.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct Kiriman {
    int id = 0;
    std::string penulis, judul, isi;
    int bulan = 1, tanggal = 1;
    std::string untuk;  // letters: the recipient's lower-case name
};

class Papan {
public:
    static constexpr int SURAT = 0;
    static constexpr size_t MAKS_KIRIMAN = 200;  // per board; the oldest go first

    bool muat(const std::filesystem::path& folder);
    bool simpan() const;

    std::vector<std::pair<int, std::string>> daftar() const;
    bool ada(int papan) const { return papan == SURAT || _papan.count(papan) > 0; }
    std::string nama(int papan) const;
    // A read-only board lists and shows its posts but takes no new ones.
    bool hanya_baca(int papan) const;
    // The posts of a board as a player sees them (the own letters for the mail box).
    std::vector<const Kiriman*> isi(int papan, const std::string& pembaca) const;
    const Kiriman* cari(int papan, int id, const std::string& pembaca) const;
    // The new post's id: the next free one, never one a live post still has
    // (0 when the board is full or read-only).
    int tulis(int papan, Kiriman k);
    // Only the author (or, for a letter, its recipient) may delete.
    bool hapus(int papan, int id, const std::string& oleh);

private:
    struct SatuPapan {
        std::string nama;
        std::vector<Kiriman> kiriman;
        int berikut = 1;
        bool hanya_baca = false;
    };
    std::filesystem::path _berkas;
    std::map<int, SatuPapan> _papan;  // SURAT included
};

}  // namespace server
