// Small helpers shared by the benchmarks.
//
// Every figure is a pair: the work measured (A) and its baseline (B), run
// interleaved (A B, B A, A B ...) so that both sides see the same load of a
// shared machine. The figure is the median of the per-pair ratios A / B,
// which holds still where the median of each side alone does not: a burst
// of load slows both halves of a pair. The CPU time of the process (all its
// threads, user + system) is measured beside the wall time; llvmpipe's
// rasteriser threads are part of it.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// The median of the measurements, 0 when there are none.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

inline double ms_of(const timeval& t) { return (double)t.tv_sec * 1000.0 + (double)t.tv_usec / 1000.0; }

// CPU time used so far (user + system) in ms: of this process with all its
// threads, or of its waited-for children.
inline double cpu_ms(int who = RUSAGE_SELF) {
    rusage ru{};
    getrusage(who, &ru);
    return ms_of(ru.ru_utime) + ms_of(ru.ru_stime);
}

// The cores this process may run on.
inline int cores() {
    cpu_set_t s;
    CPU_ZERO(&s);
    if (sched_getaffinity(0, sizeof s, &s) != 0) return 0;
    return CPU_COUNT(&s);
}

// llvmpipe's rasteriser threads as fixed for the run ("-" when not fixed).
inline const char* lp_threads() {
    const char* v = std::getenv("LP_NUM_THREADS");
    return v && *v ? v : "-";
}

// One measurement of one side, per unit of work (a frame, a run).
struct Ukur {
    double wall = 0, cpu = 0;
};

// Runs f n times and gives the wall and CPU time per run; `sync` (when
// given) runs before and after so that queued GPU work is inside the window.
inline Ukur ukur(const std::function<void()>& f, int n, const std::function<void()>& sync = {}) {
    if (sync) sync();
    const double c0 = cpu_ms();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    if (sync) sync();
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    n = std::max(1, n);
    return {wall / n, (cpu_ms() - c0) / n};
}

struct HasilPasangan {
    double rasio = 0, rasio_cpu = 0;  // medians of the per-pair ratios
    double min = 0, max = 0;          // the spread of the wall ratios
    Ukur a, b;                        // the medians of each side
    int pasangan = 0;
};

// `pairs` interleaved pairs of a() and b(), each giving one measurement;
// the first of each pair alternates.
inline HasilPasangan pasangkan(const std::function<Ukur()>& a, const std::function<Ukur()>& b, int pairs) {
    std::vector<double> r, rc, aw, ac, bw, bc;
    for (int i = 0; i < pairs; ++i) {
        Ukur ua, ub;
        if (i % 2 == 0) {
            ua = a();
            ub = b();
        } else {
            ub = b();
            ua = a();
        }
        aw.push_back(ua.wall);
        ac.push_back(ua.cpu);
        bw.push_back(ub.wall);
        bc.push_back(ub.cpu);
        if (ub.wall > 0) r.push_back(ua.wall / ub.wall);
        if (ub.cpu > 0) rc.push_back(ua.cpu / ub.cpu);
    }
    HasilPasangan h;
    h.rasio = median(r);
    h.rasio_cpu = median(rc);
    if (!r.empty()) {
        h.min = *std::min_element(r.begin(), r.end());
        h.max = *std::max_element(r.begin(), r.end());
    }
    h.a = {median(aw), median(ac)};
    h.b = {median(bw), median(bc)};
    h.pasangan = pairs;
    return h;
}

// Prints
//   ratio NAME R (cpu C, P pairs, spread LO-HI, cores N, lp_threads T)
//   time A_NAME WALL UNIT cpu CPU UNIT
//   time B_NAME ...
// `satuan` is the unit of the times ("ms/frame", "us").
inline void cetak_pasangan(const char* nama, const char* nama_a, const char* nama_b, const char* satuan,
                           const HasilPasangan& h, int desimal = 3) {
    std::printf("ratio %s %.3f (cpu %.3f, %d pairs, spread %.3f-%.3f, cores %d, lp_threads %s)\n", nama, h.rasio,
                h.rasio_cpu, h.pasangan, h.min, h.max, cores(), lp_threads());
    std::printf("time %s %.*f %s cpu %.*f %s\n", nama_a, desimal, h.a.wall, satuan, desimal, h.a.cpu, satuan);
    std::printf("time %s %.*f %s cpu %.*f %s\n", nama_b, desimal, h.b.wall, satuan, desimal, h.b.cpu, satuan);
    std::fflush(stdout);
}

// A figure that is not a time pair (memory, counts): the ratio and both sides.
inline void cetak_nilai(const char* nama, double a, double b, const char* nama_a, const char* nama_b,
                        const char* satuan) {
    std::printf("ratio %s %.3f (cores %d, lp_threads %s)\n", nama, b > 0 ? a / b : 0.0, cores(), lp_threads());
    std::printf("time %s %.2f %s\n", nama_a, a, satuan);
    std::printf("time %s %.2f %s\n", nama_b, b, satuan);
    std::fflush(stdout);
}

// Runs a and b as interleaved pairs and prints the median of the per-pair
// ratios a / b (times per run in us).
inline void bandingkan(const char* nama, const char* nama_a, const std::function<void()>& a, const char* nama_b,
                       const std::function<void()>& b, int runs) {
    const int pairs = 9;
    ukur(a, std::max(1, runs / 10));
    ukur(b, std::max(1, runs / 10));
    HasilPasangan h = pasangkan([&] { return ukur(a, runs); }, [&] { return ukur(b, runs); }, pairs);
    for (Ukur* u : {&h.a, &h.b}) *u = {u->wall * 1000, u->cpu * 1000};
    cetak_pasangan(nama, nama_a, nama_b, "us", h, 1);
}

// While it lives, standard output goes nowhere: the world's diagnostic
// lines (one per creature seen, per hit ...) would bury the figures.
class Senyap {
public:
    Senyap() {
        std::fflush(stdout);
        _simpan = dup(1);
        const int nol = open("/dev/null", O_WRONLY);
        if (nol >= 0) {
            dup2(nol, 1);
            close(nol);
        }
    }
    ~Senyap() {
        std::fflush(stdout);
        if (_simpan >= 0) {
            dup2(_simpan, 1);
            close(_simpan);
        }
    }
    Senyap(const Senyap&) = delete;
    Senyap& operator=(const Senyap&) = delete;

private:
    int _simpan = -1;
};

// The resident memory of this process in bytes.
inline double memori_resident() {
    long halaman = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &halaman, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return (double)resident * (double)sysconf(_SC_PAGESIZE);
}
