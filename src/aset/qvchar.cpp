/*
 * Builds character sprites from part archives and answers questions about motions. The constructor
 * reads the shared archive and its motion table; the tables and numbered frame files of a part are
 * loaded on first use and kept. A sprite request adjusts its colour and skin, looks in the sprite
 * cache and, on a miss, goes through _bagian for the tables, _letak for the frame and _buat for
 * the texture. ada_sprite takes the same _letak path, so both agree on which frame is meant.
 */
#include "aset/qvchar.h"

#include "aset/pembaca.h"
#include "aset/qvwarna.h"

namespace aset {

namespace {

// A frame that gives a picture: not empty, and not too large to be built.
bool frame_terpakai(const FrameEpf& f) { return !f.kosong() && (int64_t)f.width * f.height <= QvAssets::MAKS_PIKSEL; }

}  // namespace

const std::set<std::string, std::less<>> QvChar::BAGIAN_KULIT = {"body", "coat", "face", "emotion", "facedec",
                                                                 "shoes"};

// A model's position in the result is the number callers use later, not its id field. A model cut
// short is still kept, with the records read whole before the cut, and it ends the list.
std::vector<QvChar::Model> QvChar::parse_dsc(std::span<const uint8_t> data) {
    std::vector<Model> hasil;
    Pembaca p(data, 23);
    uint32_t n = p.u32();
    for (uint32_t i = 0; i < n && p.cukup(HEADER_PART); ++i) {
        Model m;
        m.id = p.u32();
        m.palette = p.u32();
        m.base = p.u32();
        m.frames = p.u32();
        p.lewati(14);
        uint32_t chunks = p.u32();
        bool utuh = true;
        for (uint32_t c = 0; c < chunks && utuh; ++c) {
            if (!p.cukup(12)) {
                utuh = false;
                break;
            }
            int gerak = (int)p.u32();
            p.lewati(4);
            uint32_t blok = p.u32();
            // A block takes 9 bytes. Dividing what is left avoids an overflowing product and
            // bounds the reserve below: with 20 bytes left, 20 / 9 = 2, so a count of 3 is
            // refused.
            if (p.sisa() / 9 < blok) {
                utuh = false;
                break;
            }
            std::vector<Blok> daftar;
            daftar.reserve(blok);
            for (uint32_t k = 0; k < blok; ++k) {
                Blok b;
                b.frame = p.u8();
                p.lewati(3);
                b.tanda = p.u8();
                b.lapis = p.u16();
                p.lewati(2);
                daftar.push_back(b);
            }
            // A motion number that comes up twice in one model keeps the later list.
            m.records[gerak] = std::move(daftar);
        }
        hasil.push_back(std::move(m));
        if (!utuh) break;  // the rest of the file cannot be found again
    }
    return hasil;
}

QvChar::TabelGerak QvChar::baca_motion(std::span<const uint8_t> data) {
    TabelGerak hasil;
    if (data.size() < 27) return hasil;
    Pembaca p(data, 23);
    uint32_t n = p.u32();
    for (uint32_t i = 0; i < n && p.cukup(33); ++i) {
        int gerak = (int)p.u32();
        p.lewati(25);
        uint32_t frames = p.u32();
        if (p.sisa() / 122 < frames) break;  // cut short: the record is not whole
        std::vector<std::vector<int>> urutan;
        urutan.reserve(frames);
        for (uint32_t f = 0; f < frames; ++f) {
            // Each frame is a fixed 122 bytes: 2 skipped, then up to 30 layer numbers of 4 bytes.
            // The whole entry is taken first, so stopping at a negative number does not shift the
            // next frame.
            auto entri = p.bytes(122);
            Pembaca e(entri, 2);
            std::vector<int> lapis;
            for (int k = 0; k < 30; ++k) {
                int v = e.s32();
                if (v < 0) break;
                lapis.push_back(v);
            }
            urutan.push_back(std::move(lapis));
        }
        hasil[gerak] = std::move(urutan);
    }
    return hasil;
}

QvChar::QvChar(std::filesystem::path folder) : _folder(std::move(folder)) {
    QvWarna::siapkan(_folder);
    auto path = _folder / "char.dat";
    if (!mesin::exists(path)) return;
    _arsip = QvAssets::read_dat(path);
    // A missing motion table does not clear this flag; the motion queries then answer 0 or an
    // empty list.
    _siap = !_arsip.empty();
    if (auto b = _arsip.cari("motion.tbl")) _gerak = baca_motion(*b);
}

// Loads a part once and remembers it even when nothing was found, so its files are not probed
// again. The reference stays valid while other parts are added, because std::map does not move its
// elements.
QvChar::Bagian& QvChar::_bagian(std::string_view nama) {
    auto it = _bagian_cache.find(nama);
    if (it != _bagian_cache.end()) return it->second;
    Bagian b;
    std::string n(nama);
    if (auto d = _arsip.cari(n + ".dsc")) b.model = parse_dsc(*d);
    if (auto d = _arsip.cari(n + ".pal")) b.palet = read_pal(*d);
    // The name becomes part of a file path, so separators and ".." are refused, as they could lead
    // out of the folder. Such a name still gets its tables from the archive, but no frame files.
    if (_siap && !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
        n.find("..") == std::string::npos) {
        for (int i = 0;; ++i) {
            std::string berkas = n;
            berkas += std::to_string(i);
            berkas += ".dat";
            auto path = _folder / berkas;
            // The first missing number ends the list: with 0, 1 and 3 present, file 3 is not read.
            if (!mesin::exists(path)) break;
            ArsipDat a = QvAssets::read_dat(path);
            b.berkas.push_back(std::make_unique<QvAssets::Epf>(a.pertama().value_or(std::span<const uint8_t>())));
        }
    }
    return _bagian_cache.emplace(n, std::move(b)).first->second;
}

int QvChar::jumlah_model(std::string_view bagian) { return (int)_bagian(bagian).model.size(); }

int QvChar::jumlah_frame_gerak(int gerak) const {
    auto it = _gerak.find(gerak);
    return it == _gerak.end() ? 0 : (int)it->second.size();
}

std::vector<int> QvChar::urutan_lapis(int gerak, int langkah) const {
    auto it = _gerak.find(gerak);
    if (it == _gerak.end() || it->second.empty()) return {};
    return it->second[mod_positif(langkah, (int64_t)it->second.size())];
}

Sprite QvChar::sprite(std::string_view bagian, int model, int arah, int langkah, int warna, int dasar, int kulit) {
    // Colour and skin are settled before the key is made, so requests that differ only in an
    // unused skin share one cache entry. Empty results are cached too.
    if (!BAGIAN_KULIT.count(bagian)) kulit = 0;
    if (bagian == "hair") warna = QvWarna::warna_rambut(model, warna);
    KunciSprite key{std::string(bagian), model, arah, langkah, warna, dasar, kulit};
    auto it = _sprite.find(key);
    if (it != _sprite.end()) return it->second;
    Sprite s;
    if (_siap) s = _buat(_bagian(bagian), model, arah, langkah, warna, dasar, kulit);
    _sprite.emplace(std::move(key), s);
    return s;
}

// The pointers returned lead into the given part, which must outlive them; parts in the cache do.
std::optional<QvChar::Letak> QvChar::_letak(const Bagian& b, int model, int arah, int langkah, int dasar) {
    if (model < 0 || model >= (int)b.model.size() || b.palet.empty()) return std::nullopt;
    const Model& m = b.model[model];
    // The motion is looked up at base plus direction first, then at the direction alone: base 8
    // with direction 2 tries 10, then 2. An empty record at 10 does not fall back.
    auto gerak = m.records.find(dasar + arah);
    if (gerak == m.records.end()) gerak = m.records.find(arah);
    if (gerak == m.records.end() || gerak->second.empty()) return std::nullopt;
    const auto& blok = gerak->second;
    const Blok& bl = blok[mod_positif(langkah, (int64_t)blok.size())];
    int64_t frame = (int64_t)m.base + bl.frame;
    // Frame numbers run on through the part's files in order. Frame 105 with 60 frames in the
    // first file becomes frame 45 of the second.
    for (const auto& e : b.berkas) {
        if (frame < e->count) return Letak{&m, &bl, e.get(), (int)frame};
        frame -= e->count;
    }
    return std::nullopt;
}

bool QvChar::ada_sprite(std::string_view bagian, int model, int arah, int langkah, int dasar) {
    if (!_siap) return false;
    std::optional<Letak> l = _letak(_bagian(bagian), model, arah, langkah, dasar);
    return l && frame_terpakai(l->epf->frame_signed(l->frame));
}

Sprite QvChar::_buat(Bagian& b, int model, int arah, int langkah, int warna, int dasar, int kulit) {
    std::optional<Letak> l = _letak(b, model, arah, langkah, dasar);
    if (!l) return {};
    const Model& m = *l->model;
    const Blok& bl = *l->blok;
    const QvAssets::Epf* epf = l->epf;
    const int frame = l->frame;
    FrameEpf f = epf->frame_signed(frame);
    if (f.kosong()) return {};
    // _letak has already refused a part without palettes, so the modulo cannot divide by zero.
    // Palette number 12 of 10 becomes 2.
    Palet pal = QvWarna::palet(b.palet[m.palette % b.palet.size()], warna, kulit, true);
    auto topeng = epf->topeng(frame, f.width, f.height);
    mesin::Image img = QvAssets::gambar_indeks(f.piksel, f.width, f.height, pal, std::span<const uint8_t>(topeng));
    if (img.empty()) return {};
    Sprite s;
    s.tex = mesin::Texture::from_image(std::move(img));
    s.offset = mesin::Vec2((float)f.left, (float)f.top);
    // The layer is passed on only when the block is flagged and holds a real number; otherwise the
    // sprite keeps its default.
    if (bl.tanda == TANDA_DI_ATAS && bl.lapis != TANPA_LAPIS) s.lapis_di_atas = bl.lapis;
    return s;
}

}  // namespace aset
