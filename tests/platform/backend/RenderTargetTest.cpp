#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "platform/engine/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/rig/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

namespace {

constexpr int portraitLayer = 3;

// The main camera 10 units behind the origin sees a blue block; a second camera, above it and
// looking down, sees only the portrait layer's red block and draws into a texture that a raw
// image shows in the bottom-left corner of the screen.
class RenderTargetTest : public Testing::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        GameObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        main = &cam.AddComponent<Camera>();
        main->cullingMask = LayerMask(~LayerMask::Layer(portraitLayer).value);
        Block({0, 0, 0}, Color(0, 0, 1, 1), 0);
        Block({0, 0, 20}, Color(1, 0, 0, 1), portraitLayer);

        GameObject& other = Make("Portrait Camera");
        other.GetTransform().SetPosition({0, 0, 14});
        portrait = &other.AddComponent<Camera>();
        portrait->cullingMask = LayerMask::Layer(portraitLayer);
        portrait->clearFlags = Camera::ClearFlags::SolidColor;
        portrait->backgroundColor = Color(0, 1, 0, 1);
        texture = std::make_unique<RenderTexture>(64, 64);
        portrait->targetTexture = texture.get();

        GameObject& canvas = Make("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& view = Make("Portrait", &canvas.GetTransform());
        auto& rt = view.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta({60, 60});
        view.AddComponent<RawImage>().SetTexture(texture.get());
    }
    void Block(Vec3 at, Color color, int layer) {
        auto& r = Make("Block").AddComponent<MeshRenderer>();
        r.GetGameObject().SetLayer(layer);
        r.GetTransform().SetPosition(at);
        r.GetTransform().SetLocalScale(Vec3(3));
        r.GetMaterial(0)->color = color;
        r.GetMaterial(0)->unlit = true;
    }
    Pixel Screen(int x, int y) const { return At(x, height - 1 - y); }
    Camera* main = nullptr;
    Camera* portrait = nullptr;
    std::unique_ptr<RenderTexture> texture;
};

TEST_F(RenderTargetTest, SecondCameraDrawsItsLayerIntoTheRawImage) {
    Frames(1);
    // The screen: the blue block in the middle; the red one is hidden from the main camera.
    EXPECT_GT(Screen(90, 160).b, 240);
    EXPECT_LT(Screen(90, 200).r, 15);
    // The portrait: the red block in its middle over the camera's solid green.
    Pixel middle = Screen(30, 30), corner = Screen(3, 3);
    EXPECT_GT(middle.r, 240);
    EXPECT_LT(middle.b, 15);
    EXPECT_GT(corner.g, 240);
    EXPECT_LT(corner.r, 15);
    EXPECT_EQ(GetEngine().Get<RenderSystem>().RenderTargetCount(), 1);
}

TEST_F(RenderTargetTest, AGoneTextureFreesItsCopyAndItsCameraStops) {
    Frames(1);
    texture.reset();
    Frames(1);
    EXPECT_EQ(GetEngine().Get<RenderSystem>().RenderTargetCount(), 0);
    EXPECT_FALSE(portrait->targetTexture);
    // Without its texture the portrait camera is an ordinary camera again; the tagged one stays main.
    EXPECT_EQ(Camera::Main(), main);
}

} // namespace
