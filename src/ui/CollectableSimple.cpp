/*
 * Runs one sequence on a clone, where move, scale and fades share a clock and the completion step
 * hands the clone back; the template itself is not moved.
 */
#include "ui/CollectableSimple.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/tween/Tweens.h"

namespace BrelkTools::MenuFoundations {

using namespace Platform;

GRAVIK_REGISTER(CollectableSimple, "BrelkTools.MenuFoundations.CollectableSimple")

CollectableSimple* CollectableSimple::PlayAnimation(Vec2 from, Vec2 to, float duration,
                                                    std::function<void()> callback) {
    CollectableSimple* copy = Clone();
    // Without a copy the callback is not called.
    if (!copy) return nullptr;
    if (!std::isfinite(duration) || duration < 0) duration = 0;
    Transform& t = copy->GetTransform();
    Platform::CanvasGroup* group = copy->canvasGroup.Get();
    if (!group) group = copy->GetGameObject().GetComponent<Platform::CanvasGroup>();
    if (group) group->SetAlpha(0);
    t.SetPosition(Vec3(from, 0));
    t.SetLocalScale(Vec3(0));
    Sequence q = Tweens::NewSequence();
    q.Insert(0, Tweens::Move(t, Vec3(to, 0), duration).SetEase(Ease::OutQuad));
    q.Insert(0, Tweens::Scale(t, 1.0f, duration).SetEase(copy->scaleAnimationCurve));
    if (group) {
        q.Insert(0, Tweens::Fade(*group, 1.0f, duration * 0.1f));
        // A duration of 2 fades in until 0.2 s and out from 1.8 s, ending together with the move.
        q.Insert(duration * 0.9f, Tweens::Fade(*group, 0.0f, duration * 0.1f));
    }
    Ref<CollectableSimple> back = copy;
    q.OnComplete([back, callback = std::move(callback)] {
         // Runs while the copy is still out; the Ref is tested only afterwards, as the callback
         // may have removed the copy.
         if (callback) callback();
         if (CollectableSimple* c = back.Get()) c->Unclone();
     }).SetLink(copy);
    return copy;
}

} // namespace BrelkTools::MenuFoundations
