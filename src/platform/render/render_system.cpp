/*
 * Composes each frame from the registered cameras and the overlay passes, and keeps the pictures
 * of the resource folder by path. Components enter and leave the registries through Add and
 * Remove; DrawFrame walks the cameras, then the passes, then presents. Pictures share one map,
 * filled on demand by PictureAt or ahead of time by Preload, and EndFrame has unheld ones dropped
 * when the active scene changes. Passes live in a shared block that handles reach by weak pointer,
 * so a handle may outlive the system.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/scene2d/camera.h"
#include "platform/scene2d/drawable.h"

namespace engine {

// The passes behind AddPass and its handles. While drawing is set, list must not change shape,
// because DrawFrame is iterating over it and a pass may be running: additions wait in pending,
// removals only clear alive, and Settle applies both afterwards.
struct PassHandle::Passes {
    struct Pass {
        uint64_t id;
        int order;
        std::function<void(Renderer&)> draw;
        bool alive = true;
    };
    std::vector<Pass> list, pending;
    uint64_t nextId = 1;
    bool drawing = false;

    void Remove(uint64_t id) {
        for (auto* passes : {&list, &pending})
            for (auto& pass : *passes)
                if (pass.id == id) pass.alive = false;
        if (!drawing) Settle();
    }
    void Settle() {
        std::erase_if(list, [](const Pass& p) { return !p.alive; });
        for (auto& pass : pending)
            if (pass.alive) list.push_back(std::move(pass));
        pending.clear();
        // Ids break ties, so equal orders keep the order they were added: ids 3 and 5 at order 10
        // draw in that sequence, after id 7 at order 0.
        std::sort(list.begin(), list.end(),
                  [](const Pass& a, const Pass& b) { return a.order != b.order ? a.order < b.order : a.id < b.id; });
    }
};

// Removes the pass already held before taking over the other's. Without the self check, Reset
// would remove the very pass being moved.
PassHandle& PassHandle::operator=(PassHandle&& o) noexcept {
    if (this != &o) {
        Reset();
        passes_ = std::move(o.passes_);
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}

void PassHandle::Reset() {
    // The lock fails once the RenderSystem is gone, and then there is nothing left to remove.
    if (auto passes = passes_.lock()) passes->Remove(id_);
    passes_.reset();
    id_ = 0;
}

RenderSystem::RenderSystem(Renderer* renderer, std::filesystem::path resourceRoot)
    : renderer_(renderer),
      resourceRoot_(std::move(resourceRoot)),
      screen_(renderer ? ScreenInfo::Of(renderer->width(), renderer->height()) : ScreenInfo{}),
      fonts_(renderer),
      passes_(std::make_shared<PassHandle::Passes>()) {
    // Cameras and pictures enabled before this existed register now, so set-up order does not matter.
    if (Runtime* runtime = Runtime::TryCurrent()) {
        std::vector<Camera*> cameras;
        std::vector<Drawable2D*> drawables;
        for (Scene* scene : {&runtime->activeScene(), &runtime->persistentScene()})
            for (const auto& root : scene->roots()) {
                root->GetComponentsInChildren(cameras);
                root->GetComponentsInChildren(drawables);
            }
        for (Camera* c : cameras)
            if (c->IsActiveAndEnabled()) Add(*c);
        for (Drawable2D* d : drawables)
            if (d->IsActiveAndEnabled()) Add(*d);
    }
}

RenderSystem::RenderSystem(Display& display, std::filesystem::path resourceRoot)
    : RenderSystem(&display.renderer(), std::move(resourceRoot)) {
    // The delegated constructor has already set the size; this recomputes screen_ with the insets.
    SetSafeArea(display.options().safeTop, display.options().safeBottom);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetSafeArea(int topInset, int bottomInset) {
    safeTop_ = std::max(0, topInset);
    safeBottom_ = std::max(0, bottomInset);
    screen_ = ScreenInfo::Of(screen_.width, screen_.height, safeTop_, safeBottom_);
}

// With a renderer the arguments are ignored and its current size is read again. Sizes are raised
// to at least 1, and insets set earlier are kept.
void RenderSystem::SetScreenSize(int width, int height) {
    if (renderer_) {
        width = renderer_->width();
        height = renderer_->height();
    }
    screen_ = ScreenInfo::Of(std::max(1, width), std::max(1, height), safeTop_, safeBottom_);
}

// ---- Pictures ----

std::optional<std::filesystem::path> RenderSystem::ResolvePicture(std::string_view path) const {
    auto base = JoinInside(resourceRoot_, path);
    if (!base) return std::nullopt;
    std::error_code ec;
    if (base->has_extension() && std::filesystem::is_regular_file(*base, ec)) return base;
    // Extensions are appended, not replaced, so "apple.v2" is tried as "apple.v2.png". The first
    // match wins, which puts a .png ahead of an .svg of the same name.
    for (const char* extension : {".png", ".svg", ".jpg", ".jpeg"}) {
        std::filesystem::path candidate = *base;
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

RenderSystem::Picture& RenderSystem::PictureAt(std::string_view path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    // The entry is made before the load, so a missing picture is remembered without a texture and
    // is neither searched for nor warned about again.
    Picture& picture = pictures_[std::string(path)];
    auto file = ResolvePicture(path);
    if (file && renderer_) picture.texture = renderer_->LoadTexture(file->string());
    if (!picture.texture && renderer_) LogWarning("Picture " + std::string(path) + " not found in the resource folder");
    return picture;
}

std::shared_ptr<Texture> RenderSystem::LoadTexture(std::string_view path) { return PictureAt(path).texture; }

SpritePtr RenderSystem::LoadSprite(std::string_view path, Vec2 pivot, float pixelsPerUnit) {
    return engine::MakeSprite(PictureAt(path).texture, pivot, pixelsPerUnit, std::string(path));
}

std::shared_ptr<const AlphaMask> RenderSystem::LoadAlpha(std::string_view path) {
    Picture& picture = PictureAt(path);
    if (!picture.alphaTried) {
        // Set before the attempt, so an unreadable file is tried here only once. Unless Preload
        // kept the alpha, this decodes the file separately from the texture's load.
        picture.alphaTried = true;
        if (auto file = ResolvePicture(path))
            if (auto image = DecodeImage(*file)) picture.alpha = std::make_shared<AlphaMask>(AlphaMask::Of(*image));
    }
    return picture.alpha;
}

void RenderSystem::Preload(std::span<const std::string> paths, std::span<const std::string> keepAlpha) {
    struct Job {
        std::string path;
        std::filesystem::path file;
        bool alpha = false;
        std::optional<Image> image;
    };
    std::vector<Job> jobs;
    std::set<std::string, std::less<>> queued;
    for (const std::string& path : paths) {
        // Skips cached paths and repeats: for a, b, a with b cached, one job is left. A cached
        // picture named in keepAlpha gets its alpha later, from LoadAlpha.
        if (pictures_.count(path) || !queued.insert(path).second) continue;
        Job job{path, {}, std::find(keepAlpha.begin(), keepAlpha.end(), path) != keepAlpha.end(), std::nullopt};
        if (auto file = ResolvePicture(path)) job.file = *file;
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return;
    // Decoding is the slow part and touches nothing shared; textures are made here, after.
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each thread claims its next index from the atomic counter, so no two touch the same job.
        // The jobs vector itself must not grow while they run.
        for (size_t i = next++; i < jobs.size(); i = next++)
            if (!jobs[i].file.empty()) jobs[i].image = DecodeImage(jobs[i].file);
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: with 8 workers and 3 jobs, 2 threads are
    // started.
    for (size_t t = 1; t < std::min(workers, jobs.size()); ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    for (Job& job : jobs) {
        // Failed jobs get an entry too, so PictureAt finds them and does not load or warn again.
        Picture& picture = pictures_[job.path];
        if (job.image && renderer_) picture.texture = renderer_->CreateTexture(job.image->width, job.image->height, job.image->pixels);
        if (!picture.texture && renderer_) LogWarning("Picture " + job.path + " not found in the resource folder");
        if (job.alpha && job.image) {
            picture.alphaTried = true;
            picture.alpha = std::make_shared<AlphaMask>(AlphaMask::Of(*job.image));
        }
    }
}

SpritePtr RenderSystem::MakeSprite(const Image& image, Vec2 pivot, float pixelsPerUnit) {
    if (image.empty()) return nullptr;
    auto texture = renderer_ ? renderer_->CreateTexture(image.width, image.height, image.pixels) : nullptr;
    // The cast lets the alpha be filled in before the sprite is handed out as const.
    auto sprite = std::const_pointer_cast<Sprite>(engine::MakeSprite(texture, pivot, pixelsPerUnit));
    if (!sprite) {
        // Without a renderer the picture still has its size and outline.
        sprite = std::make_shared<Sprite>();
        sprite->rect = {0, 0, image.width, image.height};
        sprite->pivot = pivot;
        sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    }
    sprite->alpha = std::make_shared<AlphaMask>(AlphaMask::Of(image));
    return sprite;
}

void RenderSystem::PurgeUnusedPictures() {
    std::erase_if(pictures_, [](const auto& entry) {
        const Picture& p = entry.second;
        // A count of 1 means only the cache holds it; anything else holding the texture or the
        // alpha keeps the entry. Dropping an entry without a texture would bring back the search
        // and the warning.
        return p.texture && p.texture.use_count() == 1 && (!p.alpha || p.alpha.use_count() == 1);
    });
}

void RenderSystem::EndFrame() {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return;
    const void* scene = &runtime->activeScene();
    // The first call only records the scene. On a later change, pictures already loaded for the
    // new scene stay cached only if something else holds them by now.
    if (scene != lastScene_ && lastScene_) PurgeUnusedPictures();
    lastScene_ = scene;
}

// ---- Passes ----

PassHandle RenderSystem::AddPass(int order, std::function<void(Renderer&)> draw) {
    // Ids start at 1 and are not reused, so an old handle cannot remove a newer pass; 0 is the id
    // of an empty handle.
    const uint64_t id = passes_->nextId++;
    (passes_->drawing ? passes_->pending : passes_->list).push_back({id, order, std::move(draw)});
    if (!passes_->drawing) passes_->Settle();
    return PassHandle(passes_, id);
}

// ---- Registries ----

void RenderSystem::Add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderSystem::Remove(Camera& camera) { std::erase(cameras_, &camera); }

void RenderSystem::Add(Drawable2D& drawable) {
    if (std::find(drawables_.begin(), drawables_.end(), &drawable) != drawables_.end()) return;
    // Numbers only grow, so a drawable removed and added again counts as the newest.
    drawable.sequence_ = nextSequence_++;
    drawables_.push_back(&drawable);
}

void RenderSystem::Remove(Drawable2D& drawable) { std::erase(drawables_, &drawable); }

std::vector<Camera*> RenderSystem::cameras() const {
    // Sorting a copy leaves cameras_ in registration order and lets it change while DrawFrame
    // loops over the result. Equal depths keep that order: depths 1, 0, 0 come out as second,
    // third, first.
    std::vector<Camera*> sorted = cameras_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return sorted;
}

// ---- The frame ----

void RenderSystem::DrawFrame() {
    if (!renderer_) return;
    Renderer& r = *renderer_;
    stats_ = {};
    // Drops any clip still set from earlier drawing before the clear.
    r.SetClip(std::nullopt);
    r.Clear(clearColor);
    for (Camera* camera : cameras()) {
        if (!camera->IsActiveAndEnabled()) continue;
        stats_.drawables += camera->Render(r, drawables_);
        ++stats_.cameras;
    }
    passes_->drawing = true;
    for (auto& pass : passes_->list) {
        // A pass removed by an earlier one in this frame is still in the list but must not run.
        if (!pass.alive) continue;
        r.SetClip(std::nullopt);
        pass.draw(r);
        ++stats_.passes;
    }
    passes_->drawing = false;
    // With the loop over, the list may be reordered, removed passes destroyed and waiting ones let
    // in for the next frame.
    passes_->Settle();
    r.SetClip(std::nullopt);
    r.Present();
}

}  // namespace engine
