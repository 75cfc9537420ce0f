// The compact creature pack "monsters.pwmob": palettes, models and
// unmasked frames in one file, used when the game's creature archives are
// absent. The file stays open; each frame is read when first drawn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "aset/palet.h"
#include "mesin/files.h"

namespace aset {

class QvMobPack {
public:
    static constexpr uint32_t NONE = 4294967295u;
    static constexpr int JEDA_DIAM = 500;  // ms per standing frame

    explicit QvMobPack(const std::filesystem::path& path);
    // The same pack held in memory (tools and tests).
    explicit QvMobPack(std::vector<uint8_t> bytes);
    QvMobPack(const QvMobPack&) = delete;
    QvMobPack& operator=(const QvMobPack&) = delete;

    // Whether the pack was read.
    bool ok() const { return _ok; }
    Sprite sprite(int tampilan, int arah, int langkah, int warna = 0, bool jalan = true);
    int langkah_diam(int tampilan, int arah, double detik) const;

    int jumlah_model() const { return (int)_model.size(); }
    int jumlah_frame() const { return (int)_frame.size(); }
    int jumlah_palet() const { return (int)_palet.size(); }

private:
    struct Model {
        int palet = 0;
        std::vector<std::vector<uint32_t>> chunk;
    };
    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        uint32_t pos = 0;
    };
    bool _baca();
    void _mulai();
    Sprite _buat(int tampilan, int arah, int langkah, int warna, bool jalan);
    // Reads from the open file or from the bytes in memory.
    size_t _ambil(uint8_t* dst, size_t n);
    uint64_t _ukuran() const;
    std::vector<uint8_t> _ambil_di(uint64_t pos, size_t n);

    mesin::File _f;
    std::vector<uint8_t> _mem;
    bool _di_memori = false;
    uint64_t _pos = 0;  // read position in _mem
    bool _ok = false;
    std::vector<Palet> _palet;
    std::vector<Model> _model;
    std::vector<Frame> _frame;
    uint64_t _awal_piksel = 0;
    std::map<std::tuple<int, int, int, int, bool>, Sprite> _sprite;
};

}  // namespace aset
