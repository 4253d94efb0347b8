/*
 * Places, draws and hit-tests the interface, and passes pointers to its handlers. Canvases, groups
 * and graphics enlist with CanvasSystem as they awake. Refresh flattens the element trees below
 * the root canvases into nodes, grouped in units sorted from back to front. BuildDrawList reads
 * them forwards to paint; the raycasts read them backwards, so the topmost graphic answers first.
 * BeginFrame sends each pointer through Dispatch, which keeps the state of a press or drag between
 * frames. EndFrame drops the nodes, and the next raycast or draw builds them again.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/files/folders.h"
#include "platform/scene2d/camera.h"
#include "platform/scene2d/polygon_collider_2d.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace engine::ui {

// ---- Components that only enlist ----

void Canvas::Awake() { CanvasSystem::Of(runtime()).Enlist(&CanvasSystem::Parts::canvas, *this); }
// Uses Find where Awake uses Of: a component destroyed after the system must not bring a new one
// to life.
void Canvas::OnDestroy() {
    if (auto* s = CanvasSystem::Find(*this)) s->Dismiss(&CanvasSystem::Parts::canvas, *this);
}
void CanvasGroup::Awake() { CanvasSystem::Of(runtime()).Enlist(&CanvasSystem::Parts::group, *this); }
void CanvasGroup::OnDestroy() {
    if (auto* s = CanvasSystem::Find(*this)) s->Dismiss(&CanvasSystem::Parts::group, *this);
}
void Graphic::Awake() { CanvasSystem::Of(runtime()).Enlist(&CanvasSystem::Parts::graphic, *this); }
void Graphic::OnDestroy() {
    if (auto* s = CanvasSystem::Find(*this)) s->Dismiss(&CanvasSystem::Parts::graphic, *this);
}

// ---- DrawContext ----

void DrawContext::Quad(const Texture* texture, const Rect& r, Color color, Rect uv) {
    // Empty and inverted rectangles draw nothing.
    if (r.width <= 0 || r.height <= 0) return;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    // Runs from the top left corner clockwise. Up is positive in the local frame, so the top edge
    // is at y + height, and it takes v0, the start of the texture area.
    const Vertex corners[4] = {
        {toScreen_.Apply({r.x, r.y + r.height}), color, {u0, v0}},
        {toScreen_.Apply({r.x + r.width, r.y + r.height}), color, {u1, v0}},
        {toScreen_.Apply({r.x + r.width, r.y}), color, {u1, v1}},
        {toScreen_.Apply({r.x, r.y}), color, {u0, v1}},
    };
    list_.AddQuad(texture, corners);
}

void DrawContext::Triangles(const Texture* texture, std::span<const Vertex> local, std::span<const int> indices) {
    // The caller's vertices are read-only, so they are moved to screen pixels in a copy. Their
    // order stays the same, which keeps the indices valid.
    scratch_.assign(local.begin(), local.end());
    for (Vertex& v : scratch_) v.position = toScreen_.Apply(v.position);
    list_.Add(texture, scratch_, indices);
}

// ---- CanvasSystem ----

namespace {
// Texts through the RenderSystem's font library.
class LibraryFont final : public FontSource {
public:
    explicit LibraryFont(FontLibrary& library) : library_(library) {}
    float LineHeight(int px, bool bold) override { return float(library_.Measure(Key(px, bold), "").lineHeight); }
    float Width(std::string_view utf8, int px, bool bold) override { return float(library_.Measure(Key(px, bold), utf8).width); }
    std::shared_ptr<Texture> Render(std::string_view utf8, int px, bool bold) override {
        return library_.Render(Key(px, bold), utf8).texture;
    }

private:
    static FontKey Key(int px, bool bold) { return FontKey{.size = px, .bold = bold}; }
    FontLibrary& library_;
};
}  // namespace

// FixedFont lets texts be measured while there is no RenderSystem. Attach replaces it, either here
// or from a later BeginFrame, unless fonts were chosen by hand.
CanvasSystem::CanvasSystem(Runtime& runtime) : runtime_(runtime), fonts_(std::make_shared<FixedFont>()) {
    current_ = this;
    if (auto* render = runtime.TryGet<RenderSystem>()) Attach(*render);
}

CanvasSystem::~CanvasSystem() {
    // A system made later may have taken over `current_`, which then has to stay.
    if (current_ == this) current_ = nullptr;
}

// Draws in the RenderSystem's overlay pass and, unless told otherwise, measures texts with its fonts.
void CanvasSystem::Attach(RenderSystem& render) {
    pass_ = render.AddPass(kPassOrder, [this](Renderer& renderer) { Draw(renderer); });
    if (!fontsChosen_) {
        fonts_ = std::make_shared<LibraryFont>(render.fonts());
        ++fontGeneration_;
    }
}

// Creates the system on first use, so components can enlist without any set-up. Code that must not
// create one calls Find.
CanvasSystem& CanvasSystem::Of(Runtime& runtime) {
    if (auto* s = Find(runtime)) return *s;
    if (!runtime.TryGet<Input>()) runtime.AddSubsystem<Input>(runtime);  // pointers first each frame
    return runtime.AddSubsystem<CanvasSystem>(runtime);
}

// From here on FollowScreen leaves the size alone, though it still updates the safe area until
// SetSafeArea fixes that too. Sizes below 1 are raised to 1.
void CanvasSystem::SetScreen(int width, int height) {
    screen_.width = std::max(1, width);
    screen_.height = std::max(1, height);
    screenFixed_ = true;
    if (auto* input = runtime_.TryGet<Input>()) input->SetScreenSize(screen_.width, screen_.height);
}

void CanvasSystem::SetSafeArea(Rect pixels) {
    screen_.safeArea = pixels;
    safeAreaFixed_ = true;
}

// Asks the RenderSystem first, then a bare Renderer that already has a size. With neither, the
// last known size stays in force.
void CanvasSystem::FollowScreen() {
    auto* render = runtime_.TryGet<RenderSystem>();
    if (render && !safeAreaFixed_) screen_.safeArea = render->screen().safeArea;
    if (screenFixed_) return;
    if (render) {
        screen_.width = std::max(1, render->screen().width);
        screen_.height = std::max(1, render->screen().height);
    } else if (auto* renderer = runtime_.TryGet<Renderer>(); renderer && renderer->width() > 0 && renderer->height() > 0) {
        screen_.width = renderer->width();
        screen_.height = renderer->height();
    }
    if (auto* input = runtime_.TryGet<Input>()) input->SetScreenSize(screen_.width, screen_.height);
}

Rect CanvasSystem::SafeAreaPixels() const {
    const Rect& s = screen_.safeArea;
    // An empty area counts as not set and stands for the whole screen.
    if (s.width <= 0 || s.height <= 0) return {0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
    return s;
}

Rect CanvasSystem::SafeAreaCanvas() const {
    const Rect px = SafeAreaPixels();
    // At 2 pixels per unit, a safe area of {0, 60, 1000, 2000} pixels becomes {0, 30, 500, 1000}
    // units.
    const float k = 1 / pixelsPerUnit();
    return {px.x * k, px.y * k, px.width * k, px.height * k};
}

// The index is the drawing rank. With layers Back, Default and Front, "Front" gives 2 and an
// unknown name falls back to Default, 1. Without a Default layer it gives 0.
int CanvasSystem::SortingLayerIndex(const std::string& name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == "Default") return static_cast<int>(i);
    return 0;
}

void CanvasSystem::SetTextureLoader(std::function<std::shared_ptr<Texture>(const std::string&)> loader) {
    textureLoader_ = std::move(loader);
    // Cached sprites, and cached misses, came from the former source. Sprites already handed out
    // live on through their shared pointers.
    sprites_.clear();
}

// A loader set by hand comes before the RenderSystem, and a bare Renderer is the last resort.
// Results are cached by path, so callers share one sprite object and must copy it before changing
// it.
SpritePtr CanvasSystem::LoadSprite(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::shared_ptr<Texture> texture;
    if (auto* render = runtime_.TryGet<RenderSystem>(); render && !textureLoader_) {
        SpritePtr sprite = render->LoadSprite(path);
        sprites_.emplace(path, sprite);
        return sprite;
    }
    if (textureLoader_) {
        texture = textureLoader_(path);
    } else if (auto* renderer = runtime_.TryGet<Renderer>()) {
        // Resource paths name no extension, like a phone engine's.
        const Folders* folders = runtime_.TryGet<Folders>();
        // "Buttons/green" is tried as Buttons/green.png, then Buttons/green.svg, then as it
        // stands, which serves paths that already carry an extension. The first texture that loads
        // ends the search.
        for (const char* ext : {".png", ".svg", ""}) {
            std::string file = path + ext;
            if (folders) {
                auto full = folders->Resource(file);
                if (!full) break;
                file = full->string();
            }
            if ((texture = renderer->LoadTexture(file))) break;
        }
    }
    SpritePtr sprite = MakeSprite(std::move(texture), {0.5f, 0.5f}, 100, path);
    sprites_.emplace(path, sprite);  // a missing picture stays missing without asking again
    return sprite;
}

// A root is kCanvasWidth units wide on any screen; only the height can vary.
Placement CanvasSystem::RootPlacement() const { return {Affine{}, Rect{0, 0, kCanvasWidth, canvasHeight()}}; }

// The rectangle in the parent's frame, moved by the local position, then rotated and scaled
// about its pivot.
Placement CanvasSystem::Place(const Element& e, const Placement& parent) {
    const Transform& t = e.transform();
    Rect r = parent.rect;
    // An element without a RectTransform takes its parent's whole rectangle and turns about the
    // centre.
    Vec2 pivot{0.5f, 0.5f};
    if (const RectTransform* rt = e.rectOrNull()) {
        r = rt->PlaceIn(parent.rect);
        pivot = rt->pivot;
    }
    r.x += t.localPosition.x;
    r.y += t.localPosition.y;
    const Vec2 p = r.min() + r.size() * pivot;
    Affine local;
    // Moving the pivot to the origin and back keeps it in place. With the pivot at (100, 50) and a
    // scale of 2, the point (110, 50) goes to (120, 50). A plain element skips this and keeps its
    // parent's frame.
    if (t.localRotation != 0 || t.localScale.x != 1 || t.localScale.y != 1)
        local = Affine::Translate(p) * Affine::Rotate(t.localRotation) * Affine::Scale({t.localScale.x, t.localScale.y}) *
                Affine::Translate({-p.x, -p.y});
    return {parent.toCanvas * local, r};
}

// Works from the transforms as they are now and not from the nodes, so it can be called at any
// time in a frame. It does not run fitters or layouts. Gives nothing when no enabled canvas is at
// or above the element.
std::optional<Placement> CanvasSystem::PlacementOf(const Element& e) const {
    std::vector<const Element*> chain;
    for (const Element* at = &e; at; at = at->parent()) chain.push_back(at);
    // The outermost canvas is the root; everything below it is placed in turn.
    size_t root = chain.size();
    // Does not stop at the first match: the chain runs upwards, so the last one found is the
    // outermost.
    for (size_t i = 0; i < chain.size(); ++i)
        if (const Parts* p = PartsOf(*chain[i]); p && p->canvas && p->canvas->enabled()) root = i;
    if (root == chain.size()) return std::nullopt;
    Placement at = RootPlacement();
    // Counts down from the canvas to the element itself. For a label in a panel in a canvas,
    // `root` is 2 and the canvas, the panel and the label are placed in that order.
    for (size_t i = root; i-- > 0;) at = Place(*chain[i], at);
    return at;
}

namespace {
// Where an element stands in its scene's hierarchy, to order root canvases.
std::vector<int> HierarchyPath(const Element* e) {
    // Sibling indices from the top down. Vectors compare item by item, so {0} comes before {0, 2},
    // and that before {1}: the order of a walk through the tree, parents first.
    std::vector<int> path;
    for (; e; e = e->parent()) path.push_back(e->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

// Rebuilds all nodes, clips and units in three steps: queue the root canvases and sort them, work
// through the queue while Visit adds to it, then sort the resulting units for drawing.
void CanvasSystem::Refresh() {
    FollowScreen();
    refreshedFrame_ = runtime_.clock().frameCount;
    nodes_.clear();
    units_.clear();
    clips_.clear();
    pending_.clear();
    for (const auto& [element, parts] : parts_) {
        if (!parts.canvas || !parts.canvas->IsActiveAndEnabled()) continue;
        bool nested = false;
        for (const Element* up = element->parent(); up && !nested; up = up->parent())
            if (const Parts* p = PartsOf(*up); p && p->canvas && p->canvas->IsActiveAndEnabled()) nested = true;
        if (nested) continue;  // reached from its root
        // A root starts with no clip (-1), full alpha and raycasts allowed.
        pending_.push_back({const_cast<Element*>(element), RootPlacement(), true, -1, 1, true,
                            SortingLayerIndex(parts.canvas->sortingLayerName), parts.canvas->sortingOrder});
    }
    // Root canvases tie by their place in the scenes: the active scene's first, in hierarchy order.
    if (pending_.size() > 1) {
        const Scene* persistent = &runtime_.persistentScene();
        std::sort(pending_.begin(), pending_.end(), [&](const PendingUnit& a, const PendingUnit& b) {
            const bool pa = a.element->scene() == persistent, pb = b.element->scene() == persistent;
            // When only one of the two is in the persistent scene, it goes second, so its canvas
            // draws on top in a tie.
            if (pa != pb) return pb;
            return HierarchyPath(a.element) < HierarchyPath(b.element);
        });
    }
    // The size is read again each round, so nested canvases queued by Visit are handled in this
    // same loop, after all the roots.
    for (size_t i = 0; i < pending_.size(); ++i) {
        const PendingUnit u = pending_[i];  // visiting may queue nested canvases
        const size_t first = nodes_.size();
        if (u.root) {
            // A root canvas fills the screen; its own rectangle and transform are ignored.
            const Parts* p = PartsOf(*u.element);
            // Roots do not pass through Visit, so their own canvas group is applied here.
            const float alpha = p->group && p->group->enabled() ? p->group->alpha : 1;
            const bool blocks = !p->group || !p->group->enabled() || p->group->blocksRaycasts;
            nodes_.push_back({u.element, p, RootPlacement(), -1, alpha, blocks});
            for (size_t k = 0; k < u.element->childCount(); ++k)
                if (Element& child = *u.element->child(k); child.activeSelf())
                    Visit(child, RootPlacement(), -1, alpha, blocks, false);
        } else {
            Visit(*u.element, u.parent, u.clip, u.alpha, u.blocks, true);
        }
        // A unit is one unbroken run of nodes. This holds because Visit queues a canvas with its
        // own sorting instead of walking into it halfway through another unit.
        Unit unit;
        unit.canvas = PartsOf(*u.element)->canvas;
        unit.layer = u.layer;
        unit.order = u.order;
        unit.sequence = static_cast<int>(i);
        unit.first = first;
        unit.count = nodes_.size() - first;
        units_.push_back(unit);
    }
    // Layer outranks order: layer 0 with order 5 still draws below layer 1 with order 0. The sort
    // has to be stable, so that full ties keep the queue's order, with roots by hierarchy and
    // nested canvases behind them.
    std::stable_sort(units_.begin(), units_.end(), [](const Unit& a, const Unit& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.order < b.order;
    });
}

void CanvasSystem::EnsureRefreshed() {
    // Raycasts in the same frame share one list until EndFrame drops it.
    if (refreshedFrame_ != runtime_.clock().frameCount) Refresh();
}

// Adds an element before its children, so children paint over it and are hit first. Clip, alpha
// and `blocks` are passed by value, so changes made here reach the children but not the siblings.
void CanvasSystem::Visit(Element& e, const Placement& parent, int clip, float alpha, bool blocks, bool unitRoot) {
    const Parts* parts = PartsOf(e);
    // Such a canvas is sorted apart from its parent but keeps the inherited placement, clip and
    // alpha. `unitRoot` is true when it comes back from the queue; without that check it would be
    // queued again without end. A nested canvas that does not override sorting is walked like a
    // plain element.
    if (!unitRoot && parts && parts->canvas && parts->canvas->IsActiveAndEnabled() && parts->canvas->overrideSorting) {
        const Canvas& c = *parts->canvas;
        pending_.push_back({&e, parent, false, clip, alpha, blocks, SortingLayerIndex(c.sortingLayerName), c.sortingOrder});
        return;
    }
    // The fitter runs before Place, which reads the element's own rectangle. The layout runs after
    // it, because it needs the resulting size, and before the children are visited.
    if (parts && parts->fitter && parts->fitter->IsActiveAndEnabled()) parts->fitter->Fit(parent.rect.size());
    const Placement placement = Place(e, parent);
    if (parts && parts->layout && parts->layout->IsActiveAndEnabled()) parts->layout->Arrange(placement.rect.size());
    if (parts && parts->group && parts->group->enabled()) {
        // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. Blocking can only be switched
        // off on the way down, not on again.
        alpha *= parts->group->alpha;
        blocks = blocks && parts->group->blocksRaycasts;
    }
    // Added before the mask below changes `clip`, so a mask cuts its children but not its own
    // graphic.
    nodes_.push_back({&e, parts, placement, clip, alpha, blocks});
    if (parts && parts->mask && parts->mask->IsActiveAndEnabled()) {
        // Clips are upright rectangles in canvas units, so a rotated mask cuts to its bounds and
        // not to its slanted edges. Intersecting with the outer clip keeps an inner mask from
        // showing more than the outer one allows.
        Rect bounds = Bounds(placement.toCanvas, placement.rect);
        if (clip >= 0) bounds = Intersect(bounds, clips_[clip]);
        clips_.push_back(bounds);
        clip = static_cast<int>(clips_.size()) - 1;
    }
    // Checking the child's own flag is enough, as the walk gets here only through active parents.
    for (size_t i = 0; i < e.childCount(); ++i)
        if (Element& child = *e.child(i); child.activeSelf()) Visit(child, placement, clip, alpha, blocks, false);
}

void CanvasSystem::BuildDrawList() {
    drawList_.Clear();
    const float k = pixelsPerUnit();
    // Canvas y grows upwards and screen y downwards. At 2 pixels per unit on a screen 1000 pixels
    // high, canvas (10, 100) lands on pixel (20, 800).
    const Affine canvasToScreen{k, 0, 0, -k, 0, static_cast<float>(screen_.height)};
    for (const Unit& unit : units_) {
        for (size_t i = unit.first; i < unit.first + unit.count; ++i) {
            const Node& n = nodes_[i];
            if (!n.parts || !n.parts->graphic || !n.parts->graphic->IsActiveAndEnabled() || n.alpha <= 0) continue;
            if (n.clip >= 0) {
                const Rect& c = clips_[n.clip];
                const Rect r = Intersect(Bounds(n.placement.toCanvas, n.placement.rect), c);
                if (r.width <= 0 || r.height <= 0) continue;  // scrolled out of its view
                // The clip's top edge becomes its pixel y. With the same screen, a clip of {0,
                // 100, 50, 200} starts at 1000 - 300 * 2 = 400 and is 100 by 400 pixels.
                drawList_.SetClip(ToPixelRect({c.x * k, screen_.height - (c.y + c.height) * k, c.width * k, c.height * k}));
            } else {
                // Without this the clip of an earlier node would also cut this one.
                drawList_.SetClip(std::nullopt);
            }
            const Affine toScreen = canvasToScreen * n.placement.toCanvas;
            // The square root of the area scale gives one scale for both axes: 4 across and 1 up
            // gives 2. The flipped y makes the determinant negative for unmirrored elements, hence
            // the absolute value.
            const float ppu = std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
            DrawContext context(drawList_, toScreen, ppu, n.alpha);
            n.parts->graphic->Populate(context, n.placement.rect);
        }
    }
    drawList_.SetClip(std::nullopt);
}

void CanvasSystem::Draw(Renderer& renderer) {
    // Refreshes even when a raycast already did so this frame, because handlers and updates may
    // have changed elements since.
    Refresh();
    BuildDrawList();
    drawList_.Submit(renderer);
}

// Alpha is not looked at, so a graphic faded to zero is not drawn but still catches pointers
// unless its group or `raycastTarget` says otherwise.
bool CanvasSystem::HitsNode(const Node& n, Vec2 p) const {
    if (!n.blocksRaycasts || !n.parts || !n.parts->graphic) return false;
    const Graphic& g = *n.parts->graphic;
    if (!g.raycastTarget || !g.IsActiveAndEnabled()) return false;
    // Clips are in canvas units, so they are tested before the point is moved into the element's
    // own frame.
    if (n.clip >= 0 && !clips_[n.clip].Contains(p)) return false;
    const auto inverse = n.placement.toCanvas.Inverse();
    // An element scaled to zero has no inverse and cannot be hit.
    if (!inverse) return false;
    const Vec2 local = inverse->Apply(p);
    return n.placement.rect.Contains(local) && g.Raycast(local, n.placement.rect);
}

Element* CanvasSystem::Raycast(Vec2 screenPixel) {
    EnsureRefreshed();
    const Vec2 p = ScreenToCanvas(screenPixel);
    // Goes from the last painted node to the first. The index is unsigned, so it is tested before
    // it is lowered; a test for >= 0 would never end.
    for (size_t u = units_.size(); u-- > 0;)
        for (size_t i = units_[u].first + units_[u].count; i-- > units_[u].first;)
            if (HitsNode(nodes_[i], p)) return nodes_[i].element;
    return nullptr;
}

// Lists hits in the order Raycast tries them, topmost first.
std::vector<Element*> CanvasSystem::RaycastAll(Vec2 screenPixel) {
    EnsureRefreshed();
    std::vector<Element*> out;
    const Vec2 p = ScreenToCanvas(screenPixel);
    for (size_t u = units_.size(); u-- > 0;)
        for (size_t i = units_[u].first + units_[u].count; i-- > units_[u].first;)
            if (HitsNode(nodes_[i], p)) out.push_back(nodes_[i].element);
    return out;
}

// ---- Pointer dispatch ----

std::vector<CanvasSystem::HandlerRef> CanvasSystem::HandlersUp(Element* from, const std::function<bool(const PointerHandler&)>& wants,
                                                                Element** found) {
    std::vector<HandlerRef> out;
    // Stops at the nearest element with a match and takes all its matching components. Handlers
    // further up are left out, so a button inside another pressable element keeps the press to
    // itself.
    for (Element* e = from; e; e = e->parent()) {
        for (const auto& c : e->components()) {
            if (!c->IsActiveAndEnabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            // The raw handler pointer is good only while its component lives; the Ref beside it
            // lets Each find that out.
            if (h && wants(*h)) out.push_back({Ref<Component>(c.get()), h});
        }
        if (!out.empty()) {
            if (found) *found = e;
            return out;
        }
    }
    if (found) *found = nullptr;
    return out;
}

bool CanvasSystem::ChainContains(const Element* from, const Element* target) {
    for (const Element* e = from; e; e = e->parent())
        if (e == target) return true;
    return false;
}

// Handlers can destroy or disable one another, so each one is checked just before its call and not
// when the list was made.
template <class F>
void CanvasSystem::Each(std::vector<HandlerRef>& list, F&& f) {
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].component.get();
        if (c && c->IsActiveAndEnabled()) f(*list[i].handler);
    }
}

// Entries are reset on release but not erased, so an id that comes back finds its old entry.
CanvasSystem::PointerState& CanvasSystem::StateOf(int id) {
    for (auto& s : pointerStates_)
        if (s.id == id) return s;
    PointerState& s = pointerStates_.emplace_back();
    s.id = id;
    return s;
}

void CanvasSystem::Select(Component* component) {
    Component* old = selected_.get();
    if (old == component) return;
    // Changed before OnDeselect runs, so a handler that looks at the selection or calls Select
    // again sees the new state.
    selected_ = Ref<Component>(component);
    if (auto* h = dynamic_cast<PointerHandler*>(old)) h->OnDeselect();
}

// The press, move and release blocks run in this order within one call, so a tap that begins and
// ends in the same frame still gets its down, up and click.
void CanvasSystem::Dispatch(const Pointer& pointer) {
    if (!pointer.pressed && !pointer.held && !pointer.released) return;
    PointerState& s = StateOf(pointer.id);
    PointerEvent ev{pointer.id, pointer.position, pointer.delta, pointer.pressPosition, Raycast(pointer.position)};

    if (pointer.pressed) {
        Element* pressElement = nullptr;
        s.press = HandlersUp(ev.hit, [](const PointerHandler& h) { return h.WantsPress(); }, &pressElement);
        s.pressElement = Ref<Element>(pressElement);
        s.pressHit = Ref<Element>(ev.hit);
        // Looked up apart from the press, so a button in a scrolling list can take the press while
        // the list stands ready for the drag.
        s.drag = HandlersUp(ev.hit, [](const PointerHandler& h) { return h.WantsDrag(); }, nullptr);
        s.dragging = false;
        s.eligibleForClick = !s.press.empty();
        s.inside = true;
        // Stays null when no pressed handler wants the selection, so pressing elsewhere clears it.
        Component* wantsFocus = nullptr;
        for (const auto& h : s.press)
            if (h.handler->WantsSelection()) wantsFocus = h.component.get();
        Select(wantsFocus);
        Each(s.press, [&](PointerHandler& h) { h.OnPointerDown(ev); });
    }

    if (pointer.held || pointer.released) {
        // Measured in canvas units, so the threshold feels alike on all resolutions: 30 pixels at
        // 2 pixels per unit count as 15.
        const float moved = (pointer.position - pointer.pressPosition).Length() / pixelsPerUnit();
        if (!s.dragging && !s.drag.empty() && moved >= dragThreshold) {
            // The drag goes to the nearest handler that takes its direction: a sideways swipe in
            // a vertical list inside a horizontal one moves the outer one.
            const Vec2 direction = pointer.position - pointer.pressPosition;
            auto takes = [&](const PointerHandler& h) { return h.WantsDrag() && h.AcceptsDrag(direction); };
            // When no handler takes this direction, the ones found at the press keep the drag.
            if (auto chosen = HandlersUp(s.pressHit.get(), takes, nullptr); !chosen.empty()) s.drag = std::move(chosen);
            s.dragging = true;
            if (s.eligibleForClick) {
                s.eligibleForClick = false;  // a drag is not a click
                // The pressed handlers get their release now, so a button does not stay down
                // during a scroll. Clearing the list then keeps the real release from reaching
                // them a second time.
                Each(s.press, [&](PointerHandler& h) { h.OnPointerUp(ev); });
                s.press.clear();
            }
            Each(s.drag, [&](PointerHandler& h) { h.OnBeginDrag(ev); });
        }
        if (s.dragging && (pointer.delta.x != 0 || pointer.delta.y != 0))
            Each(s.drag, [&](PointerHandler& h) { h.OnDrag(ev); });
        if (!s.press.empty()) {
            // A hit on a descendant counts as inside, so sliding from a button's picture onto its
            // label does not end the press.
            const bool inside = ChainContains(ev.hit, s.pressElement.get());
            if (inside != s.inside) {
                s.inside = inside;
                Each(s.press, [&](PointerHandler& h) { inside ? h.OnPointerEnter(ev) : h.OnPointerExit(ev); });
            }
        }
    }

    if (pointer.released) {
        Each(s.press, [&](PointerHandler& h) { h.OnPointerUp(ev); });
        // Up comes before click, and a click needs the release to land on the pressed element or
        // below it. A drag has already cleared `eligibleForClick`.
        if (s.eligibleForClick && s.pressElement && ChainContains(ev.hit, s.pressElement.get()))
            Each(s.press, [&](PointerHandler& h) { h.OnPointerClick(ev); });
        if (s.dragging) Each(s.drag, [&](PointerHandler& h) { h.OnEndDrag(ev); });
        s = PointerState{.id = s.id};
    }
}

void CanvasSystem::BeginFrame() {
    // Picks up a RenderSystem that was added after this system, or one whose pass is no longer
    // active.
    if (auto* render = runtime_.TryGet<RenderSystem>(); render && !pass_.Active()) Attach(*render);
    const Input* input = runtime_.TryGet<Input>();
    if (!input) return;
    for (const Pointer& p : input->pointers()) Dispatch(p);
}

void CanvasSystem::EndFrame() {
    // The pass holds raw pointers; destroyed elements must not be reached before the next one.
    nodes_.clear();
    units_.clear();
    // Matches no frame, so the next raycast has to rebuild the nodes even within the same frame.
    refreshedFrame_ = -1;
}

// ---- Conveniences ----

std::optional<Vec2> ScreenPointOf(const Element& element) {
    // An element under a canvas answers with the centre of its rectangle; the rest is for elements
    // without one.
    if (auto* system = CanvasSystem::Find(element))
        if (auto placement = system->PlacementOf(element)) return system->CanvasToScreen(placement->Center());
    // A scene object: a point inside its outline (else its position) through the topmost
    // camera that shows it.
    auto* render = element.runtime().TryGet<RenderSystem>();
    if (!render || !element.activeInHierarchy()) return std::nullopt;
    const auto cameras = render->cameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const Camera& camera = **it;
        if (!camera.IsActiveAndEnabled() || !camera.Sees(element)) continue;
        Vec3 world = element.WorldPosition();
        if (const auto* collider = element.GetComponent<PolygonCollider2D>())
            if (const auto inside = collider->InteriorPoint()) world = {inside->x, inside->y, world.z};
        return camera.WorldToScreenPoint(world).xy();
    }
    return std::nullopt;
}

std::optional<Vec2> ScreenToLocalPoint(const Element& element, Vec2 screenPixel) {
    auto* system = CanvasSystem::Find(element);
    if (!system) return std::nullopt;
    const auto placement = system->PlacementOf(element);
    if (!placement) return std::nullopt;
    const auto inverse = placement->toCanvas.Inverse();
    if (!inverse) return std::nullopt;
    const Rect& r = placement->rect;
    // The result is measured from the pivot. For an unrotated, unscaled rectangle {100, 100, 200,
    // 50} with a centred pivot at (200, 125), the canvas point (210, 125) gives (10, 0).
    const Vec2 pivot = element.rectOrNull() ? element.rectOrNull()->pivot : Vec2{0.5f, 0.5f};
    return inverse->Apply(system->ScreenToCanvas(screenPixel)) - (r.min() + r.size() * pivot);
}

// Offsets of the lower left and upper right corners from their anchors. Position 50, size 100 and
// pivot 0.5 give 0 and 100 on an axis.
Vec2 OffsetMin(const RectTransform& r) { return r.anchoredPosition - r.sizeDelta * r.pivot; }
Vec2 OffsetMax(const RectTransform& r) { return r.anchoredPosition + r.sizeDelta * (Vec2{1, 1} - r.pivot); }

// Moves one corner and leaves the other where it is. From offsets 0 and 100 with pivot 0.5,
// setting 20 shrinks the size to 80 and moves the position from 50 to 60, so the upper offset
// stays 60 + 40 = 100.
void SetOffsetMin(RectTransform& r, Vec2 offset) {
    const Vec2 change = offset - OffsetMin(r);
    r.sizeDelta -= change;
    r.anchoredPosition += change * (Vec2{1, 1} - r.pivot);
}

// The mirror case: from the same start, setting 120 gives size 120 and position 60, and the lower
// offset stays 0.
void SetOffsetMax(RectTransform& r, Vec2 offset) {
    const Vec2 change = offset - OffsetMax(r);
    r.sizeDelta += change;
    r.anchoredPosition += change * r.pivot;
}

Vec2 CanvasToScreen(Runtime& runtime, Vec2 canvas) { return CanvasSystem::Of(runtime).CanvasToScreen(canvas); }

std::optional<std::string> TextOf(const Element& element) {
    if (const Text* t = element.GetComponent<Text>()) return t->text();
    return std::nullopt;
}

void DrawCanvases(Runtime& runtime, Renderer& renderer) { CanvasSystem::Of(runtime).Draw(renderer); }

}  // namespace engine::ui
