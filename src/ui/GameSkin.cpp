/*
 * Carries a skin's colours from assets to what is drawn. A switcher picks a skin by index or name
 * and sets the colour assets it lists; components bound to those assets then write the colour into
 * the renderers' own material instances. One binding colours a single renderer, the other searches
 * for renderers wearing a given material, on a colour change and after a level load. The remote
 * skin name is kept at file scope, so it can arrive before a switcher wakes.
 */
#include "ui/GameSkin.h"

#include "core/Signals.h"
#include "game/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::Menus::Skins {

using namespace Platform;

GRAVIK_REGISTER(SkinnableColorToRendererColor, "BrelkTools.Menus.Skins.SkinnableColorToRendererColor")
GRAVIK_REGISTER(SkinnableColorToMaterialColor, "BrelkTools.Menus.Skins.SkinnableColorToMaterialColor")

void SkinnableColorToRendererColor::OnSkinnableObjectChanged(Color value) {
    Renderer* renderer = toObject.Get();
    if (!renderer) return;
    if (Material* m = renderer->GetMaterial(materialIndex)) m->SetColor(colorProperty, value);
}

void SkinnableColorToMaterialColor::OnEnable() {
    Behaviour::OnEnable();
    // The flag pairs one subscription with one removal, so a repeated enable does not add the
    // listeners twice.
    if (subscribed) return;
    subscribed = true;
    NimbKit::Signals::Get<NimbGame::Games::Game::OnLevelLoadEnd>().AddListener(
        this, &SkinnableColorToMaterialColor::LevelLoaded);
    if (SkinnableColor* skin = skinnableObject.Get())
        skin->Subscribe(this, &SkinnableColorToMaterialColor::Changed);
}

void SkinnableColorToMaterialColor::OnDisable() {
    Behaviour::OnDisable();
    if (!subscribed) return;
    subscribed = false;
    NimbKit::Signals::Get<NimbGame::Games::Game::OnLevelLoadEnd>().RemoveListener(
        this, &SkinnableColorToMaterialColor::LevelLoaded);
    // The removal goes to the asset referenced now, so skinnableObject must stay the same while
    // the component is enabled.
    if (SkinnableColor* skin = skinnableObject.Get())
        skin->Unsubscibe(this, &SkinnableColorToMaterialColor::Changed);
}

// The colour passed in is not used: Apply reads the asset's current value, which lets both
// triggers share one path.
void SkinnableColorToMaterialColor::Changed(Color) {
    Apply();
}

void SkinnableColorToMaterialColor::LevelLoaded() {
    Apply();
}

int SkinnableColorToMaterialColor::Apply() {
    const SkinnableColor* skin = skinnableObject.Get();
    const Material* shared = material.Get();
    if (!skin || !shared) return 0;
    std::vector<Renderer*> renderers;
    FindObjectsOfType<Renderer>(renderers, true);
    int coloured = 0;
    // Slots are matched by SharedMaterial because an own instance is a different object from the
    // asset. Repeated calls rely on SharedMaterial still reporting the asset after GetMaterial has
    // handed out an instance.
    for (Renderer* r : renderers)
        for (int i = 0; i < r->MaterialCount(); ++i)
            if (r->SharedMaterial(i) == shared)
                if (Material* own = r->GetMaterial(i)) {
                    own->SetColor(colorProperty, skin->Value());
                    ++coloured;
                }
    return coloured;
}

} // namespace BrelkTools::Menus::Skins

namespace Gravik::Skins {

using namespace Platform;

GRAVIK_REGISTER(GameSkin, "Gravik.Skins.GameSkin")
GRAVIK_REGISTER(GameSkinSwitcher, "Gravik.Skins.GameSkinSwitcher")

namespace {
std::string remoteSkin;

const bool sceneMethods = [] {
    SceneMethods::Register<GameSkinSwitcher>("NextSkin", [](GameSkinSwitcher& s) { s.NextSkin(); });
    SceneMethods::Register<GameSkinSwitcher, std::string>(
        "SetSkin", [](GameSkinSwitcher& s, const std::string& name) { s.SetSkin(name); });
    return true;
}();
} // namespace

void GameSkin::Apply() const {
    for (const SkinColor& c : colors)
        if (auto* skin = c.skinnableObject.Get()) skin->Set(c.value);
}

void GameSkinSwitcher::Awake() {
    Behaviour::Awake();
    if (skins.empty()) return;
    // SetSkin returns false for an unknown name, so a remote name missing from the list falls
    // through to startSkin, then to index 0.
    if (!remoteSkin.empty() && SetSkin(remoteSkin)) return;
    if (!startSkin.empty() && SetSkin(startSkin)) return;
    Use(0);
}

GameSkinSwitcher* GameSkinSwitcher::Instance() {
    return FindObjectOfType<GameSkinSwitcher>();
}

void GameSkinSwitcher::SetRemoteSkin(const std::string& name) {
    remoteSkin = name;
    // An empty name clears the remembered choice but leaves the live look alone.
    if (GameSkinSwitcher* live = Instance(); live && !name.empty()) live->SetSkin(name);
}

void GameSkinSwitcher::NextSkin() {
    if (skins.empty()) return;
    // With three skins, index 2 gives (2 + 1) % 3 = 0 and wraps to the first; the initial -1 also
    // gives 0.
    Use((current + 1) % static_cast<int>(skins.size()));
}

bool GameSkinSwitcher::SetSkin(const std::string& name) {
    // Null entries are skipped, and of two skins with the same name the earlier one wins.
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (const GameSkin* skin = skins[i].Get(); skin && skin->skinName == name) {
            Use(static_cast<int>(i));
            return true;
        }
    Log::Warning("GameSkinSwitcher {}: no skin named '{}'; the look stays as it is", GetGameObject().Name(),
                 name);
    return false;
}

const GameSkin* GameSkinSwitcher::Current() const {
    return current >= 0 && current < static_cast<int>(skins.size())
               ? skins[static_cast<std::size_t>(current)].Get()
               : nullptr;
}

void GameSkinSwitcher::Use(int index) {
    // The index is stored even when its entry is null, so the following NextSkin steps past that
    // entry.
    current = index;
    const GameSkin* skin = Current();
    if (!skin) return;
    skin->Apply();
    Log::Message("Skin: {}", skin->skinName);
}

} // namespace Gravik::Skins
