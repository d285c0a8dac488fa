#pragma once

#include "run/combat/Opponent.h"

namespace Gravik::Opponents {

/// The ordinary opponent: a random size when enabled; shot, it gives its score, splashes, falls
/// and darkens; exploded, it falls and darkens.
class OpponentDefault : public Opponent {
    GRAVIK_OBJECT(OpponentDefault, Opponent)

public:
    Platform::GameObject* VisualGameObject() const { return visualGameObject.Get(); }
    void SetVisualGameObject(Platform::GameObject* value) { visualGameObject = value; }

    void OnEnable() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("visualGameObject", visualGameObject);
    }

protected:
    void OnShoot() override;
    void OnExplode() override;

private:
    Platform::Ref<Platform::GameObject> visualGameObject;
};

} // namespace Gravik::Opponents
