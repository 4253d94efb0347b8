/*
 * Checks the life of a particle burst: starting, looping, stopping, rewinding, pausing, and being
 * drawn by a camera or by an interface layer. The fixture supplies a camera and bursts of 12
 * particles with fixed speed and lifetime, so counts and ages can be worked out by hand. Tests
 * move time either through Frames, which runs the whole runtime at 60 steps a second, or through
 * Advance, which steps a single burst directly. Drawing does not move time, so DrawFrame can be
 * called between checks without ageing the particles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene2d/camera.h"
#include "platform/scene2d/particle_burst.h"
#include "render/render_fixture.h"

using engine::ParticleBurst;
using engine::Vec2;

namespace {

class Bursts : public testing_support::NullRenderTest {
protected:
    Bursts() {
        auto& cam = rt.CreateElement("Camera");
        cam.transform().localPosition = {0, 0, -10};
        cam.AddComponent<engine::Camera>();
    }
    // The component is added before its fields are set, so with playOnAwake false here nothing is
    // started by the default settings. An inactive element lets a test choose the moment of
    // activation.
    ParticleBurst& Make(bool playOnAwake = false, bool active = true) {
        auto& e = rt.CreateElement("burst", active);
        auto& b = e.AddComponent<ParticleBurst>();
        b.playOnAwake = playOnAwake;
        b.count = 12;
        // Equal ends leave no random spread, so the particles of one burst all expire together
        // after 0.5 s.
        b.lifetime = {0.5f, 0.5f};
        b.speed = {1, 1};
        return b;
    }
    // Positions of every particle, to compare runs.
    static std::vector<float> Snapshot(const ParticleBurst& b) {
        // Three floats per particle, in the list's order. Equal snapshots therefore mean the same
        // particles in the same sequence, not just the same set.
        std::vector<float> out;
        for (const auto& p : b.particles()) out.insert(out.end(), {p.position.x, p.position.y, p.size});
        return out;
    }
    int ParticleDraws() {
        rs->DrawFrame();
        int n = 0;
        // A particle is a quad of 4 vertices, so a whole burst in one draw has 48. The comparison
        // adds 1 for each such draw, which tells bursts from the camera's clear; a test that
        // changes count can't use this helper.
        for (const auto& d : renderer.lastFrame()) n += d.vertexCount == 4 * 12;
        return n;
    }
};

}  // namespace

TEST_F(Bursts, PlayEmitsOneBurstThatRunsOut) {
    ParticleBurst& b = Make();
    EXPECT_FALSE(b.isPlaying());
    b.Play();
    EXPECT_TRUE(b.isPlaying());
    EXPECT_EQ(b.particleCount(), 12u);
    Frames(12);  // 0.2 s
    EXPECT_EQ(b.particleCount(), 12u);
    Frames(30);  // 0.7 s: the particles lived 0.5 s
    EXPECT_EQ(b.particleCount(), 0u);
    // The burst may go on playing after its particles are gone, so isPlaying is only checked after
    // 82 frames, about 1.37 s.
    Frames(40);
    EXPECT_FALSE(b.isPlaying());
    EXPECT_EQ(b.particleCount(), 0u);  // no second burst without loop
}

TEST_F(Bursts, LoopingBurstsEveryCycleUntilStopped) {
    ParticleBurst& b = Make();
    b.loop = true;
    b.duration = 0.25f;
    b.lifetime = {1, 1};
    b.Play();
    // One step of 0.3 s crosses the cycle's end at 0.25, so the second burst must come out inside
    // that step: 12 + 12 = 24.
    b.Advance(0.3f);
    EXPECT_EQ(b.particleCount(), 24u);
    b.Stop();
    EXPECT_FALSE(b.isPlaying());
    // The clock would pass 0.5, where a third burst was due; Stop has called it off.
    b.Advance(0.3f);
    EXPECT_EQ(b.particleCount(), 24u);  // the living ones go on
    // Now 1.1 s since Play: the first burst is past its lifetime of 1 s, the second is about 0.85
    // s old.
    b.Advance(0.5f);
    EXPECT_EQ(b.particleCount(), 12u);  // the first burst has run out, no new one came
}

TEST_F(Bursts, RewindingAndPlayingStartsOneFreshBurst) {
    // How the board plays an object's burst: activate, rewind to 0, play.
    ParticleBurst& b = Make(/*playOnAwake=*/true, /*active=*/false);
    // The first pass rewinds while the start on awake is still pending, the second after 6 frames
    // of playing. Both must end in the same state.
    for (bool playedBefore : {false, true}) {
        b.element().SetActive(true);
        if (playedBefore) Frames(6);
        // Rewinding must also cancel the pending start. Otherwise the next frame would add a
        // second burst and the count would be 24.
        b.Simulate(0, true);
        EXPECT_EQ(b.particleCount(), 0u);
        EXPECT_FALSE(b.isPlaying());
        EXPECT_FLOAT_EQ(b.time(), 0);
        b.Play();
        EXPECT_EQ(b.particleCount(), 12u);
        for (const auto& p : b.particles()) EXPECT_FLOAT_EQ(p.age, 0);
        Frames(1);
        EXPECT_EQ(b.particleCount(), 12u) << "played on awake as well";
        b.element().SetActive(false);
    }
}

TEST_F(Bursts, SimulateRunsAheadAndPauses) {
    ParticleBurst& b = Make();
    // Works from a stopped burst: it emits, ages the particles by 0.3 s, still inside their 0.5 s,
    // and leaves the burst paused.
    b.Simulate(0.3f);
    EXPECT_TRUE(b.isPaused());
    ASSERT_EQ(b.particleCount(), 12u);
    EXPECT_NEAR(b.particles()[0].age, 0.3f, 1e-4);
    const auto before = Snapshot(b);
    Frames(10);
    EXPECT_EQ(Snapshot(b), before);  // paused
    b.Play();
    Frames(1);
    EXPECT_NE(Snapshot(b), before);
}

TEST_F(Bursts, ParticlesFlyFallAndFade) {
    ParticleBurst& b = Make();
    b.count = 1;
    b.spread = 0;
    // With no spread and an angle of 0 the particle moves along +x only, so x and y can be checked
    // apart.
    b.direction = 0;  // to the right
    b.speed = {2, 2};
    b.gravity = {0, -10};
    b.lifetime = {1, 1};
    b.size = {1, 1};
    b.endSize = 0.5f;
    b.Play();
    b.Advance(0.5f);
    const auto& p = b.particles().at(0);
    // Speed 2 for 0.5 s, starting from the element's origin.
    EXPECT_NEAR(p.position.x, 1, 1e-4);
    // The bound fits a step that adds gravity to the speed before moving: -10 * 0.5 = -5, then -5
    // * 0.5 = -2.5. The closed form would give only -1.25.
    EXPECT_LT(p.position.y, -2);
    rs->DrawFrame();
    const auto draws = renderer.lastFrame();
    ASSERT_FALSE(draws.empty());
    // The camera's clear comes first in the frame, so the particle is the last draw.
    EXPECT_NEAR(draws.back().color.a, 0.5f, 1e-4);  // halfway from opaque to the clear end tint
}

TEST_F(Bursts, TheSameSeedGivesTheSameBurst) {
    ParticleBurst& b = Make();
    b.speed = {1, 5};
    b.size = {0.1f, 0.4f};
    // The bursts draw their random numbers from the runtime's shared generator, so it is seeded
    // right before each Play and nothing else may use it in between.
    rt.random().Seed(99);
    b.Play();
    b.Advance(0.1f);
    const auto first = Snapshot(b);
    b.Stop();
    // Stop leaves living particles in place; without Clear the second snapshot would hold both
    // bursts.
    b.Clear();
    rt.random().Seed(99);
    b.Play();
    b.Advance(0.1f);
    EXPECT_EQ(Snapshot(b), first);
}

TEST_F(Bursts, PlayOnAwakeStartsOnTheNextFrameWithTheSettingsMadeMeanwhile) {
    ParticleBurst& b = Make(true);  // count set to 12 after it was enabled
    // The start waits for the next frame. If it happened while the component was being added, it
    // would use the count from before Make set it.
    EXPECT_EQ(b.particleCount(), 0u);
    Frames(1);
    EXPECT_TRUE(b.isPlaying());
    EXPECT_EQ(b.particleCount(), 12u);
    // Deactivating drops the particles at once and forgets that the burst was playing, so
    // activating it again counts as a new awake.
    b.element().SetActive(false);
    EXPECT_EQ(b.particleCount(), 0u);
    EXPECT_FALSE(b.isPlaying());
    b.element().SetActive(true);
    Frames(1);
    EXPECT_TRUE(b.isPlaying());
    EXPECT_EQ(b.particleCount(), 12u);
}

TEST_F(Bursts, CamerasDrawSceneBurstsInOneCallButLeaveInterfaceOnesAlone) {
    ParticleBurst& scene = Make();
    scene.Play();
    EXPECT_EQ(ParticleDraws(), 1);

    auto& panel = rt.CreateElement("panel");
    // Asking for the rect is what makes the panel an interface element; a burst below it is then
    // skipped by cameras.
    panel.rect();
    ParticleBurst& onCanvas = Make();
    onCanvas.element().SetParent(panel);
    onCanvas.Play();
    // Still 1: the scene's burst is drawn, the one under the panel is not.
    EXPECT_EQ(ParticleDraws(), 1);

    // The interface layer draws it with its own map to pixels.
    renderer.SetRecording(true);
    // The product applies its right side first: y is turned over, then the origin moves to (500,
    // 500), so (1, 2) lands on (501, 498).
    onCanvas.Draw(renderer, engine::Affine2::Translate({500, 500}) * engine::Affine2::Scale({1, -1}));
    renderer.Present();
    ASSERT_EQ(renderer.lastFrame().size(), 1u);
    const auto& d = renderer.lastFrame()[0];
    EXPECT_EQ(d.vertexCount, 48);
    // The bounds enclose all the particles' quads, so their middle is only roughly the burst's
    // origin.
    EXPECT_NEAR(d.bounds.x + d.bounds.width / 2, 500, 2);
}

TEST_F(Bursts, UnscaledTimeIgnoresTheTimeScale) {
    ParticleBurst& scaled = Make();
    ParticleBurst& unscaled = Make();
    unscaled.useUnscaledTime = true;
    scaled.Play();
    unscaled.Play();
    // A time scale of 0 freezes scaled time while frames still run, leaving 3 / 60 = 0.05 s for
    // the unscaled burst.
    rt.clock().timeScale = 0;
    Frames(3);
    EXPECT_FLOAT_EQ(scaled.particles()[0].age, 0);
    EXPECT_NEAR(unscaled.particles()[0].age, 3.f / 60, 1e-5);
}
