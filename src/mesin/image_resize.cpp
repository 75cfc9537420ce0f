// Image::resized: nearest sampling and a separable Lanczos-3 filter.
//
// Lanczos works on premultiplied alpha so colour under transparent pixels
// never bleeds into visible ones. When shrinking, the filter is widened by
// the shrink ratio so every source pixel contributes (no aliasing). The
// weights of each output column and row are computed once per call; the two
// 1D passes run in the order that keeps the intermediate buffer smallest.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "mesin/image.h"

namespace mesin {

namespace {

constexpr double LANCZOS_A = 3.0;

double lanczos3(double x) {
    x = std::fabs(x);
    if (x < 1e-9) return 1.0;
    if (x >= LANCZOS_A) return 0.0;
    double px = std::numbers::pi * x;
    return LANCZOS_A * std::sin(px) * std::sin(px / LANCZOS_A) / (px * px);
}

// The taps of one axis: output sample o reads `count[o]` source samples from
// `start[o]`, with weights at w[o * stride ...].
struct Taps {
    std::vector<int> start, count;
    std::vector<float> w;
    int stride = 0;
};

Taps make_taps(int in, int out) {
    Taps t;
    double scale = (double)in / out;
    double fscale = std::max(1.0, scale);
    double support = LANCZOS_A * fscale;
    t.stride = (int)std::ceil(support) * 2 + 2;
    t.start.resize((size_t)out);
    t.count.resize((size_t)out);
    t.w.assign((size_t)out * t.stride, 0.0f);
    std::vector<double> tmp((size_t)t.stride);
    for (int o = 0; o < out; ++o) {
        double center = (o + 0.5) * scale;  // in source coordinates (pixel i spans [i, i+1))
        int lo = std::max(0, (int)std::floor(center - support));
        int hi = std::min(in, (int)std::ceil(center + support));
        hi = std::min(hi, lo + t.stride);
        double sum = 0;
        int n = 0;
        for (int i = lo; i < hi; ++i, ++n) {
            tmp[(size_t)n] = lanczos3((i + 0.5 - center) / fscale);
            sum += tmp[(size_t)n];
        }
        // Drop the zero taps at both ends.
        int first = 0, last = n;
        while (first < last && tmp[(size_t)first] == 0.0) ++first;
        while (last > first && tmp[(size_t)last - 1] == 0.0) --last;
        float* w = &t.w[(size_t)o * t.stride];
        if (last == first || std::fabs(sum) < 1e-12) {
            // Cannot happen for sane sizes; fall back to the nearest pixel.
            t.start[(size_t)o] = std::clamp((int)center, 0, in - 1);
            t.count[(size_t)o] = 1;
            w[0] = 1.0f;
            continue;
        }
        t.start[(size_t)o] = lo + first;
        t.count[(size_t)o] = last - first;
        for (int k = first; k < last; ++k) w[k - first] = (float)(tmp[(size_t)k] / sum);
    }
    return t;
}

// Reads pixels as premultiplied floats (0..255 per channel).
struct U8Source {
    const uint8_t* px;
    int w;
    void get(int x, int y, float* o) const {
        const uint8_t* p = px + ((size_t)y * w + x) * 4;
        float a = p[3] * (1.0f / 255.0f);
        o[0] = p[0] * a; o[1] = p[1] * a; o[2] = p[2] * a; o[3] = p[3];
    }
};
struct FloatSource {
    const float* px;
    int w;
    void get(int x, int y, float* o) const { std::memcpy(o, px + ((size_t)y * w + x) * 4, sizeof(float) * 4); }
};

// Writes rows either into a float buffer or, un-premultiplied and clamped,
// into the output image.
struct FloatSink {
    float* px;
    int w;
    void put_row(int y, const float* row) const { std::memcpy(px + (size_t)y * w * 4, row, sizeof(float) * 4 * w); }
};
struct U8Sink {
    uint8_t* px;
    int w;
    void put_row(int y, const float* row) const {
        uint8_t* p = px + (size_t)y * w * 4;
        for (int x = 0; x < w; ++x, p += 4, row += 4) {
            float a = row[3];
            long a8 = std::lround(std::clamp(a, 0.0f, 255.0f));
            if (a8 == 0) { std::memset(p, 0, 4); continue; }
            float k = 255.0f / a;
            for (int c = 0; c < 3; ++c) p[c] = (uint8_t)std::lround(std::clamp(row[c] * k, 0.0f, 255.0f));
            p[3] = (uint8_t)a8;
        }
    }
};

// Resamples each row of an in_w x h image to out_w columns.
template <class Src, class Sink>
void pass_h(const Src& src, int h, const Taps& t, int out_w, const Sink& sink) {
    std::vector<float> row((size_t)out_w * 4);
    float px[4];
    for (int y = 0; y < h; ++y) {
        for (int o = 0; o < out_w; ++o) {
            float acc[4] = {0, 0, 0, 0};
            const float* w = &t.w[(size_t)o * t.stride];
            int s = t.start[(size_t)o];
            for (int k = 0, n = t.count[(size_t)o]; k < n; ++k) {
                src.get(s + k, y, px);
                for (int c = 0; c < 4; ++c) acc[c] += w[k] * px[c];
            }
            std::memcpy(&row[(size_t)o * 4], acc, sizeof acc);
        }
        sink.put_row(y, row.data());
    }
}

// Resamples each column of a w x in_h image to out_h rows (row by row, so
// memory is read in order).
template <class Src, class Sink>
void pass_v(const Src& src, int w, const Taps& t, int out_h, const Sink& sink) {
    std::vector<float> row((size_t)w * 4);
    float px[4];
    for (int o = 0; o < out_h; ++o) {
        std::fill(row.begin(), row.end(), 0.0f);
        const float* wt = &t.w[(size_t)o * t.stride];
        int s = t.start[(size_t)o];
        for (int k = 0, n = t.count[(size_t)o]; k < n; ++k) {
            float wk = wt[k];
            float* r = row.data();
            for (int x = 0; x < w; ++x, r += 4) {
                src.get(x, s + k, px);
                for (int c = 0; c < 4; ++c) r[c] += wk * px[c];
            }
        }
        sink.put_row(o, row.data());
    }
}

}  // namespace

Image Image::resized(int w, int h, ResizeFilter filter) const {
    if (empty() || w < 1 || h < 1) return {};
    Image out(w, h);
    if (out.empty()) return {};  // over the size cap
    const int sw = _w, sh = _h;

    if (filter == ResizeFilter::Nearest) {
        // Source index of output i: floor((i + 0.5) * s / d), in integers.
        std::vector<int> xs((size_t)w);
        for (int x = 0; x < w; ++x)
            xs[(size_t)x] = (int)std::min<int64_t>(sw - 1, ((int64_t)2 * x + 1) * sw / ((int64_t)2 * w));
        for (int y = 0; y < h; ++y) {
            int sy = (int)std::min<int64_t>(sh - 1, ((int64_t)2 * y + 1) * sh / ((int64_t)2 * h));
            const uint8_t* srow = &_px[(size_t)sy * sw * 4];
            uint8_t* drow = &out._px[(size_t)y * w * 4];
            for (int x = 0; x < w; ++x) std::memcpy(drow + (size_t)x * 4, srow + (size_t)xs[(size_t)x] * 4, 4);
        }
        return out;
    }

    if (w == sw && h == sh) return *this;
    U8Source src{_px.data(), sw};
    U8Sink dst{out._px.data(), w};
    if (h == sh) {
        pass_h(src, sh, make_taps(sw, w), w, dst);
        return out;
    }
    if (w == sw) {
        pass_v(src, sw, make_taps(sh, h), h, dst);
        return out;
    }
    Taps tx = make_taps(sw, w), ty = make_taps(sh, h);
    if ((int64_t)w * sh <= (int64_t)sw * h) {
        std::vector<float> mid((size_t)w * sh * 4);
        pass_h(src, sh, tx, w, FloatSink{mid.data(), w});
        pass_v(FloatSource{mid.data(), w}, w, ty, h, dst);
    } else {
        std::vector<float> mid((size_t)sw * h * 4);
        pass_v(src, sw, ty, h, FloatSink{mid.data(), sw});
        pass_h(FloatSource{mid.data(), sw}, h, tx, w, dst);
    }
    return out;
}

}  // namespace mesin
