/*
 * Gives each copy one sequence: burst out from the start point, pause, fly to the target, return
 * to the pool. Lengths, angles and scales are drawn per copy while its tweens are built, so the
 * copies spread out in time and place. The final callback is timed from the given durations and
 * not from the copies, so it does not depend on their sequences.
 */
#include "ui/Collect.h"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Serialization.h"
#include "platform/tween/Tweens.h"

namespace BrelkTools::Menus::Foundations {

using namespace Platform;

GRAVIK_REGISTER(Collectable, "BrelkTools.Menus.Foundations.Collectable")
GRAVIK_REGISTER(Collect, "BrelkTools.Menus.Foundations.Collect")

Platform::RectTransform* Collectable::RectTransform() {
    if (!rectTransform.WasSet()) rectTransform = GetGameObject().GetComponent<Platform::RectTransform>();
    return rectTransform.Get();
}

Platform::CanvasGroup* Collectable::CanvasGroup() {
    if (!canvasGroup.WasSet()) canvasGroup = GetGameObject().GetComponent<Platform::CanvasGroup>();
    return canvasGroup.Get();
}

namespace {
// x ± y: x plus a uniform draw in [-y, y].
float Around(float x, float y) {
    return x + Random::Range(-y, y);
}
// A spread wider than the length can draw below 0: 0.1 with ±0.2 may give -0.1, which becomes 0.
float Length(float seconds) {
    return std::max(0.0f, seconds);
}
} // namespace

void Collect::PlayAnimation(Vec2 from, Vec2 to, float radius, float orientationStart,
                            float orientationStartRandom, float orientationEnd, float orientationEndRandom,
                            float scaleSpawn, float scaleSpawnRandom, float scaleEnd, float scaleEndRandom,
                            float durationStart, float durationSpawn, float durationDelay,
                            float durationMovement, float durationRandom, int numberOfBill,
                            std::function<void()> callback) {
    // The random settings are full widths: a durationRandom of 0.1 means ±0.05 around a length.
    const float r = durationRandom / 2;
    Collectable* templ = collectable.Get();
    if (!templ && numberOfBill > 0)
        Log::Error("Collect '{}': no collectable template, nothing flies", GetGameObject().Name());
    for (int i = 0; templ && i < numberOfBill; ++i) {
        Collectable* copy = templ->Clone();
        if (!copy) break;
        Transform& t = copy->GetTransform();
        Platform::CanvasGroup* group = copy->CanvasGroup();
        if (group) group->SetAlpha(0);
        t.SetPosition(Vec3(from, 0));
        t.SetLocalEulerAngles(Vec3(0, 0, Around(orientationStart, orientationStartRandom / 2)));
        // Drawn once and kept, since the copy starts at half the size its spawn tween grows to.
        const float s = Around(scaleSpawn, scaleSpawnRandom / 2);
        t.SetLocalScale(Vec3(s / 2));

        Sequence q = Tweens::NewSequence();
        const float spawnAt = Length(Random::Range(0.0f, durationRandom) + durationStart);
        const float ds = Length(Around(durationSpawn, r));
        if (group) q.Insert(spawnAt, Tweens::Fade(*group, 1.0f, ds / 2));
        q.Insert(spawnAt, Tweens::Scale(t, s, ds).SetEase(Ease::OutBack));
        const Vec2 spot = from + Random::InsideUnitCircle() * radius;
        q.Insert(spawnAt, Tweens::Move(t, Vec3(spot, 0), ds).SetEase(Ease::OutQuart));
        // With the defaults and middle draws the flight starts at 0.15 + 0.5 + 0.1 = 0.75 s and
        // lands at 1.5 s; extreme draws land between 1.3 and 1.7 s.
        const float flyAt = spawnAt + ds + Length(Around(durationDelay, r));
        const float dm = Length(Around(durationMovement, r));
        q.Insert(flyAt, Tweens::Scale(t, Around(scaleEnd, scaleEndRandom / 2), dm).SetEase(Ease::InCubic));
        q.Insert(flyAt, Tweens::Move(t, Vec3(to, 0), dm).SetEase(Ease::InBack));
        q.Insert(flyAt,
                 Tweens::LocalRotate(t, Vec3(0, 0, Around(orientationEnd, orientationEndRandom / 2)), dm)
                     .SetEase(Ease::InCubic));
        // Held as a Ref and tested on completion, since the copy may be gone by then.
        Ref<Collectable> back = copy;
        q.OnComplete([back] {
             if (Collectable* c = back.Get()) c->Unclone();
         }).SetLink(copy);
    }
    // r is also the mean of the random start offset, so the defaults give 1.5 s, the middle
    // landing time.
    if (callback)
        Tweens::DelayedCall(durationStart + durationSpawn + durationDelay + durationMovement + r,
                            std::move(callback), true)
            .SetLink(this);
}

} // namespace BrelkTools::Menus::Foundations
