// Creature and non-player character sprites from the game's creature
// archives (mon.dat with mon0.dat, mon1.dat ...), or from the compact pack
// when those are absent.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "aset/palet.h"
#include "aset/qvassets.h"
#include "aset/qvmobpack.h"

namespace aset {

// A creature or mount model: its first global frame, palette number, and
// per chunk the frame numbers (relative to the first) and display times.
struct ModelMob {
    uint32_t frame_awal = 0;
    int palet = 0;
    std::vector<std::vector<int>> chunk;
    std::vector<std::vector<int>> waktu;
};

class QvMob {
public:
    static constexpr int STAND_CHUNK = 1;
    static constexpr int CHUNK_DIAM = 1;
    static constexpr int WALK_CHUNK = 5;
    static constexpr int CHUNK_JALAN = 5;
    static constexpr int MAX_CACHE = 8;

    explicit QvMob(std::filesystem::path folder);
    QvMob(const QvMob&) = delete;
    QvMob& operator=(const QvMob&) = delete;

    Sprite sprite(int tampilan, int arah, int langkah, int warna = 0, bool jalan = true);
    int langkah_diam(int tampilan, int arah, double detik);
    // The compact pack in use, or null.
    QvMobPack* pack() const { return _pack.get(); }

    // Models of "monster.dna" / "ridings.dna"; a record that runs past the
    // end is dropped with everything after it.
    static std::vector<ModelMob> baca_dna(std::span<const uint8_t> data);

    // The creature archives found, their frame counts, and which of them
    // are held now (oldest first), with the number of archive loads so far.
    const std::vector<int>& jumlah_frame_berkas() const { return _jumlah_frame; }
    std::vector<int> berkas_dimuat() const;
    int jumlah_muat() const { return _muat; }
    bool asli() const { return _asli; }

private:
    const QvAssets::Epf* _epf(int berkas);
    Sprite _buat(int tampilan, int arah, int langkah, int warna, bool jalan);

    std::filesystem::path _folder;
    bool _asli = false;
    std::unique_ptr<QvMobPack> _pack;
    std::vector<Palet> _palet;
    std::vector<ModelMob> _model;
    std::vector<int> _jumlah_frame;
    std::deque<std::pair<int, std::unique_ptr<QvAssets::Epf>>> _epf_cache;
    int _muat = 0;
    std::map<std::tuple<int, int, int, int, bool>, Sprite> _sprite;
};

}  // namespace aset
