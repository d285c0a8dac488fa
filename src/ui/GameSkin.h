#pragma once

#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "ui/Skins.h"

namespace BrelkTools::Menus::Skins {

/// Binds a skin colour to a colour of a renderer on the same object (`toObject`): the named
/// property (`colorProperty`, "_Color" by default) of its own instance of material
/// `materialIndex`. Used on prefabs (a crowd member takes the crowd's colour when it appears).
using ColorToRenderer = SkinnableObjectTo<SkinnableColor, Platform::Color, Platform::Renderer>;

class SkinnableColorToRendererColor final : public ColorToRenderer {
    GRAVIK_OBJECT(SkinnableColorToRendererColor, ColorToRenderer)

public:
    void OnSkinnableObjectChanged(Platform::Color value) override;
    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("materialIndex", materialIndex);
        v("colorProperty", colorProperty);
    }
    int materialIndex = 0;
    std::string colorProperty = "_Color";
};

/// Binds a skin colour to every renderer of the loaded scenes that wears `material` (any slot):
/// their own instances take the colour in `colorProperty`, now, on every change, and again each
/// time a level has loaded (level content comes and goes; the material asset itself never
/// changes).
class SkinnableColorToMaterialColor final : public Platform::Behaviour {
    GRAVIK_OBJECT(SkinnableColorToMaterialColor, Platform::Behaviour)

public:
    void OnEnable() override;
    void OnDisable() override;
    /// Colours every renderer wearing the material with the skin's current value; returns how many
    /// material slots it coloured.
    int Apply();

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("skinnableObject", skinnableObject);
        v("material", material);
        v("colorProperty", colorProperty);
    }

    Platform::Ref<SkinnableColor> skinnableObject;
    Platform::Ref<Platform::Material> material;
    std::string colorProperty = "_Color";

private:
    void Changed(Platform::Color value);
    void LevelLoaded();
    bool subscribed = false;
};

} // namespace BrelkTools::Menus::Skins

namespace Gravik::Skins {

/// One value of a skin: the colour a skin asset takes.
struct SkinColor {
    Platform::Ref<BrelkTools::Menus::Skins::SkinnableColor> skinnableObject;
    Platform::Color value{1, 1, 1, 1};
    template <class V> void Reflect(V& v) {
        v("skinnableObject", skinnableObject);
        v("value", value);
    }
};

/// A look of the whole game: a name and the colours its skin assets take.
class GameSkin final : public Platform::Asset {
    GRAVIK_OBJECT(GameSkin, Platform::Asset)

public:
    /// Sets every listed skin asset to its colour (entries without an asset are skipped).
    void Apply() const;

    template <class V> void Reflect(V& v) {
        Platform::Asset::Reflect(v);
        v("skinName", skinName);
        v("colors", colors);
    }

    std::string skinName;
    std::vector<SkinColor> colors;
};

/// Chooses the game's look among `skins`: at start the one named by the remote setting "Skin",
/// else `startSkin`, else the first; NextSkin and SetSkin (scene methods) switch while playing. An
/// unknown name logs one warning and keeps the current look.
class GameSkinSwitcher final : public Platform::Behaviour {
    GRAVIK_OBJECT(GameSkinSwitcher, Platform::Behaviour)

public:
    void Awake() override;

    void NextSkin();
    /// False, with one warning, when no skin has that name.
    bool SetSkin(const std::string& name);
    /// The skin in use, or null.
    const GameSkin* Current() const;

    /// The remote setting "Skin": remembered for switchers to come, applied to the live one.
    static void SetRemoteSkin(const std::string& name);
    /// The active switcher of the loaded scenes, or null.
    static GameSkinSwitcher* Instance();

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("skins", skins);
        v("startSkin", startSkin);
    }

    std::vector<Platform::Ref<GameSkin>> skins;
    std::string startSkin;

private:
    void Use(int index);
    int current = -1;
};

} // namespace Gravik::Skins
