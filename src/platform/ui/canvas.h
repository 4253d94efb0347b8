#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/render_system.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/font_source.h"
#include "platform/ui/geometry.h"
#include "platform/render/sprite.h"

namespace engine::ui {

// The interface canvas is 1080 units wide; its height follows the screen's shape.
constexpr float kCanvasWidth = 1080;

class CanvasSystem;
class Graphic;
class LayoutGroup;
class LayoutElement;
class ContentSizeFitter;
class RectMask;
class CanvasGroup;

// A tree of interface elements drawn after the 2-D scene. Canvases are drawn by sorting layer,
// then by order, then by hierarchy; a root canvas fills the screen whatever its rectangle says.
// A canvas inside another one is placed like any element and, when it overrides sorting,
// is drawn (and hit) by its own layer and order.
class Canvas : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;  // only matters on a canvas inside another one

    void SetSorting(std::string layer, int order) {
        sortingLayerName = std::move(layer);
        sortingOrder = order;
        overrideSorting = true;
    }

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Fades, blocks or disables a whole subtree of the interface.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Where an element sits: its rectangle in its own frame, and the map from that frame to
// canvas units (anchored placement, then local position, rotation and scale about the pivot).
struct Placement {
    Affine toCanvas;
    Rect rect;
    Vec2 Center() const { return toCanvas.Apply(rect.center()); }
};

// Turns graphics into screen triangles for one element.
class DrawContext {
public:
    DrawContext(DrawList& list, const Affine& toScreen, float pixelsPerUnit, float alpha)
        : list_(list), toScreen_(toScreen), pixelsPerUnit_(pixelsPerUnit), alpha_(alpha) {}

    // A rectangle of the element's frame with a texture's part (uv origin top-left).
    void Quad(const Texture* texture, const Rect& local, Color color, Rect uv = {0, 0, 1, 1});
    // Vertices in the element's frame; they are mapped to the screen on the way in.
    void Triangles(const Texture* texture, std::span<const Vertex> local, std::span<const int> indices);

    // Screen pixels per unit of the element's frame (for crisp text sizes).
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    float alpha() const { return alpha_; }

private:
    DrawList& list_;
    Affine toScreen_;
    float pixelsPerUnit_;
    float alpha_;
    std::vector<Vertex> scratch_;
};

// The screen the interface is laid out for, in pixels.
struct ScreenMetrics {
    int width = 1080;
    int height = 1920;
    Rect safeArea;  // pixels, origin bottom-left; zero size means the whole screen
};

// One pointer event as a handler sees it. Positions are screen pixels, y up.
struct PointerEvent {
    int pointer = 0;
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    Element* hit = nullptr;  // the raycast target under the pointer now, if any
};

// Components that take pointer events mix this in. The first element from the hit target up
// that has a handler wanting presses receives down, up and click; the first wanting drags
// receives the drag.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool WantsPress() const { return false; }
    virtual bool WantsDrag() const { return false; }
    virtual bool WantsSelection() const { return false; }  // keeps keyboard focus after a press
    // Whether a drag that set off this way (screen pixels) is for this handler.
    virtual bool AcceptsDrag(Vec2 /*direction*/) const { return true; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}  // back over the pressed element
    virtual void OnPointerExit(const PointerEvent&) {}   // left it while still pressed
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnDeselect() {}
};

// The interface facility: screen metrics and canvas units, the per-frame layout and hit-test
// pass, pointer dispatch, sprites and fonts, and drawing.
class CanvasSystem : public Subsystem {
public:
    // The RenderSystem overlay pass the canvases are drawn in.
    static constexpr int kPassOrder = 100;

    explicit CanvasSystem(Runtime& runtime);
    ~CanvasSystem() override;

    // The runtime's canvas system, installed (after Input) on first use.
    static CanvasSystem& Of(Runtime& runtime);

    // --- Screen and canvas units.
    // Fix the screen size and the safe area (pixels, y up); until set, they follow the
    // RenderSystem's screen, or the size of the runtime's Renderer.
    void SetScreen(int width, int height);
    void SetSafeArea(Rect pixels);
    const ScreenMetrics& screen() const { return screen_; }
    float canvasHeight() const { return kCanvasWidth * static_cast<float>(screen_.height) / static_cast<float>(screen_.width); }
    Vec2 canvasSize() const { return {kCanvasWidth, canvasHeight()}; }
    float pixelsPerUnit() const { return static_cast<float>(screen_.width) / kCanvasWidth; }
    Vec2 ScreenToCanvas(Vec2 screenPixel) const { return screenPixel / pixelsPerUnit(); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * pixelsPerUnit(); }
    // The safe area in canvas units (the whole canvas when the screen has no notch).
    Rect SafeAreaCanvas() const;
    Rect SafeAreaPixels() const;

    // --- Sorting layers, back to front. Unknown names sort as "Default".
    void SetSortingLayers(std::vector<std::string> names) { layers_ = std::move(names); }
    int SortingLayerIndex(const std::string& name) const;

    // --- Pictures and fonts. Texts use the RenderSystem's fonts when there is one, else fixed
    // measures (FixedFont), until told otherwise.
    void SetFonts(std::shared_ptr<FontSource> fonts) {
        fonts_ = std::move(fonts);
        fontsChosen_ = true;
        ++fontGeneration_;
    }
    FontSource& fonts() { return *fonts_; }
    int fontGeneration() const { return fontGeneration_; }
    // A sprite by resource path ("Objects/apple"), cached; null when there is no such picture.
    SpritePtr LoadSprite(const std::string& path);
    void SetTextureLoader(std::function<std::shared_ptr<Texture>(const std::string& path)> loader);

    // --- The frame pass.
    // Lays out every active canvas and rebuilds the hit-test structures.
    void Refresh();
    // Fills the draw list from the last Refresh.
    void BuildDrawList();
    const DrawList& drawList() const { return drawList_; }
    // Refresh, build and submit: the canvases over whatever the renderer holds.
    void Draw(Renderer& renderer);

    // --- Hit tests, front to back (refreshing first if this frame has not been laid out yet).
    Element* Raycast(Vec2 screenPixel);
    std::vector<Element*> RaycastAll(Vec2 screenPixel);

    // Placement of any element under a canvas, from its current rectangles.
    std::optional<Placement> PlacementOf(const Element& element) const;

    // --- Pointer dispatch.
    // A press that moves further than this (canvas units) becomes a drag and clicks no more.
    float dragThreshold = 10;
    Component* selected() const { return selected_.get(); }
    void Select(Component* component);

    void BeginFrame() override;
    void EndFrame() override;

    // Bookkeeping for the interface components.
    struct Parts {
        Canvas* canvas = nullptr;
        Graphic* graphic = nullptr;
        LayoutGroup* layout = nullptr;
        LayoutElement* layoutElement = nullptr;
        ContentSizeFitter* fitter = nullptr;
        RectMask* mask = nullptr;
        CanvasGroup* group = nullptr;
        bool Empty() const { return !canvas && !graphic && !layout && !layoutElement && !fitter && !mask && !group; }
    };
    template <class T>
    void Enlist(T* Parts::*slot, T& part) {
        (parts_[&part.element()].*slot) = &part;
    }
    template <class T>
    void Dismiss(T* Parts::*slot, T& part) {
        auto it = parts_.find(&part.element());
        if (it == parts_.end() || it->second.*slot != &part) return;
        it->second.*slot = nullptr;
        if (it->second.Empty()) parts_.erase(it);
    }
    const Parts* PartsOf(const Element& e) const {
        auto it = parts_.find(&e);
        return it == parts_.end() ? nullptr : &it->second;
    }
    // The runtime's canvas system if it has one (without installing it).
    static CanvasSystem* Find(Runtime& runtime) {
        if (current_ && &current_->runtime_ == &runtime) return current_;  // the one a run has, found fast
        return runtime.TryGet<CanvasSystem>();
    }
    static CanvasSystem* Find(const Component& c) { return Find(c.runtime()); }
    static CanvasSystem* Find(const Element& e) { return Find(e.runtime()); }

private:
    struct Node {
        Element* element;
        const Parts* parts;
        Placement placement;
        int clip;  // index in clips_, or -1
        float alpha;
        bool blocksRaycasts;
    };
    struct Unit {
        Canvas* canvas;
        int layer, order, sequence;
        size_t first = 0, count = 0;
    };
    struct PendingUnit {
        Element* element;
        Placement parent;
        bool root;
        int clip;
        float alpha;
        bool blocks;
        int layer, order;
    };
    struct HandlerRef {
        Ref<Component> component;
        PointerHandler* handler;
    };
    struct PointerState {
        int id = 0;
        Ref<Element> pressElement;
        Ref<Element> pressHit;
        std::vector<HandlerRef> press, drag;
        bool dragging = false;
        bool eligibleForClick = false;
        bool inside = false;
    };

    void FollowScreen();
    void Attach(RenderSystem& render);
    Placement RootPlacement() const;
    static Placement Place(const Element& e, const Placement& parent);
    void Visit(Element& e, const Placement& parent, int clip, float alpha, bool blocks, bool unitRoot);
    void EnsureRefreshed();
    bool HitsNode(const Node& n, Vec2 canvasPoint) const;
    void Dispatch(const Pointer& pointer);
    PointerState& StateOf(int id);
    static std::vector<HandlerRef> HandlersUp(Element* from, const std::function<bool(const PointerHandler&)>& wants,
                                              Element** found);
    static bool ChainContains(const Element* from, const Element* target);
    template <class F>
    static void Each(std::vector<HandlerRef>& list, F&& f);

    static inline CanvasSystem* current_ = nullptr;
    Runtime& runtime_;
    ScreenMetrics screen_;
    bool screenFixed_ = false;
    bool safeAreaFixed_ = false;
    bool fontsChosen_ = false;
    PassHandle pass_;
    int64_t refreshedFrame_ = -1;
    std::vector<std::string> layers_{"Default"};
    std::shared_ptr<FontSource> fonts_;
    int fontGeneration_ = 0;
    std::function<std::shared_ptr<Texture>(const std::string&)> textureLoader_;
    std::map<std::string, SpritePtr, std::less<>> sprites_;

    std::unordered_map<const Element*, Parts> parts_;
    std::vector<Node> nodes_;
    std::vector<Unit> units_;
    std::vector<PendingUnit> pending_;
    std::vector<Rect> clips_;  // canvas units
    DrawList drawList_;

    std::vector<PointerState> pointerStates_;
    Ref<Component> selected_;
};

// --- Conveniences for game code and scenario scripts.

// Where to tap an element, in screen pixels (origin bottom-left, y up): the centre of an
// interface element, or a point inside a scene object's outline (else its position) through the
// topmost camera that shows it; nullopt when neither applies.
std::optional<Vec2> ScreenPointOf(const Element& element);
// A screen pixel (y up) in an element's own units, measured from its pivot; nullopt when it is
// not under a canvas.
std::optional<Vec2> ScreenToLocalPoint(const Element& element, Vec2 screenPixel);
// The rectangle's lower-left and upper-right corners relative to its anchors; setting one moves
// that corner only.
Vec2 OffsetMin(const RectTransform& rect);
Vec2 OffsetMax(const RectTransform& rect);
void SetOffsetMin(RectTransform& rect, Vec2 offset);
void SetOffsetMax(RectTransform& rect, Vec2 offset);
// Canvas units to screen pixels (y up) for the current runtime's screen.
Vec2 CanvasToScreen(Runtime& runtime, Vec2 canvas);
// The text shown by the element's Text component, if it has one.
std::optional<std::string> TextOf(const Element& element);
// Draws every canvas of the current scene and the survivors.
void DrawCanvases(Runtime& runtime, Renderer& renderer);

}  // namespace engine::ui
