// pelwyn-data: writes the sample data folder, and optionally the app's
// read-only resources and contact sheets of the art.
//   pelwyn-data OUTDIR [--kecil] [--lembar SHEETDIR] [--sumber RESDIR]
#include <chrono>
#include <cstdio>
#include <string>

#include "aset/qvpeta.h"
#include "data/lib/lembar.h"
#include "data/lib/tulis.h"

// Runs in a fixed order: parse the arguments, write the data folder, read its maps back, then
// write the optional resources and contact sheets. The order matters because the read-back and the
// sheets both take the finished OUTDIR as input. Exit code 2 means bad usage, 1 a failed step and
// 0 success; the first failure ends the run.
int main(int argc, char** argv) {
    std::string keluar, lembar, sumber;
    data::OpsiTulis opsi;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--kecil") {
            opsi.kecil = true;
        } else if (a == "--lembar" && i + 1 < argc) {
            lembar = argv[++i];
        } else if (a == "--sumber" && i + 1 < argc) {
            sumber = argv[++i];
        } else if (!a.empty() && a[0] != '-' && keluar.empty()) {
            keluar = a;
        } else {
            std::fprintf(stderr, "pemakaian: pelwyn-data OUTDIR [--kecil] [--lembar SHEETDIR] [--sumber RESDIR]\n");
            return 2;
        }
    }
    if (keluar.empty()) {
        std::fprintf(stderr, "pemakaian: pelwyn-data OUTDIR [--kecil] [--lembar SHEETDIR] [--sumber RESDIR]\n");
        return 2;
    }
    auto mulai = std::chrono::steady_clock::now();
    std::string galat;
    if (!data::tulis_data(keluar, opsi, galat)) {
        std::printf("[data] gagal: %s\n", galat.c_str());
        return 1;
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mulai).count();
    std::printf("[data] folder data ditulis ke %s, %lld ms\n", keluar.c_str(), (long long)ms);
    // Read the map pack back the way the client does.
    auto pak = aset::QvPeta::muat(keluar);
    for (const auto& p : data::buat_dunia().peta) {
        // With --kecil the large field map is left out, so looking for it here would count as a
        // failure.
        if (opsi.kecil && p.sel.id == data::PETA_PADANG) continue;
        // Without a readable pack pak is empty, so the first map checked is reported as unreadable
        // and ends the run.
        bool ok = pak && !pak->isi(p.sel.id, p.sel.lebar, p.sel.tinggi).empty();
        std::printf("[data] peta #%d %s %dx%d: %s\n", p.sel.id, p.nama.c_str(), p.sel.lebar, p.sel.tinggi,
                    ok ? "terbaca" : "TIDAK TERBACA");
        if (!ok) return 1;
    }
    if (!sumber.empty()) {
        if (!data::tulis_sumber(sumber, galat)) {
            std::printf("[data] gagal: %s\n", galat.c_str());
            return 1;
        }
        std::printf("[data] sumber aplikasi ditulis ke %s\n", sumber.c_str());
    }
    if (!lembar.empty()) {
        auto daftar = data::tulis_lembar(keluar, lembar);
        if (daftar.empty()) {
            std::printf("[data] lembar kontak gagal\n");
            return 1;
        }
        for (const auto& n : daftar) std::printf("[data] lembar %s\n", n.c_str());
    }
    std::fflush(stdout);
    return 0;
}
