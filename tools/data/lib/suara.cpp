/*
 * Synthesises sound effects and short tunes from lists of notes. A Nada describes one note; render
 * mixes a list of them into 16-bit mono samples at RATE, which buat_suara hands to buat_wav and
 * buat_musik to mp3_dari. The lists come from written-out notes, from sapuan for pitch slides, or
 * from seeded random choices over fixed chord roots. Each Acak is seeded from the effect or track
 * number, so the output depends on the order of the notes and of the random draws.
 */
#include "data/lib/suara.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

namespace data {

namespace {

constexpr double PI2 = 6.283185307179586;
constexpr int RATE = 22050;

// Start and length are in seconds, frek in Hz and keras is the peak gain. The tables below fill
// the fields by position, so their order must not change.
struct Nada {
    double mulai, lama, frek, keras;
    int bentuk;  // 0 sine, 1 square-ish, 2 noise, 3 plucked
};

// Adds the notes into one buffer of doubles, so they may overlap freely. Whatever part of a note
// lies past total is cut off, because b stops at the buffer's end. A total of 0.5 gives 11025 + 1
// samples.
std::vector<int16_t> render(const std::vector<Nada>& nada, double total, uint32_t benih) {
    std::vector<double> buf((size_t)(total * RATE) + 1, 0.0);
    Acak acak(benih);
    for (const auto& n : nada) {
        size_t a = (size_t)(n.mulai * RATE), b = std::min(buf.size(), (size_t)((n.mulai + n.lama) * RATE));
        double fase = 0, frek = n.frek;
        double saring = 0;
        for (size_t i = a; i < b; ++i) {
            double t = (double)(i - a) / RATE;
            double u = t / n.lama;
            // The attack reaches full level after 5 ms, which avoids a click at the start. Plucked
            // notes then decay to about 0.7% at u = 1, the others fall to exactly zero.
            double env = std::min(1.0, t * 200) * (n.bentuk == 3 ? std::exp(-u * 5) : (1 - u) * (1 - u * 0.3));
            double v;
            fase += PI2 * frek / RATE;
            switch (n.bentuk) {
                case 1: v = std::tanh(std::sin(fase) * 3) * 0.6; break;
                case 2: {
                    double r = acak.nyata() * 2 - 1;
                    // One-pole low-pass whose share of new noise follows frek: 300 gives 0.075, a
                    // dull rumble, while 4000 and above passes the noise unfiltered.
                    saring += (r - saring) * std::clamp(frek / 4000.0, 0.02, 1.0);
                    v = saring * 1.5;
                    break;
                }
                case 3: v = std::sin(fase) * 0.7 + std::sin(fase * 2) * 0.2 + std::sin(fase * 3) * 0.1; break;
                default: v = std::sin(fase); break;
            }
            buf[i] += v * env * n.keras;
        }
    }
    std::vector<int16_t> out(buf.size());
    // The sum of overlapping notes can exceed 1, so it is clamped before scaling; the peak of
    // 30000 stays inside int16_t.
    for (size_t i = 0; i < buf.size(); ++i) out[i] = (int16_t)std::lround(std::clamp(buf[i], -1.0, 1.0) * 30000);
    return out;
}

// A falling or rising tone.
std::vector<Nada> sapuan(double f0, double f1, double lama, int bentuk, double keras, int langkah = 24) {
    std::vector<Nada> v;
    for (int i = 0; i < langkah; ++i) {
        double t = (double)i / langkah;
        // Each step lasts 1.6 times the step spacing, so neighbours overlap and hide each other's
        // fades. The slide stops one step short of f1: 1800 to 400 in 24 steps ends near 458 Hz,
        // with the gain at just over half.
        v.push_back({t * lama, lama / langkah * 1.6, f0 + (f1 - f0) * t, keras * (1 - t * 0.5), bentuk});
    }
    return v;
}

// Equal temperament around semitone 9 at 440 Hz; 12 gives about 523 Hz, an octave above 0.
double frek_nada(int semiton) { return 440.0 * std::pow(2.0, (semiton - 9) / 12.0); }  // 0 = C4

}  // namespace

std::vector<std::pair<int, Bytes>> buat_suara() {
    std::vector<std::pair<int, Bytes>> out;
    // The number doubles as the noise seed, so renumbering an effect changes its noise. lama
    // should reach past the end of the last note, or its tail is lost.
    auto tambah = [&](int no, const std::vector<Nada>& n, double lama, int bits) {
        out.push_back({no, buat_wav(render(n, lama, (uint32_t)no), RATE, bits)});
    };
    tambah(1, {{0, 0.06, 300, 0.4, 2}}, 0.08, 8);                                      // step
    tambah(2, {{0, 0.12, 900, 0.8, 2}, {0, 0.1, 120, 0.6, 0}}, 0.15, 16);              // hit
    tambah(3, sapuan(1800, 400, 0.18, 2, 0.6), 0.2, 8);                                 // swing
    tambah(4, sapuan(2400, 800, 0.12, 2, 0.7), 0.15, 8);                                // thrust
    tambah(5, {{0, 0.2, 180, 0.5, 3}, {0.02, 0.18, 2500, 0.3, 2}}, 0.25, 16);          // bow
    tambah(6, {{0, 0.08, 660, 0.5, 0}, {0.06, 0.1, 990, 0.5, 0}}, 0.18, 8);            // pick up
    tambah(7, {{0, 0.15, 1760, 0.4, 3}, {0.07, 0.25, 2637, 0.4, 3}}, 0.35, 16);        // coin
    tambah(8, {{0, 0.3, 90, 0.7, 1}, {0, 0.25, 400, 0.3, 2}}, 0.35, 8);                // door
    tambah(9, sapuan(200, 1200, 0.6, 0, 0.5, 40), 0.7, 16);                             // warp
    {
        std::vector<Nada> n;
        // Semitones 12, 16, 20 and 24, started 0.1 s apart and left ringing over each other.
        for (int i = 0; i < 4; ++i) n.push_back({i * 0.1, 0.35, frek_nada(12 + i * 4), 0.4, 3});
        tambah(10, n, 0.8, 16);  // level up
    }
    tambah(11, {{0, 0.5, 600, 0.8, 2}, {0, 0.4, 90, 0.5, 1}}, 0.55, 16);               // fire
    tambah(12, sapuan(3000, 1500, 0.4, 3, 0.4, 12), 0.5, 16);                           // frost
    {
        std::vector<Nada> n;
        // Runs through semitones 24, 28 and 32 twice.
        for (int i = 0; i < 6; ++i) n.push_back({i * 0.07, 0.4, frek_nada(24 + (i % 3) * 4), 0.25, 0});
        tambah(13, n, 0.85, 16);  // heal
    }
    tambah(14, {{0, 0.7, frek_nada(19), 0.3, 0}, {0, 0.7, frek_nada(24), 0.3, 0}, {0, 0.7, frek_nada(28), 0.3, 0}}, 0.75, 8);
    tambah(15, {{0, 0.5, 250, 0.6, 2}, {0.1, 0.4, 140, 0.3, 1}}, 0.55, 8);             // poison
    tambah(16, sapuan(400, 800, 0.5, 1, 0.3, 30), 0.55, 16);                            // arcane
    tambah(17, {{0, 0.25, 70, 0.8, 1}, {0, 0.3, 300, 0.5, 2}}, 0.35, 8);               // stone
    tambah(18, sapuan(160, 90, 0.5, 1, 0.6, 20), 0.55, 16);                             // growl
    tambah(19, sapuan(300, 120, 0.2, 0, 0.7, 10), 0.25, 8);                             // squish
    tambah(20, sapuan(4000, 2500, 0.15, 1, 0.3, 10), 0.2, 8);                           // screech
    return out;
}

Bytes mp3_dari(const std::vector<int16_t>& sampel, int rate) {
    lame_global_flags* gf = lame_init();
    if (!gf) return {};
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, rate);
    lame_set_out_samplerate(gf, rate);
    lame_set_brate(gf, 48);
    lame_set_mode(gf, MONO);
    lame_set_quality(gf, 7);
    // The tag frame would have to be rewritten at the start of the stream after encoding; here the
    // output is only appended to.
    lame_set_bWriteVbrTag(gf, 0);
    Bytes out;
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return {};
    }
    // LAME's worst case is 1.25 bytes per sample plus 7200, and the flush below reuses the same
    // buffer once its contents are copied out.
    std::vector<uint8_t> buf(sampel.size() * 5 / 4 + 7200 + 16384);
    std::vector<short> kiri(sampel.begin(), sampel.end());
    int n = lame_encode_buffer(gf, kiri.data(), kiri.data(), (int)kiri.size(), buf.data(), (int)buf.size());
    if (n > 0) out.insert(out.end(), buf.begin(), buf.begin() + n);
    // LAME holds back samples until a frame is full, so the end of the tune only comes out here.
    n = lame_encode_flush(gf, buf.data(), (int)buf.size());
    if (n > 0) out.insert(out.end(), buf.begin(), buf.begin() + n);
    lame_close(gf);
    return out;
}

std::vector<std::pair<int, Bytes>> buat_musik(double detik) {
    // Four little tunes on fixed progressions: town (major, plucked), field
    // (lilting), cave (minor, slow), and a second field tune.
    struct Lagu {
        int no;
        double ketuk;                // seconds per beat
        std::vector<int> akor;       // root per bar (semitones from C)
        bool minor;
        int bentuk;
    };
    const Lagu lagu[] = {{1, 0.32, {0, 5, 7, 0, 9, 5, 7, 7}, false, 3},
                         {2, 0.28, {7, 0, 2, 7, 4, 0, 2, 2}, false, 3},
                         {3, 0.5, {9, 5, 4, 9, 2, 4, 9, 9}, true, 0},
                         {4, 0.3, {5, 0, 7, 9, 5, 0, 7, 0}, false, 1}};
    std::vector<std::pair<int, Bytes>> out;
    for (const auto& l : lagu) {
        std::vector<Nada> n;
        Acak acak((uint32_t)l.no * 77);
        double t = 0;
        size_t bar = 0;
        // Whole bars are added until under half a second remains, and render trims the last one.
        // Track 1 has bars of 4 * 0.32 = 1.28 s, so its eight roots repeat every 10.24 s.
        while (t < detik - 0.5) {
            int akar = l.akor[bar % l.akor.size()];
            int ketiga = l.minor ? 3 : 4;
            // Bass and chord.
            n.push_back({t, l.ketuk * 4, frek_nada(akar - 12), 0.25, 0});
            for (int k : {0, ketiga, 7}) n.push_back({t, l.ketuk * 4, frek_nada(akar + k), 0.06, 0});
            // Melody: chord tones and passing notes.
            const int skala_mayor[] = {0, 2, 4, 5, 7, 9, 11}, skala_minor[] = {0, 2, 3, 5, 7, 8, 10};
            for (int b = 0; b < 4; ++b) {
                // The draw happens even on the first beat, where the root replaces it, so the
                // later draws do not shift.
                int derajat = (int)(acak.next() % 7);
                if (b == 0) derajat = 0;
                int nada = akar + (l.minor ? skala_minor : skala_mayor)[derajat] + 12;
                // One note in four on average lasts two beats and sounds on under the next one.
                double lama = l.ketuk * ((acak.next() % 4) ? 1 : 2);
                n.push_back({t + b * l.ketuk, lama, frek_nada(nada), 0.22, l.bentuk});
                // Only plucked tunes make this third draw; about a third of their notes get a
                // quieter fifth half a beat later.
                if (l.bentuk == 3 && (acak.next() % 3) == 0)
                    n.push_back({t + (b + 0.5) * l.ketuk, l.ketuk * 0.5, frek_nada(nada + 7), 0.12, 3});
            }
            t += l.ketuk * 4;
            ++bar;
        }
        out.push_back({l.no, mp3_dari(render(n, detik, (uint32_t)l.no), RATE)});
    }
    return out;
}

}  // namespace data
