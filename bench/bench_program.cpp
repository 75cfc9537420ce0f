// The client as a program: start-up to the first frame against an empty SDL
// window opened and presented once, login to the world on loopback against
// the local server, the peak memory in the world against that of the
// empty window, and the CPU used standing still in the town against that of
// the front screen, all measured in the same run.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_bantu.h"
#include "support/proses.h"

namespace fs = std::filesystem;

namespace {

using Jam = std::chrono::steady_clock;

double ms_sejak(Jam::time_point t0) { return std::chrono::duration<double, std::milli>(Jam::now() - t0).count(); }


// The peak resident memory of a process in bytes (VmHWM), 0 when unknown.
double puncak_memori(pid_t pid) {
    char nama[64];
    std::snprintf(nama, sizeof nama, "/proc/%d/status", (int)pid);
    std::ifstream f(nama);
    std::string baris;
    while (std::getline(f, baris)) {
        if (baris.rfind("VmHWM:", 0) == 0) return std::atof(baris.c_str() + 6) * 1024.0;
    }
    return 0;
}

// CPU time used so far by a process, all its threads (user + system), in s.
double cpu_proses(pid_t pid) {
    char nama[64];
    std::snprintf(nama, sizeof nama, "/proc/%d/stat", (int)pid);
    std::ifstream f(nama);
    std::string isi((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The fields after the command name in parentheses (which may hold spaces).
    const size_t tutup = isi.rfind(')');
    if (tutup == std::string::npos) return 0;
    std::istringstream in(isi.substr(tutup + 2));
    std::string medan;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> medan; ++i) {
        if (i == 14) utime = std::atof(medan.c_str());
        if (i == 15) stime = std::atof(medan.c_str());
    }
    return (utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

// CPU seconds per second of a running process over `detik` seconds.
double cpu_per_detik(pid_t pid, double detik) {
    const double c0 = cpu_proses(pid);
    const auto t0 = Jam::now();
    usleep((useconds_t)(detik * 1e6));
    const double lewat = std::chrono::duration<double>(Jam::now() - t0).count();
    return lewat > 0 ? (cpu_proses(pid) - c0) / lewat : 0;
}

const std::map<std::string, std::string> ENV_KLIEN{{"SDL_AUDIODRIVER", "dummy"}};

}  // namespace

// The baseline child: an SDL window with a renderer, cleared and presented
// once. Prints its own peak memory for the memory figure.
int jendela_kosong() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("kosong", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("memori %.0f\n", puncak_memori(getpid()));
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

void bench_program(int reps) {
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string self = (bin / "pelwyn_bench").string();
    const std::string klien = (bin / "pelwyn").string();
    if (!fs::exists(klien)) {
        std::printf("skip program: %s missing\n", klien.c_str());
        return;
    }
    char nama_kerja[64];
    std::snprintf(nama_kerja, sizeof nama_kerja, "pelwyn_bench_%d", (int)getpid());
    const fs::path kerja = fs::temp_directory_path() / nama_kerja;
    fs::create_directories(kerja / "pengguna");
    std::map<std::string, std::string> env = ENV_KLIEN;
    env.insert_or_assign("XDG_DATA_HOME", (kerja / "pengguna").string());

    // Start-up to the first frame; the CPU time is the child's (all its
    // threads), counted once it has been waited for.
    double mem_sdl = 0;
    auto sekali_sdl = [&] {
        const double c0 = cpu_ms(RUSAGE_CHILDREN);
        auto t0 = Jam::now();
        uji::Proses p({self, "--jendela-kosong"}, env);
        p.tunggu_selesai(30);
        const Ukur u{ms_sejak(t0), cpu_ms(RUSAGE_CHILDREN) - c0};
        const std::string& out = p.keluaran();
        const size_t m = out.find("memori ");
        if (m != std::string::npos) mem_sdl = std::max(mem_sdl, std::atof(out.c_str() + m + 7));
        return u;
    };
    auto sekali_klien = [&] {
        std::map<std::string, std::string> e = env;
        e.emplace("PELWYN_KELUAR_FRAME_PERTAMA", "1");
        const double c0 = cpu_ms(RUSAGE_CHILDREN);
        auto t0 = Jam::now();
        uji::Proses p({klien}, e);
        p.tunggu_selesai(30);
        return Ukur{ms_sejak(t0), cpu_ms(RUSAGE_CHILDREN) - c0};
    };
    sekali_sdl();
    sekali_klien();
    const HasilPasangan awal = pasangkan(sekali_klien, sekali_sdl, reps);
    cetak_pasangan("startup_first_frame", "startup_client", "startup_empty_sdl_window", "ms", awal, 1);

    // Login to the world on loopback, and the memory there.
    const std::string server = (bin / "pelwyn-server").string();
    const std::string penulis = (bin / "pelwyn-data").string();
    if (!fs::exists(server) || !fs::exists(penulis)) {
        std::printf("skip login_to_world: pelwyn-server or pelwyn-data missing\n");
        fs::remove_all(kerja);
        return;
    }
    const fs::path data = kerja / "data";
    {
        uji::Proses tulis({penulis, data.string()}, {});
        tulis.tunggu_selesai(120);
    }
    const int port = 24000 + (int)(getpid() % 2000) * 4;
    char alamat[32];
    std::snprintf(alamat, sizeof alamat, "127.0.0.1:%d", port);
    fs::create_directories(kerja / "state");
    uji::Proses srv({server, "--data", data.string(), "--port", std::to_string(port), "--state",
                     (kerja / "state").string()},
                    {});
    for (int i = 0; i < 500 && !uji::bisa_sambung(port); ++i) usleep(10000);
    std::vector<double> t_dunia, diam_dunia, diam_depan;
    double mem_dunia = 0;
    for (int i = 0; i < std::min(reps, 5); ++i) {
        auto t0 = Jam::now();
        uji::Proses p({klien, "--login", "demo", "demo", data.string(), alamat}, env);
        if (!p.tunggu("[map] #", 30)) {
            std::printf("skip login_to_world: the world was not entered\n%s\n", p.keluaran().c_str());
            break;
        }
        t_dunia.push_back(ms_sejak(t0));
        usleep(3000000);  // three seconds in the world: the map drawn, the creatures around
        mem_dunia = std::max(mem_dunia, puncak_memori(p.pid()));
        // Standing still in the town, then the front screen of a client
        // started without a login, the same time each.
        diam_dunia.push_back(cpu_per_detik(p.pid(), 3));
        p.bunuh();
        uji::Proses depan({klien}, env);
        usleep(3000000);
        diam_depan.push_back(cpu_per_detik(depan.pid(), 3));
        depan.bunuh();
    }
    if (!t_dunia.empty()) {
        cetak_nilai("login_to_world", median(t_dunia), awal.a.wall, "start_and_login_to_world", "startup_client", "ms");
        cetak_nilai("peak_memory_world", mem_dunia / 1048576.0, mem_sdl / 1048576.0, "peak_memory_world",
                    "peak_memory_empty_sdl_window", "MB");
        cetak_nilai("idle_world_vs_front", median(diam_dunia), median(diam_depan), "idle_world_cpu_per_s",
                    "front_screen_cpu_per_s", "CPU-s/s");
    }
    srv.bunuh();
    fs::remove_all(kerja);
}
