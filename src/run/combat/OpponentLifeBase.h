#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "run/combat/Opponent.h"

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

/// What the opponents with several lives share: each bullet takes one life and pops the counter
/// over it; the last one kills it (death steps, its score, its model hidden, then OnLastLife).
/// Touched by a crowd member it dies at once without a score. Its counter shows `lifeInitial`
/// from its start. Not a type of its own in scene files: they name the concrete opponents.
class OpponentLifeBase : public Opponent {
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
        Opponent::Reflect(v);
        v("lifeInitial", lifeInitial);
        v("life", life);
        v("lifeIndicator", lifeIndicator);
        v("visualGameObject", visualGameObject);
    }

protected:
    OpponentLifeBase() = default;
    void OnShoot() override;
    void OnExplode() override;
    /// Runs when a shot has taken the last life, after the death steps, the score and the model.
    virtual void OnLastLife() {}

private:
    int lifeInitial = 10;
    int life = 0;
    Platform::Ref<Platform::Text> lifeIndicator;
    Platform::Ref<Platform::GameObject> visualGameObject;
    Platform::Tween popTween;
};

} // namespace Gravik::Opponents
