/*
 * Fills a group with copies of its template at points computed by PointInsideCircle, and takes
 * them away again. Start makes the first set, and a later Generate clears the old one before
 * making another.
 */
#include "run/combat/OpponentGroup.h"

#include "core/PointInsideCircle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Gravik::Opponents {

GRAVIK_REGISTER(OpponentGroup)

void OpponentGroup::Start() {
    Generate(number);
}

void OpponentGroup::Generate(int value) {
    // The old copies go before the template is checked, so a call without a template leaves the
    // group empty.
    if (!opponents.empty()) Ungenerate();
    Opponent* templ = opponent.Get();
    if (!templ) {
        Platform::Log::Error("OpponentGroup {}: no opponent template; nothing generated",
                             GetGameObject().Name());
        return;
    }
    // SetNumber and direct calls bypass the limit given in Reflect, so it is applied here too: 600
    // becomes 500.
    if (value > maxNumber) {
        Platform::Log::Error("OpponentGroup {}: number {} is above its limit of {}; {} made",
                             GetGameObject().Name(), value, maxNumber, maxNumber);
        value = maxNumber;
    }
    generated = true;
    Platform::Transform& t = GetTransform();
    const Platform::Quat rotation = t.Rotation();
    std::vector<Platform::Vec3> points;
    NimbKit::Helpers::PointInsideCircle::Generate(t.Position(), rotation, opponentRadius, value, points);
    opponents.reserve(points.size());
    for (const Platform::Vec3& p : points) {
        Opponent& copy = Platform::Instantiate(*templ, &t, p, rotation);
        // A template kept hidden in the level still gives live copies.
        copy.GetGameObject().SetActive(true);
        bOpponent = &copy;
        opponents.push_back(&copy);
    }
}

void OpponentGroup::Ungenerate() {
    if (!generated) return;
    generated = false;
    // A copy may have been destroyed since it was made, so each reference is checked before use.
    for (auto it = opponents.rbegin(); it != opponents.rend(); ++it)
        if (Opponent* o = it->Get()) Platform::Destroy(&o->GetGameObject());
    opponents.clear();
}

} // namespace Gravik::Opponents
