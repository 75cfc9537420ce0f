// The frame-time report: a line pair for a 5 s period with walking or a
// slow frame, nothing (and the breakdown dropped) for a quiet one.
#include <gtest/gtest.h>

#include <string>

#include "antarmuka_rekam.h"
#include "aset/qvassets.h"
#include "aset/qvkinerja.h"
#include "dunia/dunia.h"
#include "dunia/kinerja.h"
#include "mesin/clock.h"
#include "protokol/net.h"
#include "protokol/qvproto.h"

using namespace uji;

namespace {

constexpr double DT = 1.0 / 64;  // 320 frames make exactly 5 s

class LaporanKinerja : public testing::Test {
protected:
    void SetUp() override {
        aset::QvKinerja::ambil();
        k.set_sumber([] {
            dunia::AngkaMesin a;
            a.proses_usec = 2000;
            a.draw_call = 100;
            a.memori_texture = 10 * 1048576;
            a.memori = 200 * 1048576;
            return a;
        });
    }
    // Frames of DT (the last one `terakhir` seconds) with the world's and
    // the network's shares of the breakdown; the log they wrote.
    std::string periode(int frame, double terakhir = DT) {
        testing::internal::CaptureStdout();
        for (int i = 0; i < frame; ++i) {
            aset::QvKinerja::tambah("world", 1000);
            c.waktu_poll.emit(500);
            d.langkah_kinerja.emit(i == frame - 1 ? terakhir : DT);
        }
        return testing::internal::GetCapturedStdout();
    }

    const protokol::QvKunci kunci = protokol::QvKunci::bawaan();
    protokol::QvClient c{kunci};
    AntarmukaRekam ui;
    dunia::Dunia d{c, ui};
    dunia::Kinerja k{d, c, nullptr};
};

}  // namespace

TEST_F(LaporanKinerja, QuietPeriodWritesNothingAndDropsTheBreakdown) {
    EXPECT_EQ(periode(319), "");
    EXPECT_EQ(periode(1), "");  // 5 s reached, no walking, no slow frame
    EXPECT_TRUE(aset::QvKinerja::ambil().empty());
}

TEST_F(LaporanKinerja, WalkingPeriodReportsEveryFigure) {
    periode(10);
    d.kin_gerak = true;
    aset::QvAssets::gambar_dibuat += 3;
    aset::QvAssets::usec_gambar += 4000;
    const std::string log = periode(310);
    EXPECT_EQ(log,
              "[kinerja] 64 fps, frame terlama 16 ms, lambat(>25ms) 0, proses 2.0 ms/frame, draw call 100/frame, "
              "gambar dunia 0.0 ms/frame (lantai 0.0, bayangan 0.0), gambar baru 3 (4 ms), antre tile 0, "
              "memori texture 10 MB, memori 200 MB\n"
              "[kinerja] rincian ms/frame: world 1.0, net 0.5, render cpu 0.0, render gpu 0.0\n");
    EXPECT_FALSE(d.kin_gerak);  // a new period starts
    EXPECT_EQ(periode(320), "");
}

TEST_F(LaporanKinerja, OneSlowFrameMakesThePeriodReport) {
    const std::string log = periode(318, 0.04);  // 317 / 64 s + 40 ms = 4.99 s: not yet
    EXPECT_EQ(log, "");
    const std::string log2 = periode(1);
    EXPECT_NE(log2.find("frame terlama 40 ms, lambat(>25ms) 1,"), std::string::npos) << log2;
    EXPECT_NE(log2.find("[kinerja] rincian ms/frame: "), std::string::npos);
}

TEST_F(LaporanKinerja, TheWorldShareCountsTheTilePreparationAndTheWalkingInput) {
    mesin::Clock::set_manual(true);
    d.langkah_tile.connect([] { mesin::Clock::advance_usec(3000); });
    // Auto-hunt's step stands for the walking input here: it runs at the
    // end of the world's step, once the own tile is known.
    d.me = {1, 1};
    d.buru_aktif = true;
    d.langkah_buru.connect([] { mesin::Clock::advance_usec(2000); });
    for (int i = 0; i < 4; ++i) d.frame(DT);
    mesin::Clock::set_manual(false);
    int64_t world = -1;
    for (const auto& [nama, usec] : aset::QvKinerja::ambil())
        if (nama == "world") world = usec;
    EXPECT_EQ(world, 4 * 5000);
}
