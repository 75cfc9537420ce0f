/*
 * Renders the art in a data folder, and the maps of the sample world, into PNG sheets that can be
 * checked by eye. tulis_lembar() works through independent blocks; each opens the readers it
 * needs, places pictures in a Lembar grid or on one large image, and hands the result to simpan(),
 * which collects the paths that were written. Sprites are placed by an anchor plus their own
 * offset, so parts of one character line up when drawn at the same anchor. The character and item
 * blocks call QvWarna::siapkan() before they ask for dyed colours.
 */
#include "data/lib/lembar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "aset/palet.h"
#include "aset/qvassets.h"
#include "aset/qvchar.h"
#include "aset/qvmob.h"
#include "aset/qvtunggangan.h"
#include "aset/qvwarna.h"
#include "data/lib/dunia.h"
#include "data/lib/katalog.h"
#include "data/lib/periksa.h"
#include "data/lib/seni.h"
#include "data/lib/tulis.h"
#include "mesin/files.h"

namespace data {

namespace {

using mesin::Image;
using mesin::Rgba;

// A sheet of equal cells; pictures are placed by an anchor inside a cell.
class Lembar {
public:
    // Cells with an odd row plus column are tinted 8 lighter, giving a checkerboard that shows the
    // cell borders. Channels of latar must stay at or below 247, or the sum wraps in the cast.
    Lembar(int kolom, int baris, int lebar, int tinggi, Rgba latar = {38, 36, 44, 255})
        : _img(kolom * lebar, baris * tinggi, latar), _w(lebar), _h(tinggi) {
        for (int r = 0; r < baris; ++r)
            for (int k = 0; k < kolom; ++k)
                if ((r + k) % 2)
                    _img.fill_rect({k * lebar, r * tinggi, lebar, tinggi},
                                   {(uint8_t)(latar.r + 8), (uint8_t)(latar.g + 8), (uint8_t)(latar.b + 8), 255});
    }
    // (ax, ay) is measured from the cell's top left corner: with 56-pixel cells, column 2, row 1
    // and anchor (4, 4) land at (116, 60). Nothing clips to the cell, so a picture that is too
    // large runs into its neighbours.
    void taruh(int kolom, int baris, const Image& img, int ax, int ay) {
        if (img.empty()) return;
        _img.blend_rect(img, {0, 0, img.width(), img.height()}, kolom * _w + ax, baris * _h + ay);
    }
    void taruh_sprite(int kolom, int baris, const aset::Sprite& s, int ax, int ay) {
        // kosong() is asked before s.tex is followed. A texture without a readable image is
        // skipped as well.
        if (s.kosong() || !s.tex->image()) return;
        taruh(kolom, baris, *s.tex->image(), ax + (int)s.offset.x, ay + (int)s.offset.y);
    }
    void titik(int kolom, int baris, int ax, int ay) {
        _img.set_pixel(kolom * _w + ax, baris * _h + ay, {255, 60, 60, 255});
    }
    Image& img() { return _img; }

private:
    Image _img;
    // Cell size in pixels, used to turn a column and row into a position.
    int _w, _h;
};

// Nearest keeps the pixel edges hard and adds no blended colours.
Image skala(const Image& img, int k) {
    if (k <= 1 || img.empty()) return img;
    return img.resized(img.width() * k, img.height() * k, mesin::ResizeFilter::Nearest);
}

// The layers of a composed character, as the client stacks them.
struct Busana {
    // 65535 means the part is not worn. badan from 10000 on selects a coat instead of a body, and
    // senjata holds group * 10000 + model. The tables below fill this struct by position, so the
    // order of the fields matters.
    int badan = 0, wajah = 0, rambut = 0, helm = 65535, hiasan_rambut = 65535, hiasan_wajah = 65535, senjata = 65535,
        perisai = 65535, jubah = 65535, sepatu = 65535;
    int warna_badan = 0, warna_rambut = 0, kulit = 0;
};

// Appends one character's sprites to out, back to front as urutan_lapis() orders them for this
// motion and direction. out is not cleared; the caller must draw the sprites in sequence at one
// common anchor.
void susun_pemain(aset::QvChar& ch, aset::QvTunggangan* kuda, const Busana& b, int arah, int dasar, int langkah,
                  std::vector<aset::Sprite>& out) {
    auto order = ch.urutan_lapis(dasar + arah, langkah);
    for (int lapis : order) {
        auto tambah = [&](const char* bagian, int model, int warna) {
            // 255 counts as "none" too, so a part with that model number is not drawn.
            if (model == 65535 || model == 255) return;
            out.push_back(ch.sprite(bagian, model, arah, langkah, warna, dasar, b.kulit));
        };
        switch (lapis) {
            // 10001 becomes coat 1, while 3 is body 3.
            case 50: tambah(b.badan >= 10000 ? "coat" : "body", b.badan % 10000, b.warna_badan); break;
            case 51: tambah("face", b.wajah, 0); break;
            case 52: tambah("facedec", b.hiasan_wajah, b.warna_rambut); break;
            case 53: tambah("hair", b.rambut, b.warna_rambut); break;
            case 54:
                // Two parts share this layer code; the hair ornament is added second and so lies
                // over the helmet.
                tambah("helmet", b.helm, 0);
                tambah("hairdec", b.hiasan_rambut, 0);
                break;
            case 55: {
                // Must come before the split: 65535 would give group 6 % 4 = 2 and model 5535, a
                // bow that the check in tambah would let through.
                if (b.senjata == 65535) break;
                const char* grup[] = {"sword", "spear", "bow", "fan"};
                // 30000 gives group 3, "fan", model 0; 10001 gives "spear", model 1.
                tambah(grup[(b.senjata / 10000) % 4], b.senjata % 10000, 0);
                break;
            }
            case 56: tambah("shield", b.perisai, 0); break;
            case 57: tambah("mantle", b.jubah, b.warna_badan); break;
            case 58: tambah("shoes", b.sepatu, 0); break;
            case 60:
                // The mount takes its place among the character's layers, so some parts can lie
                // behind it and others in front. Without a mount object the layer is skipped.
                if (kuda) out.push_back(kuda->sprite(1, arah, langkah, false));
                break;
            default: break;
        }
    }
}

// Only a picture that was really saved enters daftar. The path is returned in both cases.
std::string simpan(const Image& img, const std::filesystem::path& keluar, const char* nama,
                   std::vector<std::string>& daftar) {
    std::string p = mesin::path_to_utf8(keluar / nama);
    if (img.save_png(p)) daftar.push_back(p);
    return p;
}

}  // namespace

// Returns the UTF-8 paths of the saved pictures in the order they were written. A picture that
// could not be saved, or whose source entries are absent, is simply not in the list.
std::vector<std::string> tulis_lembar(const std::filesystem::path& folder, const std::filesystem::path& keluar) {
    std::vector<std::string> daftar;
    std::error_code ec;
    // With an error code, a failure is reported in ec rather than thrown as an exception.
    std::filesystem::create_directories(keluar, ec);

    // ---- tiles: every floor (cycling ones at four phases) and every object ----
    {
        aset::QvAssets aset_(folder);
        // Rows 0 and 1 hold the 19 floors, ten to a row, and the cycling phases start at row 2. A
        // 48-pixel tile with a margin of 4 fills a 56-pixel cell.
        Lembar l(10, 2 + 2 + 3, 56, 56);
        // Starts at 1 because 0 is no floor; floor 11 lands in column 0 of row 1.
        for (int t = 1; t < JUMLAH_LANTAI; ++t) {
            auto img = aset_.tile_image("tile", t);
            if (img) l.taruh((t - 1) % 10, (t - 1) / 10, *img, 4, 4);
        }
        int kol = 0;
        for (int t : {(int)L_AIR, (int)L_AIR_DALAM, (int)L_LAHAR})
            for (int f : {0, 2, 4, 6}) {
                auto tex = aset_.tile_texture("tile", t, f);
                if (tex && tex->image()) l.taruh(kol % 10, 2 + kol / 10, *tex->image(), 4, 4);
                // Advances even when a texture is absent, so each phase keeps its cell: the twelve
                // pictures take ten cells of row 2 and two of row 3.
                ++kol;
            }
        Image lembar_tile = skala(l.img(), 2);
        simpan(lembar_tile, keluar, "tile_lantai.png", daftar);

        auto susun = susunan_objek();
        // 8 by 3 cells hold the 23 objects. The cell height leaves room for three stacked tiles,
        // whose top one starts at 120 - 96 = 24.
        Lembar o(8, 3, 112, 176, {70, 110, 60, 255});
        auto rumput = aset_.tile_image("tile", L_RUMPUT1);
        // susun only supplies the number of objects here. The tiles themselves come from
        // object_tiles(), so the sheet shows what the data folder holds rather than the table in
        // the code.
        for (int k = 1; k < (int)susun.size(); ++k) {
            int c = (k - 1) % 8, r = (k - 1) / 8;
            // Grass goes in first, as ground beneath the object's base tile.
            if (rumput) o.taruh(c, r, *rumput, 32, 120);
            auto tiles = aset_.object_tiles(k);
            for (size_t i = 0; i < tiles.size(); ++i) {
                auto img = aset_.tile_image("tilec", tiles[i]);
                auto off = aset_.tile_offset("tilec", tiles[i]);
                // Tile i stands i cells of 48 pixels above the base, and its own offset is added
                // on top of that.
                if (img) o.taruh(c, r, *img, 32 + (int)off.x, 120 - (int)i * 48 + (int)off.y);
            }
        }
        simpan(skala(o.img(), 2), keluar, "tile_objek.png", daftar);
    }

    // ---- maps as the minimap draws them ----
    {
        Dunia d = buat_dunia();
        // The tile art is made once and shared by the map pictures below.
        SeniTile seni = seni_tile();
        for (const auto& p : d.peta) {
            // The scale depends on the size of the map, so each whole map gets its own number of
            // pixels per cell.
            int px = px_minimap(p.sel.lebar, p.sel.tinggi);
            std::string nama = "peta_";
            nama += std::to_string(p.sel.id);
            nama += ".png";
            simpan(gambar_peta(p.sel, seni, px, 0, 0, p.sel.lebar, p.sel.tinggi), keluar, nama.c_str(), daftar);
        }
        const auto* kota = d.cari_peta(PETA_KOTA);
        // Arguments follow the whole-map call above: pixels per cell, first column and row, then
        // columns and rows. This one shows 44 by 30 cells from (38, 22) at full tile size.
        simpan(gambar_peta(kota->sel, seni, 48, 38, 22, 44, 30), keluar, "kota_dekat.png", daftar);
        simpan(gambar_masuk(), keluar, "masuk.png", daftar);
        const auto* padang = d.cari_peta(PETA_PADANG);
        simpan(gambar_peta(padang->sel, seni, 48, 128, 132, 36, 24), keluar, "padang_dekat.png", daftar);
        simpan(gambar_peta(padang->sel, seni, 48, 222, 44, 36, 24), keluar, "padang_gua.png", daftar);
        const auto* gua = d.cari_peta(PETA_GUA);
        simpan(gambar_peta(gua->sel, seni, 48, 0, 0, 30, 20), keluar, "gua_dekat.png", daftar);
    }

    // ---- character parts: each model in four directions, three dyes ----
    {
        // Comes before the first sprite is requested, since the sheets below use dyes.
        aset::QvWarna::siapkan(folder);
        aset::QvChar ch(folder);
        aset::QvTunggangan kuda(folder);
        const int warna[3] = {0, 4, 40};
        int baris = 0;
        // The sheet's height has to be known before it is created. A part without models still
        // reserves a row, but r does not advance for it, so such rows end up blank at the bottom.
        for (const auto& n : nama_bagian()) baris += std::max(1, ch.jumlah_model(n));
        Lembar l(12, baris, 64, 80);
        int r = 0;
        for (const auto& n : nama_bagian()) {
            int m_n = ch.jumlah_model(n);
            for (int m = 0; m < m_n; ++m, ++r)
                for (int w = 0; w < 3; ++w)
                    for (int arah = 0; arah < 4; ++arah) {
                        // A motion base has the direction added to it, as in susun_pemain().
                        // Subtracting arah cancels that, so the four directions show the same
                        // emote, EMOSI_AWAL + 1.
                        int dasar = n == "emotion" ? EMOSI_AWAL + 1 - arah : GERAK_DIAM;
                        // Columns run dye by dye with four directions each: dye 2, direction 3 is
                        // column 11. w also serves as the skin number, so the three groups differ
                        // in skin as well as dye.
                        l.taruh_sprite(w * 4 + arah, r, ch.sprite(n, m, arah, 0, warna[w], dasar, w), 32, 70);
                    }
        }
        simpan(l.img(), keluar, "karakter_bagian.png", daftar);

        // Whole characters in every motion.
        const Busana busana[] = {
            {0, 0, 0, 65535, 65535, 65535, 0, 0, 65535, 0, 0, 0, 0},
            {1, 1, 1, 65535, 1, 65535, 10000, 65535, 0, 1, 6, 3, 1},
            {2, 2, 3, 2, 65535, 0, 30000, 65535, 1, 65535, 2, 0, 2},
            {3, 0, 0, 1, 65535, 1, 1, 1, 0, 65535, 0, 8, 0},
            {10000, 1, 4, 3, 65535, 65535, 20000, 65535, 65535, 0, 3, 1, 3},
            {10001, 0, 2, 65535, 0, 65535, 10001, 0, 1, 1, 8, 5, 4},
        };
        // A motion base without the direction, and the step within that motion.
        struct Gerak {
            int dasar, langkah;
        };
        // One column per entry; ng follows the length of this table.
        const Gerak gerak[] = {{GERAK_DIAM, 0}, {GERAK_JALAN, 0}, {GERAK_JALAN, 1}, {GERAK_JALAN, 2}, {GERAK_JALAN, 3},
                               {GERAK_AYUN, 0}, {GERAK_AYUN, 1},  {GERAK_TUSUK, 0}, {GERAK_TUSUK, 1}, {GERAK_TEMBAK, 0},
                               {GERAK_TEMBAK, 1}, {GERAK_PUNGUT, 1}, {GERAK_SIHIR, 1}, {GERAK_TUNGGANG, 0}};
        const int ng = (int)(sizeof gerak / sizeof gerak[0]);
        // Four direction rows for each of the six outfits. The 6 here and in the loop must match
        // the number of rows in busana.
        Lembar c(ng, 6 * 4, 64, 88);
        for (int b = 0; b < 6; ++b)
            for (int arah = 0; arah < 4; ++arah)
                for (int g = 0; g < ng; ++g) {
                    std::vector<aset::Sprite> s;
                    // The mount is passed for each motion, but appears only where the layer order
                    // contains code 60.
                    susun_pemain(ch, &kuda, busana[b], arah, gerak[g].dasar, gerak[g].langkah, s);
                    for (const auto& x : s) c.taruh_sprite(g, b * 4 + arah, x, 32, 80);
                }
        simpan(c.img(), keluar, "karakter_lengkap.png", daftar);

        // Emotes: the face part shows them on the standing body.
        Lembar e(14, 3, 64, 80);
        // Uses the first three outfits, one per row, with fourteen emotes across.
        for (int f = 0; f < 3; ++f)
            for (int n = 0; n < 14; ++n) {
                Busana b = busana[f];
                std::vector<aset::Sprite> s;
                int arah = 2;
                // Columns 0 to 12 resolve to EMOSI_AWAL + n once the direction is added again. The
                // last column uses the fixed base 51 instead.
                int dasar = n == 13 ? 51 : EMOSI_AWAL + n - arah;
                // Body standing, head emoting (as the client composes it).
                auto order = ch.urutan_lapis(GERAK_DIAM + arah, 0);
                // Not done with susun_pemain(), because that applies one motion to all parts. Here
                // face, hair and helmet take dasar while body and shoes stay at GERAK_DIAM. Layers
                // without a branch, such as the mantle and the face ornament, are left out.
                for (int lapis : order) {
                    if (lapis == 55 || lapis == 56) continue;
                    // The "emotion" part stands in for "face", in the same place of the layer
                    // order and with the same model number.
                    if (lapis == 51) {
                        s.push_back(ch.sprite("emotion", b.wajah, arah, 0, 0, dasar, b.kulit));
                    } else if (lapis == 53) {
                        s.push_back(ch.sprite("hair", b.rambut, arah, 0, b.warna_rambut, dasar, 0));
                    } else if (lapis == 54 && b.helm != 65535) {
                        s.push_back(ch.sprite("helmet", b.helm, arah, 0, 0, dasar, 0));
                    } else if (lapis == 50) {
                        s.push_back(ch.sprite(b.badan >= 10000 ? "coat" : "body", b.badan % 10000, arah, 0, b.warna_badan,
                                              GERAK_DIAM, b.kulit));
                    } else if (lapis == 58 && b.sepatu != 65535) {
                        s.push_back(ch.sprite("shoes", b.sepatu, arah, 0, 0, GERAK_DIAM, 0));
                    }
                }
                for (const auto& x : s) e.taruh_sprite(n, f, x, 32, 74);
            }
        simpan(skala(e.img(), 2), keluar, "karakter_emosi.png", daftar);
    }

    // ---- creatures and the mount ----
    {
        aset::QvMob mob(folder);
        aset::QvTunggangan kuda(folder);
        // Each direction takes six columns: two frames with the last sprite argument false, then
        // four with it true. The three extra rows are one for dyed creatures and two for mounts.
        Lembar l(4 * 6, JUMLAH_RUPA + 3, 112, 112);
        for (int rupa = 0; rupa < JUMLAH_RUPA; ++rupa)
            for (int arah = 0; arah < 4; ++arah) {
                for (int s = 0; s < 2; ++s) l.taruh_sprite(arah * 6 + s, rupa, mob.sprite(rupa, arah, s, 0, false), 56, 100);
                for (int s = 0; s < 4; ++s) l.taruh_sprite(arah * 6 + 2 + s, rupa, mob.sprite(rupa, arah, s, 0, true), 56, 100);
            }
        // Dyed creatures: a blue slime, a brown wolf, a golden golem.
        for (int arah = 0; arah < 4; ++arah) {
            // Dyed samples use the first four of each direction's six columns; the other two stay
            // bare.
            l.taruh_sprite(arah * 6, JUMLAH_RUPA, mob.sprite(R_LENDIR, arah, 0, 4, false), 56, 100);
            l.taruh_sprite(arah * 6 + 1, JUMLAH_RUPA, mob.sprite(R_SERIGALA, arah, 0, 3, false), 56, 100);
            l.taruh_sprite(arah * 6 + 2, JUMLAH_RUPA, mob.sprite(R_GOLEM, arah, 0, 2, false), 56, 100);
            l.taruh_sprite(arah * 6 + 3, JUMLAH_RUPA, mob.sprite(R_KUMBANG, arah, 0, 6, false), 56, 100);
        }
        for (int w = 0; w < 2; ++w)
            for (int arah = 0; arah < 4; ++arah) {
                // Shows looks 1 and 8, one row each.
                int look = 1 + w * 7;
                for (int s = 0; s < 2; ++s) l.taruh_sprite(arah * 6 + s, JUMLAH_RUPA + 1 + w, kuda.sprite(look, arah, s, false), 56, 100);
                for (int s = 0; s < 4; ++s)
                    l.taruh_sprite(arah * 6 + 2 + s, JUMLAH_RUPA + 1 + w, kuda.sprite(look, arah, s, true), 56, 100);
            }
        simpan(l.img(), keluar, "makhluk.png", daftar);
    }

    // ---- a scene: the town square with people, creatures and effects,
    // drawn row by row as the world draws it ----
    {
        aset::QvAssets a(folder);
        aset::QvChar ch(folder);
        aset::QvMob mob(folder);
        aset::QvTunggangan kuda(folder);
        Dunia d = buat_dunia();
        const auto& peta = d.cari_peta(PETA_KOTA)->sel;
        // The window in map cells: columns 48..75 and rows 32..51, drawn at 48 pixels per cell as
        // 1344 by 960 pixels.
        const int X0 = 48, Y0 = 32, W = 28, H = 20;
        Image img(W * 48, H * 48, {0, 0, 0, 255});
        auto blend = [&](const Image& g, int x, int y) { img.blend_rect(g, {0, 0, g.width(), g.height()}, x, y); };
        // (fx, fy) is the foot point in picture pixels; the sprite's offset leads from there to
        // its top left corner.
        auto blend_sprite = [&](const aset::Sprite& sp, int fx, int fy) {
            if (!sp.kosong() && sp.tex->image()) blend(*sp.tex->image(), fx + (int)sp.offset.x, fy + (int)sp.offset.y);
        };
        // Position in map cells, direction, outfit, and the motion base and step to show.
        struct Orang {
            int x, y, arah;
            Busana b;
            int dasar, langkah;
        };
        const Orang orang[] = {
            {60, 46, 2, {0, 0, 0, 65535, 65535, 65535, 0, 0, 65535, 0, 0, 0, 0}, GERAK_DIAM_SENJATA, 0},
            {63, 47, 3, {3, 0, 0, 1, 65535, 1, 1, 1, 0, 65535, 0, 8, 0}, GERAK_AYUN, 1},
            {56, 45, 1, {2, 2, 3, 2, 65535, 0, 30000, 65535, 1, 65535, 2, 0, 2}, GERAK_SIHIR, 1},
            {66, 44, 2, {10000, 1, 1, 65535, 1, 65535, 20000, 65535, 0, 1, 6, 3, 1}, GERAK_TUNGGANG, 0},
        };
        // rupa is the creature look and warna its dye; positions are map cells as for Orang.
        struct Mk {
            int x, y, rupa, arah, warna;
        };
        std::vector<Mk> mk = {{53, 48, R_LENDIR, 1, 0}, {54, 50, R_LENDIR, 2, 4}, {68, 46, R_SERIGALA, 3, 0},
                              {64, 50, R_GOLEM, 0, 0},  {58, 49, R_TIKUS, 1, 0},   {70, 43, R_KUMBANG, 2, 0},
                              {52, 44, R_KELELAWAR, 2, 0}, {66, 49, R_IMP, 3, 0}};
        // Townspeople are drawn by the same path as creatures, so they join the list. Those of
        // other maps are left out because their cells refer to a different map.
        for (const auto& n : d.npc)
            if (n.peta == PETA_KOTA) mk.push_back({n.x, n.y, n.rupa, n.arah, n.warna});
        auto susun = susunan_objek();
        // The whole floor is laid before anything that stands on it, so no floor tile can cover
        // part of an object or sprite.
        for (int y = Y0; y < Y0 + H; ++y)
            for (int x = X0; x < X0 + W; ++x) {
                // Cells are stored row by row; c[0] is the floor tile and c[2] the static object.
                const auto& c = peta.sel[(size_t)y * peta.lebar + x];
                if (auto t = a.tile_image("tile", c[0])) blend(*t, (x - X0) * 48, (y - Y0) * 48);
            }
        // Runs three rows past the lower edge because tall things reach up into the picture: a
        // three-tile object at row 52 has its top tile at row 50, which is still visible.
        for (int y = Y0; y < Y0 + H + 3; ++y) {
            for (int x = X0; x < X0 + W; ++x) {
                // Those extra rows may lie below the map, where there is no cell to read.
                if (y >= peta.tinggi) continue;
                const auto& c = peta.sel[(size_t)y * peta.lebar + x];
                if (!c[2]) continue;
                auto tiles = a.object_tiles(c[2]);
                for (size_t i = 0; i < tiles.size(); ++i) {
                    auto t = a.tile_image("tilec", tiles[i]);
                    auto off = a.tile_offset("tilec", tiles[i]);
                    if (t) blend(*t, (x - X0) * 48 + (int)off.x, (y - Y0 - (int)i) * 48 + (int)off.y);
                }
            }
            // Feet stand on the lower edge of the row and at the middle of the cell: a person at
            // (60, 46) gets the foot point (600, 720). Within a row, objects come first, then
            // creatures, then people; later rows cover earlier ones.
            int fy = (y - Y0) * 48 + 48;
            for (const auto& m : mk)
                if (m.y == y) blend_sprite(mob.sprite(m.rupa, m.arah, 0, m.warna, false), (m.x - X0) * 48 + 24, fy);
            for (const auto& o : orang)
                if (o.y == y) {
                    std::vector<aset::Sprite> sp;
                    susun_pemain(ch, &kuda, o.b, o.arah, o.dasar, o.langkah, sp);
                    for (const auto& x : sp) blend_sprite(x, (o.x - X0) * 48 + 24, fy);
                }
        }
        simpan(img, keluar, "adegan.png", daftar);
    }

    // ---- effects frame by frame (read with the tool's own table parse) ----
    {
        auto efx = aset::QvAssets::read_dat(folder / "efx.dat");
        auto epf_b = aset::QvAssets::baca_entri_pertama(folder / "efx0.dat");
        aset::QvAssets::Epf epf(epf_b);
        const auto tbl = efx.cari("effect.tbl");
        const auto pal = efx.cari("effect.pal");
        const auto frm = efx.cari("effect.frm");
        // Without the table, the palettes or the frame-to-palette list there is nothing to draw,
        // and efek.png is not written.
        if (tbl && pal && frm) {
            auto efek = baca_tabel_efek(*tbl);
            auto palet = aset::baca_palet(*pal);
            // One row per effect number. The first ten are shown together with EFEK_WARP, the
            // highest number in use.
            std::vector<int> efek_tampil = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, EFEK_WARP};
            Lembar l(8, (int)efek_tampil.size(), 100, 116, {20, 22, 30, 255});
            for (size_t r = 0; r < efek_tampil.size(); ++r) {
                int n = efek_tampil[r];
                // A table that is too short leaves the row blank, and the rows after it keep their
                // places.
                if (n >= (int)efek.size()) continue;
                // The sheet has eight columns, so later frames of a long effect are not shown.
                for (size_t k = 0; k < efek[n].frame.size() && k < 8; ++k) {
                    int g = efek[n].frame[k].frame;
                    auto f = epf.frame_signed(g);
                    if (f.kosong()) continue;
                    uint32_t pn = 0;
                    // Palette numbers are 4-byte values after a 4-byte head: frame 3 is read from
                    // bytes 16..19. If the entry ends before that, pn stays 0. memcpy avoids
                    // reading an integer at an unaligned address.
                    if ((size_t)(4 + 4 * g + 4) <= frm->size()) std::memcpy(&pn, frm->data() + 4 + 4 * g, 4);
                    // A number beyond the palette list falls back to the first palette.
                    const auto& p = palet[pn < palet.size() ? pn : 0];
                    // Kept in a named variable because the span passed below only points into it.
                    auto m = epf.topeng(g, f.width, f.height);
                    Image img = aset::QvAssets::gambar_indeks(f.piksel, f.width, f.height, p, std::span<const uint8_t>(m));
                    float a = efek[n].frame[k].alpha;
                    if (a < 1)
                        for (int y = 0; y < img.height(); ++y)
                            for (int x = 0; x < img.width(); ++x) {
                                auto c = img.get_pixel(x, y);
                                // Only the alpha is scaled, 200 at 0.5 becoming 100; the colour
                                // stays, and blend_rect() does the mixing when the frame is
                                // placed.
                                c.a = (uint8_t)(c.a * a);
                                img.set_pixel(x, y, c);
                            }
                    // The anchor is (50, 100) in a cell of 100 by 116, so the frames of one effect
                    // keep their position relative to each other.
                    l.taruh((int)k, (int)r, img, 50 + f.left, 100 + f.top);
                }
            }
            simpan(l.img(), keluar, "efek.png", daftar);
        }
    }

    // ---- items (plain and dyed), legend marks, class icons (own reads) ----
    {
        aset::QvWarna::siapkan(folder);
        auto misc = aset::QvAssets::read_dat(folder / "misc.dat");
        auto bint2 = aset::QvAssets::read_dat(folder / "bint2.dat");
        const auto ie = misc.cari("item.epf");
        const auto ip = misc.cari("item.pal");
        const auto it = misc.cari("item.tbl");
        const auto se = misc.cari("symbols.epf");
        const auto ce = bint2.cari("icon.epf");
        const auto cp = bint2.cari("userlist.pal");
        // All six entries are required, since the three kinds of icon share one picture.
        if (ie && ip && it && se && ce && cp) {
            aset::QvAssets::Epf item(*ie), sym(*se), kelas(*ce);
            auto palet = aset::baca_palet(*ip);
            auto tpal = baca_tabel_item(*it);
            // Rows 0 to 2 hold the items in three dyes, row 3 the legend marks and row 4 the class
            // icons. The number of items alone sets the width.
            Lembar l(item.count, 5, 40, 40, {60, 52, 44, 255});
            const int warna[3] = {0, 3, 35};
            for (int i = 0; i < item.count; ++i)
                for (int w = 0; w < 3; ++w) {
                    auto f = item.frame_signed(i);
                    // Items past the end of the table use palette 0.
                    int pn = i < (int)tpal.size() ? tpal[i] : 0;
                    // The remainder keeps the number inside the palette list, which must hold at
                    // least one palette.
                    auto p = aset::QvWarna::palet(palet[(size_t)pn % palet.size()], warna[w], 0, true);
                    l.taruh(i, w, aset::QvAssets::gambar_indeks(f.piksel, f.width, f.height, p), 4 + f.left, 4 + f.top);
                }
            const auto& lusan = aset::QvWarna::palet_bawaan();
            for (int i = 0; i < sym.count; ++i)
                for (int w = 0; w < 2; ++w) {
                    auto f = sym.frame_signed(i);
                    // Dye 0 in the first pass and dye 5 in the second.
                    auto p = aset::QvWarna::palet(lusan, w * 5, 0, false);
                    // Each mark is drawn on its own 12 by 12 picture at the frame's left and top,
                    // so marks of different sizes keep their alignment. Index 0 is not painted.
                    Image m(12, 12);
                    for (int y = 0; y < f.height; ++y)
                        for (int x = 0; x < f.width; ++x) {
                            uint8_t c = f.piksel[(size_t)y * f.width + x];
                            if (c) m.set_pixel(x + f.left, y + f.top, p[c]);
                        }
                    // The dyed set starts at column 12, which leaves room for twelve marks before
                    // the two sets would overlap.
                    l.taruh(i + w * 12, 3, skala(m, 2), 8, 8);
                }
            auto up = aset::baca_palet(*cp);
            for (int i = 0; i < kelas.count; ++i) {
                auto f = kelas.frame(i);
                // Class icons are all drawn with the first palette of "userlist.pal"; a scale of 1
                // returns the picture unchanged.
                l.taruh(i, 4, skala(aset::QvAssets::gambar_indeks(f.piksel, f.width, f.height, up[0]), 1), 10, 10);
            }
            // Doubles the whole sheet, so the marks, already doubled above, end up at four times
            // their size.
            simpan(skala(l.img(), 2), keluar, "ikon.png", daftar);
        }
    }
    return daftar;
}

}  // namespace data
