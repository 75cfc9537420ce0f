#include "dunia/jelajah.h"

#include <algorithm>
#include <cstdlib>

#include "mesin/log.h"

namespace dunia {

using mesin::log_line;
using mesin::strf;

namespace {

int chebyshev(Petak a, Petak b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }
int manhattan(Petak a, Petak b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

Petak langkah_ke(Petak p, int dir) {
    return {p.x + Dunia::DIR_DELTA[(size_t)dir][0], p.y + Dunia::DIR_DELTA[(size_t)dir][1]};
}

// The direction of a one-tile step from a to b, -1 when b is no neighbour.
int arah_ke(Petak a, Petak b) {
    for (int d = 0; d < 4; ++d)
        if (langkah_ke(a, d) == b) return d;
    return -1;
}

uint64_t balik_bit(uint64_t x) {
    x = __builtin_bswap64(x);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
    x = ((x >> 2) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2);
    return ((x >> 1) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1);
}

// One word of a run fill towards higher bits: each run of p holding a bit
// of s (s within p) is filled from its lowest such bit up to its end. The
// carry of the addition runs exactly along the run, and out of the word
// when the run goes on in the next one (the carry then seeds its bit 0).
uint64_t isi_naik(uint64_t p, uint64_t s, uint64_t& bawa) {
    const uint64_t t = p + s;
    const uint64_t u = t + bawa;
    bawa = (uint64_t)(t < p) | (uint64_t)(u < t);
    return ((u ^ p) & p) | s;
}

// Fills every run of the row's passable bits p that holds a bit of s (s
// within p), both ways: upwards by addition, then downwards as the same
// addition on the bit-reversed row (the words in reverse order, each
// reversed).
void isi_baris(const uint64_t* p, uint64_t* s, size_t n) {
    uint64_t bawa = 0;
    for (size_t k = 0; k < n; ++k) s[k] = isi_naik(p[k], s[k], bawa);
    bawa = 0;
    for (size_t k = n; k-- > 0;) s[k] = balik_bit(isi_naik(balik_bit(p[k]), balik_bit(s[k]), bawa));
}

}  // namespace

Jelajah::Jelajah(Dunia& dunia) : _d(dunia) {
    _sambungan_peta = _d.peta_baru.connect([this](int) { reset(); });
}

Jelajah::~Jelajah() { _d.peta_baru.disconnect(_sambungan_peta); }

void Jelajah::reset() {
    _lolos.clear();
    _lolos.shrink_to_fit();
    _lolos_bit.clear();
    _lolos_bit.shrink_to_fit();
    _kata = 0;
    _sel = -1;
    _titik.clear();
    _sudah.clear();
    _jumlah_titik = 0;
    _jumlah_sudah = 0;
    _jalur.clear();
    _tujuan = {};
    _macet = 0;
    _gagal.reset();
}

void Jelajah::buang_jalur() {
    _jalur.clear();
    _tujuan = {};
    _macet = 0;
}

const std::vector<Petak>& Jelajah::_petak_hindari() {
    static const std::vector<Petak> kosong;
    if (!_hindari_semua) _hindari_semua = muat_petak_warp();
    auto it = _hindari_semua->find(_d.map_id);
    return it == _hindari_semua->end() ? kosong : it->second;
}

// --- mask and goals ---------------------------------------------------------

bool Jelajah::siapkan() {
    const int w = _d.map_w, h = _d.map_h;
    if (w <= 0 || h <= 0 || _d.cells.jumlah() == 0) return false;
    if ((int64_t)w * h > PETAK_MAKS) return false;
    if (_d.cells.jumlah() == _sel) return true;
    _sel = _d.cells.jumlah();
    _lolos.assign((size_t)w * (size_t)h, 0);
    _d.cells.tiap([&](int x, int y, const Sel& s) {
        if (x < w && y < h && s[1] == 0) _lolos[(size_t)y * w + x] = 1;
    });
    const std::vector<Petak>& hindari = _petak_hindari();
    for (const Petak& p : hindari)
        if (p.x < w && p.y < h) _lolos[(size_t)p.y * w + p.x] = 0;
    _kata = ((size_t)w + 63) / 64;
    _lolos_bit.assign(_kata * (size_t)h, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* baris = &_lolos[(size_t)y * w];
        for (size_t k = 0; k < _kata; ++k) {
            const int x0 = (int)k * 64, n = std::min(64, w - x0);
            uint64_t kata = 0;
            for (int i = 0; i < n; ++i) kata |= (uint64_t)baris[x0 + i] << i;
            _lolos_bit[(size_t)y * _kata + k] = kata;
        }
    }

    const size_t blok = (size_t)_kolom() * (size_t)_baris();
    _titik.assign(blok, Petak{});
    _sudah.resize(blok, 0);  // the visits of this round survive a rebuild
    _jumlah_titik = 0;
    for (int by = 0; by < _baris(); ++by)
        for (int bx = 0; bx < _kolom(); ++bx)
            if (std::optional<Petak> t = _titik_kotak(bx, by)) {
                _titik[_blok(bx, by)] = *t;
                ++_jumlah_titik;
            }
    _jumlah_sudah = 0;
    for (size_t i = 0; i < blok; ++i) _jumlah_sudah += _sudah[i] && _titik[i].x >= 0;
    buang_jalur();
    _gagal.reset();
    log_line(strf("[jelajah] peta #%d %dx%d: %d titik tujuan, %d petak warp/gua dihindari", _d.map_id, w, h,
                  _jumlah_titik, (int)hindari.size()));
    return true;
}

std::optional<Petak> Jelajah::_titik_kotak(int bx, int by) const {
    const int w = _d.map_w, h = _d.map_h;
    const int x0 = bx * JELAJAH_KOTAK, y0 = by * JELAJAH_KOTAK;
    const int x1 = std::min(x0 + JELAJAH_KOTAK, w) - 1, y1 = std::min(y0 + JELAJAH_KOTAK, h) - 1;
    const int cx = std::min(x0 + JELAJAH_KOTAK / 2, w - 1), cy = std::min(y0 + JELAJAH_KOTAK / 2, h - 1);
    // Distance by distance from the centre, and within one distance row by
    // row, left before right: the first passable tile is the nearest one,
    // and of equal ones the first in row order.
    const int jauh = std::max(cx - x0, x1 - cx) + std::max(cy - y0, y1 - cy);
    for (int jarak = 0; jarak <= jauh; ++jarak)
        for (int y = std::max(y0, cy - jarak); y <= std::min(y1, cy + jarak); ++y) {
            const int sisa = jarak - std::abs(y - cy);
            const uint8_t* baris = &_lolos[(size_t)y * w];
            if (cx - sisa >= x0 && baris[cx - sisa]) return Petak{cx - sisa, y};
            if (sisa > 0 && cx + sisa <= x1 && baris[cx + sisa]) return Petak{cx + sisa, y};
        }
    return std::nullopt;
}

bool Jelajah::lolos(Petak p) const {
    const int w = _d.map_w, h = _d.map_h;
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h || _lolos.size() != (size_t)w * (size_t)h) return false;
    return _lolos[(size_t)p.y * w + p.x] != 0;
}

std::optional<Petak> Jelajah::titik(int bx, int by) const {
    if (bx < 0 || by < 0 || bx >= _kolom() || by >= _baris() || _titik.empty()) return std::nullopt;
    const Petak t = _titik[_blok(bx, by)];
    if (t.x < 0) return std::nullopt;
    return t;
}

bool Jelajah::sudah(int bx, int by) const {
    if (bx < 0 || by < 0 || bx >= _kolom() || by >= _baris() || _sudah.empty()) return false;
    return _sudah[_blok(bx, by)] != 0;
}

bool Jelajah::boleh_injak(Petak p) {
    const int w = _d.map_w, h = _d.map_h;
    if (w > 0 && h > 0 && (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h)) return false;
    if (_sel >= 0) return lolos(p);
    if (std::optional<Sel> s = _d.cells.di(p.x, p.y); s && (*s)[1] != 0) return false;
    for (const Petak& q : _petak_hindari())
        if (q == p) return false;
    return true;
}

// --- search ---------------------------------------------------------------------

bool Jelajah::_ada_terjangkau(const std::vector<int64_t>& tujuan) {
    // Sweeps (down, then up) after which a map still not settled is left
    // to the search: a winding maze needs a pass per turn of its corridors.
    constexpr int SAPUAN_MAKS = 32;
    const int w = _d.map_w, h = _d.map_h;
    const size_t n = _kata;
    _banjir_lolos = _lolos_bit;
    _banjir_isi.assign(_lolos_bit.size(), 0);
    _banjir_tujuan.assign(_lolos_bit.size(), 0);
    uint64_t* p = _banjir_lolos.data();
    uint64_t* v = _banjir_isi.data();
    uint64_t* g = _banjir_tujuan.data();
    const auto bit = [n](uint64_t* a, int x, int y) -> uint64_t& { return a[(size_t)y * n + ((size_t)x >> 6)]; };
    for (const auto& [id, e] : _d.entities) {
        if ((_d.me_id >= 0 && id == (uint32_t)_d.me_id) || e.kind == "item") continue;
        if (e.x >= 0 && e.y >= 0 && e.x < w && e.y < h) bit(p, e.x, e.y) &= ~(uint64_t(1) << (e.x & 63));
    }
    // The own tile is where the flood starts, whatever stands there.
    bit(p, _d.me.x, _d.me.y) |= uint64_t(1) << (_d.me.x & 63);
    bool ada_tujuan = false;
    for (int64_t t : tujuan) {
        if (t < 0 || t >= (int64_t)w * h) continue;
        const int tx = (int)(t % w), ty = (int)(t / w);
        if (Petak{tx, ty} == _d.me) continue;
        const uint64_t b = bit(p, tx, ty) & (uint64_t(1) << (tx & 63));
        bit(g, tx, ty) |= b;
        ada_tujuan |= b != 0;
    }
    if (!ada_tujuan) return false;
    bit(v, _d.me.x, _d.me.y) |= uint64_t(1) << (_d.me.x & 63);
    isi_baris(p + (size_t)_d.me.y * n, v + (size_t)_d.me.y * n, n);
    std::vector<uint64_t> benih(n);
    bool temu = false;
    // A row takes in the filled bits of the rows above and below; only a
    // row that gained a bit is filled along its runs again.
    const auto sapu = [&](int y) {
        const uint64_t* atas = y > 0 ? v + (size_t)(y - 1) * n : nullptr;
        const uint64_t* bawah = y + 1 < h ? v + (size_t)(y + 1) * n : nullptr;
        uint64_t* isi = v + (size_t)y * n;
        const uint64_t* lolos = p + (size_t)y * n;
        uint64_t baru = 0;
        for (size_t k = 0; k < n; ++k) {
            const uint64_t s = ((atas ? atas[k] : 0) | (bawah ? bawah[k] : 0)) & lolos[k];
            benih[k] = isi[k] | s;
            baru |= s & ~isi[k];
        }
        if (!baru) return false;
        isi_baris(lolos, benih.data(), n);
        uint64_t kena = 0;
        for (size_t k = 0; k < n; ++k) {
            isi[k] = benih[k];
            kena |= benih[k] & g[(size_t)y * n + k];
        }
        temu |= kena != 0;
        return true;
    };
    for (size_t k = 0; k < n; ++k) temu |= (v[(size_t)_d.me.y * n + k] & g[(size_t)_d.me.y * n + k]) != 0;
    for (int sapuan = 0; sapuan < SAPUAN_MAKS && !temu; ++sapuan) {
        bool berubah = false;
        for (int y = 0; y < h && !temu; ++y) berubah |= sapu(y);
        for (int y = h - 1; y >= 0 && !temu; --y) berubah |= sapu(y);
        if (!berubah) return temu;
    }
    return true;
}

std::vector<Petak> Jelajah::cari_jalur(const std::vector<int64_t>& tujuan, int batas) {
    const int w = _d.map_w, h = _d.map_h;
    const Petak me = _d.me;
    if (me.x < 0 || me.y < 0 || me.x >= w || me.y >= h || tujuan.empty()) return {};
    if (_lolos.size() != (size_t)w * (size_t)h) return {};
    int x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
    if (batas < 0 && !_ada_terjangkau(tujuan)) {
        ++_jumlah_cari;
        return {};
    }
    if (batas >= 0) {
        x0 = std::max(0, me.x - batas);
        y0 = std::max(0, me.y - batas);
        x1 = std::min(w - 1, me.x + batas);
        y1 = std::min(h - 1, me.y + batas);
    }
    // The bounds with a frame of blocked entries around them: a neighbour
    // is always inside the array, and leaving the bounds is never tested.
    const int pw = x1 - x0 + 3, ph = y1 - y0 + 3;
    const auto dalam = [&](int x, int y) { return x >= x0 && y >= y0 && x <= x1 && y <= y1; };
    const auto lokal = [&](int x, int y) { return (int32_t)((y - y0 + 1) * pw + (x - x0 + 1)); };
    ++_jumlah_cari;
    _asal.assign((size_t)pw * (size_t)ph, TERTUTUP);
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* baris = &_lolos[(size_t)y * w];
        int32_t* keluar = &_asal[(size_t)lokal(x0, y)];
        for (int x = x0; x <= x1; ++x) keluar[x - x0] = baris[x] ? BELUM : TERTUTUP;
    }
    for (int64_t t : tujuan) {
        if (t < 0 || t >= (int64_t)w * h) continue;
        const int tx = (int)(t % w), ty = (int)(t / w);
        if (dalam(tx, ty) && _asal[(size_t)lokal(tx, ty)] == BELUM) _asal[(size_t)lokal(tx, ty)] = TUJUAN;
    }
    // Occupied tiles are never entered, also not as goals.
    for (const auto& [id, e] : _d.entities) {
        if ((_d.me_id >= 0 && id == (uint32_t)_d.me_id) || e.kind == "item") continue;
        if (dalam(e.x, e.y)) _asal[(size_t)lokal(e.x, e.y)] = TERISI;
    }
    const int32_t mulai = lokal(me.x, me.y);
    _asal[(size_t)mulai] = mulai;
    // Every tile is queued at most once, and the frame never: the queue
    // fits in as many entries as the array has.
    if (_antre.size() < _asal.size()) _antre.resize(_asal.size());
    int32_t* antre = _antre.data();
    int32_t* asal = _asal.data();
    size_t ekor = 0;
    antre[ekor++] = mulai;
    const int32_t geser[4] = {-pw, 1, pw, -1};  // up, right, down, left
    // The neighbours are looked at without branches (open ones are queued by
    // moving the tail), which keeps the loop fast on irregular ground. A
    // goal is taken from the queue in the order it was queued in, so the
    // search may end at the first goal it queues.
    for (size_t kepala = 0; kepala < ekor; ++kepala) {
        const int32_t i = antre[kepala];
        int32_t temu = -1;
        for (int32_t g : geser) {
            const int32_t j = i + g;
            const int32_t v = asal[j];
            const bool buka = (v | 2) == -1;  // BELUM (-1) or TUJUAN (-3)
            asal[j] = buka ? i : v;
            antre[ekor] = j;
            ekor += buka;
            temu = (temu < 0 && v == TUJUAN) ? j : temu;
        }
        if (temu < 0) continue;
        std::vector<Petak> jalur;
        for (int32_t k = temu; k != mulai; k = asal[k]) jalur.push_back({x0 + k % pw - 1, y0 + k / pw - 1});
        std::reverse(jalur.begin(), jalur.end());
        return jalur;
    }
    return {};
}

int Jelajah::arah_mendekat(Petak t) {
    if (!siapkan()) return -1;
    std::vector<int64_t> tujuan;
    for (int d = 0; d < 4; ++d) {
        const Petak n = langkah_ke(t, d);
        if (n.x >= 0 && n.y >= 0 && n.x < _d.map_w && n.y < _d.map_h) tujuan.push_back((int64_t)n.y * _d.map_w + n.x);
    }
    const std::vector<Petak> jalur = cari_jalur(tujuan, BATAS_MENDEKAT);
    return jalur.empty() ? -1 : arah_ke(_d.me, jalur.front());
}

// --- exploring --------------------------------------------------------------------

void Jelajah::_tandai() {
    if (_titik.empty()) return;
    const Petak me = _d.me;
    const int r = JANGKAUAN;
    const int by0 = std::max(0, (me.y - r) / JELAJAH_KOTAK), by1 = std::min(_baris() - 1, (me.y + r) / JELAJAH_KOTAK);
    const int bx0 = std::max(0, (me.x - r) / JELAJAH_KOTAK), bx1 = std::min(_kolom() - 1, (me.x + r) / JELAJAH_KOTAK);
    for (int by = by0; by <= by1; ++by)
        for (int bx = bx0; bx <= bx1; ++bx) {
            const size_t b = _blok(bx, by);
            if (_titik[b].x < 0 || _sudah[b] || chebyshev(_titik[b], me) > r) continue;
            _sudah[b] = 1;
            ++_jumlah_sudah;
        }
}

void Jelajah::_rencana() {
    _macet = 0;
    _jalur.clear();
    _tujuan = {};
    if (_gagal && _gagal->sel == _d.cells.jumlah() && _gagal->me == _d.me) return;
    for (int putaran = 0; putaran < 2; ++putaran) {
        std::vector<int64_t> tujuan;
        for (size_t b = 0; b < _titik.size(); ++b)
            if (_titik[b].x >= 0 && !_sudah[b]) tujuan.push_back((int64_t)_titik[b].y * _d.map_w + _titik[b].x);
        if (!tujuan.empty()) {
            _jalur = cari_jalur(tujuan);
            if (!_jalur.empty()) {
                _tujuan = _jalur.back();
                log_line(strf("[jelajah] menuju (%d,%d): %d langkah, %d/%d titik didatangi", _tujuan.x, _tujuan.y,
                              (int)_jalur.size(), _jumlah_sudah, _jumlah_titik));
                _gagal.reset();
                return;
            }
        }
        log_line(strf("[jelajah] putaran selesai (%d/%d titik), mulai lagi", _jumlah_sudah, _jumlah_titik));
        std::fill(_sudah.begin(), _sudah.end(), 0);
        _jumlah_sudah = 0;
        _tandai();
    }
    _gagal = Gagal{_d.cells.jumlah(), _d.me};
}

void Jelajah::_acak() {
    const int d = _arah_acak;
    // A known wall or warp ahead: turn to the next direction instead of stepping on it.
    if (!boleh_injak(langkah_ke(_d.me, d))) {
        _arah_acak = (d + 1) % 4;
        return;
    }
    const bool putar = d != _d.my_dir;
    const Petak dulu = _d.me;
    _d._walk(d);
    if (!putar && _d.me == dulu) _arah_acak = (d + 1) % 4;
}

double Jelajah::langkah() {
    if (!siapkan()) {
        _acak();
        return JEDA_ACAK;
    }
    _tandai();
    const auto kotak_sudah = [this](Petak t) {
        return sudah(t.x / JELAJAH_KOTAK, t.y / JELAJAH_KOTAK);
    };
    if (_jalur.empty() || _macet >= MACET_MAKS || kotak_sudah(_jalur.back()) ||
        manhattan(_jalur.front(), _d.me) != 1)
        _rencana();
    if (_jalur.empty()) {
        _acak();
        return JEDA_ACAK;
    }
    const Petak ke = _jalur.front();
    const int dir = arah_ke(_d.me, ke);
    const bool putar = dir != _d.my_dir;
    const Petak dulu = _d.me;
    _d._walk(dir);
    if (_d.me == ke) {
        _jalur.erase(_jalur.begin());
        _macet = 0;
    } else if (!putar && _d.me == dulu) {
        ++_macet;
    }
    return 0;
}

}  // namespace dunia
