// The full map's places and the arithmetic of both map views: the location
// data read from hostile text, live non-player characters in place of their
// stored spots, labels that give way, the minimap's placement and the full
// map's layout and zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dunia/antarmuka_rekam.h"
#include "dunia/dunia.h"
#include "peta/lokasi_peta.h"
#include "protokol/net.h"

using mesin::Vec2;
using peta::JenisLokasi;
using peta::Lokasi;

TEST(LokasiPeta, DataKeepsOnlyWellFormedPlaces) {
    const auto d = peta::baca_data_lokasi(R"({
      "peta": {
        "1": [["Cellar", 60, 33, "pintu"], ["Mira", 57, 39, "npc", [2, "x", 3]], ["bad", "1", 2, "gua"],
              ["short", 1, 2], 5, ["Cave", 1e3, 2, "gua"], ["Far", 99999999999, 1, "gua"]],
        "dua": [["x", 1, 1, "gua"]],
        "2": "not a list"
      },
      "npc": {"2": "Mira", "3": 7, "-1": "Nobody"}
    })");
    ASSERT_EQ(d.peta.count(1), 1u);
    const auto& p = d.peta.at(1);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].nama, "Cellar");
    EXPECT_EQ(p[0].jenis, JenisLokasi::PINTU);
    EXPECT_EQ(p[1].npc, (std::vector<int>{2, 3}));
    EXPECT_EQ(d.peta.count(2), 0u);
    EXPECT_EQ(d.npc, (std::map<int, std::string>{{2, "Mira"}}));
    for (const char* teks : {"", "[]", "nul", "{\"peta\": []}"}) EXPECT_TRUE(peta::baca_data_lokasi(teks).peta.empty()) << teks;
}

TEST(LokasiPeta, LiveNonPlayerCharacterReplacesItsStoredSpot) {
    peta::DataLokasi data;
    data.peta[1] = {{"Gate", 10, 10, JenisLokasi::PINTU, {}},
                    {"Mira", 20, 20, JenisLokasi::NPC, {2}},
                    {"Bram", 30, 30, JenisLokasi::NPC, {3}}};
    data.npc = {{2, "Mira"}, {3, "Bram"}};
    protokol::QvClient client{protokol::QvKunci::bawaan()};
    uji::AntarmukaRekam ui;
    dunia::Dunia d{client, ui};
    d.map_id = 1;
    dunia::Entitas mira;
    mira.kind = "npc";
    mira.id = peta::NPC_AWAL;  // number 2
    mira.x = 5;
    mira.y = 6;
    d.entities[mira.id] = mira;
    dunia::Entitas tanpa_nama = mira;
    tanpa_nama.id = peta::NPC_AWAL + 40;
    d.entities[tanpa_nama.id] = tanpa_nama;
    const auto l = peta::daftar_lokasi(data, d);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].nama, "Gate");
    EXPECT_EQ(l[1].nama, "Bram");
    EXPECT_EQ(l[2].nama, "Mira");
    EXPECT_EQ(l[2].x, 5);
    EXPECT_EQ(l[2].y, 6);
}

TEST(LokasiPeta, LabelsGiveWayAndDoorsAlwaysGetOne) {
    // Labels 40 x 10 on a 200 x 200 canvas; a location's point is (x, y).
    auto titik = [](const Lokasi& l) { return Vec2{(float)l.x, (float)l.y}; };
    auto ukuran = [](const Lokasi&) { return Vec2{40, 10}; };
    std::vector<Lokasi> l = {{"npc", 100, 100, JenisLokasi::NPC, {}},
                             {"door2", 101, 100, JenisLokasi::PINTU, {}},
                             {"door1", 100, 100, JenisLokasi::PINTU, {}},
                             {"outside", 300, 10, JenisLokasi::GUA, {}},
                             {"cave", 100, 100, JenisLokasi::GUA, {}}};
    auto label = peta::tempatkan_label(l, {200, 200}, titik, ukuran);
    // Sorted caves, doors, then characters; the one off the canvas is gone.
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].nama, "cave");
    EXPECT_EQ(l[1].nama, "door2");
    EXPECT_EQ(l[2].nama, "door1");
    EXPECT_EQ(l[3].nama, "npc");
    ASSERT_EQ(label.size(), 4u);
    EXPECT_EQ(label[0].kotak, (mesin::Rect{80, 84, 40, 10}));   // above
    EXPECT_EQ(label[1].kotak, (mesin::Rect{81, 107, 40, 10}));  // below
    EXPECT_EQ(label[2].kotak, (mesin::Rect{108, 95, 40, 10}));  // right
    EXPECT_EQ(label[3].kotak, (mesin::Rect{52, 95, 40, 10}));   // left

    // Every place taken: a door is still drawn, over the first; characters give way.
    l = {{"cave", 100, 100, JenisLokasi::GUA, {}},   {"door2", 101, 100, JenisLokasi::PINTU, {}},
         {"door1", 100, 100, JenisLokasi::PINTU, {}}, {"door3", 100, 100, JenisLokasi::PINTU, {}},
         {"door4", 100, 100, JenisLokasi::PINTU, {}}, {"npc", 100, 100, JenisLokasi::NPC, {}}};
    label = peta::tempatkan_label(l, {200, 200}, titik, ukuran);
    ASSERT_EQ(label.size(), 5u);
    EXPECT_EQ(l[label[3].lokasi].nama, "door3");
    EXPECT_EQ(label[3].kotak, (mesin::Rect{52, 95, 40, 10}));
    EXPECT_EQ(l[label[4].lokasi].nama, "door4");
    EXPECT_EQ(label[4].kotak, label[0].kotak);
}

TEST(LokasiPeta, LabelIsPushedInsideTheCanvas) {
    std::vector<Lokasi> l = {{"edge", 2, 3, JenisLokasi::PINTU, {}}};
    auto label = peta::tempatkan_label(
        l, {200, 200}, [](const Lokasi& x) { return Vec2{(float)x.x, (float)x.y}; },
        [](const Lokasi&) { return Vec2{40, 16}; });
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].kotak, (mesin::Rect{0, 0, 40, 16}));
}

TEST(TataPeta, MinimapCellSizeAndScrolling) {
    // Zoom 4 on 220 x 130 over 100 x 100: min(2.2, 1.3) is raised to 5.
    const float c = peta::sel_layar({220, 130}, 100, 100, 4);
    EXPECT_FLOAT_EQ(c, 20);
    EXPECT_FLOAT_EQ(peta::sumbu(220, 100, c, 50.5f), -(50.5f * 20 - 110));  // the player in the middle
    EXPECT_FLOAT_EQ(peta::sumbu(220, 100, c, 0.5f), 0);                     // near the edge
    EXPECT_FLOAT_EQ(peta::sumbu(220, 100, c, 99.5f), -(2000 - 220.0f));
    EXPECT_FLOAT_EQ(peta::sumbu(220, 20, 5, 3), (220 - 100) / 2.0f);        // a small map is centred
    EXPECT_FLOAT_EQ(peta::sel_layar({220, 130}, 10, 10, 1), 12);
}

TEST(TataPeta, FullMapLayout) {
    // 50 x 300 on 1280 x 720: the height decides, the frame is the minimum width.
    auto t = peta::tata_penuh({1280, 720}, 50, 300);
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->petak, 616.0f / 300, 1e-4);
    EXPECT_FLOAT_EQ(t->bingkai.w, 480);
    EXPECT_FLOAT_EQ(t->bingkai.h, t->isi.y + 52 + 12);
    EXPECT_FLOAT_EQ(t->bingkai.x, (1280 - 480) / 2.0f);
    EXPECT_FLOAT_EQ(t->kanvas_pos.x, (480 - t->isi.x) / 2);
    EXPECT_FLOAT_EQ(t->kanvas_pos.y, 52);
    // No size, or a screen with no room, gives no layout.
    struct Kasus {
        Vec2 layar;
        int w, h;
    } tanpa[] = {{{1280, 720}, 50, 0}, {{1280, 720}, 0, 50}, {{100, 720}, 50, 50}, {{1280, 90}, 50, 50}};
    for (const Kasus& k : tanpa) EXPECT_FALSE(peta::tata_penuh(k.layar, k.w, k.h)) << k.w << "x" << k.h;
}

TEST(TataPeta, ZoomKeepsThePointUnderThePointer) {
    const Vec2 K{600, 400};
    peta::Pandang p;
    const Vec2 q{150, 100};
    auto titik_peta = [&](const peta::Pandang& v) { return Vec2{(q.x - v.geser.x) / v.zoom, (q.y - v.geser.y) / v.zoom}; };
    const Vec2 sebelum = titik_peta(p);
    p.perbesar(peta::LANGKAH_RODA, q, K);
    EXPECT_FLOAT_EQ(p.zoom, peta::LANGKAH_RODA);
    EXPECT_NEAR(titik_peta(p).x, sebelum.x, 1e-3);
    EXPECT_NEAR(titik_peta(p).y, sebelum.y, 1e-3);
    for (int i = 0; i < 30; ++i) p.perbesar(peta::LANGKAH_RODA, q, K);
    EXPECT_FLOAT_EQ(p.zoom, peta::ZOOM_PENUH_MAKS);
    EXPECT_LE(p.geser.x, 0);
    EXPECT_GE(p.geser.x, K.x - K.x * p.zoom);

    // Zooming out at zoom 1 changes nothing.
    peta::Pandang awal;
    awal.perbesar(1 / peta::LANGKAH_RODA, q, K);
    EXPECT_FLOAT_EQ(awal.zoom, 1);
    EXPECT_EQ(awal.geser, (Vec2{0, 0}));
}
