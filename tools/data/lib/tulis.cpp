/*
 * Generates the game's data files in memory and writes them into a folder. The small functions at
 * the top each turn one kind of art or table into its binary layout; tulis_data packs their
 * results into archives, adding the sounds, music, maps and minimaps. gambar_peta draws a window
 * of a map from the tile art and serves both the minimaps and the backdrop that tulis_sumber saves
 * next to its JSON files. File output from both writers goes through a Penulis, which remembers
 * the first failure, so they check for errors once at the end.
 */
#include "data/lib/tulis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "aset/qvassets.h"
#include "data/lib/katalog.h"
#include "data/lib/suara.h"
#include "mesin/files.h"

namespace data {

namespace {

Bytes teks(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Layout: a 32-bit count, then one 16-bit value per entry.
Bytes tbl(const std::vector<uint16_t>& v) {
    Bytes b;
    put_u32(b, (uint32_t)v.size());
    for (uint16_t x : v) put_u16(b, x);
    return b;
}

// Entry 0 is left out of both the count and the loop, since object number 0 on a map means no
// object. The list must therefore hold at least that one entry, or the count would wrap round.
Bytes sobj() {
    auto s = susunan_objek();
    Bytes b;
    put_u32(b, (uint32_t)s.size() - 1);
    put_isi(b, 2);
    for (size_t k = 1; k < s.size(); ++k) {
        put_isi(b, 6);
        put_u8(b, (uint32_t)s[k].size());
        for (int t : s[k]) put_u16(b, (uint32_t)t);
    }
    return b;
}

Bytes dsc(const SeniBagian& bg) {
    Bytes b;
    put_isi(b, 23);
    put_u32(b, (uint32_t)bg.model.size());
    for (size_t i = 0; i < bg.model.size(); ++i) {
        const auto& m = bg.model[i];
        put_u32(b, (uint32_t)i);
        put_u32(b, (uint32_t)m.palet);
        put_u32(b, (uint32_t)m.base);
        put_u32(b, (uint32_t)m.frames);
        put_isi(b, 14);
        put_u32(b, (uint32_t)m.gerak.size());
        for (const auto& [gerak, blok] : m.gerak) {
            put_u32(b, (uint32_t)gerak);
            put_isi(b, 4);
            put_u32(b, (uint32_t)blok.size());
            for (const auto& bl : blok) {
                put_u8(b, (uint32_t)bl.frame);
                put_isi(b, 3);
                // A lapis of 65535 stands for none: the flag is 0, but the 16-bit field is still
                // written so that every block has the same size.
                put_u8(b, bl.lapis != 65535 ? 1 : 0);
                put_u16(b, (uint32_t)bl.lapis);
                put_isi(b, 2);
            }
        }
    }
    return b;
}

Bytes motion_tbl(const std::map<int, std::vector<std::vector<int>>>& gerak) {
    Bytes b;
    put_isi(b, 23);
    put_u32(b, (uint32_t)gerak.size());
    for (const auto& [no, frames] : gerak) {
        put_u32(b, (uint32_t)no);
        put_isi(b, 25);
        put_u32(b, (uint32_t)frames.size());
        for (const auto& urut : frames) {
            put_isi(b, 2);
            // Every frame takes exactly 30 slots. Shorter orders are filled up with 0xffffffff,
            // and anything after the 30th entry is dropped.
            for (int i = 0; i < 30; ++i) put_u32(b, i < (int)urut.size() ? (uint32_t)urut[i] : 0xffffffffu);
        }
    }
    return b;
}

// Chunk entries are stored relative to the model's frame_awal, unlike in pwmob. With dengan_waktu
// set, waktu must have the same shape as chunk; without it waktu is not read and zeros are
// written.
Bytes dna(const SeniMob& s, bool dengan_waktu) {
    Bytes b;
    put_u32(b, (uint32_t)s.model.size());
    for (const auto& m : s.model) {
        put_u32(b, (uint32_t)m.frame_awal);
        put_u8(b, (uint32_t)m.chunk.size());
        put_u8(b, 0);
        put_u16(b, (uint32_t)m.palet);
        for (size_t c = 0; c < m.chunk.size(); ++c) {
            put_u16(b, (uint32_t)m.chunk[c].size());
            for (size_t i = 0; i < m.chunk[c].size(); ++i) {
                // Going through int16_t keeps negative values in two's complement, so -1 is stored
                // as 0xffff.
                put_u16(b, (uint16_t)(int16_t)m.chunk[c][i]);
                put_u16(b, dengan_waktu ? (uint16_t)m.waktu[c][i] : 0);
                put_isi(b, 5);
            }
        }
    }
    return b;
}

Bytes pal_berkas(const std::vector<Palet>& p) {
    std::vector<Bytes> r;
    for (const auto& x : p) r.push_back(rekaman_pal(x));
    return berkas_pal(r);
}

// Packs palettes, models, a frame table and all pixels into one file. The number of colours per
// palette is not stored, so a reader has to know it.
Bytes pwmob(const SeniMob& s) {
    Bytes b = {'P', 'W', 'M', 'O', 'B', '1'};
    put_u16(b, (uint32_t)s.palet.size());
    for (const auto& p : s.palet)
        for (const auto& c : p) b.insert(b.end(), {c.r, c.g, c.b});
    put_u16(b, (uint32_t)s.model.size());
    for (const auto& m : s.model) {
        put_u16(b, (uint32_t)m.palet);
        put_u8(b, (uint32_t)m.chunk.size());
        for (const auto& c : m.chunk) {
            put_u16(b, (uint32_t)c.size());
            // Absolute frame numbers, so a reader needs no frame_awal: a start of 40 and an entry
            // of 2 give 42.
            for (int f : c) put_u32(b, (uint32_t)(m.frame_awal + f));
        }
    }
    put_u32(b, (uint32_t)s.frame.size());
    // Running offset into the pixel block that follows the table. Frames of 100 and 60 pixels get
    // offsets 0 and 100, and a third would get 160. The last loop must write the pixels in this
    // same frame order.
    uint32_t pos = 0;
    for (const auto& f : s.frame) {
        put_u16(b, (uint16_t)(int16_t)f.left);
        put_u16(b, (uint16_t)(int16_t)f.top);
        put_u16(b, (uint32_t)f.w);
        put_u16(b, (uint32_t)f.h);
        put_u32(b, pos);
        pos += (uint32_t)f.px.size();
    }
    for (const auto& f : s.frame) b.insert(b.end(), f.px.begin(), f.px.end());
    return b;
}

// Copies the bits instead of converting the value, so 1.0f becomes 0x3f800000. memcpy does this
// without breaking the aliasing rules.
uint32_t bit_float(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

// The effect table before scrambling, as 32-bit values.
std::vector<uint32_t> tabel_efek(const SeniEfek& s) {
    std::vector<uint32_t> v;
    v.push_back((uint32_t)s.efek.size());
    // Each frame entry is four values wide, and kosong must keep that width for the entries to
    // stay aligned.
    auto entri = [&](const FrameEfekSeni& f) {
        v.push_back((uint32_t)f.frame);
        v.push_back((uint32_t)f.waktu);
        v.push_back(bit_float(f.transparan));
        v.push_back(0);
    };
    auto kosong = [&]() {
        v.push_back(0xffffffffu);
        v.push_back(0);
        v.push_back(0);
        v.push_back(0);
    };
    for (size_t i = 0; i < s.efek.size(); ++i) {
        const auto& e = s.efek[i];
        // Effects are numbered from 1 here, while the stored index starts at 0: number 7 is the
        // record with index 6.
        int nomor = (int)i + 1;
        v.push_back((uint32_t)i);
        // This header is seven values long like the ordinary one, but the count moves to the fifth
        // place and the loop bounds are not stored.
        if (nomor == 7) {
            // The form whose stated count is 0: the real count follows.
            v.push_back(0);
            v.push_back(0);
            v.push_back(0);
            v.push_back((uint32_t)e.frame.size());
            v.push_back(0);
            v.push_back(0);
            for (const auto& f : e.frame) entri(f);
            continue;
        }
        v.push_back((uint32_t)e.frame.size());
        v.push_back((uint32_t)e.loop_awal);
        v.push_back((uint32_t)e.loop_akhir);
        v.push_back(0);
        v.push_back(0);
        v.push_back(0);
        if (nomor == 8) {
            // A record read in scan mode: empty entries (frame -1) among the
            // frames, ended by the next record's first field.
            for (size_t k = 0; k < e.frame.size(); ++k) {
                entri(e.frame[k]);
                // An empty entry follows the first and the last frame. Three frames give frame,
                // empty, frame, frame, empty: five entries, although the stated count stays 3.
                if (k == 0 || k + 1 == e.frame.size()) kosong();
            }
            continue;
        }
        for (const auto& f : e.frame) entri(f);
    }
    return v;
}

// Five values per item: its index, its palette and three zeros, after a leading count.
Bytes tabel_item(const std::vector<int>& palet) {
    std::vector<uint32_t> v;
    v.push_back((uint32_t)palet.size());
    for (size_t k = 0; k < palet.size(); ++k) {
        v.push_back((uint32_t)k);
        v.push_back((uint32_t)palet[k]);
        v.push_back(0);
        v.push_back(0);
        v.push_back(0);
    }
    return acak_tabel(v, 0x17e3);
}

// RGBA of a tile frame at phase 0.
mesin::Image rgba_tile(const FrameIndeks& f, const Palet& p, bool lantai) {
    aset::Palet pal(p.begin(), p.end());
    if (lantai) return aset::QvAssets::gambar_indeks(f.px, f.w, f.h, pal, std::nullopt, true);
    return aset::QvAssets::gambar_indeks(f.px, f.w, f.h, pal, std::span<const uint8_t>(f.opak));
}

// Writes files below one folder and stops at the first failure. Later calls return at once, so the
// message names the file that failed first and callers can check ok() once at the end.
class Penulis {
public:
    explicit Penulis(std::filesystem::path f) : _f(std::move(f)) {}
    void tulis(const std::string& nama, const Bytes& b) {
        if (!_ok) return;
        if (!tulis_berkas(_f / nama, b)) {
            _ok = false;
            _galat = "tidak bisa menulis ";
            _galat += mesin::path_to_utf8(_f / nama);
        }
    }
    bool ok() const { return _ok; }
    const std::string& galat() const { return _galat; }

private:
    std::filesystem::path _f;
    bool _ok = true;
    std::string _galat;
};

}  // namespace

std::string teks_json(const mesin::OrderedJson& j) { return mesin::dump_json(j, 1) + "\n"; }

// Aims at 2048 pixels along the longer side: 300 cells give 6 pixels per cell, 100 cells are held
// at 12 and 2000 at 2. At the lower limit a side above 1024 cells exceeds 2048 pixels. At least
// one side must be positive, as it is the divisor.
int px_minimap(int lebar, int tinggi) { return std::clamp(2048 / std::max(lebar, tinggi), 2, 12); }

// Draws the w by h cells starting at (x0, y0) with px pixels per cell. The art is drawn for 48
// pixels per cell, so s scales both the images and their offsets.
mesin::Image gambar_peta(const PetaMentah& p, const SeniTile& seni, int px, int x0, int y0, int w, int h) {
    // Four entries to match the four records of tile.pal. The last two repeat the first two
    // because a still picture shows only phase 0.
    const Palet pal[JUMLAH_PALET_TILE] = {palet_tile(false), palet_tile(true), palet_tile(false), palet_tile(true)};
    double s = px / 48.0;
    struct Kecil {
        mesin::Image img;
        int ox = 0, oy = 0;
    };
    std::map<int, Kecil> cache;  // key: set * 65536 + tile
    // Returns the scaled tile, or null when there is nothing to draw. Tile 0, numbers out of range
    // and blank tiles are cached as empty images, so they are examined only once. The returned
    // pointers stay valid because inserting into a std::map does not move its elements.
    auto kecil = [&](int set, int t) -> const Kecil* {
        int kunci = set * 65536 + t;
        auto it = cache.find(kunci);
        if (it != cache.end()) return it->second.img.empty() ? nullptr : &it->second;
        Kecil k;
        const auto& daftar = set == 0 ? seni.lantai : seni.objek;
        const auto& pl = set == 0 ? seni.palet_lantai : seni.palet_objek;
        if (t > 0 && t < (int)daftar.size() && !daftar[t].kosong()) {
            mesin::Image img = rgba_tile(daftar[t], pal[pl[t]], set == 0);
            // At least one pixel each way, since a small tile at a small scale could round to
            // zero: 3 * 2 / 48 is 0.125.
            int ww = std::max(1, (int)std::lround(img.width() * s)), hh = std::max(1, (int)std::lround(img.height() * s));
            // At 48 the art is used as it is, so resampling cannot blur it.
            k.img = px == 48 ? img : img.resized(ww, hh, mesin::ResizeFilter::Lanczos);
            k.ox = (int)std::lround(daftar[t].left * s);
            k.oy = (int)std::lround(daftar[t].top * s);
        }
        auto& r = cache[kunci] = std::move(k);
        return r.img.empty() ? nullptr : &r;
    };
    auto susun = susunan_objek();
    mesin::Image out(w * px, h * px, {0, 0, 0, 255});
    // The whole floor is drawn before any object, otherwise the floor of a later row would cover
    // objects standing on it. The object pass runs four rows past the window, because stacks
    // rooted below it can reach up into view.
    for (int fase = 0; fase < 2; ++fase)
        for (int y = y0; y < y0 + h + (fase ? 4 : 0); ++y)
            for (int x = x0; x < x0 + w; ++x) {
                // Cells outside the map are skipped and stay black.
                if (x < 0 || y < 0 || x >= p.lebar || y >= p.tinggi) continue;
                const auto& c = p.sel[(size_t)y * p.lebar + x];
                int dx = (x - x0) * px, dy = (y - y0) * px;
                if (fase == 0) {
                    if (y >= y0 + h) continue;
                    if (const Kecil* k = kecil(0, c[0]))
                        out.blit_rect(k->img, {0, 0, k->img.width(), k->img.height()}, dx + k->ox, dy + k->oy);
                } else if (c[2] > 0 && c[2] < (int)susun.size()) {
                    const auto& st = susun[c[2]];
                    // Part 0 sits on the object's own cell and each further part one cell higher,
                    // so part 2 is drawn 2 * px above the base.
                    for (size_t i = 0; i < st.size(); ++i)
                        if (const Kecil* k = kecil(1, st[i]))
                            out.blend_rect(k->img, {0, 0, k->img.width(), k->img.height()}, dx + k->ox,
                                           dy - (int)i * px + k->oy);
                }
            }
    return out;
}

bool tulis_data(const std::filesystem::path& folder, const OpsiTulis& opsi, std::string& galat) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // This test, not ec from the call above, decides success, so a folder that already exists is
    // fine.
    if (!std::filesystem::is_directory(folder, ec)) {
        galat = "tidak bisa menulis ";
        galat += mesin::path_to_utf8(folder);
        return false;
    }
    Penulis w(folder);
    Dunia dunia = buat_dunia();

    // ---- tiles ----
    SeniTile tile = seni_tile();
    {
        // The four palettes are the two tile palettes without the ranges in r, then the same two
        // with them. The tile tables pick among them by index, so their order is fixed.
        auto r = rentang_tile();
        Bytes pal = berkas_pal({rekaman_pal(palet_tile(false)), rekaman_pal(palet_tile(true)),
                                rekaman_pal(palet_tile(false), r), rekaman_pal(palet_tile(true), r)});
        w.tulis("tile.dat", buat_dat({{"tile.pal", pal},
                                      {"tilec.pal", pal},
                                      {"tile.tbl", tbl(tile.palet_lantai)},
                                      {"tilec.tbl", tbl(tile.palet_objek)},
                                      {"sobj.tbl", sobj()}}));
        w.tulis("tile0.epf", buat_epf(tile.lantai));
        w.tulis("tilec0.epf", buat_epf(tile.objek));
    }

    // ---- characters and colours ----
    {
        SeniKarakter ch = seni_karakter();
        std::vector<std::pair<std::string, Bytes>> isi;
        // The description and palettes of each body part are collected for char.dat, while its
        // frames go into an archive of their own.
        for (const auto& b : ch.bagian) {
            isi.push_back({b.nama + ".dsc", dsc(b)});
            isi.push_back({b.nama + ".pal", pal_berkas(b.palet)});
            w.tulis(b.nama + "0.dat", buat_dat({{b.nama + "0.epf", buat_epf(b.frame)}}));
        }
        isi.push_back({"motion.tbl", motion_tbl(ch.gerak)});
        std::string hc;
        // Plain text with one decimal number per line.
        for (int v : ch.haircol) {
            hc += std::to_string(v);
            hc += "\n";
        }
        isi.push_back({"haircol.tbl", teks(hc)});
        w.tulis("char.dat", buat_dat(isi));
        w.tulis("bint0.dat", buat_dat({{"lusan.pal", pal_berkas({palet_lusan()})}}));
    }

    // ---- items, legend marks, super palettes; class icons ----
    {
        std::vector<int> palet_item;
        // Fills palet_item as well as returning the frames, so it has to run before tabel_item
        // uses the list.
        auto item = seni_item(palet_item);
        std::vector<std::pair<std::string, Bytes>> misc;
        for (int s = 0; s < 7; ++s) {
            std::string n = "super";
            // File names count from 0 and palet_super from 1: super0.pal holds palet_super(1), and
            // super6.pal holds palet_super(7).
            n += std::to_string(s);
            n += ".pal";
            misc.push_back({n, pal_berkas({palet_super(s + 1)})});
        }
        misc.push_back({"item.epf", buat_epf(item)});
        // The second record is the same palette as in super4.pal.
        misc.push_back({"item.pal", pal_berkas({palet_dasar(), palet_super(5)})});
        misc.push_back({"item.tbl", tabel_item(palet_item)});
        misc.push_back({"symbols.epf", buat_epf(seni_legenda())});
        w.tulis("misc.dat", buat_dat(misc));
        w.tulis("bint2.dat", buat_dat({{"icon.epf", buat_epf(seni_ikon_kelas())},
                                       {"userlist.pal", pal_berkas({palet_dasar()})}}));
    }

    // ---- creatures and the mount ----
    {
        SeniMob mob = seni_makhluk();
        SeniMob kuda = seni_tunggangan();
        std::vector<Palet> pal_mob = mob.palet;
        w.tulis("mon.dat", buat_dat({{"monster.pal", pal_berkas(pal_mob)},
                                     {"monster.dna", dna(mob, true)},
                                     {"ridings.dna", dna(kuda, false)},
                                     {"ridings.epf", buat_epf(kuda.frame)},
                                     {"ridings.pal", pal_berkas(kuda.palet)}}));
        // The creature frames in two archives, numbered on across them.
        size_t belah = mob.frame.size() / 2;
        // With 101 frames, mon0 gets 50 and mon1 gets 51, so the first frame of mon1 is number 50.
        // The tables are built from the undivided list and rely on this order.
        std::vector<FrameIndeks> a(mob.frame.begin(), mob.frame.begin() + (long)belah),
            b(mob.frame.begin() + (long)belah, mob.frame.end());
        w.tulis("mon0.dat", buat_dat({{"mon0.epf", buat_epf(a)}}));
        w.tulis("mon1.dat", buat_dat({{"mon1.epf", buat_epf(b)}}));
        w.tulis("monsters.pwmob", pwmob(mob));
    }

    // ---- effects ----
    {
        // palet_frame gives a palette number for each frame, written as a count followed by 32-bit
        // values.
        SeniEfek ef = seni_efek();
        Bytes frm;
        put_u32(frm, (uint32_t)ef.palet_frame.size());
        for (int p : ef.palet_frame) put_u32(frm, (uint32_t)p);
        w.tulis("efx.dat", buat_dat({{"effect.frm", frm},
                                     {"effect.pal", pal_berkas(ef.palet)},
                                     {"effect.tbl", acak_tabel(tabel_efek(ef), 0x5eed)}}));
        w.tulis("efx0.dat", buat_dat({{"efx0.epf", buat_epf(ef.frame)}}));
    }

    // ---- sounds and music ----
    {
        std::vector<std::pair<std::string, Bytes>> snd;
        // The temporary vector lives until the loop ends, so its buffers can be moved out instead
        // of copied.
        for (auto& [no, b] : buat_suara()) {
            char n[16];
            std::snprintf(n, sizeof n, "%03d.wav", no);
            snd.push_back({n, std::move(b)});
        }
        w.tulis("snd.dat", buat_dat(snd));
        std::vector<std::pair<std::string, Bytes>> mus;
        for (auto& [no, b] : buat_musik(opsi.detik_musik)) {
            char n[16];
            std::snprintf(n, sizeof n, "%08d.mp3", no);
            mus.push_back({n, std::move(b)});
        }
        // A text playlist under a track number of its own; 2 and 4 are the two field tunes made by
        // buat_musik.
        mus.push_back({"00000010.lst", teks("Whispering Fields medley\n2\n4\n")});
        w.tulis("mus000.dat", buat_dat(mus));
    }

    // ---- maps, minimap pictures, world description ----
    {
        // These pointers refer into dunia.peta, so dunia must stay alive and unchanged until
        // buat_pwpeta has run.
        std::vector<const PetaMentah*> peta;
        std::vector<GambarMini> mini;
        for (const auto& p : dunia.peta) {
            // The small build leaves this map out of the map and minimap files, but dunia.json is
            // still made from the full world.
            if (opsi.kecil && p.sel.id == PETA_PADANG) continue;
            peta.push_back(&p.sel);
            // Only maps of 4000 cells or more get a minimap: 80 by 50 qualifies, 60 by 60 does
            // not. The product is taken in 64 bits so that it cannot overflow int.
            if ((int64_t)p.sel.lebar * p.sel.tinggi >= 4000) {
                GambarMini g;
                g.id = p.sel.id;
                g.lebar = p.sel.lebar;
                g.tinggi = p.sel.tinggi;
                g.px_per_petak = px_minimap(g.lebar, g.tinggi);
                g.sidik = sidik_isi(p.sel);
                g.webp = gambar_peta(p.sel, tile, g.px_per_petak, 0, 0, g.lebar, g.tinggi).encode_webp_lossless();
                mini.push_back(std::move(g));
            }
        }
        w.tulis("peta.pwpeta", buat_pwpeta(peta));
        w.tulis("minimap.pwmini", buat_pwmini(mini));
        w.tulis("dunia.json", teks(teks_json(dunia_json(dunia))));
    }
    // galat is left untouched on success. After a failed write the remaining data is still built,
    // but no further file is written.
    if (!w.ok()) galat = w.galat();
    return w.ok();
}

mesin::Image gambar_masuk() {
    // The front screen's backdrop: the town square, as the game draws it.
    Dunia d = buat_dunia();
    SeniTile tile = seni_tile();
    const auto* kota = d.cari_peta(PETA_KOTA);
    // 27 by 15 cells at 48 pixels make 1296 by 720, and the crop below takes 8 pixels off each
    // side. The map is used without a null test, so buat_dunia has to provide PETA_KOTA.
    mesin::Image img = gambar_peta(kota->sel, tile, 48, 37, 20, 27, 15);
    mesin::Image potong = img.sub_image({8, 0, 1280, 720});
    // A soft darkening towards the edges keeps the panels readable.
    for (int y = 0; y < potong.height(); ++y)
        for (int x = 0; x < potong.width(); ++x) {
            float dx = (x - 640) / 640.0f, dy = (y - 360) / 360.0f;
            // The centre keeps full brightness, the middle of each edge drops to about 0.6 and the
            // corners stop at the floor of 0.45. The divisors above are half the crop size and
            // must change with it.
            float k = std::clamp(1.05f - 0.45f * (dx * dx + dy * dy), 0.45f, 1.0f);
            auto c = potong.get_pixel(x, y);
            potong.set_pixel(x, y, {(uint8_t)(c.r * k), (uint8_t)(c.g * k), (uint8_t)(c.b * k), 255});
        }
    return potong;
}

bool tulis_sumber(const std::filesystem::path& res, std::string& galat) {
    std::error_code ec;
    // Creates res and its data subfolder in one go, as three of the names below start with data/.
    std::filesystem::create_directories(res / "data", ec);
    Penulis w(res);
    Dunia d = buat_dunia();
    w.tulis("data/petak_hindari.json", teks(teks_json(petak_hindari_json(d))));
    w.tulis("data/lokasi_peta.json", teks(teks_json(lokasi_peta_json(d))));
    w.tulis("data/sihir_dekat.json", teks(teks_json(sihir_dekat_json(d))));
    // gambar_masuk builds its own world and tile art, so it does not depend on d.
    w.tulis("masuk.webp", gambar_masuk().encode_webp_lossless());
    if (!w.ok()) galat = w.galat();
    return w.ok();
}

}  // namespace data
