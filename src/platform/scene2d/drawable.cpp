/*
 * Keeps a drawable registered with the RenderSystem while enabled; without one, both calls do
 * nothing.
 */
#include "platform/scene2d/drawable.h"

#include "platform/render/render_system.h"

namespace engine {

void Drawable2D::OnEnable() {
    if (auto* rs = runtime().TryGet<RenderSystem>()) rs->Add(*this);
}

void Drawable2D::OnDisable() {
    if (auto* rs = runtime().TryGet<RenderSystem>()) rs->Remove(*this);
}

}  // namespace engine
