// Spell icons taken from the spell's effect animation: "data/ikon_sihir.json"
// (our own resource) names, under "sihir", the effect of each lower-case
// spell name; the effect's most telling frame, cropped and scaled so that
// its longer side is UKURAN pixels, is the icon.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "aset/qvefek.h"
#include "mesin/image.h"
#include "mesin/texture.h"

namespace aset {

class QvIkonSihir {
public:
    static constexpr int UKURAN = 64;

    // Reads the map from the resources; `efek` may be null (no effects).
    explicit QvIkonSihir(QvEfek* efek);
    // With the map given directly (name -> effect number).
    QvIkonSihir(QvEfek* efek, std::map<std::string, int, std::less<>> peta);
    QvIkonSihir(const QvIkonSihir&) = delete;
    QvIkonSihir& operator=(const QvIkonSihir&) = delete;

    // The key a name is looked up under: the trimmed lower-case name when the
    // map has it, else that name up to its last " (".
    std::string kunci(std::string_view nama) const;
    // The effect whose frame is the spell's icon; 0 when none.
    int nomor_efek(std::string_view nama) const;
    // The icon, or null when the spell has none.
    std::shared_ptr<mesin::Texture> texture(std::string_view nama);
    // The icon as an image (not cached); empty when there is none.
    mesin::Image gambar(std::string_view nama);

    size_t jumlah() const { return _peta.size(); }

    // The map of a "data/ikon_sihir.json" document; entries that are not
    // whole numbers are left out.
    static std::map<std::string, int, std::less<>> baca_peta(std::string_view teks);

private:
    QvEfek* _efek;
    std::map<std::string, int, std::less<>> _peta;
    std::map<std::string, std::shared_ptr<mesin::Texture>, std::less<>> _cache;
};

// Text helpers shared with the spell icon painter.
std::string huruf_kecil_rapi(std::string_view nama);  // trimmed, ASCII lower case

}  // namespace aset
