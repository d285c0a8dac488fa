#pragma once

#include <utility>
#include <vector>

#include "run/combat/Opponent.h"

namespace Gravik::Opponents {

/// A big opponent that hides smaller ones: shot, it gives its score, hides its model and
/// releases the opponents it contains; exploded against the crowd, it only hides its model.
class OpponentGiant : public Opponent {
    GRAVIK_OBJECT(OpponentGiant, Opponent)

public:
    Platform::GameObject* VisualGameObject() const { return visualGameObject.Get(); }
    const std::vector<Platform::Ref<Opponent>>& Opponents() const { return opponents; }
    void SetVisualGameObject(Platform::GameObject* value) { visualGameObject = value; }
    void SetOpponents(std::vector<Platform::Ref<Opponent>> value) { opponents = std::move(value); }

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("visualGameObject", visualGameObject);
        v("opponents", opponents);
    }

protected:
    void OnShoot() override;
    void OnExplode() override;

private:
    Platform::Ref<Platform::GameObject> visualGameObject;
    std::vector<Platform::Ref<Opponent>> opponents;
};

} // namespace Gravik::Opponents
