/*
 * Checks that skin colours reach the materials renderers display, and that a switcher changes
 * those colours as a set. A SkinnableColor is the shared source: binders listen to it and colour
 * either one renderer or the wearers of a material, while a GameSkin lists the values to put into
 * such colours. Tests build objects inactive, fill in their fields and then activate them, because
 * the binders and the switcher do their first work on waking.
 */
#include "ui/GameSkin.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/Signals.h"
#include "game/Game.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace BrelkTools::Menus::Skins;
using Gravik::Skins::GameSkin;
using Gravik::Skins::GameSkinSwitcher;

namespace {

class GameSkinTest : public Testing::EngineTest {
protected:
    // Hands the object to the engine's assets and returns it under its own type. The cast is sound
    // because the stored object is the T just passed in.
    template <class T> T& Asset(const std::string& path, std::unique_ptr<T> value) {
        return static_cast<T&>(GetEngine().Assets().Add(path, std::move(value)));
    }
    // Writes the starting value straight into the field. Later changes go through Set, which is
    // what the binders follow.
    SkinnableColor& Skin(const std::string& path, Color value) {
        auto s = std::make_unique<SkinnableColor>();
        s->value = value;
        return Asset(path, std::move(s));
    }
    Material& SharedMaterial(const std::string& path) { return Asset(path, std::make_unique<Material>()); }
    MeshRenderer& Wearing(Material& material) {
        auto& r = Make("Renderer").AddComponent<MeshRenderer>();
        r.materials = {Ref<Material>(&material)};
        return r;
    }
    // Reads the material the renderer displays in its first slot, not the shared one assigned to
    // it, so a colour given to one renderer alone is seen here.
    static Color Shown(const Renderer& r, const char* property = "_Color") {
        return r.DisplayedMaterial(0)->GetColor(property);
    }
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
};

TEST_F(GameSkinTest, ARendererBinderFollowsItsSkinWhileEnabled) {
    SkinnableColor& crowd = Skin("skins/Crowd.json", red);
    Material& shared = SharedMaterial("materials/Crowd.json");
    GameObject& member = GameObject::CreateInactive("Member");
    auto& body = member.AddComponent<MeshRenderer>();
    body.materials = {Ref<Material>(&shared)};
    auto& binder = member.AddComponent<SkinnableColorToRendererColor>();
    binder.skinnableObject = &crowd;
    // A second binder on the same object follows the same skin but writes another property.
    // Disabling the first must leave this one working, which the green check below shows.
    auto& shadow = member.AddComponent<SkinnableColorToRendererColor>();
    shadow.skinnableObject = &crowd;
    shadow.colorProperty = "_ShadowColor";
    member.SetActive(true);
    EXPECT_EQ(Shown(body), red) << "the target is found on the object and coloured at once";
    EXPECT_EQ(Shown(body, "_ShadowColor"), red);
    crowd.Set(blue);
    EXPECT_EQ(Shown(body), blue);
    binder.SetEnabled(false);
    crowd.Set(green);
    EXPECT_EQ(Shown(body), blue) << "a disabled binder no longer follows";
    EXPECT_EQ(Shown(body, "_ShadowColor"), green);
    EXPECT_NE(shared.GetColor("_Color"), green) << "the shared material never changes";
}

TEST_F(GameSkinTest, AMaterialBinderColoursEveryWearerAndLevelsLoadedLater) {
    SkinnableColor& track = Skin("skins/Track.json", red);
    Material& trackMaterial = SharedMaterial("materials/Track.json");
    Material& other = SharedMaterial("materials/Other.json");
    MeshRenderer& first = Wearing(trackMaterial);
    MeshRenderer& elsewhere = Wearing(other);
    GameObject& skins = GameObject::CreateInactive("Skins");
    auto& binder = skins.AddComponent<SkinnableColorToMaterialColor>();
    binder.skinnableObject = &track;
    binder.material = &trackMaterial;
    skins.SetActive(true);
    EXPECT_EQ(Shown(first), red);
    EXPECT_NE(Shown(elsewhere), red) << "only the material's wearers";
    track.Set(blue);
    EXPECT_EQ(Shown(first), blue);
    // A level comes in with more track: coloured once the level has loaded.
    MeshRenderer& later = Wearing(trackMaterial);
    EXPECT_NE(Shown(later), blue);
    NimbKit::Signals::Get<NimbGame::Games::Game::OnLevelLoadEnd>().Dispatch();
    EXPECT_EQ(Shown(later), blue);
    // Apply returns how many renderers it coloured: first and later, but not the one wearing the
    // other material.
    EXPECT_EQ(binder.Apply(), 2);
}

TEST_F(GameSkinTest, TheSwitcherStartsOnItsSkinAndSwitches) {
    SkinnableColor& crowd = Skin("skins/Crowd.json", Color::White());
    // Each skin made here holds one pair, the same crowd colour with its own value, so
    // crowd.Value() tells which skin is in force.
    auto skin = [&](const char* name, Color value) {
        auto s = std::make_unique<GameSkin>();
        s->skinName = name;
        s->colors.push_back({Ref<SkinnableColor>(&crowd), value});
        return Ref<GameSkin>(&Asset(std::string("skins/") + name + ".json", std::move(s)));
    };
    GameObject& go = GameObject::CreateInactive("Skins");
    auto& switcher = go.AddComponent<GameSkinSwitcher>();
    // The start skin is the second of three, so waking must go by name and not take the first.
    // From Night the next is Dusk, and the one after that wraps round to Day.
    switcher.skins = {skin("Day", red), skin("Night", blue), skin("Dusk", green)};
    switcher.startSkin = "Night";
    go.SetActive(true);
    EXPECT_EQ(crowd.Value(), blue);
    switcher.NextSkin();
    EXPECT_EQ(switcher.Current()->skinName, "Dusk");
    EXPECT_EQ(crowd.Value(), green);
    switcher.NextSkin();
    EXPECT_EQ(crowd.Value(), red) << "round again";
    LogCapture log;
    // An unknown name returns false and leaves the current colours as they were.
    EXPECT_FALSE(switcher.SetSkin("Neon"));
    EXPECT_EQ(crowd.Value(), red);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no skin named 'Neon'"), 1);
    GameSkinSwitcher::SetRemoteSkin("Dusk");
    EXPECT_EQ(crowd.Value(), green) << "the remote setting reaches the live switcher";
    GameSkinSwitcher::SetRemoteSkin("");
}

} // namespace
