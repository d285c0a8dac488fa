#pragma once

#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shape.h"
#include "platform/ui/Text.h"

namespace BrelkTools::Menus::Skins {

/// A value many interface elements share (a colour, a sprite): set it and every bound element
/// follows at once. Skin assets are the one kind of data asset changed while the game runs.
template <class T> class SkinnableObject : public Platform::Asset {
public:
    const T& Value() const { return value; }
    /// Stores `v` and raises OnValueChanged with it, even when it equals the old value.
    void Set(const T& v) {
        value = v;
        OnValueChanged.Invoke(value);
    }
    /// Calls `method` on `target` once with the current value, then on every change.
    template <class O> void Subscribe(O* target, void (O::*method)(T)) {
        (target->*method)(value);
        OnValueChanged.Add(target, method);
    }
    template <class O> void Unsubscibe(O* target, void (O::*method)(T)) {
        OnValueChanged.Remove(target, method);
    }

    Platform::Event<T> OnValueChanged;

    template <class V> void Reflect(V& v) {
        Platform::Asset::Reflect(v);
        v("value", value);
    }

    T value{};

protected:
    SkinnableObject() = default;
};

class SkinnableColor final : public SkinnableObject<Platform::Color> {
    GRAVIK_OBJECT(SkinnableColor, SkinnableObject<Platform::Color>)

public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

/// A sprite by name.
class SkinnableSprite final : public SkinnableObject<std::string> {
    GRAVIK_OBJECT(SkinnableSprite, SkinnableObject<std::string>)

public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

/// Binds a skin asset to a component on the same object (`toObject`, found on the object when
/// not set): while enabled and bound, the target takes the asset's value at once and on every
/// change.
template <class TAsset, class TValue, class TTarget> class SkinnableObjectTo : public Platform::Behaviour {
public:
    void OnEnable() override {
        Platform::Behaviour::OnEnable();
        if (!toObject) toObject = GetGameObject().template GetComponent<TTarget>();
        if (TAsset* asset = skinnableObject.Get()) asset->Subscribe(this, &SkinnableObjectTo::Changed);
    }
    void OnDisable() override {
        Platform::Behaviour::OnDisable();
        if (TAsset* asset = skinnableObject.Get()) asset->Unsubscibe(this, &SkinnableObjectTo::Changed);
    }
    virtual void OnSkinnableObjectChanged(TValue value) = 0;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("skinnableObject", skinnableObject);
        v("toObject", toObject);
    }

    Platform::Ref<TAsset> skinnableObject;
    Platform::Ref<TTarget> toObject;

private:
    void Changed(TValue value) { OnSkinnableObjectChanged(value); }
};

using ColorToImage = SkinnableObjectTo<SkinnableColor, Platform::Color, Platform::Image>;
using ColorToShape = SkinnableObjectTo<SkinnableColor, Platform::Color, Platform::Shape>;
using ColorToText = SkinnableObjectTo<SkinnableColor, Platform::Color, Platform::Text>;

class SkinnableColorToImageColor final
    : public SkinnableObjectTo<SkinnableColor, Platform::Color, Platform::Image> {
    GRAVIK_OBJECT(SkinnableColorToImageColor, ColorToImage)

public:
    void OnSkinnableObjectChanged(Platform::Color value) override;
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

class SkinnableColorToRectangleFillColor final
    : public SkinnableObjectTo<SkinnableColor, Platform::Color, Platform::Shape> {
    GRAVIK_OBJECT(SkinnableColorToRectangleFillColor, ColorToShape)

public:
    void OnSkinnableObjectChanged(Platform::Color value) override;
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

class SkinnableColorToRectangleOutlineColor final
    : public SkinnableObjectTo<SkinnableColor, Platform::Color, Platform::Shape> {
    GRAVIK_OBJECT(SkinnableColorToRectangleOutlineColor, ColorToShape)

public:
    void OnSkinnableObjectChanged(Platform::Color value) override;
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

class SkinnableColorToTextColor final
    : public SkinnableObjectTo<SkinnableColor, Platform::Color, Platform::Text> {
    GRAVIK_OBJECT(SkinnableColorToTextColor, ColorToText)

public:
    void OnSkinnableObjectChanged(Platform::Color value) override;
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

} // namespace BrelkTools::Menus::Skins
