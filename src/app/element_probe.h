// A test hook of the game's command line (--probe FILE): where each element a player can tap
// shows on the screen, so an outside driver can click it through a real window.
#pragma once

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/runtime.h"
#include "platform/render/display.h"
#include "platform/scene2d/polygon_collider_2d.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "puzzle/word_manager.h"

namespace app {

// Every 10 frames replaces FILE with one "NAME<TAB>X<TAB>Y" line per active tappable element:
// interface elements with an interactable button, toggle or other selectable, or a word slot,
// and scene elements with a collider. Points are emulated-screen pixels from the top-left, so
// a driver maps them through the window's letterbox the way the window maps clicks back.
class ElementProbe final : public engine::Subsystem {
  public:
    static constexpr int kEveryFrames = 10;

    ElementProbe(engine::Runtime& runtime, std::filesystem::path file)
        : runtime_(runtime), file_(std::move(file)) {}

    // After the frame's layout and updates, before its destroys and scene loads.
    void Render() override {
        if (frame_++ % kEveryFrames != 0) return;
        const auto* display = runtime_.TryGet<engine::Display>();
        if (!display) return;
        std::string lines;
        for (engine::Scene* scene : {&runtime_.activeScene(), &runtime_.persistentScene()})
            for (const auto& root : scene->roots()) Collect(*root, *display, lines);
        Write(lines);
    }

  private:
    static std::string Line(const std::string& name, engine::Vec2 screenFromBottom, int screenHeight) {
        std::string clean = name;
        // A tab or line break in a name would break the line format.
        for (char& c : clean)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        char xy[64];
        std::snprintf(xy, sizeof xy, "\t%ld\t%ld\n", std::lround(screenFromBottom.x),
                      std::lround(static_cast<float>(screenHeight) - screenFromBottom.y));
        return clean + xy;
    }

    static bool Tappable(const engine::Element& e) {
        if (const auto* s = e.GetComponent<engine::ui::Selectable>();
            s && s->IsActiveAndEnabled() && s->IsInteractable())
            return true;
        if (const auto* slot = e.GetComponent<Vantor::Puzzle::WordLetterManager>();
            slot && slot->IsActiveAndEnabled())
            return true;
        const auto* collider = e.GetComponent<engine::PolygonCollider2D>();
        return collider && collider->IsActiveAndEnabled();
    }

    static void Collect(const engine::Element& e, const engine::Display& display, std::string& lines) {
        if (!e.activeInHierarchy()) return;
        if (Tappable(e)) {
            // Only points on the screen: one off it cannot be tapped.
            const int w = display.options().width, h = display.options().height;
            if (const auto p = engine::ui::ScreenPointOf(e);
                p && p->x >= 0 && p->y >= 0 && p->x <= w && p->y <= h)
                lines += Line(e.name(), *p, h);
        }
        for (const auto& child : e.children()) Collect(*child, display, lines);
    }

    // Written beside it and renamed, so a reader never sees half a snapshot.
    void Write(const std::string& lines) {
        std::filesystem::path tmp = file_;
        tmp += ".tmp";
        bool ok = false;
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            ok = static_cast<bool>(out << lines) && static_cast<bool>(out.flush());
        }
        std::error_code ec;
        if (ok) std::filesystem::rename(tmp, file_, ec);
        if (!ok || ec) {
            if (!failed_) engine::LogError("The element probe cannot write " + file_.string());
            failed_ = true;
            return;
        }
        failed_ = false;
    }

    engine::Runtime& runtime_;
    std::filesystem::path file_;
    int64_t frame_ = 0;
    bool failed_ = false;
};

}  // namespace app
