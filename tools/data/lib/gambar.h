// Drawing in palette indexes: a canvas anchored at a point (a character's
// foot point or a tile's corner), shaded shapes in the colour ramps of the
// game's palettes, and the palettes themselves.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/lib/format.h"

namespace data {

// Index roles of the shared palette: 1 outline, 3..31 fixed greys and
// highlights, 32..39 skin, 40..47 a neutral grey ramp, and from 48 on 26
// dyeable ramps of 8 shades (0 dark .. 7 light).
constexpr uint8_t GARIS = 1;
constexpr uint8_t PUTIH = 16;
constexpr uint8_t MATA = 17;
constexpr uint8_t LOGAM = 18;  // 18..23 cool metal, dark to light
constexpr uint8_t KULIT = 32;  // 32..39 skin, dark to light
constexpr uint8_t ABU = 40;    // 40..47 neutral grey

enum Ramp : int {
    MERAH, JINGGA, KUNING, LIMAU, HIJAU, TOSKA, SIAN, LANGIT, BIRU, NILA, UNGU, MAGENTA, MERAH_MUDA,
    COKLAT, SAWO, ZAITUN, HUTAN, BAJA, BATU_TUA, EMAS, TEMBAGA, MARUN, LAUT, DAUN, PASIR, BATU,
    JUMLAH_RAMP
};
// Tile palettes put the cycling colours where ramps LAUT and DAUN lie.
constexpr int AIR_AWAL = 48 + 8 * LAUT;   // 224..231 water
constexpr int LAHAR_AWAL = 48 + 8 * DAUN;  // 232..239 lava and fire

inline uint8_t ramp(int r, int s) {
    s = s < 0 ? 0 : (s > 7 ? 7 : s);
    return (uint8_t)(48 + 8 * r + s);
}
inline uint8_t kulit(int s) { return (uint8_t)(KULIT + (s < 0 ? 0 : (s > 7 ? 7 : s))); }
inline uint8_t abu(int s) { return (uint8_t)(ABU + (s < 0 ? 0 : (s > 7 ? 7 : s))); }
inline uint8_t logam(int s) { return (uint8_t)(LOGAM + (s < 0 ? 0 : (s > 5 ? 5 : s))); }

Palet palet_dasar();         // the shared palette of parts, creatures, items
Palet palet_lusan();         // the base palette: skin tones k at 32 + 8k
Palet palet_super(int s);    // super palette s = 1..7
Palet palet_tile(bool gua);  // tile palettes (cycling ramps), the cave one darker
Palet palet_efek(int jenis); // effect palettes: 0 fire, 1 frost, 2 holy, 3 nature, 4 arcane

// Picks a colour index for a pixel of a shape: nx, ny run from -1 to 1
// across the shape (for shading), x, y are canvas coordinates.
using Cat = std::function<uint8_t(float nx, float ny, int x, int y)>;
// A solid colour.
inline Cat warna(uint8_t i) { return [i](float, float, int, int) { return i; }; }
// A ramp shaded as a ball lit from the upper left.
Cat bola(int r, int terang = 4, float kuat = 3.0f);
Cat bola_kulit(int terang = 4);
// A ramp shaded as a cylinder (across x).
Cat silinder(int r, int terang = 4, float kuat = 2.5f);

class Kanvas {
public:
    // A canvas covering x in [left, left + w) and y in [top, top + h) of the
    // anchor's coordinates.
    Kanvas(int left, int top, int w, int h);

    void set(int x, int y, uint8_t i);
    uint8_t get(int x, int y) const;
    bool ada(int x, int y) const { return get(x, y) != 0; }

    void kotak(float x0, float y0, float x1, float y1, const Cat& c);
    void elips(float cx, float cy, float rx, float ry, const Cat& c);
    // A convex or concave polygon (even-odd fill).
    void poligon(const std::vector<std::pair<float, float>>& titik, const Cat& c);
    void garis(float x0, float y0, float x1, float y1, float tebal, const Cat& c);
    // A 1-pixel outline of index i around every drawn pixel.
    void garis_tepi(uint8_t i = GARIS);
    // The drawn area as a frame: cropped to the drawn pixels, or the whole
    // canvas (every pixel opaque) with penuh.
    FrameIndeks frame(bool potong = true, bool penuh = false) const;
    int left() const { return _l; }
    int top() const { return _t; }
    int w() const { return _w; }
    int h() const { return _h; }

private:
    int _l, _t, _w, _h;
    std::vector<uint8_t> _px;
};

}  // namespace data
