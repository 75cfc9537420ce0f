// Small helpers shared by the benchmarks.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

// The median of the measurements, 0 when there are none.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Microseconds per call of f over `runs` calls.
inline double us_per_run(const std::function<void()>& f, int runs) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) f();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / runs;
}

// Runs a and b alternately, several rounds, and prints the ratio of the
// median times a / b.
inline void bandingkan(const char* nama, const char* nama_a, const std::function<void()>& a, const char* nama_b,
                       const std::function<void()>& b, int runs) {
    const int reps = 7;
    us_per_run(a, std::max(1, runs / 10));
    us_per_run(b, std::max(1, runs / 10));
    std::vector<double> ta, tb;
    for (int i = 0; i < reps; ++i) {
        if (i % 2 == 0) {
            ta.push_back(us_per_run(a, runs));
            tb.push_back(us_per_run(b, runs));
        } else {
            tb.push_back(us_per_run(b, runs));
            ta.push_back(us_per_run(a, runs));
        }
    }
    double ma = median(ta), mb = median(tb);
    std::printf("ratio %s %.3f\n", nama, mb > 0 ? ma / mb : 0.0);
    std::printf("time %s %.1f us\n", nama_a, ma);
    std::printf("time %s %.1f us\n", nama_b, mb);
    std::fflush(stdout);
}
