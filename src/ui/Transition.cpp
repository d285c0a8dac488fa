/*
 * Animates a menu's body with fades, moves, scaling, an animator parameter or a plain wait. Each
 * Play gets a sequence from Begin, which attaches the completion callback, and then fills it with
 * tweens or an interval. SetToFrom and SetToTo apply the end states directly, without a sequence.
 * A menu without the needed body parts is still timed by an interval, so its callback is not lost.
 */
#include "ui/Transition.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Serialization.h"
#include "platform/tween/Tweens.h"
#include "ui/Body.h"
#include "ui/Menu.h"

namespace BrelkTools::Menus::Transitions {

using namespace Platform;

GRAVIK_REGISTER(Transition)
GRAVIK_REGISTER(Fade)
GRAVIK_REGISTER(MoveFade)
GRAVIK_REGISTER(ScaleFade)
GRAVIK_REGISTER(Animator)
GRAVIK_REGISTER(Wait)

namespace {
CanvasGroup* GroupOf(Menu& menu) {
    return menu.GetBody() ? menu.GetBody()->CanvasGroup() : nullptr;
}
RectTransform* RectOf(Menu& menu) {
    return menu.GetBody() ? menu.GetBody()->RectTransform() : nullptr;
}
} // namespace

Sequence Transition::Begin(const std::function<void()>& callback) {
    Sequence s = Tweens::NewSequence();
    // The callback is captured by value because the parameter is a reference that may be gone when
    // the sequence ends. It is tested because calling an empty std::function throws.
    s.OnComplete([callback] {
        if (callback) callback();
    });
    playSequence = s;
    return s;
}

void Fade::Play(Menu& menu, std::function<void()> callback) {
    Sequence s = Begin(callback);
    if (CanvasGroup* g = GroupOf(menu))
        s.Append(Tweens::Fade(*g, fadeTo, duration).From(fadeFrom).SetEase(fadeEase));
    else
        s.AppendInterval(duration);
}

void Fade::SetToFrom(Menu& menu) {
    if (CanvasGroup* g = GroupOf(menu)) g->SetAlpha(fadeFrom);
}

void Fade::SetToTo(Menu& menu) {
    if (CanvasGroup* g = GroupOf(menu)) g->SetAlpha(fadeTo);
}

void MoveFade::Play(Menu& menu, std::function<void()> callback) {
    Sequence s = Begin(callback);
    if (RectTransform* rt = RectOf(menu)) {
        // `moveFrom` and `moveTo` are factors of the rectangle's size, so the same values suit any
        // resolution: an x of 1 on a rectangle 800 wide means 800. The size is read once, when the
        // play starts.
        Vec2 size = rt->Size();
        s.Append(Tweens::AnchorPos(*rt, moveTo * size, duration).From(moveFrom * size).SetEase(moveEase));
    } else {
        s.AppendInterval(duration);
    }
    // The fade runs alongside the move, with its delay and length given as shares of `duration`.
    // For 0.5 s, a delay of 0.2 and a length of 0.8, it starts at 0.1 s and lasts 0.4 s.
    if (CanvasGroup* g = GroupOf(menu))
        s.Insert(duration * fadeDelay,
                 Tweens::Fade(*g, fadeTo, duration * fadeDuration).From(fadeFrom).SetEase(fadeEase));
}

void MoveFade::SetToFrom(Menu& menu) {
    // Uses the same size factor as Play, so the menu waits exactly where the move begins.
    if (RectTransform* rt = RectOf(menu)) rt->SetAnchoredPosition(moveFrom * rt->Size());
    if (CanvasGroup* g = GroupOf(menu)) g->SetAlpha(fadeFrom);
}

void MoveFade::SetToTo(Menu& menu) {
    if (RectTransform* rt = RectOf(menu)) rt->SetAnchoredPosition(moveTo * rt->Size());
    if (CanvasGroup* g = GroupOf(menu)) g->SetAlpha(fadeTo);
}

void ScaleFade::Play(Menu& menu, std::function<void()> callback) {
    Sequence s = Begin(callback);
    if (RectTransform* rt = RectOf(menu))
        s.Append(Tweens::Scale(rt->GetTransform(), Vec3(scaleTo), duration)
                     .From(Vec3(scaleFrom))
                     .SetEase(scaleEase));
    else
        s.AppendInterval(duration);
    // Without a rectangle the interval above still fills `duration`, and the fade is inserted over
    // it.
    if (CanvasGroup* g = GroupOf(menu))
        s.Insert(duration * fadeDelay,
                 Tweens::Fade(*g, fadeTo, duration * fadeDuration).From(fadeFrom).SetEase(fadeEase));
}

void ScaleFade::SetToFrom(Menu& menu) {
    if (RectTransform* rt = RectOf(menu)) rt->GetTransform().SetLocalScale(Vec3(scaleFrom));
    if (CanvasGroup* g = GroupOf(menu)) g->SetAlpha(fadeFrom);
}

void ScaleFade::SetToTo(Menu& menu) {
    if (RectTransform* rt = RectOf(menu)) rt->GetTransform().SetLocalScale(Vec3(scaleTo));
    if (CanvasGroup* g = GroupOf(menu)) g->SetAlpha(fadeTo);
}

// Sets one parameter on the first active and enabled animator under the menu, then waits
// `duration`. That wait is independent of the animation's real length, so the two have to be
// matched by hand. Without such an animator only the wait remains.
void Animator::Play(Menu& menu, std::function<void()> callback) {
    // The type is qualified because plain Animator names this transition class here.
    std::vector<Platform::Animator*> found;
    menu.GetGameObject().GetComponentsInChildren(found);
    Platform::Animator* animator = nullptr;
    for (Platform::Animator* a : found)
        if (a->IsActiveAndEnabled()) {
            animator = a;
            break;
        }
    if (animator) {
        switch (parameterType) {
        case ParameterTypes::Float:
            animator->SetFloat(parameterName, parameterValueFloat);
            break;
        case ParameterTypes::Int:
            animator->SetInteger(parameterName, parameterValueInt);
            break;
        case ParameterTypes::Bool:
            animator->SetBool(parameterName, parameterValueBool);
            break;
        case ParameterTypes::Trigger:
            animator->SetTrigger(parameterName);
            break;
        }
    }
    Begin(callback).AppendInterval(duration);
}

void Wait::Play(Menu&, std::function<void()> callback) {
    Begin(callback).AppendInterval(duration);
}

} // namespace BrelkTools::Menus::Transitions
