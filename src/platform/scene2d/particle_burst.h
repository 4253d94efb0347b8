#pragma once

#include <vector>

#include "platform/core/random.h"
#include "platform/render/affine2.h"
#include "platform/render/sprite.h"
#include "platform/scene2d/drawable.h"

namespace engine {

struct FloatRange {
    float min = 0, max = 0;
    float Pick(Random& random) const { return random.Range(min, max); }
};

// A burst of particles: every cycle it emits `count` at once, which fly, fall and fade. Lengths
// are the element's local units (world units in the scene, canvas units on an interface), so
// the element's scale and rotation apply. Random draws come from the runtime's random source.
//
// In the scene the cameras draw it. On an interface element (or below one) the interface layer
// draws it, calling Draw(renderer, localToPixels) with its own map from the element's local
// units to renderer pixels.
class ParticleBurst final : public Drawable2D {
public:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 1;
        Color color;
    };

    int count = 20;                 // particles per burst
    float duration = 1;             // one cycle, in seconds
    bool loop = false;              // burst again every cycle
    bool playOnAwake = true;        // play from the first frame after it is enabled
    bool useUnscaledTime = false;
    FloatRange lifetime{0.6f, 1.0f};
    FloatRange speed{2, 4};          // local units per second
    FloatRange size{0.1f, 0.2f};     // side of a particle's square
    Color startColorA = Color::White(), startColorB = Color::White();  // each particle picks between
    float direction = 90;           // degrees, the middle of the emission cone (90: up)
    float spread = 360;             // degrees, the width of the cone
    float emitRadius = 0;           // particles start anywhere within this circle
    Vec2 gravity{0, 0};             // local units per second squared
    Color endTint{1, 1, 1, 0};      // colour multiplier reached at the end of a life (fade out)
    float endSize = 1;              // size multiplier reached at the end of a life
    SpritePtr sprite;               // none: plain squares

    // Starts a new burst at time 0, or resumes after Pause or Simulate. Nothing while playing.
    void Play();
    // No more bursts; the living particles run out. isPlaying is false from now on.
    void Stop();
    void Pause();
    void Clear();
    // Runs t seconds at once (from time 0 and with no particles when restart is set) and pauses:
    // Simulate(0, true) rewinds it, and a Play after it starts the burst afresh.
    void Simulate(float t, bool restart = true);
    // Moves it on by dt seconds; Update does this every frame while it is playing.
    void Advance(float dt);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    float time() const { return time_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Draws the particles through a map from the element's local units to renderer pixels.
    void Draw(Renderer& renderer, const Affine2& localToPixels) const;
    void Draw(Renderer& renderer, const View2D& view) override;
    bool DrawnByCameras() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;  // stops and clears: it plays afresh when enabled again
    void Update(float dt) override;

private:
    enum class State { Stopped, Playing, Paused };
    void Emit();
    void Restart();

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool burstDue_ = false;  // the cycle's burst is still to come
    bool autoPlayDue_ = false;  // waits a frame, so settings made after AddComponent count
    float time_ = 0;
    std::vector<Particle> particles_;
    mutable std::vector<Vertex> vertices_;
    mutable std::vector<int> indices_;
};

}  // namespace engine
