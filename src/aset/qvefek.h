// Spell and world effects: the effect table ("effect.tbl", scrambled), the
// palette of every global frame ("effect.frm") and the palettes
// ("effect.pal") from "efx.dat", and the frames in the numbered frame
// archives "efx0.dat" ... "efx63.dat". The frame archives are kept open with
// only their frame tables in memory; a frame's pixels and mask are read from
// the file when it is first built.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "aset/acak.h"
#include "aset/palet.h"
#include "mesin/files.h"
#include "mesin/geom.h"
#include "mesin/image.h"
#include "mesin/texture.h"

namespace aset {

// One frame of an effect: the global frame number, its display time and
// its opacity (1 - the stored transparency).
struct LangkahEfek {
    int32_t frame = 0;
    int jeda_ms = 100;
    float alpha = 1.0f;
};

struct Efek {
    std::vector<LangkahEfek> langkah;
    // First and last frame index of the repeated stretch, when stored.
    std::optional<std::pair<int, int>> putaran;
};

// A frame ready for drawing: texture, offset of its top-left corner from
// the effect's anchor, opacity. Empty (no tex) when the frame has no picture.
struct SpriteEfek {
    std::shared_ptr<mesin::Texture> tex;
    mesin::Vec2 offset;
    float alpha = 1.0f;
    bool kosong() const { return !tex; }
};

// A frame as an image, with its opaque pixel count (`terisi`) and the
// number of distinct colour indexes among those pixels (`warna`).
struct GambarEfek {
    mesin::Image img;
    mesin::Vec2 offset;
    float alpha = 1.0f;
    int terisi = 0;
    int warna = 0;
    bool kosong() const { return img.empty(); }
};

class QvEfek {
public:
    static constexpr int JEDA_BAWAAN = 100;
    static constexpr int CALON_IKON = 4;
    static constexpr int MAKS_BERKAS = 64;

    // Reads the tables of the data folder and opens the frame archives; the
    // scramble key is taken from the settings.
    explicit QvEfek(std::filesystem::path folder);
    QvEfek(std::filesystem::path folder, const KunciAcak& kunci);
    QvEfek(const QvEfek&) = delete;
    QvEfek& operator=(const QvEfek&) = delete;

    bool siap() const { return _siap; }
    // Effects in the table (the placeholder 0 not counted), frames in the
    // frame archives, palettes.
    int jumlah_efek() const { return _efek.empty() ? 0 : (int)_efek.size() - 1; }
    int64_t jumlah_frame() const { return _total.empty() ? 0 : _total.back(); }
    int jumlah_palet() const { return (int)_palet.size(); }
    // The record of effect `efek`, or null.
    const Efek* efek(int efek) const;

    int jumlah_langkah(int efek) const;
    double lama_putaran(int efek) const;
    double lama_penutup(int efek) const;
    double lama_tampil(int efek, int detik) const;
    // The frame index at t seconds of an effect shown for `lama` seconds
    // (below 0: looping for ever); -1 when it is over or has no frames.
    int langkah_pada(int efek, double t, double lama = -1) const;

    SpriteEfek sprite(int efek, int langkah);
    GambarEfek gambar(int efek, int langkah);
    // The frame index that makes the best icon of the effect, or -1.
    int langkah_ikon(int efek);

    // ---- table formats ----
    // The whole scrambled file opened group by group: 4 little-endian bytes
    // per 8-byte group (a tail shorter than a group is dropped).
    static std::vector<uint8_t> buka_tbl(std::span<const uint8_t> berkas, const KunciAcak& kunci);
    // The effect records of an opened table; index 0 is the empty placeholder.
    static std::vector<Efek> parse_tbl(std::span<const uint8_t> data);
    // The palette number of each global frame ("effect.frm").
    static std::vector<uint32_t> baca_frm(std::span<const uint8_t> data);
    // Frame pixels through a run-length mask stream (rows of counts ended by
    // 0; 129..255 opaque runs, 1..128 transparent runs): only opaque pixels
    // are written, with the palette's colour. Counts the opaque pixels and
    // the distinct colour indexes among them.
    static GambarEfek bangun_gambar(std::span<const uint8_t> piksel, std::span<const uint8_t> topeng, int width,
                                    int height, const Palet& palet);

private:
    struct BerkasEpf {
        mesin::File file;
        uint64_t awal = 0;  // position of the EPF in the archive
        int count = 0;
        std::vector<uint8_t> tabel;  // 16 bytes per frame
        uint64_t pos_tabel = 0;      // position of the frame table in the archive
    };
    struct Kotak {
        int left = 0, top = 0, width = 0, height = 0;
        uint32_t pos_piksel = 0, pos_topeng = 0;
    };

    bool _buka_berkas(int nomor);
    // The archive and local frame number of a global frame.
    std::optional<std::pair<BerkasEpf*, int>> _cari_frame(int64_t frame);
    static Kotak _kotak(const BerkasEpf& b, int lokal);
    const LangkahEfek* _langkah(int efek, int langkah) const;
    int _langkah_dalam(const Efek& e, int a, int b, double t) const;
    const Palet& _palet_frame(int64_t frame) const;

    std::filesystem::path _folder;
    bool _siap = false;
    std::vector<Efek> _efek;
    std::vector<uint32_t> _frm;
    std::vector<Palet> _palet;
    std::vector<std::unique_ptr<BerkasEpf>> _berkas;
    std::vector<int64_t> _total;  // running frame totals, one per archive
    std::map<std::pair<int, int>, SpriteEfek> _sprite;
    std::map<int, int> _ikon;
};

}  // namespace aset
