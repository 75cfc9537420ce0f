// The sample data's town in a world with every reader and the map drawing,
// for the drawing tests and the map drawing benchmark.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "aset/qvassets.h"
#include "aset/qvchar.h"
#include "aset/qvefek.h"
#include "aset/qvitem.h"
#include "aset/qvmob.h"
#include "aset/qvtunggangan.h"
#include "aset/qvwarna.h"
#include "data/lib/dunia.h"
#include "dunia/antarmuka_rekam.h"
#include "dunia/dunia.h"
#include "dunia/gambar_dunia.h"
#include "dunia/gambar_entitas.h"
#include "protokol/net.h"
#include "protokol/qvproto.h"

namespace uji {

struct DuniaKota {
    std::unique_ptr<aset::QvAssets> tile;
    std::unique_ptr<aset::QvChar> karakter;
    std::unique_ptr<aset::QvMob> makhluk;
    std::unique_ptr<aset::QvTunggangan> tunggangan;
    std::unique_ptr<aset::QvItem> ikon;
    std::unique_ptr<aset::QvEfek> efek;
    std::unique_ptr<dunia::WaktuEfekQv> waktu;
    protokol::QvClient client{protokol::QvKunci::bawaan()};
    AntarmukaRekam ui;
    dunia::Dunia d{client, ui};
    dunia::GambarEntitas ge{d};
    dunia::GambarDunia gd{d, ui, ge};

    // The readers of the sample data folder for the world and its drawing,
    // then the town (or another map of the sample world) announced with all
    // its cells; false when something is missing.
    bool muat(const std::filesystem::path& folder, const data::Dunia& contoh, int peta = data::PETA_KOTA) {
        aset::QvWarna::siapkan(folder);
        tile = std::make_unique<aset::QvAssets>(folder);
        karakter = std::make_unique<aset::QvChar>(folder);
        makhluk = std::make_unique<aset::QvMob>(folder);
        tunggangan = std::make_unique<aset::QvTunggangan>(folder);
        ikon = std::make_unique<aset::QvItem>(folder);
        efek = std::make_unique<aset::QvEfek>(folder);
        waktu = std::make_unique<dunia::WaktuEfekQv>(*efek);
        if (!tile->siap() || !efek->siap()) return false;
        d.set_aset(tile.get(), nullptr, karakter.get(), waktu.get());
        ge.set_aset(karakter.get(), makhluk.get(), tunggangan.get(), ikon.get());
        gd.set_aset(tile.get(), efek.get());
        const data::PetaDunia* p = contoh.cari_peta(peta);
        if (!p) return false;
        d.on_map_info(peta, p->nama, p->sel.lebar, p->sel.tinggi);
        std::vector<int32_t> v;
        v.reserve(p->sel.sel.size() * 3);
        for (const auto& s : p->sel.sel) v.insert(v.end(), {s[0], s[1], s[2]});
        d.on_map_cells(0, 0, p->sel.lebar, p->sel.tinggi, v);
        return d.peta_lengkap();
    }
};

}  // namespace uji
