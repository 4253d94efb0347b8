/*
 * Simulates short-lived particles in the element's local units and draws each as a square. Update
 * starts a pending automatic play and hands the frame's time to Advance, which emits due bursts
 * through Emit, ages and moves the particles, and sets the state back to Stopped once nothing is
 * left to emit or fly. Play, Stop, Pause and Simulate steer it through the shared state and flags.
 * Draw changes no particle, so it can run several times between two updates.
 */
#include "platform/scene2d/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/scene2d/world_transform.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kSimulationStep = 1.f / 30;
}  // namespace

void ParticleBurst::OnEnable() {
    Drawable2D::OnEnable();
    autoPlayDue_ = playOnAwake;
}

void ParticleBurst::OnDisable() {
    Drawable2D::OnDisable();
    state_ = State::Stopped;
    emitting_ = burstDue_ = autoPlayDue_ = false;
    particles_.clear();
}

void ParticleBurst::Update(float dt) {
    if (autoPlayDue_) Play();
    Advance(useUnscaledTime ? runtime().clock().unscaledDeltaTime : dt);
}

void ParticleBurst::Restart() {
    time_ = 0;
    emitting_ = true;
    burstDue_ = true;
}

void ParticleBurst::Play() {
    autoPlayDue_ = false;
    if (state_ == State::Playing) return;
    // Only a stopped burst starts over; a paused one keeps its time and particles. After
    // Simulate(0, true) burstDue_ is still set, so the burst comes out below as well.
    if (state_ == State::Stopped) Restart();
    state_ = State::Playing;
    if (burstDue_) Emit();  // seen in this very frame
}

void ParticleBurst::Stop() {
    autoPlayDue_ = false;
    state_ = State::Stopped;
    emitting_ = burstDue_ = false;
}

void ParticleBurst::Pause() {
    autoPlayDue_ = false;
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleBurst::Clear() { particles_.clear(); }

void ParticleBurst::Simulate(float t, bool restart) {
    autoPlayDue_ = false;
    if (restart) {
        particles_.clear();
        Restart();
    }
    // Advance returns at once while paused, so the state has to be Playing during the loop. A t of
    // 0.05 runs one step of 1/30 and one of about 0.017.
    state_ = State::Playing;
    for (float left = std::max(0.f, t); left > 0; left -= kSimulationStep) Advance(std::min(left, kSimulationStep));
    state_ = State::Paused;
}

void ParticleBurst::Emit() {
    burstDue_ = false;
    Random& random = runtime().random();
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Subtracting 0.5 centres the cone on direction: with 90 and a spread of 360, a draw of
        // 0.25 gives 90 - 90 = 0 degrees, along +x.
        const float angle = (direction + (random.Value() - 0.5f) * spread) * kPi / 180;
        const float v = speed.Pick(random);
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        if (emitRadius > 0) {
            // The square root spreads the starts evenly over the circle's area; without it they
            // would crowd around the centre.
            const float r = emitRadius * std::sqrt(random.Value()), a = random.Value() * 2 * kPi;
            p.position = {std::cos(a) * r, std::sin(a) * r};
        }
        // Draw divides the age by the lifetime, so it must stay above zero.
        p.lifetime = std::max(0.001f, lifetime.Pick(random));
        p.size = size.Pick(random);
        p.color = Lerp(startColorA, startColorB, random.Value());
        particles_.push_back(p);
    }
}

void ParticleBurst::Advance(float dt) {
    // A stopped burst gets past this test, so its living particles fly on until they die.
    if (state_ == State::Paused || dt <= 0) return;
    if (state_ == State::Playing && burstDue_) Emit();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (state_ != State::Playing) return;
    if (emitting_) {
        time_ += dt;
        // The lower bound keeps the loop below finite when duration is zero. With a cycle of 1 and
        // loop set, a time_ of 2.5 emits two bursts and leaves 0.5.
        const float cycle = std::max(duration, 0.01f);
        while (time_ >= cycle) {
            if (!loop) {
                emitting_ = false;
                break;
            }
            time_ -= cycle;
            Emit();
        }
    }
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleBurst::Draw(Renderer& renderer, const Affine2& m) const {
    if (particles_.empty()) return;
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    const Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    vertices_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        const Color c = p.color * Lerp(Color::White(), endTint, t);
        if (c.a <= 0) continue;
        const float h = p.size * Lerp(1.f, endSize, t) / 2;
        const int base = int(vertices_.size());
        vertices_.push_back({m.Apply(p.position + Vec2{-h, -h}), c, {uv.x, uv.y + uv.height}});
        vertices_.push_back({m.Apply(p.position + Vec2{h, -h}), c, {uv.x + uv.width, uv.y + uv.height}});
        vertices_.push_back({m.Apply(p.position + Vec2{h, h}), c, {uv.x + uv.width, uv.y}});
        vertices_.push_back({m.Apply(p.position + Vec2{-h, h}), c, {uv.x, uv.y}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    if (!vertices_.empty()) renderer.DrawTriangles(texture, vertices_, indices_);
}

void ParticleBurst::Draw(Renderer& renderer, const View2D& view) {
    Draw(renderer, view.worldToPixels * WorldMatrix(element()));
}

bool ParticleBurst::DrawnByCameras() const { return !IsUnderInterface(element()); }

}  // namespace engine
