/*
 * Simulates a fixed pool of particles and draws each as a turned, scaled texture. restart staggers
 * the births through negative ages, advance ages and moves the pool and respawns what has expired,
 * and _draw skips whatever is not alive. Entering the tree or the first advance starts the pool,
 * and set_amount makes it start afresh.
 */
#include "gui/particles.h"

#include <algorithm>
#include <cmath>

#include "mesin/canvas.h"
#include "mesin/texture.h"

namespace gui {

using namespace mesin;

namespace {
constexpr float DEG = 3.14159265358979f / 180.0f;
// Simulation step used while preprocessing (a long catch-up in one go).
constexpr double PRE_STEP = 1.0 / 30.0;
}  // namespace

ParticleEmitter::ParticleEmitter() {
    mouse_filter = MouseFilter::Ignore;
    set_process(true);
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::set_amount(int n) {
    // Dropping _started makes the next advance call restart, which staggers the new pool.
    _parts.assign((size_t)std::max(0, n), Particle{});
    _started = false;
}

float ParticleEmitter::_rand01() {
    // xorshift32
    uint32_t x = _rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _rng = x;
    // The top 24 bits fit a float exactly, so the result lies in 0 to 1 with 1 excluded. The state
    // must not be zero, as xorshift would stay there; set_seed replaces 0 by 1.
    return (float)(x >> 8) * (1.0f / 16777216.0f);
}

// Sets everything but the age, which the caller owns. The order of the random draws is part of
// what a seed reproduces.
void ParticleEmitter::_spawn(Particle& p) {
    Vec2 o = _has_origin ? _origin : size() * 0.5f;
    const ParticleParams& q = params;
    p.pos = {o.x + _rand(-q.emission_half_extents.x, q.emission_half_extents.x),
             o.y + _rand(-q.emission_half_extents.y, q.emission_half_extents.y)};
    float len = std::sqrt(q.direction.x * q.direction.x + q.direction.y * q.direction.y);
    // A zero direction cannot be normalised and falls back to +y.
    Vec2 dir = len > 0 ? Vec2{q.direction.x / len, q.direction.y / len} : Vec2{0, 1};
    float turn = _rand(-q.spread_degrees, q.spread_degrees) * DEG;
    float cs = std::cos(turn), sn = std::sin(turn);
    Vec2 d{dir.x * cs - dir.y * sn, dir.x * sn + dir.y * cs};
    float speed = _rand(q.speed_min, q.speed_max);
    p.vel = {d.x * speed, d.y * speed};
    p.angle = _rand(0, 360) * DEG;
    p.spin = _rand(q.spin_min_degrees, q.spin_max_degrees) * DEG;
    p.scale = _rand(q.scale_min, q.scale_max);
    p.alive = true;
}

void ParticleEmitter::restart() {
    size_t n = _parts.size();
    double life = std::max(0.001, params.lifetime);
    // Births spread evenly over one lifetime.
    for (size_t i = 0; i < n; ++i) {
        _parts[i] = Particle{};
        // With 4 particles and a life of 2 s the ages are 0, -0.5, -1 and -1.5.
        _parts[i].age = -life * (double)i / (double)n;
    }
    // Set before the loop, because advance would otherwise call restart again without end.
    _started = true;
    double left = params.preprocess;
    while (left > 0) {
        double step = std::min(PRE_STEP, left);
        advance(step);
        left -= step;
    }
}

void ParticleEmitter::advance(double dt) {
    if (!_started) restart();
    if (dt <= 0) return;
    double life = std::max(0.001, params.lifetime);
    float fdt = (float)dt;
    for (Particle& p : _parts) {
        p.age += dt;
        if (p.age < 0) continue;
        if (!p.alive || p.age >= life) {
            if (!emitting) {
                p.alive = false;
                continue;
            }
            // The overshoot is carried over to keep the stagger: with a life of 2, an age of 2.3
            // becomes 0.3.
            if (p.alive) p.age = std::fmod(p.age, life);
            _spawn(p);
            continue;
        }
        // Velocity is updated first, and the position then uses the new velocity.
        p.vel.x += params.gravity.x * fdt;
        p.vel.y += params.gravity.y * fdt;
        p.pos.x += p.vel.x * fdt;
        p.pos.y += p.vel.y * fdt;
        p.angle += p.spin * fdt;
    }
}

void ParticleEmitter::_entered_tree() {
    if (!_started) restart();
}

void ParticleEmitter::_process(double dt) {
    // A hidden emitter stands still and resumes where it stopped.
    if (is_visible_in_tree()) advance(dt);
}

void ParticleEmitter::_draw(Canvas& c) {
    if (!_tex || _tex->empty()) return;
    Vec2 half = _tex->size() * 0.5f;
    for (const Particle& p : _parts) {
        if (!p.alive || p.age < 0) continue;
        Transform2D t = Transform2D::translation(p.pos.x, p.pos.y) * Transform2D::rotation(p.angle) *
                        Transform2D::scaling(p.scale, p.scale);
        TransformScope scope(c, t);
        // Drawn around the local origin, so the particle spins and scales about its own centre.
        c.draw_texture(*_tex, {-half.x, -half.y}, params.color);
    }
}

}  // namespace gui
