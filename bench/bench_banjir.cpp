// Floods, each against the quiet town (the busiest view, nobody in it) in
// the same run:
//   500 players and creatures and 200 effects in view      frame time
//   10,000 objects messages handled in one frame            frame time
//   a map announced as 65535 x 65535, the frame loop on     frame time, and
//                                                           the memory it took
//   1,000 chat lines a second for 10 s into the chat box    frame time; its first
//   over the town                                           and tenth second, and
//                                                           the memory between
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

#include "bench_bantu.h"
#include "bench_kota.h"
#include "gui/control.h"
#include "mesin/canvas.h"
#include "mesin/log.h"
#include "ui/kotak_chat.h"

namespace {

// One object record of an objects message (opcode 7): x, y, type byte, id,
// look word, colour, direction, a byte not used, no effects.
void tambah_objek(std::vector<uint8_t>& d, int x, int y, uint32_t id, int look) {
    auto u16 = [&](int v) {
        d.push_back((uint8_t)(v >> 8));
        d.push_back((uint8_t)v);
    };
    u16(x);
    u16(y);
    d.push_back(3);
    for (int s = 24; s >= 0; s -= 8) d.push_back((uint8_t)(id >> s));
    u16(0x8000 + look);
    d.insert(d.end(), {7, 2, 0, 0});
}

// A deciphered map-phase frame: marker, length, opcode, sequence, data, tail.
std::vector<uint8_t> bingkai(int op, const std::vector<uint8_t>& data) {
    const size_t L = 2 + data.size() + 3;
    std::vector<uint8_t> f{170, (uint8_t)(L >> 8), (uint8_t)L, (uint8_t)op, 0};
    f.insert(f.end(), data.begin(), data.end());
    f.insert(f.end(), {0, 0, 0});
    return f;
}

struct Banjir {
    mesin::Canvas& canvas;
    std::function<void()> sync;
    int frames, pairs;

    void frame(Kota& k) {
        k.d.frame(1.0 / 60);
        canvas.begin_frame({}, mesin::colors::black);
        k.gd._gambar_ulang();
        k.gd.gambar(canvas);
        canvas.end_frame();
        canvas.present();
    }

    // a's frames against the quiet town's, interleaved.
    HasilPasangan lawan_tenang(Kota& tenang, const std::function<void()>& a, int n) {
        Senyap senyap;
        ukur(a, std::max(1, n / 5), sync);
        ukur([&] { frame(tenang); }, std::max(1, n / 5), sync);
        return pasangkan([&] { return ukur(a, n, sync); }, [&] { return ukur([&] { frame(tenang); }, n, sync); },
                         pairs);
    }
};

}  // namespace

void bench_banjir(mesin::Canvas& canvas, const std::function<void()>& sync, int frames, int pairs) {
    Kota tenang;
    {
        Senyap senyap;
        if (!tenang.siapkan()) return;
        tenang.d.kamera = tenang.pandangan_terbanyak();
        tenang.d.frame(0);
        while (tenang.gd.tile_sedang_disiapkan()) tenang.gd._siapkan_tile_sebagian();
    }
    Banjir b{canvas, sync, frames, pairs};

    // 500 entities and 200 effects: half on cells, half on entities.
    {
        Kota ramai;
        {
            Senyap senyap;
            if (!ramai.siapkan_dari(tenang.folder)) return;
            ramai.d.kamera = tenang.d.kamera;
            ramai.isi(500, 4242);
            const int jenis = std::max(1, ramai.efek->jumlah_efek());
            const mesin::IRect a = ramai.d._visible_cells();
            for (int i = 0; i < 100; ++i) {
                ramai.d.on_efek_petak(1 + i % jenis, 600, a.x + 1 + i % std::max(1, a.w - 2),
                                      a.y + 1 + (i * 7) % std::max(1, a.h - 2));
                ramai.d.on_efek((uint32_t)(1 + i * 5), 1 + (i * 3) % jenis, 600);
            }
        }
        const HasilPasangan h = b.lawan_tenang(tenang, [&] { b.frame(ramai); }, frames);
        b.frame(ramai);
        std::printf("info flood_entities %d entities, %d draw calls\n", (int)ramai.d.entities.size(),
                    canvas.draw_calls());
        cetak_pasangan("flood_entities_vs_town", "flood_500_entities_200_effects", "town_quiet", "ms/frame", h);
        std::printf("time flood_per_entity %.4f ms/frame cpu %.4f ms/frame\n", (h.a.wall - h.b.wall) / 700,
                    (h.a.cpu - h.b.cpu) / 700);
        std::fflush(stdout);
    }

    // 10,000 objects messages, one object each, handled in one frame: the
    // same ids each time at new places all over the map.
    {
        Kota banyak;
        {
            Senyap senyap;
            if (!banyak.siapkan_dari(tenang.folder)) return;
            banyak.d.kamera = tenang.d.kamera;
        }
        std::mt19937 acak(99);
        std::vector<std::vector<uint8_t>> pesan;
        auto baru = [&] {
            pesan.clear();
            for (uint32_t id = 1; id <= 10000; ++id) {
                std::vector<uint8_t> d{0, 1};
                tambah_objek(d, (int)(acak() % (uint32_t)banyak.d.map_w), (int)(acak() % (uint32_t)banyak.d.map_h),
                             id, (int)(id % data::JUMLAH_RUPA));
                pesan.push_back(bingkai(7, d));
            }
        };
        baru();
        const HasilPasangan h = b.lawan_tenang(
            tenang,
            [&] {
                for (const auto& f : pesan) banyak.client.dispatch(f);
                b.frame(banyak);
            },
            3);
        cetak_pasangan("flood_objects_10000_vs_town", "flood_objects_10000_one_frame", "town_quiet", "ms/frame", h);
    }

    // 1,000 chat lines a second (of frame time, 60 frames a second) into
    // the chat box drawn over the town: each line another text, as a busy
    // shout channel brings them. Once the box keeps its bounded log the
    // frame time and the memory stay flat.
    {
        Kota obrol;
        gui::Ui ui;
        ui::KotakChat* chat = nullptr;
        {
            Senyap senyap;
            if (!obrol.siapkan_dari(tenang.folder)) return;
            obrol.d.kamera = tenang.d.kamera;
            ui.set_view_size({1280, 720});
            chat = ui.root().add<ui::KotakChat>();
            chat->set_rect({10, 440, 560, 270});
        }
        constexpr double DT = 1.0 / 60;
        int nomor = 0;
        double jatah = 0;
        const auto frame_chat = [&] {
            for (jatah += 1000 * DT; jatah >= 1; jatah -= 1, ++nomor)
                chat->tambah_chat(mesin::strf("[Shout] Pemain%03d: line %d of the flood", nomor % 500, nomor),
                                  mesin::Color(1, 0.8f, 0.4f));
            obrol.d.frame(DT);
            canvas.begin_frame({}, mesin::colors::black);
            obrol.gd._gambar_ulang();
            obrol.gd.gambar(canvas);
            ui.process(DT);
            ui.draw(canvas);
            canvas.end_frame();
            canvas.present();
        };
        std::vector<Ukur> detik;
        double m1 = 0, m10 = 0;
        {
            Senyap senyap;
            for (int i = 0; i < 10; ++i) {
                detik.push_back(ukur(frame_chat, 60, sync));
                if (i == 0) m1 = memori_resident();
            }
            m10 = memori_resident();
        }
        const HasilPasangan h = b.lawan_tenang(tenang, frame_chat, frames);
        cetak_pasangan("flood_chat_vs_town", "flood_chat_1000_lines_per_s", "town_quiet", "ms/frame", h);
        std::printf("ratio flood_chat_tenth_vs_first_second %.3f\n",
                    detik[0].wall > 0 ? detik[9].wall / detik[0].wall : 0.0);
        std::printf("time flood_chat_first_second %.2f ms/frame cpu %.2f ms/frame\n", detik[0].wall, detik[0].cpu);
        std::printf("time flood_chat_tenth_second %.2f ms/frame cpu %.2f ms/frame\n", detik[9].wall, detik[9].cpu);
        std::printf("time flood_chat_memory_grown %.1f MB (after 1 s to after 10 s, %d lines)\n",
                    (m10 - m1) / 1048576.0, nomor);
        std::fflush(stdout);
    }

    // A map of 65535 x 65535 announced: memory stays flat, frames go on.
    {
        Kota luas;
        double m0 = 0, m1 = 0;
        {
            Senyap senyap;
            if (!luas.siapkan_dari(tenang.folder)) return;
            for (int i = 0; i < 10; ++i) b.frame(luas);
            m0 = memori_resident();
            luas.d.on_map_info(77, "Luas", 65535, 65535);
            luas.d.kamera = {32768 * 48.0f, 32768 * 48.0f};
            for (int i = 0; i < 60; ++i) b.frame(luas);
            m1 = memori_resident();
        }
        const HasilPasangan h = b.lawan_tenang(tenang, [&] { b.frame(luas); }, frames);
        cetak_pasangan("flood_map_65535_vs_town", "flood_map_65535_frame", "town_quiet", "ms/frame", h);
        std::printf("time flood_map_65535_memory_grown %.1f MB\n", (m1 - m0) / 1048576.0);
        std::fflush(stdout);
    }
}
