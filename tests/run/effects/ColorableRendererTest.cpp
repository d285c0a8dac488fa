/*
 * Checks that a group of colour entries, each naming a renderer, a material slot and a property,
 * writes and reads colours on the renderer's own material. The fixture gives one renderer a shared
 * material, so a test can compare the instance that was written with the asset behind it. Entries
 * with a bad slot or a destroyed renderer must fall back to a default colour.
 */
#include "run/effects/ColorableRenderer.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Utils::ColorableRenderer;

namespace {

class ColorableRendererTest : public Testing::EngineTest {
protected:
    ColorableRendererTest() {
        renderer = &Make("Body").AddComponent<MeshRenderer>();
        shared = std::make_unique<Material>();
        shared->color = Color(1, 0.5f, 0.25f, 1);
        // The renderer gets a plain pointer; the fixture's unique_ptr keeps ownership of the
        // material.
        renderer->materials.emplace_back(shared.get());
    }

    ColorableRenderer::RendererData Entry(std::string property, int index = 0) {
        ColorableRenderer::RendererData data;
        data.Renderer = renderer;
        data.MaterialIndex = index;
        data.VariableName = std::move(property);
        return data;
    }

    MeshRenderer* renderer = nullptr;
    std::unique_ptr<Material> shared;
};

TEST_F(ColorableRendererTest, SetColorWritesEveryEntryOnTheRenderersOwnMaterial) {
    ColorableRenderer colorable;
    colorable.rendererDatas = {Entry("_Color"), Entry("_RimColor"), Entry("_Glow")};
    colorable.SetColor(Color(0, 0, 1, 1));
    Material* instance = renderer->GetMaterial(0);
    EXPECT_EQ(instance->GetColor("_Color"), Color(0, 0, 1, 1));
    EXPECT_EQ(instance->GetColor("_RimColor"), Color(0, 0, 1, 1));
    EXPECT_EQ(instance->GetColor("_Glow"), Color(0, 0, 1, 1));
    // The shared asset is never touched.
    EXPECT_EQ(shared->color, Color(1, 0.5f, 0.25f, 1));
}

TEST_F(ColorableRendererTest, GetColorReadsTheCurrentValue) {
    ColorableRenderer colorable;
    colorable.rendererDatas = {Entry("_Color")};
    // Nothing has been written yet, so the value comes from the colour the instance took over from
    // the shared material.
    EXPECT_EQ(colorable.rendererDatas[0].GetColor(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(colorable.FirstColor(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(colorable.rendererDatas[0].Material(), renderer->GetMaterial(0));
    colorable.rendererDatas[0].SetColor(Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(colorable.FirstColor(), Color(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(ColorableRendererTest, EmptyOrBrokenEntriesAreSafe) {
    ColorableRenderer empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.FirstColor(Color(0.2f, 0.2f, 0.2f, 1)), Color(0.2f, 0.2f, 0.2f, 1));
    empty.SetColor(Color::Black());

    ColorableRenderer wrongSlot;
    // The renderer has one material, in slot 0, so index 3 finds none: reading gives white and
    // writing does nothing.
    wrongSlot.rendererDatas = {Entry("_Color", 3)};
    EXPECT_EQ(wrongSlot.rendererDatas[0].Material(), nullptr);
    EXPECT_EQ(wrongSlot.rendererDatas[0].GetColor(), Color::White());
    wrongSlot.SetColor(Color::Black());

    ColorableRenderer gone;
    gone.rendererDatas = {Entry("_Color")};
    DestroyImmediate(&renderer->GetGameObject());
    // The list still holds one entry, yet the group counts as empty: IsEmpty looks at whether the
    // renderer is alive, not at the list's length.
    EXPECT_TRUE(gone.IsEmpty());
    EXPECT_EQ(gone.rendererDatas[0].GetColor(), Color::White());
    gone.SetColor(Color::Black());
}

} // namespace
