/*
 * Turns a JSON resource of named places into records kept for the whole run, then merges them with
 * the world's live characters into a fresh list for the current map. Label placement reorders and
 * trims that list in place, so its labels index the list as it stands after the call, not before.
 * The remaining functions compute cell sizes, offsets and frames from their arguments alone, while
 * the zoom and shift of the full map persist between calls in Pandang.
 */
#include "peta/lokasi_peta.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "dunia/dunia.h"
#include "mesin/files.h"
#include "mesin/json.h"
#include "mesin/log.h"

namespace peta {

namespace {

// Accepts whole JSON numbers from -1000000 to 1000000; a fraction such as 3.5 gives none.
std::optional<int> angka(const mesin::Json& j) {
    if (!j.is_number_integer()) return std::nullopt;
    const int64_t v = j.get<int64_t>();
    if (v < -1000000 || v > 1000000) return std::nullopt;
    return (int)v;
}

// At most nine digits are accepted, so the largest value, 999999999, fits an int and std::stoi
// cannot throw. A sign or a space makes the key invalid.
std::optional<int> angka_teks(const std::string& s) {
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(s);
}

JenisLokasi jenis_dari(const std::string& s) {
    if (s == "gua") return JenisLokasi::GUA;
    if (s == "pintu") return JenisLokasi::PINTU;
    if (s == "npc") return JenisLokasi::NPC;
    return JenisLokasi::LAIN;
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: x 0 to 10 beside
// x 10 to 20 is free.
bool tumpang(const mesin::Rect& a, const mesin::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

DataLokasi baca_data_lokasi(std::string_view teks) {
    DataLokasi d;
    auto j = mesin::parse_json(teks);
    if (!j || !j->is_object()) return d;
    if (auto p = j->find("peta"); p != j->end() && p->is_object()) {
        for (auto it = p->begin(); it != p->end(); ++it) {
            auto id = angka_teks(it.key());
            if (!id || !it.value().is_array()) continue;
            auto& daftar = d.peta[*id];
            for (const auto& l : it.value()) {
                // A bad name, kind or coordinate drops the whole place, whereas a bad character
                // number further down drops only that number.
                if (!l.is_array() || l.size() < 4 || !l[0].is_string() || !l[3].is_string()) continue;
                auto x = angka(l[1]), y = angka(l[2]);
                if (!x || !y) continue;
                Lokasi lok{l[0].get<std::string>(), *x, *y, jenis_dari(l[3].get<std::string>()), {}};
                if (l.size() > 4 && l[4].is_array())
                    for (const auto& n : l[4])
                        if (auto v = angka(n)) lok.npc.push_back(*v);
                daftar.push_back(std::move(lok));
            }
        }
    }
    if (auto n = j->find("npc"); n != j->end() && n->is_object()) {
        for (auto it = n->begin(); it != n->end(); ++it) {
            auto no = angka_teks(it.key());
            if (no && it.value().is_string()) d.npc[*no] = it.value().get<std::string>();
        }
    }
    return d;
}

const DataLokasi& data_lokasi() {
    // The static runs its initialiser once, so a failed read also stays: the list remains empty
    // and the log line appears once.
    static const DataLokasi data = [] {
        const auto path = mesin::res_path("data/lokasi_peta.json");
        auto teks = mesin::read_text(path);
        if (!teks) {
            mesin::log_line(mesin::strf("[peta] %s tidak terbaca: tanpa lokasi", mesin::path_to_utf8(path).c_str()));
            return DataLokasi{};
        }
        return baca_data_lokasi(*teks);
    }();
    return data;
}

std::optional<mesin::Color> warna_entitas(std::string_view kind) {
    if (kind == "item") return std::nullopt;
    return kind == "mob" ? WARNA_MAKHLUK : kind == "npc" ? WARNA_NPC : WARNA_PEMAIN;
}

// The subtraction is done in 64 bits because NPC_AWAL does not fit an int. Id 3221225480 gives 8 +
// 2 = 10.
int nomor_npc(uint32_t id) { return (int)((int64_t)id - (int64_t)NPC_AWAL + 2); }

std::vector<Lokasi> daftar_lokasi(const DataLokasi& data, const dunia::Dunia& d) {
    std::vector<Lokasi> hidup;
    std::set<int> nomor_hidup;
    for (const auto& [id, e] : d.entities) {
        if (id < NPC_AWAL || e.kind != "npc") continue;
        const int no = nomor_npc(id);
        auto nama = data.npc.find(no);
        // A live character without a name is skipped before its number is recorded, so its stored
        // place, if there is one, stays in the list.
        if (nama == data.npc.end()) continue;
        hidup.push_back({nama->second, e.x, e.y, JenisLokasi::NPC, {no}});
        nomor_hidup.insert(no);
    }
    std::vector<Lokasi> out;
    if (auto it = data.peta.find(d.map_id); it != data.peta.end())
        for (const Lokasi& l : it->second) {
            // One live number is enough to replace a stored place that lists several.
            const bool diganti = l.jenis == JenisLokasi::NPC &&
                                 std::any_of(l.npc.begin(), l.npc.end(), [&](int n) { return nomor_hidup.count(n); });
            if (!diganti) out.push_back(l);
        }
    out.insert(out.end(), hidup.begin(), hidup.end());
    return out;
}

std::vector<Label> tempatkan_label(std::vector<Lokasi>& lokasi, mesin::Vec2 K,
                                   const std::function<mesin::Vec2(const Lokasi&)>& titik,
                                   const std::function<mesin::Vec2(const Lokasi&)>& ukuran) {
    // The order is also the priority, since earlier labels claim their space first. The stable
    // sort keeps the incoming order within a kind.
    std::stable_sort(lokasi.begin(), lokasi.end(),
                     [](const Lokasi& a, const Lokasi& b) { return (int)a.jenis < (int)b.jenis; });
    // Removal must precede the placement loop, because each label stores its index into the list.
    std::erase_if(lokasi, [&](const Lokasi& l) {
        const mesin::Vec2 p = titik(l);
        return p.x < 0 || p.y < 0 || p.x > K.x || p.y > K.y;
    });
    std::vector<Label> out;
    for (size_t i = 0; i < lokasi.size(); ++i) {
        const mesin::Vec2 p = titik(lokasi[i]);
        const mesin::Vec2 u = ukuran(lokasi[i]);
        const mesin::Vec2 calon[4] = {{p.x - u.x / 2, p.y - 6 - u.y},
                                      {p.x - u.x / 2, p.y + 7},
                                      {p.x + 8, p.y - u.y / 2},
                                      {p.x - 8 - u.x, p.y - u.y / 2}};
        std::optional<mesin::Rect> pilih, pertama;
        for (const mesin::Vec2& c : calon) {
            // The inner max keeps the clamp's upper bound from falling below 0 when a label is
            // larger than the canvas; such a label starts at 0. With a point at (5, 50) and a 40
            // by 10 label, the spot above starts at x = -15, pushed to 0, and y = 34.
            mesin::Rect r{std::clamp(c.x, 0.0f, std::max(0.0f, K.x - u.x)), std::clamp(c.y, 0.0f, std::max(0.0f, K.y - u.y)),
                          u.x, u.y};
            if (!pertama) pertama = r;
            if (std::none_of(out.begin(), out.end(), [&](const Label& l) { return tumpang(l.kotak, r); })) {
                pilih = r;
                break;
            }
        }
        if (!pilih) {
            if (lokasi[i].jenis == JenisLokasi::NPC) continue;
            pilih = pertama;
        }
        out.push_back({i, *pilih});
    }
    return out;
}

float sel_layar(mesin::Vec2 panel, int lebar, int tinggi, float zoom) {
    if (lebar <= 0 || tinggi <= 0) return 0;
    const float c = std::min(panel.x / (float)lebar, panel.y / (float)tinggi);
    // The zoom is applied after the clamp, so the result may leave 5 to 12. A 200 by 200 panel and
    // a 100 by 50 map give min(2, 4) = 2, raised to 5, and 10 at zoom 2.
    return std::clamp(c, 5.0f, 12.0f) * zoom;
}

float sumbu(float L, int n, float c, float pusat) {
    const float isi = (float)n * c;
    if (isi <= L) return (L - isi) / 2;
    // With L = 200, n = 100 and c = 5 the map is 500 long: centre 60 gives -200, centre 10 stops
    // at 0, and centre 95 stops at -300.
    return -std::clamp(pusat * c - L / 2, 0.0f, isi - L);
}

std::optional<TataPenuh> tata_penuh(mesin::Vec2 S, int lebar, int tinggi) {
    if (lebar <= 0 || tinggi <= 0) return std::nullopt;
    const float c = std::min((S.x - 120) / (float)lebar, (S.y - 40 - KEPALA - TEPI) / (float)tinggi);
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(c > 0) || !std::isfinite(c)) return std::nullopt;
    TataPenuh t;
    t.petak = c;
    t.isi = {lebar * c, tinggi * c};
    // The frame is at least 480 wide even for a narrow map, whose canvas is then centred in it. A
    // 1920 by 1080 screen and a 100 by 100 map give cells of 9.76, a frame of 1000 by 1040 at
    // (460, 20) and the canvas at (12, 52) inside it.
    const float bw = std::max(t.isi.x + 2 * TEPI, 480.0f), bh = t.isi.y + KEPALA + TEPI;
    t.bingkai = {(S.x - bw) / 2, (S.y - bh) / 2, bw, bh};
    t.kanvas_pos = {(bw - t.isi.x) / 2, KEPALA};
    return t;
}

void Pandang::perbesar(float f, mesin::Vec2 q, mesin::Vec2 K) {
    const float z2 = std::clamp(zoom * f, 1.0f, ZOOM_PENUH_MAKS);
    // Uses the old zoom, so it must run before zoom is assigned. From zoom 1 to 2 with shift 0 and
    // q at 100, the shift becomes -100. At a zoom limit the ratio is 1 and the shift stays; near
    // an edge batasi may still move the point away from q.
    geser = {q.x - (q.x - geser.x) * z2 / zoom, q.y - (q.y - geser.y) * z2 / zoom};
    zoom = z2;
    batasi(K);
}

void Pandang::batasi(mesin::Vec2 K) {
    // A canvas 400 wide at zoom 2 allows shifts from -400 to 0; at zoom 1 only 0 is left.
    geser.x = std::clamp(geser.x, std::min(0.0f, K.x - K.x * zoom), 0.0f);
    geser.y = std::clamp(geser.y, std::min(0.0f, K.y - K.y * zoom), 0.0f);
}

}  // namespace peta
