/*
 * Pops a speech bubble in and out, and keeps it registered with the BubbleLayout while it is
 * enabled. Show and Hide first flip `displayed`, then kill the sequence still running, and either
 * apply the end state at once or tween alpha and scale together. The text pop has its own tween,
 * so it can run alongside either of them.
 */
#include "run/crowd/Bubble.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"
#include "run/crowd/BubbleLayout.h"

namespace Utils {

GRAVIK_REGISTER(Bubble)

namespace {
// The negated test also catches NaN and infinity, which could not drive a tween to its end.
bool Instant(float duration) {
    return !(std::isfinite(duration) && duration > 0);
}
} // namespace

Platform::Transform& Bubble::ScaleTarget() const {
    if (Platform::CanvasGroup* group = canvasGroup.Get()) return group->GetTransform();
    return GetTransform();
}

void Bubble::Apply(float alpha, float scale) {
    // Without a canvas group there is no alpha to set, and only the scale changes.
    if (Platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(alpha);
    ScaleTarget().SetLocalScale(Platform::Vec3(scale));
}

void Bubble::Show(float duration) {
    // `displayed` is true by default, so unless the scene data says otherwise, Show does nothing
    // until a Hide has run.
    if (displayed) return;
    displayed = true;
    // A hide still running must be stopped, or its completion would deactivate the bubble just
    // shown.
    displaySequence.Kill();
    GetGameObject().SetActive(true);
    if (Instant(duration)) {
        Apply(1, 1);
        return;
    }
    Apply(0, 0);
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    // The callback holds a Ref instead of `this`, so a step that comes after the bubble's
    // destruction reads null and does nothing.
    Platform::Ref<Bubble> self(this);
    sequence.Append(Platform::Tweens::Value(0.0f, 1.0f, duration, [self](float a) {
        if (Bubble* b = self.Get())
            if (Platform::CanvasGroup* group = b->canvasGroup.Get()) group->SetAlpha(a);
    }));
    sequence.Join(Platform::Tweens::Scale(ScaleTarget(), 1.0f, duration)
                      .From(Platform::Vec3(0.0f))
                      .SetEase(Platform::Ease::OutBack));
    sequence.SetLink(this);
    displaySequence = sequence;
}

void Bubble::Hide(float duration) {
    if (!displayed) return;
    displayed = false;
    displaySequence.Kill();
    if (Instant(duration)) {
        Apply(0, 0);
        GetGameObject().SetActive(false);
        return;
    }
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    Platform::Ref<Bubble> self(this);
    sequence.Append(Platform::Tweens::Value(1.0f, 0.0f, duration, [self](float a) {
        if (Bubble* b = self.Get())
            if (Platform::CanvasGroup* group = b->canvasGroup.Get()) group->SetAlpha(a);
    }));
    sequence.Join(Platform::Tweens::Scale(ScaleTarget(), 0.0f, duration)
                      .From(Platform::Vec3(1.0f))
                      .SetEase(Platform::Ease::InBack));
    sequence.OnComplete([self] {
        if (Bubble* b = self.Get()) b->GetGameObject().SetActive(false);
    });
    sequence.SetLink(this);
    displaySequence = sequence;
}

void Bubble::SetContent(const std::string& value) {
    if (Platform::Text* t = text.Get()) t->SetText(value);
}

void Bubble::SetColor(const Platform::Color& color) {
    for (auto& rectangle : rectangles)
        if (Platform::Rectangle* r = rectangle.Get()) r->SetFillColor(Platform::Shape::To8Bit(color));
}

void Bubble::PopTextAnimation(float duration) {
    popTextTween.Kill();
    Platform::Text* t = text.Get();
    if (!t) return;
    popTextTween = Platform::Tweens::Scale(t->GetTransform(), 1.0f, duration)
                       .From(Platform::Vec3(popTextStartScale))
                       .SetEase(Platform::Ease::OutBack);
}

void Bubble::OnEnable() {
    Platform::Engine::Current().Get<BubbleLayout>().Add(*this);
}

void Bubble::OnDisable() {
    // During teardown the engine or the layout may be gone already, so both are looked up in forms
    // that can give null.
    if (Platform::Engine* e = Platform::Engine::CurrentOrNull())
        if (auto* layout = e->TryGet<BubbleLayout>()) layout->Remove(*this);
}

Bubble::~Bubble() {
    // An index of 0 or more means the layout still holds a plain pointer to this bubble, which
    // must not outlive it. After a normal OnDisable the index is -1 and nothing is left to do.
    if (layoutIndex < 0) return;
    if (Platform::Engine* e = Platform::Engine::CurrentOrNull())
        if (auto* layout = e->TryGet<BubbleLayout>()) layout->Remove(*this);
}

void Bubble::OnDestroy() {
    displaySequence.Kill();
    popTextTween.Kill();
}

} // namespace Utils
