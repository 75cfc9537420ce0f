// Player character sprites: the part archives (body, hair, weapons ...),
// their models and motions, the layer order of each motion frame, and ready
// textures with their offsets, cached per argument combination.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "aset/palet.h"
#include "aset/qvassets.h"

namespace aset {

class QvChar {
public:
    static constexpr int HEADER_PART = 34;
    static constexpr int TANDA_DI_ATAS = 1;
    static constexpr int TANPA_LAPIS = 65535;
    // Parts that take the skin tone; the others are drawn with skin 0.
    static const std::set<std::string, std::less<>> BAGIAN_KULIT;

    struct Blok {
        int frame = 0;  // relative to the model's base
        int tanda = 0;
        int lapis = TANPA_LAPIS;
    };
    struct Model {
        uint32_t id = 0, palette = 0, base = 0, frames = 0;
        std::map<int, std::vector<Blok>> records;  // motion number -> blocks
    };
    // Motion number -> one layer order (bottom first) per frame.
    using TabelGerak = std::map<int, std::vector<std::vector<int>>>;

    explicit QvChar(std::filesystem::path folder);
    QvChar(const QvChar&) = delete;
    QvChar& operator=(const QvChar&) = delete;

    // Whether "char.dat" was read.
    bool siap() const { return _siap; }

    Sprite sprite(std::string_view bagian, int model, int arah, int langkah, int warna = 0, int dasar = 0,
                  int kulit = 0);
    // Whether sprite() would give a picture for these arguments (colour and
    // skin change no answer); reads the part's tables, builds no image.
    bool ada_sprite(std::string_view bagian, int model, int arah, int langkah, int dasar = 0);
    int jumlah_frame_gerak(int gerak) const;
    std::vector<int> urutan_lapis(int gerak, int langkah) const;
    int jumlah_model(std::string_view bagian);

    static std::vector<Palet> read_pal(std::span<const uint8_t> data) { return baca_palet(data); }
    static std::vector<Model> parse_dsc(std::span<const uint8_t> data);
    static TabelGerak baca_motion(std::span<const uint8_t> data);

private:
    struct Bagian {
        std::vector<Model> model;
        std::vector<Palet> palet;
        std::vector<std::unique_ptr<QvAssets::Epf>> berkas;
    };
    using KunciSprite = std::tuple<std::string, int, int, int, int, int, int>;

    // Where a sprite's frame lies: its model, block, file and frame in it.
    struct Letak {
        const Model* model;
        const Blok* blok;
        const QvAssets::Epf* epf;
        int frame;
    };

    Bagian& _bagian(std::string_view nama);
    static std::optional<Letak> _letak(const Bagian& b, int model, int arah, int langkah, int dasar);
    Sprite _buat(Bagian& b, int model, int arah, int langkah, int warna, int dasar, int kulit);

    std::filesystem::path _folder;
    bool _siap = false;
    ArsipDat _arsip;
    TabelGerak _gerak;
    std::map<std::string, Bagian, std::less<>> _bagian_cache;
    std::map<KunciSprite, Sprite> _sprite;
};

}  // namespace aset
