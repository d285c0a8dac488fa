#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"

namespace Platform {

namespace Detail {
template <class T> struct TweenValue;
template <> struct TweenValue<float> {
    static Vec4 In(float v) { return {v, 0, 0, 0}; }
    static float Out(const Vec4& v) { return v.x; }
};
template <> struct TweenValue<Vec2> {
    static Vec4 In(Vec2 v) { return {v, 0, 0}; }
    static Vec2 Out(const Vec4& v) { return Vec2(v); }
};
template <> struct TweenValue<Vec3> {
    static Vec4 In(Vec3 v) { return {v, 0}; }
    static Vec3 Out(const Vec4& v) { return Vec3(v); }
};
template <> struct TweenValue<Vec4> {
    static Vec4 In(Vec4 v) { return v; }
    static Vec4 Out(const Vec4& v) { return v; }
};
template <> struct TweenValue<Color> {
    static Vec4 In(Color c) { return c.ToVec4(); }
    static Color Out(const Vec4& v) { return Color::FromVec4(v); }
};
template <class T>
concept TweenableValue = requires {
    TweenValue<T>::In;
};
} // namespace Detail

/// An interface element with an opacity (a canvas group): `Alpha()` and `SetAlpha(float)`.
template <class T>
concept AlphaTarget = std::is_base_of_v<Object, T> && requires(T& t, float a) {
    { t.Alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
/// A graphic with a colour: `GetColor()` and `SetColor(Color)`.
template <class T>
concept ColorTarget = std::is_base_of_v<Object, T> && requires(T& t, Color c) {
    { t.GetColor() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
/// An interface rectangle: `AnchoredPosition()` and `SetAnchoredPosition(Vec2)`.
template <class T>
concept AnchoredTarget = std::is_base_of_v<Object, T> && requires(T& t, Vec2 p) {
    { t.AnchoredPosition() } -> std::convertible_to<Vec2>;
    t.SetAnchoredPosition(p);
};

/// Makes tweens on the current engine's TweenManager. Every tween eases with OutQuad unless told
/// otherwise, plays once, advances on scaled time after Update and is killed when it completes.
/// Tweens of transforms and interface elements are linked to them: they die with their target.
class Tweens {
public:
    /// Tweens whatever `getter` reads to `end` through `setter` (float, Vec2, Vec3, Vec4, Color).
    template <class T, class G, class S>
    requires Detail::TweenableValue<T>
    static TweenBuilder To(G&& getter, S&& setter, T end, float duration) {
        TweenManager& m = TweenManager::Current();
        Tween t = m.Create(TweenData::Kind::Value);
        TweenData& e = m.Slot(t.Index());
        e.target = TweenTarget::Custom;
        e.getter.Assign([g = std::forward<G>(getter)]() mutable { return Detail::TweenValue<T>::In(g()); });
        e.setter.Assign(
            [s = std::forward<S>(setter)](const Vec4& v) mutable { s(Detail::TweenValue<T>::Out(v)); });
        e.end = Detail::TweenValue<T>::In(end);
        e.duration = Length(duration);
        return m.Built(t);
    }
    /// Tweens from `from` to `to`, handing each value to `setter` (nothing is read).
    template <class T, class S>
    requires Detail::TweenableValue<T>
    static TweenBuilder Value(T from, T to, float duration, S&& setter) {
        TweenManager& m = TweenManager::Current();
        Tween t = m.Create(TweenData::Kind::Value);
        TweenData& e = m.Slot(t.Index());
        e.target = TweenTarget::Custom;
        e.setter.Assign(
            [s = std::forward<S>(setter)](const Vec4& v) mutable { s(Detail::TweenValue<T>::Out(v)); });
        e.start = Detail::TweenValue<T>::In(from);
        e.startSet = true;
        e.end = Detail::TweenValue<T>::In(to);
        e.duration = Length(duration);
        return m.Built(t);
    }
    /// Calls `callback` after `seconds` (scaled time, or real time with `unscaled`); at once for 0.
    template <class F> static TweenBuilder DelayedCall(float seconds, F&& callback, bool unscaled = false) {
        TweenManager& m = TweenManager::Current();
        Tween t = m.Create(TweenData::Kind::Callback);
        TweenData& e = m.Slot(t.Index());
        e.duration = Length(seconds);
        e.unscaled = unscaled;
        e.ease = Ease::Linear;
        e.onComplete.Assign(std::forward<F>(callback));
        return m.Built(t);
    }
    /// An empty sequence; fill it before its first update.
    static Sequence NewSequence();

    static TweenBuilder Move(Transform& t, Vec3 end, float duration);
    static TweenBuilder LocalMove(Transform& t, Vec3 end, float duration);
    /// One axis (0 x, 1 y, 2 z) of the world or local position.
    static TweenBuilder MoveAxis(Transform& t, int axis, float end, float duration);
    static TweenBuilder LocalMoveAxis(Transform& t, int axis, float end, float duration);
    static TweenBuilder Scale(Transform& t, Vec3 end, float duration);
    static TweenBuilder Scale(Transform& t, float end, float duration) {
        return Scale(t, Vec3(end), duration);
    }
    /// Euler angles in degrees: by default the values themselves are tweened, so whole turns are kept.
    static TweenBuilder Rotate(Transform& t, Vec3 endEuler, float duration,
                               RotateMode mode = RotateMode::Beyond360);
    static TweenBuilder LocalRotate(Transform& t, Vec3 endEuler, float duration,
                                    RotateMode mode = RotateMode::Beyond360);
    /// Shortest-way rotation to `end`.
    static TweenBuilder RotateQuaternion(Transform& t, Quat end, float duration);
    static TweenBuilder LocalRotateQuaternion(Transform& t, Quat end, float duration);

    /// Opacity of a canvas group.
    template <AlphaTarget T> static TweenBuilder Fade(T& target, float end, float duration) {
        Ref<T> ref(&target);
        TweenBuilder b = To([ref] { return ref ? static_cast<float>(ref->Alpha()) : 0.0f; },
                            [ref](float a) {
                                if (T* t = ref.Get()) t->SetAlpha(a);
                            },
                            end, duration);
        b.SetLink(&target);
        return b;
    }
    /// Alpha of a graphic's colour.
    template <ColorTarget T>
    requires(!AlphaTarget<T>) static TweenBuilder Fade(T& target, float end, float duration) {
        Ref<T> ref(&target);
        TweenBuilder b = To([ref] { return ref ? static_cast<Color>(ref->GetColor()).a : 0.0f; },
                            [ref](float a) {
                                if (T* t = ref.Get()) {
                                    Color c = t->GetColor();
                                    c.a = a;
                                    t->SetColor(c);
                                }
                            },
                            end, duration);
        b.SetLink(&target);
        return b;
    }
    /// The whole colour of a graphic.
    template <ColorTarget T> static TweenBuilder ColorTo(T& target, Color end, float duration) {
        Ref<T> ref(&target);
        TweenBuilder b = To([ref] { return ref ? static_cast<Color>(ref->GetColor()) : Color::White(); },
                            [ref](Color c) {
                                if (T* t = ref.Get()) t->SetColor(c);
                            },
                            end, duration);
        b.SetLink(&target);
        return b;
    }
    /// Anchored position of an interface rectangle.
    template <AnchoredTarget T> static TweenBuilder AnchorPos(T& target, Vec2 end, float duration) {
        Ref<T> ref(&target);
        TweenBuilder b = To([ref] { return ref ? static_cast<Vec2>(ref->AnchoredPosition()) : Vec2(0); },
                            [ref](Vec2 p) {
                                if (T* t = ref.Get()) t->SetAnchoredPosition(p);
                            },
                            end, duration);
        b.SetLink(&target);
        return b;
    }

    /// See TweenManager::SetCapacity.
    static void SetCapacity(int tweens, int sequences);
    /// Kills the tweens linked to `target` (or moving its transform); returns how many.
    static int Kill(const Object* target, bool complete = false);
    static void KillAll(bool complete = false);

private:
    static float Length(float seconds);
    static TweenBuilder TransformTween(Transform& t, TweenTarget target, Vec4 end, float duration);
};

} // namespace Platform
