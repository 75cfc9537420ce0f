// Entity drawing: the visual point, walking, action and emote frames, the
// composition of a player's layers, creatures, non-player characters and
// ground items, the selection highlight, name labels, the markers of
// entities without a picture, and the emote icons. The map drawing calls
// it row by row and reuses the same sprites for the shadows.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aset/palet.h"
#include "dunia/dunia.h"
#include "mesin/geom.h"

namespace aset {
class QvChar;
class QvItem;
class QvMob;
class QvTunggangan;
}  // namespace aset

namespace mesin {
class Canvas;
class Font;
}  // namespace mesin

namespace dunia {

// One sprite of an entity in drawing order, tagged with its part name
// ("tunggangan" for the mount, "mob" for a creature's one sprite).
struct SpriteBagian {
    aset::Sprite sprite;
    std::string bagian;
};

class GambarEntitas {
public:
    explicit GambarEntitas(Dunia& dunia);
    ~GambarEntitas();
    GambarEntitas(const GambarEntitas&) = delete;
    GambarEntitas& operator=(const GambarEntitas&) = delete;

    // The readers of the current login; any may be null.
    void set_aset(aset::QvChar* karakter, aset::QvMob* makhluk, aset::QvTunggangan* tunggangan, aset::QvItem* ikon);

    // The sprites of a player (all layers in order) or of a creature or
    // non-player character (its one sprite), appended to `keluar`; nothing
    // for items and for entities without a picture. Expired actions and
    // emotes are removed here.
    void sprite_entitas(Entitas& e, std::vector<SpriteBagian>& keluar);

    // Draws one entity at its visual point and writes its `atas`.
    void gambar(mesin::Canvas& c, Entitas& e);
};

}  // namespace dunia
