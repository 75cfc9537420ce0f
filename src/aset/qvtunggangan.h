// Mount sprites: the models, frames and palettes of "ridings.*" in the
// first of "ridings.dat" and "mon.dat" that holds all three.
#pragma once

#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "aset/palet.h"
#include "aset/qvassets.h"
#include "aset/qvmob.h"

namespace aset {

class QvTunggangan {
public:
    static constexpr int JUMLAH_WARNA = 32;

    explicit QvTunggangan(std::filesystem::path folder);
    QvTunggangan(const QvTunggangan&) = delete;
    QvTunggangan& operator=(const QvTunggangan&) = delete;

    bool siap() const { return _siap; }
    // The model of a mount look (look 1 is model 0 in colour 0), or -1.
    static int model_dari_tampilan(int tampilan);
    static int warna_dari_tampilan(int tampilan);
    Sprite sprite(int tampilan, int arah, int langkah, bool jalan = true);

    int jumlah_model() const { return (int)_model.size(); }

private:
    Sprite _buat(int model, int warna, int arah, int langkah, bool jalan);

    bool _siap = false;
    std::vector<ModelMob> _model;
    QvAssets::Epf _epf;
    std::vector<Palet> _palet;
    std::map<std::tuple<int, int, int, int, bool>, Sprite> _sprite;
};

}  // namespace aset
