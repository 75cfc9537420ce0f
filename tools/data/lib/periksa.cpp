/*
 * Decodes the scrambled effect and item tables into plain numbers, so that what was written can be
 * compared with what was meant. Each 8-byte group yields one 32-bit value. The effect reader
 * decodes the whole table and then parses it as a stream, while the item reader picks out just the
 * groups it needs. Both stop quietly where the data is cut short and return what they have.
 */
#include "data/lib/periksa.h"

#include <cmath>
#include <cstring>

#include "aset/acak.h"
#include "aset/pembaca.h"
#include "data/lib/format.h"

namespace data {

std::vector<EfekTerbaca> baca_tabel_efek(std::span<const uint8_t> berkas) {
    aset::KunciAcak kunci;
    Bytes b;
    for (size_t pos = 0; pos + 8 <= berkas.size(); pos += 8) put_u32(b, *kunci.buka(berkas, pos));
    aset::Pembaca p(b);
    std::vector<EfekTerbaca> hasil(1);
    int32_t n = p.s32();
    for (int32_t i = 0; i < n && p.cukup(28); ++i) {
        EfekTerbaca e;
        p.s32();
        int32_t f = p.s32();
        // Either form of the header fills the 28 bytes checked above. When the first count is 0,
        // the count is read from byte 16 instead and the loop stays unset.
        if (f != 0) {
            e.loop_awal = p.s32();
            e.loop_akhir = p.s32();
            p.lewati(12);
        } else {
            p.lewati(8);
            f = p.s32();
            p.lewati(8);
        }
        auto ambil = [&](int32_t no) {
            FrameEfekTerbaca fr;
            fr.frame = no;
            int32_t w = p.s32();
            fr.waktu = w <= 0 ? 100 : w;
            uint32_t bit = p.u32();
            float t;
            std::memcpy(&t, &bit, 4);
            fr.alpha = (std::isfinite(t) && t > 0 && t <= 1) ? 1 - t : 1;
            p.lewati(4);
            e.frame.push_back(fr);
        };
        bool pindai = false;
        for (int32_t k = 0; k < f && p.cukup(16); ++k) {
            int32_t no = p.s32();
            if (no == -1) {
                p.lewati(12);
                pindai = true;
                break;
            }
            ambil(no);
        }
        if (pindai)
            while (p.cukup(16)) {
                size_t awal = p.pos();
                int32_t no = p.s32();
                // The next record opens with its own number, i + 1, so the scan steps back and
                // leaves it to the outer loop.
                if (no == i + 1) {
                    p.seek(awal);
                    break;
                }
                if (no == -1) {
                    p.lewati(12);
                    continue;
                }
                ambil(no);
            }
        if (!(e.loop_awal >= 0 && e.loop_akhir >= e.loop_awal && e.loop_akhir < (int)e.frame.size()))
            e.loop_awal = e.loop_akhir = -1;
        hasil.push_back(std::move(e));
    }
    return hasil;
}

std::vector<int> baca_tabel_item(std::span<const uint8_t> berkas) {
    aset::KunciAcak kunci;
    std::vector<int> hasil;
    auto n = kunci.buka(berkas, 0);
    if (!n) return hasil;
    for (uint32_t k = 0; k < *n; ++k) {
        // Records of 40 bytes follow an 8-byte header: record 2 starts at 88.
        size_t awal = 8 + 40 * (size_t)k;
        if (awal + 40 > berkas.size()) break;
        hasil.push_back((int)*kunci.buka(berkas, awal + 8));
    }
    return hasil;
}

}  // namespace data
