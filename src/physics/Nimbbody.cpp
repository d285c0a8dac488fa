/*
 * Ties a body's life to NimbEngine's lists: enabling queues it, Initialize enters it into a layer
 * and the registered bodies, and AfterSimulate closes each step. A layer change has two stages:
 * UpdateLayer only sets moveToLayer, and the list move follows in AfterSimulate, where
 * currentLayer catches up. currentLayer and registeredInEngine therefore tell which lists hold the
 * body now, and Unregister relies on them.
 */
#include "physics/Nimbbody.h"

#include <algorithm>

#include "physics/Physics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"

namespace NimbEngines {

using namespace Platform;

GRAVIK_REGISTER(Nimbbody)

Vec3 Nimbbody::Velocity() const {
    const Rigidbody* body = rigidbody.Get();
    return body ? body->Velocity() : Vec3(0);
}
void Nimbbody::SetVelocity(const Vec3& value) {
    if (Rigidbody* body = rigidbody.Get()) body->SetVelocity(value);
}
Vec3 Nimbbody::AngularVelocity() const {
    const Rigidbody* body = rigidbody.Get();
    return body ? body->AngularVelocity() : Vec3(0);
}
void Nimbbody::SetAngularVelocity(const Vec3& value) {
    if (Rigidbody* body = rigidbody.Get()) body->SetAngularVelocity(value);
}

// Enabling detaches the body from its parent, so a parent has to be set after enabling, and again
// after each re-enable. The last call pushes the stored bodyType to the rigid body.
void Nimbbody::OnEnable() {
    NimbEngine::AddNimbbodyToBeAdd(*this);
    ParentTo(nullptr);
    if (bodyType == BodyTypes::Physic)
        SetPhysic();
    else
        SetKinematic();
}

void Nimbbody::OnDisable() {
    Unregister();
}

void Nimbbody::OnDestroy() {
    Unregister();
    LeaveParent();
}

void Nimbbody::Unregister() {
    // A pending body switched off before its registration is never registered.
    NimbEngine::RemoveNimbbodyToBeAdd(*this);
    // Uses currentLayer because moveToLayer may already name a layer the body has not entered yet.
    if (currentLayer >= 0) NimbEngine::RemoveNimbbodyFromOrderedLayer(*this, currentLayer);
    if (registeredInEngine) NimbEngine::RemoveNimbbody(*this);
    currentLayer = -1;
    registeredInEngine = false;
}

void Nimbbody::Initialize() {
    // A body enabled before any engine woke could not know layer 9 yet.
    if (moveToLayer < 0) UpdateLayer();
    NimbEngine::AddNimbbodyToOrderedLayer(*this, moveToLayer);
    NimbEngine::AddNimbbody(*this);
    registeredInEngine = true;
    currentLayer = moveToLayer;
    // Recorded before the first step, or a child following this body would measure its motion from
    // the field's default pose at the origin.
    const Transform& t = GetTransform();
    lastFrameFixedPosition = t.Position();
    lastFrameFixedRotation = t.Rotation();
    Initialization();
}

namespace {
// Holds a Ref, by value in the coroutine, because the body may be gone when the wait ends.
Routine DestroyLater(Ref<Nimbbody> body, float delay) {
    co_await Wait::Seconds(delay);
    if (Nimbbody* b = body.Get()) NimbEngine::AddNimbToBeDestroy(*b);
}
} // namespace

void Nimbbody::Destroy(float delay) {
    destroy = true;
    // Written as a negation so that a NaN delay also destroys without waiting.
    if (!(delay > 0)) {
        NimbEngine::AddNimbToBeDestroy(*this);
        return;
    }
    // The wait belongs to the engine run, not to this body: switching the body off must not
    // cancel its destruction.
    Engine::Current().Routines().Start(DestroyLater(Ref<Nimbbody>(this), delay));
}

void Nimbbody::LeaveParent() {
    if (Nimbbody* old = parent.Get())
        std::erase_if(old->childs, [this](const Ref<Nimbbody>& c) { return c.Get() == this || !c; });
    parent.Reset();
}

void Nimbbody::ParentTo(Nimbbody* newParent) {
    // Climbs from the new parent to its root. A loop in this chain would make UpdateLayer recurse
    // forever.
    for (Nimbbody* p = newParent; p; p = p->parent.Get()) {
        if (p == this) {
            Log::Warning(
                "Nimbbody.ParentTo: '{}' cannot become a child of '{}', which it carries; parent kept",
                GetGameObject().Name(), newParent->GetGameObject().Name());
            return;
        }
    }
    // Leaving first keeps the child list free of duplicates when the parent is set to the same
    // body again.
    LeaveParent();
    if (newParent) {
        parent = newParent;
        newParent->childs.emplace_back(this);
    }
    UpdateLayer();
}

void Nimbbody::SetPhysic() {
    bodyType = BodyTypes::Physic;
    if (Rigidbody* body = rigidbody.Get()) body->SetKinematic(false);
    UpdateLayer();
}

void Nimbbody::SetKinematic() {
    bodyType = BodyTypes::Kinematic;
    if (Rigidbody* body = rigidbody.Get()) body->SetKinematic(true);
    UpdateLayer();
}

void Nimbbody::UpdateLayer() {
    if (bodyType == BodyTypes::Physic) {
        moveToLayer = NimbEngine::numberOfOrderLayer - 1;
    } else {
        const NimbKit::RangeInt range = NimbEngine::LayerRange(layerRangeType);
        // Under a root at layer 0, children go to 1 and grandchildren to 2, up to 7, where deeper
        // ones share the layer. Under a physical parent, 9 + 1 is clamped to 7, so that child
        // steps before its parent.
        if (const Nimbbody* p = parent.Get())
            moveToLayer = std::clamp(p->moveToLayer + 1, range.min, range.max);
        else
            moveToLayer = range.min;
    }
    // Children come after this body's own result because they read it.
    for (const Ref<Nimbbody>& c : childs)
        if (Nimbbody* child = c.Get()) child->UpdateLayer();
}

void Nimbbody::ApplyMovementFromParent(Vec3& position, Quat& rotation) const {
    const Nimbbody* p = parent.Get();
    if (!p) return;
    // The parent's last fixed pose is overwritten only in AfterSimulate, once the layers have
    // stepped, so during Simulate the difference still holds the parent's motion in this step.
    auto [movement, turn] = Physics::MovementFromParent(GetTransform(), p->GetTransform(),
                                                        p->lastFrameFixedPosition, p->lastFrameFixedRotation);
    position += movement;
    rotation = Math::SafeNormalize(rotation * turn);
}

void Nimbbody::AfterSimulate() {
    Transform& t = GetTransform();
    if (bodyType == BodyTypes::Kinematic) {
        // The rigid body's motion state carries the whole move since the last physics step into
        // the world's next step as a velocity: moving it to the transform's pose is all it takes.
        if (Rigidbody* body = rigidbody.Get()) {
            body->MovePosition(t.Position());
            body->MoveRotation(t.Rotation());
        }
    }
    // By now the engine has finished walking the layers, so joining another one cannot give the
    // body a second step.
    if (moveToLayer != currentLayer) {
        NimbEngine::MoveNimbbodyFromToOrderedLayer(*this, currentLayer, moveToLayer);
        currentLayer = moveToLayer;
    }
    lastFrameFixedPosition = t.Position();
    lastFrameFixedRotation = t.Rotation();
}

} // namespace NimbEngines
