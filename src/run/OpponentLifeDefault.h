#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "run/Opponent.h"

namespace Gravik::Opponents {

/// The counter over a life opponent: the remaining lives as a decimal number, popped on a hit.
struct LifeCounter {
    static constexpr float popStartScale = 0.75f;
    static constexpr float popDuration = 0.1f;

    /// The text shows `life` (nothing without a text).
    static void Show(Platform::Text* indicator, int life);
    /// The text's scale goes 0.75 -> 1 over 0.1 s (OutBack); a running pop is killed first.
    static void Pop(Platform::Text* indicator, Platform::Tween& pop);
};

/// An opponent that takes several hits: each bullet takes one life and pops the counter over
/// it; the last one kills it (death steps, its score, its model hidden). Touched by a crowd
/// member it dies at once without a score. Its counter shows `lifeInitial` from its start.
class OpponentLifeDefault : public Opponent {
    GRAVIK_OBJECT(OpponentLifeDefault, Opponent)

public:
    int LifeInitial() const { return lifeInitial; }
    int Life() const { return life; }
    Platform::Text* LifeIndicator() const { return lifeIndicator.Get(); }
    Platform::GameObject* VisualGameObject() const { return visualGameObject.Get(); }
    /// Scene data, for levels built in code (tests, tools).
    void SetLifeInitial(int value) { lifeInitial = value; }
    void SetLifeIndicator(Platform::Text* value) { lifeIndicator = value; }
    void SetVisualGameObject(Platform::GameObject* value) { visualGameObject = value; }

    /// The opponent's start, then `life` = `lifeInitial`, shown on the counter.
    void Start() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("lifeInitial", lifeInitial);
        v("life", life);
        v("lifeIndicator", lifeIndicator);
        v("visualGameObject", visualGameObject);
    }

protected:
    void OnShoot() override;
    void OnExplode() override;

private:
    int lifeInitial = 10;
    int life = 0;
    Platform::Ref<Platform::Text> lifeIndicator;
    Platform::Ref<Platform::GameObject> visualGameObject;
    Platform::Tween popTween;
};

} // namespace Gravik::Opponents
