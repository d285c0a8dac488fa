/*
 * Enters an enabled shadow into the render system's batcher and takes it out again on disable; the
 * destructor repeats the removal only while a slot is held, and both removals accept a missing
 * engine or render system.
 */
#include "platform/render/BlobShadow.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Serialization.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

GRAVIK_REGISTER(BlobShadow)

BlobShadow::~BlobShadow() {
    if (shadowIndex < 0) return;
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* rs = e->TryGet<RenderSystem>()) rs->Shadows().Remove(*this);
}

void BlobShadow::OnEnable() {
    Engine::Current().Get<RenderSystem>().Shadows().Add(*this);
}

void BlobShadow::OnDisable() {
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* rs = e->TryGet<RenderSystem>()) rs->Shadows().Remove(*this);
}

} // namespace Platform
