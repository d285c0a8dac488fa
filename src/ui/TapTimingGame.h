#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/SceneEvent.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace TapTimingGames {

/// One zone of the gauge: the angles (degrees) it spans and the multiplier it is worth.
struct Case {
    int multiplicator = 1;
    float startRotation = -5;
    float endRotation = 5;
    /// Bursts when the needle stops on this zone (may be empty).
    Platform::Ref<Platform::Graphic> circle;

    /// Puts the bounds in order (start <= end).
    void Set();
    bool IsOn(float angle) const { return startRotation <= angle && angle <= endRotation; }

    template <class V> void Reflect(V& v) {
        v("multiplicator", multiplicator);
        v("startRotation", startRotation);
        v("endRotation", endRotation);
        v("circle", circle);
    }
};

/// A needle sweeping to and fro over its zones until stopped; the zone under it when it stops
/// is the result. Between zones the needle keeps the last zone it crossed.
class TapTimingGame final : public Platform::Behaviour {
    GRAVIK_OBJECT(TapTimingGame, Platform::Behaviour)

public:
    static constexpr float burstDuration = 0.25f;
    static constexpr float burstScale = 10.0f;

    /// Restarts the sweep from the smallest zone start. Without zones it warns and stays idle.
    void Play();
    /// Freezes the needle, bursts the current zone's circle and calls back at once with the
    /// current zone, or with null when the needle has not entered a zone yet.
    void Stop(std::function<void(const Case*)> callback = nullptr);
    /// Turns the needle to `angle` and updates the current zone.
    void UpdateNeedle(float angle);

    const Case* CurrentCase() const { return CaseAt(currentCase); }
    bool IsPlaying() const { return playTween.IsActive(); }
    float MinRotation() const { return minRotation; }
    float MaxRotation() const { return maxRotation; }

    void OnDestroy() override;

    Platform::Ref<Platform::RectTransform> arrowRectTransform;
    float duration = 1;
    std::vector<Case> cases;
    /// Raised with the zone the needle enters: scene calls (a method taking a Case, or none) and
    /// code listeners alike.
    Platform::SceneEvent<Case> OnCaseChangeEvent;
    Platform::Event<const Case&> OnCaseChange;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("arrowRectTransform", arrowRectTransform);
        v("duration", duration);
        v("cases", cases);
        v("OnCaseChangeEvent", OnCaseChangeEvent);
    }

private:
    const Case* CaseAt(int index) const {
        return index >= 0 && index < static_cast<int>(cases.size()) ? &cases[static_cast<std::size_t>(index)]
                                                                    : nullptr;
    }
    float minRotation = 0;
    float maxRotation = 0;
    int currentCase = -1;
    int bCurrentCase = -1;
    Platform::Tween playTween;
    Platform::Tween burstScaleTween;
    Platform::Tween burstFadeTween;
};

} // namespace TapTimingGames
