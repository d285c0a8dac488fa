/*
 * Sweeps a needle between the outermost angles of its zones and reports the zone it enters. Play
 * works out the range and starts an endless tween that feeds its angles to UpdateNeedle, which
 * turns the arrow and tracks the current zone. Stop ends that tween and hands over the zone
 * tracked last.
 */
#include "ui/TapTimingGame.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/tween/Tweens.h"

namespace TapTimingGames {

using namespace Platform;

GRAVIK_REGISTER(TapTimingGame, "TapTimingGames.TapTimingGame")

void Case::Set() {
    // IsOn needs start <= end: a zone entered as 5 to -5 would match no angle unswapped.
    if (startRotation > endRotation) std::swap(startRotation, endRotation);
}

void TapTimingGame::Play() {
    playTween.Kill();
    if (cases.empty()) {
        Log::Warning("Tap timing game '{}': no zones to sweep over, the gauge stays idle", Name());
        return;
    }
    // Zones -30..-10 and 10..40 give a sweep from -30 to 40.
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    for (Case& c : cases) {
        c.Set();
        lo = std::min(lo, c.startRotation);
        hi = std::max(hi, c.endRotation);
    }
    minRotation = lo;
    maxRotation = hi;
    UpdateNeedle(minRotation);
    playTween =
        Tweens::Value(minRotation, maxRotation, duration, [this](float angle) { UpdateNeedle(angle); })
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(this);
}

void TapTimingGame::UpdateNeedle(float angle) {
    if (RectTransform* arrow = arrowRectTransform.Get())
        arrow->GetTransform().SetLocalEulerAngles(Vec3(0, 0, angle));
    // The first match in list order wins: with zones 0..10 and 10..20, angle 10 gives the first. A
    // gap keeps the last index.
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i].IsOn(angle)) {
            bCurrentCase = static_cast<int>(i);
            break;
        }
    if (bCurrentCase == currentCase) return;
    // Stored before the events, so a listener calling CurrentCase gets the new zone.
    currentCase = bCurrentCase;
    const Case* entered = CaseAt(currentCase);
    if (!entered) return;
    // A copy: a listener may change the zones.
    const Case zone = *entered;
    OnCaseChangeEvent.Invoke(zone);
    OnCaseChange.Invoke(zone);
}

void TapTimingGame::Stop(std::function<void(const Case*)> callback) {
    playTween.Kill();
    const Case* current = CaseAt(currentCase);
    if (current)
        if (Graphic* circle = current->circle.Get()) {
            // An earlier burst may still run or have left the circle enlarged and faded.
            burstScaleTween.Kill();
            burstFadeTween.Kill();
            Transform& t = circle->GetTransform();
            t.SetLocalScale(Vec3(1));
            burstScaleTween = Tweens::Scale(t, Vec3(burstScale), burstDuration).SetEase(Ease::OutSine);
            Color colour = circle->GetColor();
            colour.a = 1;
            circle->SetColor(colour);
            burstFadeTween = Tweens::Fade(*circle, 0.0f, burstDuration).SetEase(Ease::InSine);
        }
    if (callback) callback(current);
}

void TapTimingGame::OnDestroy() {
    playTween.Kill();
    burstScaleTween.Kill();
    burstFadeTween.Kill();
    Behaviour::OnDestroy();
}

} // namespace TapTimingGames
