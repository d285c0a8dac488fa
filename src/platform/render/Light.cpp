/*
 * Registers a light with the render system while it is enabled and derives its unit direction.
 */
#include "platform/render/Light.h"

#include "platform/engine/Serialization.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

GRAVIK_REGISTER(Light)

void Light::OnEnable() {
    Engine::Current().Get<RenderSystem>().AddLight(*this);
}

void Light::OnDisable() {
    // Without a current engine or render system there is no list to leave.
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* rs = e->TryGet<RenderSystem>()) rs->RemoveLight(*this);
}

Vec3 Light::Direction() const {
    return Math::SafeNormalize(GetTransform().Forward(), Axis::forward);
}

} // namespace Platform
