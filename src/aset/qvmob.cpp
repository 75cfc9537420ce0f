/*
 * Decodes creature models and draws their sprites from numbered archives, or passes requests to
 * the compact pack when mon.dat is absent. sprite caches what _buat makes; _buat turns model,
 * direction and step into a global frame number, finds the archive holding it and gets that
 * through _epf. langkah_diam turns elapsed time into a step of the standing chunk, the same chunk
 * sprite uses when jalan is false.
 */
#include "aset/qvmob.h"

#include <cmath>
#include <string>

#include "aset/pembaca.h"
#include "aset/qvwarna.h"
#include "mesin/log.h"

namespace aset {

std::vector<ModelMob> QvMob::baca_dna(std::span<const uint8_t> data) {
    std::vector<ModelMob> hasil;
    Pembaca p(data);
    uint32_t n = p.u32();
    // Eight bytes are the fixed head of a record: four for the first frame, one for the chunk
    // count, one skipped and two for the palette.
    for (uint32_t i = 0; i < n && p.cukup(8); ++i) {
        ModelMob m;
        m.frame_awal = p.u32();
        int chunks = p.u8();
        p.lewati(1);
        m.palet = p.u16();
        for (int c = 0; c < chunks && p.ok(); ++c) {
            uint16_t blok = p.u16();
            // Each step takes 9 bytes, two 16-bit values and five skipped. Comparing the count
            // with what is left before reserving rejects one the data cannot hold, and the
            // half-read model is dropped.
            if (!p.ok() || p.sisa() / 9 < blok) return hasil;
            std::vector<int> frame, waktu;
            frame.reserve(blok);
            waktu.reserve(blok);
            for (int k = 0; k < blok; ++k) {
                frame.push_back(p.s16());
                waktu.push_back(p.s16());
                p.lewati(5);
            }
            m.chunk.push_back(std::move(frame));
            m.waktu.push_back(std::move(waktu));
        }
        if (!p.ok()) break;
        hasil.push_back(std::move(m));
    }
    return hasil;
}

QvMob::QvMob(std::filesystem::path folder) : _folder(std::move(folder)) {
    QvWarna::siapkan(_folder);
    auto mon = _folder / "mon.dat";
    if (!mesin::exists(mon)) {
        auto path = _folder / "monsters.pwmob";
        if (mesin::exists(path)) {
            _pack = std::make_unique<QvMobPack>(path);
            if (!_pack->ok()) _pack.reset();
        }
        if (_pack) {
            mesin::log_line("[aset] berkas monster asli tidak ada, memakai paket ringkas");
        } else {
            std::string baris = "[aset] aset monster tidak ditemukan di ";
            baris += mesin::path_to_utf8(_folder);
            mesin::log_line(baris);
        }
        return;
    }
    _asli = true;
    mesin::log_line("[aset] memakai berkas monster asli mon*.dat");
    ArsipDat arsip = QvAssets::read_dat(mon);
    if (auto b = arsip.cari("monster.pal")) _palet = baca_palet(*b);
    if (auto b = arsip.cari("monster.dna")) _model = baca_dna(*b);
    // Archives must be numbered without gaps, since the first one that does not open ends the
    // scan: without mon3.dat, mon4.dat is not seen.
    for (int i = 0;; ++i) {
        std::string nama = "mon";
        nama += std::to_string(i);
        nama += ".dat";
        mesin::File f;
        if (!f.open(_folder / nama)) break;
        // Only the count is read here: bytes 4 to 7 give a position, and the two bytes there are
        // the number of frames.
        auto kepala = f.read_at(4, 4);
        Pembaca p(kepala);
        uint32_t pos = p.u32();
        auto jumlah = f.read_at(pos, 2);
        Pembaca pj(jumlah);
        int n = p.ok() ? pj.u16() : 0;
        // An unreadable count is stored as 0 and not skipped, because the index in this list is
        // also the archive number.
        _jumlah_frame.push_back(pj.ok() ? n : 0);
    }
}

std::vector<int> QvMob::berkas_dimuat() const {
    std::vector<int> r;
    for (const auto& e : _epf_cache) r.push_back(e.first);
    return r;
}

// The pointer returned belongs to the cache and may die at the next call that loads another
// archive, so use it before asking again.
const QvAssets::Epf* QvMob::_epf(int berkas) {
    for (const auto& e : _epf_cache)
        if (e.first == berkas) return e.second.get();
    std::string nama = "mon";
    nama += std::to_string(berkas);
    nama += ".dat";
    auto isi = QvAssets::baca_entri_pertama(_folder / nama);
    ++_muat;
    // The entry loaded longest ago goes first; a hit does not move an entry back in the queue.
    if ((int)_epf_cache.size() >= MAX_CACHE) _epf_cache.pop_front();
    _epf_cache.emplace_back(berkas, std::make_unique<QvAssets::Epf>(std::move(isi)));
    return _epf_cache.back().second.get();
}

Sprite QvMob::sprite(int tampilan, int arah, int langkah, int warna, bool jalan) {
    if (_pack) return _pack->sprite(tampilan, arah, langkah, warna, jalan);
    // The key holds the arguments as passed, so directions 0 and 4 are stored apart although they
    // draw the same chunk.
    auto key = std::make_tuple(tampilan, arah, langkah, warna, jalan);
    auto it = _sprite.find(key);
    if (it != _sprite.end()) return it->second;
    Sprite s = _buat(tampilan, arah, langkah, warna, jalan);
    _sprite.emplace(key, s);
    return s;
}

Sprite QvMob::_buat(int tampilan, int arah, int langkah, int warna, bool jalan) {
    if (!_asli || tampilan < 0 || tampilan >= (int)_model.size() || _palet.empty()) return {};
    const ModelMob& m = _model[tampilan];
    // Four chunks, one per direction, follow each base: direction 2 is chunk 7 when walking and
    // chunk 3 when standing.
    size_t c = (size_t)((jalan ? CHUNK_JALAN : CHUNK_DIAM) + mod_positif(arah, 4));
    if (c >= m.chunk.size() || m.chunk[c].empty()) return {};
    const auto& blok = m.chunk[c];
    // The step's frame number is signed and relative to the model's first frame, so the sum is
    // made in 64 bits and may be negative.
    int64_t frame = (int64_t)m.frame_awal + blok[mod_positif(langkah, (int64_t)blok.size())];
    if (frame < 0) return {};
    int berkas = -1;
    // Turns the global number into an archive and a local frame: with counts 100, 50 and 80, frame
    // 120 becomes frame 20 of archive 1.
    for (size_t i = 0; i < _jumlah_frame.size(); ++i) {
        if (frame < _jumlah_frame[i]) {
            berkas = (int)i;
            break;
        }
        frame -= _jumlah_frame[i];
    }
    if (berkas < 0) return {};
    const QvAssets::Epf* epf = _epf(berkas);
    FrameEpf f = epf->frame_signed((int)frame);
    if (f.kosong()) return {};
    Palet pal = QvWarna::palet(_palet[m.palet % _palet.size()], warna, 0, false);
    mesin::Image img = QvAssets::gambar_indeks(f.piksel, f.width, f.height, pal);
    if (img.empty()) return {};
    Sprite s;
    s.tex = mesin::Texture::from_image(std::move(img));
    s.offset = mesin::Vec2((float)f.left, (float)f.top);
    return s;
}

int QvMob::langkah_diam(int tampilan, int arah, double detik) {
    if (_pack) return _pack->langkah_diam(tampilan, arah, detik);
    if (tampilan < 0 || tampilan >= (int)_model.size()) return 0;
    const ModelMob& m = _model[tampilan];
    size_t c = (size_t)(CHUNK_DIAM + mod_positif(arah, 4));
    if (c >= m.waktu.size() || m.waktu[c].size() <= 1) return 0;
    const auto& waktu = m.waktu[c];
    int64_t total = 0;
    // Counting times below 1 as 1 keeps the total above zero for the modulo. Times 100, 0 and 200
    // total 301, and at 100 ms step 1 is shown. The loop below must use the same minimum.
    for (int w : waktu) total += std::max(w, 1);
    int64_t t = mod_positif((int64_t)std::floor(detik * 1000.0), total);
    for (size_t i = 0; i < waktu.size(); ++i) {
        int64_t w = std::max(waktu[i], 1);
        if (w > t) return (int)i;
        t -= w;
    }
    return (int)waktu.size() - 1;
}

}  // namespace aset
