#pragma once

#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "run/Opponent.h"

namespace Gravik::Opponents {

/// A giant with several lives and a counter, like OpponentLifeDefault: its last life also
/// releases the opponents it hides. Touched by a crowd member it dies at once, gives no score and
/// releases nothing.
class OpponentLifeGiant : public Opponent {
    GRAVIK_OBJECT(OpponentLifeGiant, Opponent)

public:
    int LifeInitial() const { return lifeInitial; }
    int Life() const { return life; }
    Platform::Text* LifeIndicator() const { return lifeIndicator.Get(); }
    Platform::GameObject* VisualGameObject() const { return visualGameObject.Get(); }
    const std::vector<Platform::Ref<Opponent>>& Opponents() const { return opponents; }
    /// Scene data, for levels built in code (tests, tools).
    void SetLifeInitial(int value) { lifeInitial = value; }
    void SetLifeIndicator(Platform::Text* value) { lifeIndicator = value; }
    void SetVisualGameObject(Platform::GameObject* value) { visualGameObject = value; }
    void SetOpponents(std::vector<Platform::Ref<Opponent>> value) { opponents = std::move(value); }

    /// The opponent's start, then `life` = `lifeInitial`, shown on the counter.
    void Start() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("lifeInitial", lifeInitial);
        v("life", life);
        v("lifeIndicator", lifeIndicator);
        v("visualGameObject", visualGameObject);
        v("opponents", opponents);
    }

protected:
    void OnShoot() override;
    void OnExplode() override;

private:
    int lifeInitial = 10;
    int life = 0;
    Platform::Ref<Platform::Text> lifeIndicator;
    Platform::Ref<Platform::GameObject> visualGameObject;
    std::vector<Platform::Ref<Opponent>> opponents;
    Platform::Tween popTween;
};

} // namespace Gravik::Opponents
