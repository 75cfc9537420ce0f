// A CPU particle emitter: textured particles that fall, drift and spin.
//
// The emitter keeps `amount` particles alive, each living `lifetime`
// seconds; their births are spread evenly over one lifetime, so the stream
// is steady. A particle is born at the emitter's position (the control's
// centre by default, see emission_origin) plus a random point of the
// emission box, moving along `direction` turned by up to +-spread degrees at
// a speed between speed_min and speed_max, under constant gravity, spinning
// at a random rate and drawn at a random scale. With `preprocess` the
// emitter starts as if it had run that long already (for a backdrop that is
// full from the first frame).
//
// All state lives in one array sized once by set_amount(); a frame moves
// and draws the particles without allocating. Random numbers come from a
// small generator seeded by `seed`, so a run is reproducible.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/control.h"

namespace mesin {
class Texture;
}  // namespace mesin

namespace gui {
}  // namespace gui

namespace gui {

struct ParticleParams {
    double lifetime = 1.0;
    double preprocess = 0.0;
    mesin::Vec2 emission_half_extents;         // half size of the emission box
    mesin::Vec2 direction{0, 1};
    float spread_degrees = 0;
    mesin::Vec2 gravity;
    float speed_min = 0, speed_max = 0;
    float spin_min_degrees = 0, spin_max_degrees = 0;  // per second
    float scale_min = 1, scale_max = 1;
    mesin::Color color = mesin::colors::white;
};

class ParticleEmitter : public Control {
public:
    ParticleEmitter();
    ~ParticleEmitter() override;

    void set_texture(std::shared_ptr<mesin::Texture> t) { _tex = std::move(t); }
    const std::shared_ptr<mesin::Texture>& texture() const { return _tex; }
    ParticleParams params;
    // Emission point in own coordinates; unset: the centre of the control.
    void set_emission_origin(mesin::Vec2 p) { _origin = p; _has_origin = true; }
    void set_amount(int n);
    int amount() const { return (int)_parts.size(); }
    void set_seed(uint32_t s) { _rng = s ? s : 1; }
    // Starts again from no particles (running `preprocess` first).
    void restart();
    bool emitting = true;

    struct Particle {
        mesin::Vec2 pos, vel;
        float angle = 0, spin = 0, scale = 1;
        double age = 0;     // seconds since birth; negative: not born yet
        bool alive = false;
    };
    const std::vector<Particle>& particles() const { return _parts; }
    // Advances the simulation by dt (process() calls this every frame).
    void advance(double dt);

protected:
    void _process(double dt) override;
    void _draw(mesin::Canvas& c) override;
    void _entered_tree() override;

private:
    void _spawn(Particle& p);
    float _rand01();
    float _rand(float a, float b) { return a + (b - a) * _rand01(); }
    std::shared_ptr<mesin::Texture> _tex;
    std::vector<Particle> _parts;
    mesin::Vec2 _origin;
    bool _has_origin = false;
    bool _started = false;
    uint32_t _rng = 0x9E3779B9u;
};

}  // namespace gui
