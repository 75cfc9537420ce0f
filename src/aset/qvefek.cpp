/*
 * Reads the effect tables, works out which frame of an effect shows at a given time, and builds
 * that frame's picture. The constructor loads the three tables and then opens the numbered
 * archives, whose running totals map a global frame number to a file and a local frame.
 * langkah_pada turns time into a step index, which sprite and gambar take to find the frame, its
 * box, its pixels and its palette. Pixels are read from the open files on demand; sprite and
 * langkah_ikon remember their answers, while gambar builds anew on each call.
 */
#include "aset/qvefek.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "aset/pembaca.h"
#include "aset/qvassets.h"
#include "mesin/log.h"

namespace aset {

namespace {

// Both header layouts read below add up to this: 4 + 4 + 8 + 12 bytes when the first count is set,
// 4 + 4 + 8 + 4 + 8 when it is 0.
constexpr size_t KEPALA_REKAMAN = 28;
constexpr size_t ENTRI_FRAME = 16;

// A stored 0.25 gives an opacity of 0.75, and 1 gives 0. Zero, negative, larger or non-finite
// values all count as fully opaque.
float opasitas(uint32_t bit) {
    float v = std::bit_cast<float>(bit);
    return (std::isfinite(v) && v > 0.0f && v <= 1.0f) ? 1.0f - v : 1.0f;
}

// The caller has already read the frame number, so this takes the remaining 12 bytes of the
// 16-byte entry. A delay of 0 or less becomes the default.
LangkahEfek baca_entri(Pembaca& p, int32_t frame) {
    LangkahEfek l;
    l.frame = frame;
    int32_t jeda = p.s32();
    l.jeda_ms = jeda > 0 ? jeda : QvEfek::JEDA_BAWAAN;
    l.alpha = opasitas(p.u32());
    p.lewati(4);
    return l;
}

// Adds the delays from a to b, both included, clipped to the steps that exist. A range with b
// below a gives 0, which callers use for an absent opening or closing.
double jumlah_detik(const Efek& e, int a, int b) {
    int64_t ms = 0;
    for (int k = std::max(a, 0); k <= b && k < (int)e.langkah.size(); ++k) ms += e.langkah[k].jeda_ms;
    return (double)ms / 1000.0;
}

}  // namespace

// ---- Tables ---------------------------------------------------------------------

std::vector<uint8_t> QvEfek::buka_tbl(std::span<const uint8_t> berkas, const KunciAcak& kunci) {
    std::vector<uint8_t> hasil;
    hasil.reserve(berkas.size() / 2);
    for (size_t pos = 0; pos + 8 <= berkas.size(); pos += 8) {
        // The group's byte position goes in with its bytes, so groups must be opened with their
        // offset from the start of the file. A 20-byte file gives two groups and 8 bytes of
        // output.
        uint32_t v = kunci.buka_grup(berkas.data() + pos, pos);
        for (int i = 0; i < 4; ++i) hasil.push_back((uint8_t)(v >> (8 * i)));
    }
    return hasil;
}

std::vector<Efek> QvEfek::parse_tbl(std::span<const uint8_t> data) {
    std::vector<Efek> hasil(1);  // effect 0: the placeholder
    Pembaca p(data);
    int64_t n = p.s32();
    for (int64_t i = 0; i < n && p.cukup(KEPALA_REKAMAN); ++i) {
        Efek e;
        p.lewati(4);
        int32_t f = p.s32();
        std::optional<std::pair<int, int>> putaran;
        // A nonzero first count is the frame count, followed by the loop's bounds. With 0 there,
        // the count comes later in the header and the effect has no loop.
        if (f != 0) {
            int32_t a = p.s32(), b = p.s32();
            p.lewati(12);
            if (a >= 0 && b >= a) putaran = std::make_pair((int)a, (int)b);
        } else {
            p.lewati(8);
            f = p.s32();
            p.lewati(8);
        }
        bool pindai = false;
        for (int32_t k = 0; k < f && p.cukup(ENTRI_FRAME); ++k) {
            int32_t frame = p.s32();
            if (frame == -1) {
                p.lewati(12);
                pindai = true;
                break;
            }
            e.langkah.push_back(baca_entri(p, frame));
        }
        if (pindai) {
            // From here the count no longer holds: entries run until the
            // first field of the next record (its index) comes up.
            while (p.cukup(ENTRI_FRAME)) {
                // Looks ahead on a copy, so that when the next record's index is found the reader
                // still stands at the start of that record. During record i = 4, a leading 5 ends
                // the scan.
                Pembaca lihat = p;
                int32_t frame = lihat.s32();
                if (frame == i + 1) break;
                p.lewati(4);
                if (frame == -1) {
                    p.lewati(12);
                    continue;
                }
                e.langkah.push_back(baca_entri(p, frame));
            }
        }
        // A loop must end inside the steps actually read: with six steps, a loop from 2 to 6 is
        // dropped. The timing methods index by these bounds and rely on that.
        if (putaran && putaran->second >= (int)e.langkah.size()) putaran.reset();
        e.putaran = putaran;
        hasil.push_back(std::move(e));
    }
    return hasil;
}

// A short table gives just the entries present; frames beyond them fall back to palette 0 in
// _palet_frame.
std::vector<uint32_t> QvEfek::baca_frm(std::span<const uint8_t> data) {
    std::vector<uint32_t> hasil;
    Pembaca p(data);
    uint32_t n = p.u32();
    for (uint32_t i = 0; i < n && p.cukup(4); ++i) hasil.push_back(p.u32());
    return hasil;
}

GambarEfek QvEfek::bangun_gambar(std::span<const uint8_t> piksel, std::span<const uint8_t> topeng, int width,
                                 int height, const Palet& palet) {
    GambarEfek g;
    if (width <= 0 || height <= 0 || (int64_t)width * height > QvAssets::MAKS_PIKSEL) return g;
    // Checked once here, so that the row pointers and column indexes below stay inside the pixel
    // data.
    if (piksel.size() < (size_t)width * (size_t)height) return g;
    g.img = mesin::Image(width, height);
    uint8_t* out = g.img.data();
    std::bitset<256> dipakai;
    size_t k = 0;
    for (int y = 0; y < height && k < topeng.size(); ++y) {
        const uint8_t* baris = piksel.data() + (size_t)y * width;
        uint8_t* tujuan = out + (size_t)y * width * 4;
        int64_t x = 0;
        while (k < topeng.size()) {
            uint8_t v = topeng[k++];
            if (v == 0) break;
            // Mask bytes 2, 131, 0 skip two pixels, draw the three at columns 2 to 4 and end the
            // row.
            if (v < 129) {
                x += v;
                continue;
            }
            // Runs are clipped at the right edge, while x still moves by the full length, so later
            // runs in an overlong row draw nothing.
            int64_t akhir = std::min<int64_t>(x + (v - 128), width);
            for (int64_t c = x; c < akhir; ++c) {
                uint8_t idx = baris[c];
                // An index beyond the palette is drawn black. Alpha is then set to 255 whatever
                // the palette holds, since the mask alone decides what is visible.
                mesin::Rgba w = idx < palet.size() ? palet[idx] : mesin::Rgba{0, 0, 0, 255};
                w.a = 255;
                std::memcpy(tujuan + 4 * c, &w, 4);
                dipakai.set(idx);
                ++g.terisi;
            }
            x += v - 128;
        }
    }
    g.warna = (int)dipakai.count();
    return g;
}

// ---- The reader -------------------------------------------------------------------

QvEfek::QvEfek(std::filesystem::path folder) : QvEfek(std::move(folder), KunciAcak::dari_pengaturan()) {}

QvEfek::QvEfek(std::filesystem::path folder, const KunciAcak& kunci) : _folder(std::move(folder)) {
    auto path = _folder / "efx.dat";
    if (!mesin::exists(path)) return;
    ArsipDat arsip = QvAssets::read_dat(path);
    auto frm = arsip.cari("effect.frm");
    auto pal = arsip.cari("effect.pal");
    auto tbl = arsip.cari("effect.tbl");
    if (!frm || !pal || !tbl) return;
    _frm = baca_frm(*frm);
    _palet = baca_palet(*pal);
    _efek = parse_tbl(buka_tbl(*tbl, kunci));
    // Stops at the first archive that cannot be used. Skipping one instead would shift the global
    // numbers of all frames after it.
    for (int i = 0; i < MAKS_BERKAS && _buka_berkas(i); ++i) {
    }
    mesin::log_line(mesin::strf("[efek] %d efek dari effect.tbl, %lld frame, %d palet", jumlah_efek(),
                                (long long)jumlah_frame(), jumlah_palet()));
    // A nonempty palette list is part of being ready because _palet_frame takes palette 0 as its
    // fallback; gambar checks this flag before calling it.
    _siap = !_palet.empty() && !_berkas.empty() && jumlah_efek() > 0;
}

bool QvEfek::_buka_berkas(int nomor) {
    std::string nama = "efx";
    nama += std::to_string(nomor);
    nama += ".dat";
    auto b = std::make_unique<BerkasEpf>();
    if (!b->file.open(_folder / nama)) return false;
    if (b->file.size() < 21) return false;
    auto kepala = b->file.read_at(0, 8);
    Pembaca p(kepala);
    uint32_t entri = p.u32();
    uint32_t awal = p.u32();
    if (!p.ok() || entri < 2) return false;
    auto epf = b->file.read_at(awal, 12);
    Pembaca q(epf);
    b->count = q.u16();
    q.lewati(6);
    uint32_t panjang = q.u32();
    if (!q.ok()) return false;
    b->awal = awal;
    b->pos_tabel = (uint64_t)awal + 12 + panjang;
    uint64_t ukuran = ENTRI_FRAME * (uint64_t)b->count;
    // The sum is 64-bit and is compared with the file size before the read, so a damaged length
    // cannot cause a read past the end.
    if (b->pos_tabel + ukuran > b->file.size()) return false;
    b->tabel = b->file.read_at(b->pos_tabel, (size_t)ukuran);
    if (b->tabel.size() != ukuran) return false;
    // Both lists grow together and only after every check has passed, so index i means the same
    // archive in each.
    _total.push_back((_total.empty() ? 0 : _total.back()) + b->count);
    _berkas.push_back(std::move(b));
    return true;
}

std::optional<std::pair<QvEfek::BerkasEpf*, int>> QvEfek::_cari_frame(int64_t frame) {
    if (frame < 0 || _total.empty() || frame >= _total.back()) return std::nullopt;
    // Finds the first total greater than the frame. With totals 100, 100 and 150, frame 100 lands
    // in the third archive as local frame 0, passing over the empty second one.
    size_t i = (size_t)(std::upper_bound(_total.begin(), _total.end(), frame) - _total.begin());
    int64_t sebelum = i == 0 ? 0 : _total[i - 1];
    return std::make_pair(_berkas[i].get(), (int)(frame - sebelum));
}

// The box is stored as top, left, bottom, right. Width and height may come out zero or negative,
// so callers must check them; a failed read leaves them at 0.
QvEfek::Kotak QvEfek::_kotak(const BerkasEpf& b, int lokal) {
    Kotak k;
    Pembaca p(b.tabel, ENTRI_FRAME * (size_t)lokal);
    int top = p.s16(), left = p.s16(), bottom = p.s16(), right = p.s16();
    k.pos_piksel = p.u32();
    k.pos_topeng = p.u32();
    if (!p.ok()) return k;
    k.left = left;
    k.top = top;
    k.width = right - left;
    k.height = bottom - top;
    return k;
}

const Efek* QvEfek::efek(int efek) const {
    return efek >= 0 && efek < (int)_efek.size() ? &_efek[efek] : nullptr;
}

const LangkahEfek* QvEfek::_langkah(int nomor, int langkah) const {
    const Efek* e = efek(nomor);
    if (!e || langkah < 0 || langkah >= (int)e->langkah.size()) return nullptr;
    return &e->langkah[langkah];
}

const Palet& QvEfek::_palet_frame(int64_t frame) const {
    uint32_t p = frame >= 0 && frame < (int64_t)_frm.size() ? _frm[frame] : 0;
    if (p >= _palet.size()) p = 0;
    return _palet[p];
}

// ---- Times ------------------------------------------------------------------------

int QvEfek::jumlah_langkah(int nomor) const {
    const Efek* e = efek(nomor);
    return e ? (int)e->langkah.size() : 0;
}

double QvEfek::lama_putaran(int nomor) const {
    const Efek* e = efek(nomor);
    return e ? jumlah_detik(*e, 0, (int)e->langkah.size() - 1) : 0.0;
}

// Time after the loop's last step. Without a loop the range is empty and the result is 0.
double QvEfek::lama_penutup(int nomor) const {
    const Efek* e = efek(nomor);
    if (!e) return 0.0;
    int akhir = e->putaran ? e->putaran->second : (int)e->langkah.size() - 1;
    return jumlah_detik(*e, akhir + 1, (int)e->langkah.size() - 1);
}

// The requested seconds can lengthen the showing but not cut it below one full pass: 3 seconds for
// a 5-second effect gives 5.
double QvEfek::lama_tampil(int nomor, int detik) const {
    double putar = lama_putaran(nomor);
    return detik > 0 ? std::max((double)detik, putar) : putar;
}

// Subtracts delays until the remaining time fits inside a step. With delays of 100 and 200 ms,
// 0.15 s leaves 50 ms in the second step. Time past the range gives b. The effect must have at
// least one step, or the clamp has no valid bounds.
int QvEfek::_langkah_dalam(const Efek& e, int a, int b, double t) const {
    int n = (int)e.langkah.size();
    double ms = t * 1000.0;
    for (int k = std::max(a, 0); k <= b && k < n; ++k) {
        if ((double)e.langkah[k].jeda_ms > ms) return k;
        ms -= e.langkah[k].jeda_ms;
    }
    return std::clamp(b, 0, n - 1);
}

int QvEfek::langkah_pada(int nomor, double t, double lama) const {
    const Efek* e = efek(nomor);
    if (!e || e->langkah.empty()) return -1;
    int n = (int)e->langkah.size();
    if (!(t > 0)) t = 0;  // below 0, or not a number
    double putar = lama_putaran(nomor);
    // Also true when lama is not a number. The modulo needs a positive length and a finite time,
    // so otherwise the first step is shown.
    if (!(lama >= 0)) {
        if (putar <= 0 || !std::isfinite(t)) return _langkah_dalam(*e, 0, n - 1, 0);
        return _langkah_dalam(*e, 0, n - 1, std::fmod(t, putar));
    }
    if (t >= lama) return -1;
    // No room for an extra loop pass: the steps play straight through once and are cut off at
    // lama.
    if (lama <= putar + 0.001) return _langkah_dalam(*e, 0, n - 1, t);
    int a = e->putaran ? e->putaran->first : 0;
    int b = e->putaran ? e->putaran->second : n - 1;
    double t_o = jumlah_detik(*e, 0, a - 1);
    double t_l = jumlah_detik(*e, a, b);
    double t_c = jumlah_detik(*e, b + 1, n - 1);
    if (t < t_o) return _langkah_dalam(*e, 0, a - 1, t);
    // The closing is timed back from the end, so the loop may break off mid-pass. With an opening
    // of 0.2 s, a loop of 0.4 s, a closing of 0.3 s and lama 2, t = 1.1 is 0.1 s into a loop pass
    // and t = 1.8 is 0.1 s into the closing.
    if (t < lama - t_c) return _langkah_dalam(*e, a, b, t_l > 0 ? std::fmod(t - t_o, t_l) : 0.0);
    return _langkah_dalam(*e, b + 1, n - 1, t - (lama - t_c));
}

// ---- Frames -----------------------------------------------------------------------

GambarEfek QvEfek::gambar(int nomor, int langkah) {
    if (!_siap) return {};
    const LangkahEfek* l = _langkah(nomor, langkah);
    if (!l) return {};
    auto letak = _cari_frame(l->frame);
    if (!letak) return {};
    BerkasEpf& b = *letak->first;
    Kotak k = _kotak(b, letak->second);
    if (k.width <= 0 || k.height <= 0) return {};
    int64_t luas = (int64_t)k.width * k.height;
    if (luas > QvAssets::MAKS_PIKSEL) {
        mesin::log_line(mesin::strf("[efek] frame %d terlalu besar: %dx%d", (int)l->frame, k.width, k.height));
        return {};
    }
    auto piksel = b.file.read_at(b.awal + 12 + k.pos_piksel, (size_t)luas);
    if ((int64_t)piksel.size() < luas) return {};
    uint64_t pos_topeng = b.awal + 12 + (uint64_t)k.pos_topeng;
    // The most a mask needs: one count per pixel plus the ending 0 in each row, so a 4x3 frame
    // reads at most 15 bytes. The read also stops at the frame table.
    uint64_t maks = (uint64_t)k.height * ((uint64_t)k.width + 1);
    std::vector<uint8_t> topeng;
    if (pos_topeng < b.pos_tabel) topeng = b.file.read_at(pos_topeng, (size_t)std::min(maks, b.pos_tabel - pos_topeng));
    GambarEfek g = bangun_gambar(piksel, topeng, k.width, k.height, _palet_frame(l->frame));
    if (g.kosong()) return {};
    g.offset = mesin::Vec2((float)k.left, (float)k.top);
    g.alpha = l->alpha;
    return g;
}

SpriteEfek QvEfek::sprite(int nomor, int langkah) {
    // Bad arguments return before the cache is touched, so they add no entries. A valid step
    // without a picture is remembered as empty.
    if (!_siap || !_langkah(nomor, langkah)) return {};
    auto key = std::make_pair(nomor, langkah);
    if (auto it = _sprite.find(key); it != _sprite.end()) return it->second;
    SpriteEfek s;
    GambarEfek g = gambar(nomor, langkah);
    if (!g.kosong()) {
        s.tex = mesin::Texture::from_image(std::move(g.img));
        s.offset = g.offset;
        s.alpha = g.alpha;
    }
    _sprite.emplace(key, s);
    return s;
}

// Works in two rounds: all steps are ranked from table data alone, then only the best CALON_IKON
// are built and scored by their pixels. The answer is remembered, including -1.
int QvEfek::langkah_ikon(int nomor) {
    const Efek* e = efek(nomor);
    if (!_siap || !e) return -1;
    if (auto it = _ikon.find(nomor); it != _ikon.end()) return it->second;
    struct Calon {
        int langkah;
        double skor_awal;
    };
    std::vector<Calon> calon;
    for (int k = 0; k < (int)e->langkah.size(); ++k) {
        const LangkahEfek& l = e->langkah[k];
        auto letak = _cari_frame(l.frame);
        if (!letak) continue;
        Kotak kt = _kotak(*letak->first, letak->second);
        double a = l.alpha;
        // Box area times squared opacity: 100x50 at 0.5 scores 1250. The stable sort keeps the
        // earlier step first on a tie.
        calon.push_back({k, (double)std::max(kt.width, 0) * (double)std::max(kt.height, 0) * a * a});
    }
    std::stable_sort(calon.begin(), calon.end(),
                     [](const Calon& x, const Calon& y) { return x.skor_awal > y.skor_awal; });
    if (calon.size() > (size_t)CALON_IKON) calon.resize(CALON_IKON);
    int terbaik = -1;
    double skor_terbaik = -std::numeric_limits<double>::infinity();
    for (const Calon& c : calon) {
        GambarEfek g = gambar(nomor, c.langkah);
        if (g.kosong() || g.terisi == 0) continue;
        mesin::IRect u = g.img.used_rect();
        double dipakai = std::max<double>((double)u.w * (double)u.h, 1.0);
        double terisi = g.terisi;
        double ragam = std::min(1.0, g.warna / 24.0);
        // Favours many opaque pixels, densely packed, with up to 24 colours. 900 opaque pixels in
        // a 40x40 used area give 900 * 0.75 = 675; at full opacity with 12 colours this is
        // multiplied by 0.25, giving 168.75.
        double skor = terisi * std::sqrt(terisi / dipakai) * g.alpha * ragam * ragam;
        if (skor > skor_terbaik) {
            skor_terbaik = skor;
            terbaik = c.langkah;
        }
    }
    _ikon.emplace(nomor, terbaik);
    return terbaik;
}

}  // namespace aset
