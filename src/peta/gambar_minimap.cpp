/*
 * Provides the minimap texture of the current world, a slice of work per call of langkah within a
 * time budget. A picture is looked for in memory, then in the cache folder, then in the pack, and
 * is composed from tiles if none of them has it. A stored picture is shown at once and its
 * fingerprint is later compared with the live cells; a difference starts a new composition while
 * the old picture stays on show. File access, mipmaps and encoding run as tasks, whose results are
 * matched by map key or build number before use. World and tiles must be set first.
 */
#include "peta/gambar_minimap.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "aset/qvassets.h"
#include "dunia/dunia.h"
#include "mesin/clock.h"
#include "mesin/digest.h"
#include "mesin/files.h"
#include "mesin/log.h"
#include "mesin/tasks.h"
#include "mesin/texture.h"

namespace peta {

using mesin::log_line;
using mesin::strf;

namespace {

constexpr const char* AKHIRAN = ".lz4";

bool diawali(const std::string& s, const std::string& awal) { return s.compare(0, awal.size(), awal) == 0; }
bool diakhiri(const std::string& s, const char* akhir) {
    const size_t n = std::char_traits<char>::length(akhir);
    return s.size() >= n && s.compare(s.size() - n, n, akhir) == 0;
}

int64_t sekarang_usec() {
    // The budget is wall time even when the game clock is driven by a test.
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// keep_image stays off, so after the upload the pixels exist only in the SDL texture.
mesin::TextureOptions opsi_tex() {
    mesin::TextureOptions o;
    o.linear = true;
    o.mipmaps = true;
    return o;
}

}  // namespace

// Pixels per cell so that the longer side comes near SISI_MAKS, rounded down and held between 2
// and TILE_PX_MAKS. The 1 in the maximum avoids a division by zero.
int tpx_untuk(int lebar, int tinggi) {
    const int sisi = std::max({lebar, tinggi, 1});
    return std::clamp(SISI_MAKS / sisi, 2, TILE_PX_MAKS);
}

bool gambar_boleh(int lebar, int tinggi) {
    if (lebar <= 0 || tinggi <= 0 || (int64_t)lebar * tinggi > SEL_MAKS) return false;
    // The lower bound of 2 pixels per cell can push a long map past SISI_MAKS, so the real pixel
    // sides are checked against the texture limit, in 64 bits to avoid overflow.
    const int64_t p = tpx_untuk(lebar, tinggi);
    return (int64_t)lebar * p <= SISI_TEKSTUR_MAKS && (int64_t)tinggi * p <= SISI_TEKSTUR_MAKS;
}

// The key holds neither map number nor tile tag, which is why set_tile empties the memory cache
// when the data folder changes.
std::string kunci_peta(const std::string& judul, int lebar, int tinggi) {
    return strf("%s:%dx%d", judul.c_str(), lebar, tinggi);
}

// Always eight lower-case digits, zeros in front: 255 becomes "000000ff". baca_nama_berkas depends
// on this width.
std::string teks_sidik(uint32_t sidik) { return strf("%08x", sidik); }

// The closing underscore ends the height, so the prefix for 10x1 does not match a file for 10x10.
std::string awalan_berkas(int id, int lebar, int tinggi) {
    return strf("v%d_%d_%dx%d_", VERSI_CACHE, id, lebar, tinggi);
}

std::string nama_berkas(int id, int lebar, int tinggi, uint32_t sidik, uint32_t tag_tile) {
    return awalan_berkas(id, lebar, tinggi) + teks_sidik(sidik) + "_" + teks_sidik(tag_tile) + AKHIRAN;
}

// Reverse of nama_berkas: gives the fingerprint first and the tile tag second, or nothing when the
// name has another form.
std::optional<std::pair<uint32_t, uint32_t>> baca_nama_berkas(const std::string& nama, const std::string& awalan) {
    if (!diawali(nama, awalan) || !diakhiri(nama, AKHIRAN)) return std::nullopt;
    const std::string sisa =
        nama.substr(awalan.size(), nama.size() - awalan.size() - std::char_traits<char>::length(AKHIRAN));
    // Eight digits, an underscore and eight digits make 17 characters.
    if (sisa.size() != 17 || sisa[8] != '_') return std::nullopt;
    auto hex = [](const std::string& t) -> std::optional<uint32_t> {
        uint32_t v = 0;
        for (char ch : t) {
            int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
            if (d < 0) return std::nullopt;
            // Eight hex digits fill 32 bits exactly, so this cannot overflow; "1a" gives 1 * 16 +
            // 10 = 26.
            v = v * 16 + (uint32_t)d;
        }
        return v;
    };
    auto a = hex(sisa.substr(0, 8)), b = hex(sisa.substr(9));
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
}

// Tells whether a cache file is for this map number and size, whatever version number it carries,
// so files in an older format are found too.
bool berkas_peta_ini(const std::string& nama, int id, int lebar, int tinggi) {
    if (nama.size() < 2 || nama[0] != 'v') return false;
    size_t i = 1;
    while (i < nama.size() && nama[i] >= '0' && nama[i] <= '9') ++i;
    // The version's digits, then what follows them in every version.
    const std::string sisa = awalan_berkas(id, lebar, tinggi);
    // For map 7 of 100x80 this is "_7_100x80_", which must follow directly after the digits; i > 1
    // demands at least one digit.
    const std::string tanpa_versi = sisa.substr(sisa.find('_'));
    return i > 1 && nama.compare(i, tanpa_versi.size(), tanpa_versi) == 0;
}

// Fingerprint of the tile files made from their names, sizes and write times. The contents are not
// read, so a file that is copied again with a new time counts as changed.
uint32_t tag_tile_folder(const std::filesystem::path& folder) {
    mesin::Hash32 h;
    for (const std::string& nama : mesin::list_dir(folder)) {
        if (!diawali(nama, "tile")) continue;
        std::error_code ec;
        const auto p = folder / mesin::path_from_utf8(nama);
        // With an error code these calls do not throw; a file that cannot be examined adds their
        // error values instead.
        const auto ukuran = std::filesystem::file_size(p, ec);
        const auto waktu = std::filesystem::last_write_time(p, ec);
        for (unsigned char ch : nama) h.add(ch);
        h.add((int64_t)ukuran);
        h.add((int64_t)waktu.time_since_epoch().count());
    }
    return h.value();
}

void batasi_folder(const std::filesystem::path& folder, size_t maks) {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> isi;
    for (const std::string& nama : mesin::list_dir(folder)) {
        std::error_code ec;
        const auto p = folder / mesin::path_from_utf8(nama);
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        isi.emplace_back(std::filesystem::last_write_time(p, ec), p);
    }
    if (isi.size() <= maks) return;
    // Pairs compare by time first, so the oldest files come to the front and are the ones removed.
    std::sort(isi.begin(), isi.end());
    // Written as i + maks to stay clear of unsigned subtraction: with 5 files and maks 3, numbers
    // 0 and 1 go.
    for (size_t i = 0; i + maks < isi.size(); ++i) mesin::remove_file(isi[i].second);
}

// ---- memory cache ----

void CacheMemori::simpan(const std::string& kunci, EntriCache e) {
    // Removing the old entry first keeps keys unique and puts the new one at the young end. cari
    // does not change the order, but _pakai_tex stores a found entry again and so renews it.
    hapus(kunci);
    _isi.emplace_back(kunci, std::move(e));
    while (_isi.size() > _maks) _isi.pop_front();
}

// The pointer leads into _isi and must not be used after simpan or hapus has removed that entry.
const EntriCache* CacheMemori::cari(const std::string& kunci) const {
    for (const auto& [k, e] : _isi)
        if (k == kunci) return &e;
    return nullptr;
}

void CacheMemori::hapus(const std::string& kunci) {
    std::erase_if(_isi, [&](const auto& p) { return p.first == kunci; });
}

std::vector<std::string> CacheMemori::kunci() const {
    std::vector<std::string> out;
    for (const auto& p : _isi) out.push_back(p.first);
    return out;
}

const char* teks_asal(Asal a) {
    switch (a) {
        case Asal::MEMORI: return "memori";
        case Asal::BERKAS: return "berkas";
        case Asal::PAKET: return "paket";
        case Asal::SUSUN: return "susun";
    }
    return "?";
}

// ---- the picture ----

GambarMinimap::GambarMinimap() : _folder_cache(mesin::user_data_dir() / "minimap") {}

GambarMinimap::~GambarMinimap() = default;

// The world is borrowed, not owned. While tile_disiapkan returns true, langkah holds back the
// composing. Nothing is reset here: a change of map shows in the key that langkah and tekstur_peta
// compare.
void GambarMinimap::set_dunia(const dunia::Dunia* d, std::function<bool()> tile_disiapkan) {
    _dunia = d;
    _tile_disiapkan = std::move(tile_disiapkan);
}

void GambarMinimap::set_tile(aset::QvAssets* tile) {
    _tile = tile;
    // These three hold results derived from the tile source, so they go at every call, even when
    // the folder is the same and the finished pictures can stay.
    _kecil.clear();
    _rata.clear();
    _tumpukan.clear();
    if (!tile || tile->folder() == _folder_data) return;
    // Pictures of another data folder (other tiles) are not this folder's.
    _folder_data = tile->folder();
    _paket = aset::QvPaketMinimap::muat(_folder_data);
    _tag_tile = tag_tile_folder(_folder_data);
    _cache.kosongkan();
    // Forgetting which keys were tried lets each map look in the cache folder and in the new pack
    // again.
    _coba_berkas.clear();
    _coba_paket.clear();
    _terverifikasi.clear();
    _tex.reset();
    _kunci_tex.clear();
    _bangun.reset();
}

// Ends the session's work but keeps the memory cache and the sets of tried and verified keys, so
// coming back to a map can find its picture at once. A load still running is not stopped;
// _selesai_muat checks its key on arrival.
void GambarMinimap::kosongkan_sesi() {
    _tex.reset();
    _kunci_tex.clear();
    _sidik_tex.reset();
    _skala = 0;
    _verifikasi = false;
    _cek.reset();
    _bangun.reset();
    _kunci_muat.clear();
}

std::shared_ptr<mesin::Texture> GambarMinimap::tekstur_peta() const {
    // Between a change of map and the next picture _tex still shows the former map; the key check
    // keeps it from being handed out.
    if (!_tex || !_dunia || _kunci_tex != kunci_sekarang()) return nullptr;
    return _tex;
}

std::string GambarMinimap::kunci_sekarang() const {
    return _dunia ? kunci_peta(_dunia->map_title, _dunia->map_w, _dunia->map_h) : std::string();
}

bool GambarMinimap::_siap_dunia() const {
    return _dunia && _tile && _dunia->map_w > 0 && _dunia->map_h > 0 && _dunia->cells.jumlah() > 0;
}

bool GambarMinimap::_besar() const { return (int64_t)_dunia->map_w * _dunia->map_h >= PETAK_BESAR; }

// The whole fingerprint in one call, without a budget. With no world, or one too large for a
// picture, it is the value of an empty hash.
uint32_t GambarMinimap::sidik_isi() const {
    SidikJalan s;
    if (_dunia && gambar_boleh(_dunia->map_w, _dunia->map_h)) _lanjut_sidik(s, 0, INT64_MAX);
    return s.h.value();
}

// Carries the fingerprint on from s.i, row by row, and returns true once the last cell is in. The
// state is kept in s, so a pass split over many frames gives the same value as a single one.
bool GambarMinimap::_lanjut_sidik(SidikJalan& s, int64_t t0, int64_t anggaran) const {
    const int w = _dunia->map_w;
    const int64_t n = (int64_t)w * _dunia->map_h;
    while (s.i < n) {
        if (auto c = _dunia->cells.di((int)(s.i % w), (int)(s.i / w))) {
            for (uint16_t v : *c) s.h.add(v);
        } else {
            // A missing cell adds -1, which no uint16_t value can be, and so is told apart from a
            // cell of zeros.
            s.h.add(-1);
        }
        // The clock is read once per 256 cells, so each call makes progress even when the budget
        // is already spent.
        if ((++s.i & 255) == 0 && s.i < n && sekarang_usec() - t0 >= anggaran) return false;
    }
    return true;
}

// True when every cell is there, or when their number has not changed for SEL_TENANG_DETIK
// seconds, so a map whose remaining cells do not come still gets a picture. A new count only
// restarts the wait.
bool GambarMinimap::_sel_lengkap() {
    const int64_t n = _dunia->cells.jumlah();
    if (n >= (int64_t)_dunia->map_w * _dunia->map_h) return true;
    const int64_t t = mesin::Clock::msec();
    if (n != _jumlah_sel) {
        _jumlah_sel = n;
        _jumlah_sejak = t;
        return false;
    }
    return t - _jumlah_sejak >= (int64_t)(SEL_TENANG_DETIK * 1000);
}

void GambarMinimap::langkah() {
    if (!_siap_dunia()) return;
    const int64_t t0 = sekarang_usec();
    const std::string k = kunci_sekarang();
    const bool ada_tex = _tex && _kunci_tex == k;
    const bool boleh = gambar_boleh(_dunia->map_w, _dunia->map_h);

    // The world's change counter has moved since this picture was made: have the fingerprint
    // checked again before the picture counts as verified.
    if (ada_tex && !_bangun && !_verifikasi && _dunia->isi_berubah != _isi_tex && boleh) {
        _verifikasi = true;
        _terverifikasi.erase(k);
    }
    if (!_bangun && !ada_tex) {
        // True means that a picture was taken or its load is still running, so composing has to
        // wait.
        if (_coba_cache(k)) return;
        if (!_sel_lengkap()) return;
        _mulai(k);
    } else if (!_bangun && _verifikasi && ada_tex) {
        if (!_sel_lengkap()) return;
        // Cells that changed meanwhile start the fingerprint again.
        if (!_cek || _cek->kunci != k || _cek->isi != _dunia->isi_berubah) _cek = SidikJalan{k, _dunia->isi_berubah, {}, 0};
        if (!_lanjut_sidik(*_cek, t0, _anggaran_usec)) {
            _terlama_usec = std::max(_terlama_usec, sekarang_usec() - t0);
            return;
        }
        _isi_tex = _cek->isi;
        const uint32_t s = _cek->h.value();
        _cek.reset();
        _verifikasi = false;
        if (_sidik_tex && *_sidik_tex == s) {
            _terverifikasi.insert(k);
        } else {
            log_line(strf("[minimap] isi %s berubah (%s -> %s), disusun ulang", k.c_str(),
                          _sidik_tex ? teks_sidik(*_sidik_tex).c_str() : "-", teks_sidik(s).c_str()));
            // The outdated entry leaves the cache, but _tex is kept and stays visible until the
            // new picture replaces it.
            _cache.hapus(k);
            _mulai(k);
        }
    }
    if (_bangun) {
        // The world has moved to another map. Its tasks may still finish, but their build number
        // no longer matches anything.
        if (_bangun->kunci != k) {
            _bangun.reset();
        } else if (!_bangun->selesai && !(_tile_disiapkan && _tile_disiapkan())) {
            _lanjut_susun(t0);
        }
    }
    _terlama_usec = std::max(_terlama_usec, sekarang_usec() - t0);
}

// Tries the stored pictures from quickest to slowest. False tells langkah to compose; the cache
// folder and the pack are each tried once per key, so a failed load cannot repeat endlessly.
bool GambarMinimap::_coba_cache(const std::string& k) {
    const int64_t mulai = mesin::Clock::msec();
    if (const EntriCache* e = _cache.cari(k)) {
        // A copy is needed: _pakai_tex stores under the same key and thereby removes the entry
        // that e points to.
        EntriCache salin = *e;
        _pakai_tex(k, salin.tex, salin.skala, salin.sidik, Asal::MEMORI, mulai);
        // Has to follow _pakai_tex, which clears _verifikasi.
        if (!_terverifikasi.count(k) && gambar_boleh(_dunia->map_w, _dunia->map_h)) _verifikasi = true;
        return true;
    }
    // One load at a time. If the running one belongs to another map, false lets this map go on to
    // composing.
    if (!_kunci_muat.empty()) return _kunci_muat == k;
    const int w = _dunia->map_w, h = _dunia->map_h, id = _dunia->map_id;
    if (!gambar_boleh(w, h)) return false;
    const int p = tpx_untuk(w, h);
    // Expires together with this object, so a result that arrives later does not touch it.
    std::weak_ptr<bool> hidup = _hidup;

    // Everything the worker needs, by value. The cache folder search uses awalan and tag; the pack
    // uses posisi, panjang and sidik.
    struct Minta {
        std::filesystem::path berkas;  // the pack, or the cache folder
        std::string awalan;
        uint32_t tag = 0;
        uint32_t posisi = 0, panjang = 0;
        std::optional<uint32_t> sidik;
        int lebar_px = 0, tinggi_px = 0;
    };
    // ada with an empty picture means that something was found but could not be used, which
    // _selesai_muat logs; without ada the search ends silently.
    struct Muat {
        bool ada = false;
        HasilMuat h;
    };
    auto selesai = [this, hidup, mulai](uint64_t, Muat&& m) {
        if (hidup.expired()) return;
        // Cleared even when nothing was found, so the next step can go on to the next source.
        if (m.h.kunci == _kunci_muat) _kunci_muat.clear();
        if (m.ada) _selesai_muat(std::move(m.h), mulai);
    };
    auto ukuran_cocok = [](const mesin::Image& img, const Minta& in) {
        return img.width() == in.lebar_px && img.height() == in.tinggi_px;
    };

    // Only maps of at least PETAK_BESAR cells are looked up here, as only these get a fingerprint
    // when composed and are written to the folder.
    if ((int64_t)w * h >= PETAK_BESAR && !_coba_berkas.count(k)) {
        _coba_berkas.insert(k);
        Minta in{_folder_cache, awalan_berkas(id, w, h), _tag_tile, 0, 0, std::nullopt, w * p, h * p};
        _kunci_muat = k;
        mesin::Tasks::main().start<Minta, Muat>(
            0, std::move(in),
            [k, ukuran_cocok](Minta& m_in) {
                Muat m;
                m.h.kunci = k;
                m.h.asal = Asal::BERKAS;
                for (const std::string& nama : mesin::list_dir(m_in.berkas)) {
                    auto cocok = baca_nama_berkas(nama, m_in.awalan);
                    // A picture made with other tiles has another tag and is passed over.
                    if (!cocok || cocok->second != m_in.tag) continue;
                    m.ada = true;
                    m.h.sidik = cocok->first;
                    auto b = mesin::read_file(m_in.berkas / mesin::path_from_utf8(nama));
                    if (!b || !mesin::Image::decode_with_levels(*b, m.h.gambar, m.h.level) ||
                        !ukuran_cocok(m.h.gambar, m_in)) {
                        m.h.gambar = {};
                        m.h.level.clear();
                    }
                    break;
                }
                return m;
            },
            selesai);
        return true;
    }
    if (_paket && !_coba_paket.count(k)) {
        _coba_paket.insert(k);
        auto e = _paket->entri(id, w, h);
        // A pack picture at another scale would not match the size that the rest of the code works
        // out from tpx_untuk.
        if (e && e->px_per_petak == p) {
            Minta in{_paket->berkas(), {}, 0, e->posisi, e->panjang, e->sidik, w * p, h * p};
            _kunci_muat = k;
            mesin::Tasks::main().start<Minta, Muat>(
                0, std::move(in),
                [k, ukuran_cocok](Minta& m_in) {
                    Muat m;
                    m.ada = true;
                    m.h.kunci = k;
                    m.h.asal = Asal::PAKET;
                    m.h.sidik = m_in.sidik;
                    if (auto img = aset::QvPaketMinimap::baca_gambar(m_in.berkas, m_in.posisi, m_in.panjang);
                        img && ukuran_cocok(*img, m_in)) {
                        m.h.gambar = std::move(*img);
                        // Halving on the worker leaves only the copying of finished levels to the
                        // frame loop.
                        m.h.level = mesin::Texture::mipmap_levels(m.h.gambar);
                    }
                    return m;
                },
                selesai);
            return true;
        }
    }
    return false;
}

void GambarMinimap::_selesai_muat(HasilMuat&& h, int64_t mulai_msec) {
    // Nothing is set here; the key is already marked as tried, so the next step moves on to
    // another source or composes.
    if (h.gambar.empty()) {
        log_line(strf("[minimap] gambar %s dari %s rusak, disusun ulang", h.kunci.c_str(), teks_asal(h.asal)));
        return;
    }
    // A result for a map no longer shown, or one that arrives while a picture is being composed,
    // is dropped.
    if (!_dunia || h.kunci != kunci_sekarang() || _bangun) return;
    const float skala = (float)tpx_untuk(_dunia->map_w, _dunia->map_h);
    auto tex = mesin::Texture::from_levels(std::move(h.gambar), std::move(h.level), opsi_tex());
    _pakai_tex(h.kunci, std::move(tex), skala, h.sidik, h.asal, mulai_msec);
    // A stored picture is compared with the live cells once they are complete.
    _verifikasi = true;
}

// Makes a stored picture the current one and enters it in the memory cache. It leaves _verifikasi
// off; callers that want the comparison switch it on afterwards.
void GambarMinimap::_pakai_tex(const std::string& k, std::shared_ptr<mesin::Texture> tex, float skala,
                               std::optional<uint32_t> sidik, Asal asal, int64_t mulai_msec) {
    _tex = tex;
    _kunci_tex = k;
    _skala = skala;
    _sidik_tex = sidik;
    _asal_tex = asal;
    _verifikasi = false;
    // Remembers the change counter of this moment, so langkah reacts only to changes after it.
    _isi_tex = _dunia ? _dunia->isi_berubah : 0;
    _cache.simpan(k, {std::move(tex), skala, sidik});
    log_line(strf("[minimap] %s dari cache %s, %d ms", k.c_str(), teks_asal(asal),
                  (int)(mesin::Clock::msec() - mulai_msec)));
    peta_siap.emit();
}

// Starts a new composition and replaces a running one. The fresh number makes callbacks of earlier
// builds fall through.
void GambarMinimap::_mulai(const std::string& k) {
    Bangun b;
    b.kunci = k;
    b.mulai_msec = mesin::Clock::msec();
    b.nomor = ++_nomor_bangun;
    const int w = _dunia->map_w, h = _dunia->map_h;
    if (gambar_boleh(w, h)) {
        b.px = tpx_untuk(w, h);
        // Smaller maps carry no fingerprint: their pictures go neither to the memory cache nor to
        // a file, and a later change of cells always composes them anew.
        if (_besar()) b.sidik_jalan = SidikJalan{k, _dunia->isi_berubah, {}, 0};
        b.lebar_px = w * b.px;
        b.tinggi_px = h * b.px;
    } else {
        // One pixel per sampled cell, each side within SISI_MAKS.
        b.kasar = true;
        b.px = 1;
        // Rounded up so that the longer side fits. If SISI_MAKS were 1000, a side of 2500 would
        // take every 3rd cell and give 834 pixels.
        b.langkah_sel = (int)((std::max(w, h) + SISI_MAKS - 1) / SISI_MAKS);
        b.lebar_px = (w + b.langkah_sel - 1) / b.langkah_sel;
        b.tinggi_px = (h + b.langkah_sel - 1) / b.langkah_sel;
        log_line(strf("[minimap] %s terlalu besar untuk gambar, gambar kasar %dx%d px", k.c_str(), b.lebar_px,
                      b.tinggi_px));
    }
    // Filling megabytes takes longer than a step's budget: a worker makes
    // the opaque black picture while the fingerprint is taken.
    std::weak_ptr<bool> hidup = _hidup;
    mesin::Tasks::main().start<std::pair<int, int>, mesin::Image>(
        b.nomor, {b.lebar_px, b.tinggi_px},
        [](std::pair<int, int>& u) { return mesin::Image(u.first, u.second, {0, 0, 0, 255}); },
        [this, hidup](uint64_t no, mesin::Image&& img) {
            if (!hidup.expired() && _bangun && _bangun->nomor == no) _bangun->gambar = std::move(img);
        });
    // Taken at the start, not at the end: cells that change during the composing then differ from
    // this value and cause a check afterwards.
    _isi_tex = _dunia->isi_berubah;
    // The scaled tiles are keyed without their pixel size, so they must go before a build that may
    // use another scale.
    _kecil.clear();
    _bangun = std::move(b);
}

// Continues the build where the last call stopped: first the fingerprint, then the ground of all
// cells, then the objects. t0 is the start of the whole step, so these parts share one budget.
void GambarMinimap::_lanjut_susun(int64_t t0) {
    Bangun& b = *_bangun;
    if (b.sidik_jalan) {
        if (!_lanjut_sidik(*b.sidik_jalan, t0, _anggaran_usec)) return;
        b.sidik = b.sidik_jalan->h.value();
        b.sidik_jalan.reset();
    }
    if (b.gambar.empty()) return;  // the worker has not made the picture yet
    const int kolom_n = b.kasar ? b.gambar.width() : _dunia->map_w;
    const int baris_n = b.kasar ? b.gambar.height() : _dunia->map_h;
    int n = 0;
    while (true) {
        if (b.baris >= baris_n) {
            // Objects wait until the whole ground is done, because a ground tile may reach into
            // neighbouring cells and would cover what stands there. The coarse picture has a
            // single pass.
            if (b.fase == 0 && !b.kasar) {
                b.fase = 1;
                b.baris = 0;
                b.kolom = 0;
                continue;
            }
            break;
        }
        if (b.kasar) _susun_kasar(b.kolom, b.baris);
        else _susun_sel(b.kolom, b.baris);
        if (++b.kolom >= kolom_n) {
            b.kolom = 0;
            ++b.baris;
        }
        // Column, row and phase are already advanced, so returning here loses nothing. n starts at
        // 0 in each call, which guarantees at least SEL_PER_CEK cells per call unless the picture
        // ends first.
        if (++n % SEL_PER_CEK == 0 && sekarang_usec() - t0 >= _anggaran_usec) return;
    }
    // Every row of both phases is drawn: the mipmaps are made off the frame loop.
    b.selesai = true;
    // The picture moves to the worker; selesai, set just before, keeps langkah from drawing into
    // the emptied build.
    HasilMuat in;
    in.kunci = b.kunci;
    in.asal = Asal::SUSUN;
    in.gambar = std::move(b.gambar);
    in.sidik = b.sidik;
    const uint64_t nomor = b.nomor;
    std::weak_ptr<bool> hidup = _hidup;
    mesin::Tasks::main().start<HasilMuat, HasilMuat>(
        nomor, std::move(in),
        [](HasilMuat& h) {
            h.level = mesin::Texture::mipmap_levels(h.gambar);
            // Encoded only with a fingerprint, since the file name needs one and other pictures
            // are not written.
            if (h.sidik) h.berkas = mesin::Image::encode_with_levels(h.gambar, h.level);
            return std::move(h);
        },
        [this, hidup](uint64_t no, HasilMuat&& h) {
            if (!hidup.expired()) _selesai_susun(no, std::move(h));
        });
}

void GambarMinimap::_selesai_susun(uint64_t nomor, HasilMuat&& h) {
    // The build was dropped or replaced in the meantime.
    if (!_bangun || _bangun->nomor != nomor) return;
    if (!_dunia || h.kunci != kunci_sekarang()) {
        _bangun.reset();
        return;
    }
    const Bangun b = std::move(*_bangun);
    _bangun.reset();
    const int lebar = h.gambar.width(), tinggi = h.gambar.height();
    _tex = mesin::Texture::from_levels(std::move(h.gambar), std::move(h.level), opsi_tex());
    _kunci_tex = b.kunci;
    // Pixels per cell in both cases; a coarse picture that takes every 3rd cell has about 0.33.
    _skala = b.kasar ? 1.0f / (float)b.langkah_sel : (float)b.px;
    _sidik_tex = b.sidik;
    _asal_tex = Asal::SUSUN;
    _verifikasi = false;
    log_line(strf("[minimap] %s siap: %dx%d px, %d ms", b.kunci.c_str(), lebar, tinggi,
                  (int)(mesin::Clock::msec() - b.mulai_msec)));
    if (b.sidik) {
        _cache.simpan(b.kunci, {_tex, _skala, b.sidik});
        _simpan_berkas(std::move(h.berkas), *b.sidik);
        // The file for this key is being written anew, so it may be read again should the memory
        // cache lose the entry.
        _coba_berkas.erase(b.kunci);
        _terverifikasi.insert(b.kunci);
    } else if (b.kasar) {
        // A coarse picture is kept in memory without a fingerprint, never as a file.
        _cache.simpan(b.kunci, {_tex, _skala, std::nullopt});
    }
    peta_siap.emit();
}

void GambarMinimap::_simpan_berkas(std::vector<uint8_t> isi, uint32_t sidik) {
    struct Simpan {
        std::filesystem::path folder;
        int id = 0, lebar = 0, tinggi = 0;
        std::string nama;
        std::vector<uint8_t> isi;
    };
    // Copied here so that the worker does not read the world while the frame loop may change it.
    const int id = _dunia->map_id, w = _dunia->map_w, h = _dunia->map_h;
    Simpan in{_folder_cache, id, w, h, nama_berkas(id, w, h, sidik, _tag_tile), std::move(isi)};
    mesin::Tasks::main().start<Simpan, bool>(
        0, std::move(in),
        [](Simpan& s) {
            if (!mesin::make_dirs(s.folder)) return false;
            // Writing comes before deleting: if it fails, the files already there remain.
            if (s.isi.empty() || !mesin::write_file_atomic(s.folder / mesin::path_from_utf8(s.nama), s.isi))
                return false;
            // One file per map number and size: the new one replaces the
            // others, also those an older version wrote.
            for (const std::string& nama : mesin::list_dir(s.folder))
                if (nama != s.nama && berkas_peta_ini(nama, s.id, s.lebar, s.tinggi))
                    mesin::remove_file(s.folder / mesin::path_from_utf8(nama));
            batasi_folder(s.folder, BERKAS_CACHE_MAKS);
            return true;
        },
        [](uint64_t, bool&& ok) {
            if (!ok) log_line("[minimap] gambar tidak bisa disimpan ke cache");
        });
}

// Draws one cell in the current phase: the ground tile is copied, objects are blended over it. A
// missing cell or a number of 0 leaves the picture as it is.
void GambarMinimap::_susun_sel(int x, int y) {
    auto s = _dunia->cells.di(x, y);
    if (!s) return;
    Bangun& b = *_bangun;
    const int p = b.px;
    if (b.fase == 0) {
        if ((*s)[0] == 0) return;
        if (const TileKecil* t = _tile_kecil("tile", (*s)[0], p))
            b.gambar.blit_rect(t->img, {0, 0, t->img.width(), t->img.height()}, x * p + t->ox, y * p + t->oy);
        return;
    }
    const int objek = (*s)[2];
    if (objek == 0) return;
    const std::vector<int>& tumpuk = _tumpukan_objek(objek);
    // The first tile stands on the cell itself and each further one a cell higher: for y = 5 the
    // third (i = 2) is drawn at row 3.
    for (size_t i = 0; i < tumpuk.size(); ++i)
        if (const TileKecil* t = _tile_kecil("tilec", tumpuk[i], p))
            b.gambar.blend_rect(t->img, {0, 0, t->img.width(), t->img.height()}, x * p + t->ox,
                                (y - (int)i) * p + t->oy);
}

// Colours one pixel from the first cell of its block; with a step of 3, pixel 10 reads cell 30.
// Without a colour the pixel keeps the black it was made with.
void GambarMinimap::_susun_kasar(int kx, int ky) {
    Bangun& b = *_bangun;
    auto s = _dunia->cells.di(kx * b.langkah_sel, ky * b.langkah_sel);
    if (!s) return;
    std::optional<mesin::Color> c = warna_objek((*s)[2]);
    // An object that is mostly see-through does not hide the ground, whose colour is then used
    // instead.
    if (c && c->a <= 0.4f) c.reset();
    if (!c && (*s)[0] != 0) c = warna_rata("tile", (*s)[0]);
    if (!c) return;
    auto u8 = [](float v) { return (uint8_t)std::lround(std::clamp(v, 0.0f, 1.0f) * 255); };
    b.gambar.set_pixel(kx, ky, {u8(c->r), u8(c->g), u8(c->b), 255});
}

// The list of tiles for an object, asked for once and then kept until set_tile; without a tile
// source it is empty.
const std::vector<int>& GambarMinimap::_tumpukan_objek(int objek) {
    auto it = _tumpukan.find(objek);
    if (it == _tumpukan.end()) it = _tumpukan.emplace(objek, _tile ? _tile->object_tiles(objek) : std::vector<int>{}).first;
    return it->second;
}

std::optional<mesin::Color> GambarMinimap::warna_objek(int objek) {
    if (objek == 0 || !_tile) return std::nullopt;
    const std::vector<int>& t = _tumpukan_objek(objek);
    // The first tile, the one on the object's own cell, stands for the whole stack.
    return t.empty() ? std::nullopt : warna_rata("tilec", t[0]);
}

// Gives a tile shrunk to px pixels per cell, or null. A failure is stored as well, so a missing
// image is not requested again for every cell.
const GambarMinimap::TileKecil* GambarMinimap::_tile_kecil(const char* prefix, int nomor, int px) {
    auto kunci = std::make_pair(std::string(prefix), nomor);
    auto it = _kecil.find(kunci);
    if (it == _kecil.end()) {
        std::optional<TileKecil> t;
        if (nomor > 0) {
            if (auto img = _tile->tile_image(prefix, nomor); img && !img->empty()) {
                // One factor for image and offset keeps the tile in place relative to its cell;
                // sides that would round to 0 become 1.
                const double s = px / (double)TILE;
                const int w = std::max(1, (int)std::lround(img->width() * s));
                const int h = std::max(1, (int)std::lround(img->height() * s));
                const mesin::Vec2 o = _tile->tile_offset(prefix, nomor);
                t = TileKecil{img->resized(w, h, mesin::ResizeFilter::Lanczos), (int)std::lround(o.x * s),
                              (int)std::lround(o.y * s)};
                if (t->img.empty()) t.reset();
            }
        }
        it = _kecil.emplace(kunci, std::move(t)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Average colour of a tile, kept per prefix and number. A tile that is missing or fully
// transparent has none, and that answer is kept too.
std::optional<mesin::Color> GambarMinimap::warna_rata(const char* prefix, int nomor) {
    auto kunci = std::make_pair(std::string(prefix), nomor);
    if (auto it = _rata.find(kunci); it != _rata.end()) return it->second;
    std::optional<mesin::Color> c;
    if (_tile && nomor > 0) {
        if (auto img = _tile->tile_image(prefix, nomor); img && !img->empty()) {
            // The one-pixel shrink: colours weighted by their opacity.
            double r = 0, g = 0, bl = 0, a = 0;
            const uint8_t* d = img->data();
            const size_t n = (size_t)img->width() * img->height();
            for (size_t i = 0; i < n; ++i, d += 4) {
                const double al = d[3] / 255.0;
                r += d[0] * al;
                g += d[1] * al;
                bl += d[2] * al;
                a += al;
            }
            // Colour is divided by the summed opacity, alpha by the pixel count: one opaque red
            // pixel among three clear ones gives full red with alpha 0.25, which _susun_kasar
            // would skip for an object.
            if (a > 0) c = mesin::Color((float)(r / a / 255), (float)(g / a / 255), (float)(bl / a / 255), (float)(a / n));
        }
    }
    _rata.emplace(kunci, c);
    return c;
}

}  // namespace peta
