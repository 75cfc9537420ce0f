// The spell icon painter: a spell's own picture from the resources
// ("data/ikon_skill.json" -> "ikon_skill/<name>.webp"), else a badge in the
// colour of the spell's kind holding either a frame of the spell's effect
// (through the QvIkonSihir in use) or the kind's symbol, drawn with vector
// shapes each time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mesin/canvas.h"
#include "mesin/geom.h"
#include "mesin/texture.h"

namespace aset {
class QvIkonSihir;
}

namespace ui {

class IkonSihir {
public:
    // A kind of spell: its name, base hue (0 to 1) and the words that make a
    // name belong to it (the first kind with a word in the name wins).
    struct Jenis {
        std::string_view nama;
        float hue;
        std::vector<std::string_view> kata;
    };
    static const std::vector<Jenis>& JENIS();
    static constexpr std::string_view RUNE = "rune";

    // The name up to its first " (" when that comes after the first character.
    static std::string nama_dasar(std::string_view nama);
    // FNV-1a (32 bits) of the lower-case base name.
    static uint32_t hash_nama(std::string_view nama_dasar);
    // The kind of a base name and its hue; "rune" with a hue from the hash
    // when no word matches.
    struct HasilJenis {
        std::string_view nama;
        float hue;
    };
    static HasilJenis jenis(std::string_view nama_dasar);

    // Paints the icon of the spell `nama` filling r.
    void gambar(mesin::Canvas& c, mesin::Rect r, std::string_view nama);
    // The spell's own picture (looked up by the trimmed lower-case name), or null.
    std::shared_ptr<mesin::Texture> tekstur_skill(std::string_view nama);

    // The effect icons in use; null without effects.
    void set_sumber(aset::QvIkonSihir* sumber) { _sumber = sumber; }
    aset::QvIkonSihir* sumber() const { return _sumber; }

private:
    void _muat_peta();
    void _lencana(mesin::Canvas& c, mesin::Rect r, std::string_view nama, std::string_view dasar);
    void _simbol(mesin::Canvas& c, std::string_view jenis, mesin::Vec2 pusat, float s, mesin::Color warna,
                 uint32_t h);

    aset::QvIkonSihir* _sumber = nullptr;
    bool _peta_dimuat = false;
    std::map<std::string, std::string, std::less<>> _peta;                          // spell -> picture name
    std::map<std::string, std::shared_ptr<mesin::Texture>, std::less<>> _gambar;    // by picture name
    std::vector<mesin::Vec2> _titik;                                                 // reused point buffer
};

// The painter the interface draws spell icons with.
extern IkonSihir IKON_SIHIR;

}  // namespace ui
