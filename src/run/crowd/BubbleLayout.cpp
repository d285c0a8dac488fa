#include "run/crowd/BubbleLayout.h"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "run/crowd/Bubble.h"

namespace Utils {

namespace {

// After the camera rig and its shakes have posed the camera for the frame.
constexpr int layoutOrder = Platform::HookOrder::CameraShakes + 100;
// How high, in its own heights, a bubble may be lifted before it is left out: one row up.
constexpr float climbLimit = 1.5f;
// Between a lifted bubble and the one under it, in bubble heights.
constexpr float gap = 0.08f;
// The margins that keep decisions from flickering: a share of a bubble's size, world units.
constexpr float stickiness = 0.1f;
constexpr float depthBand = 0.5f;
// Seconds a bubble left out stays out, so that it never blinks.
constexpr double comeBackAfter = 0.5;

} // namespace

BubbleLayout::BubbleLayout(Platform::Engine& e) : engine(e) {
    hook = engine.AddHook(Platform::EngineStage::AfterLate, layoutOrder, [this] { Layout(); });
}

BubbleLayout::~BubbleLayout() {
    for (Bubble* b : order) b->layoutIndex = -1;
}

void BubbleLayout::Add(Bubble& bubble) {
    if (bubble.layoutIndex >= 0) return;
    bubble.layoutIndex = static_cast<int>(order.size());
    bubble.restPosition = bubble.GetTransform().LocalPosition();
    bubble.lifted = false;
    bubble.crowded = false;
    order.push_back(&bubble);
}

void BubbleLayout::Remove(Bubble& bubble) {
    if (bubble.layoutIndex < 0) return;
    std::erase(order, &bubble);
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->layoutIndex = static_cast<int>(i);
    bubble.layoutIndex = -1;
    bubble.GetTransform().SetLocalPosition(bubble.restPosition);
    if (bubble.crowded)
        if (auto* canvas = bubble.GetGameObject().GetComponent<Platform::Canvas>()) canvas->SetEnabled(true);
    bubble.lifted = false;
    bubble.crowded = false;
}

void BubbleLayout::Layout() {
    if (order.empty()) return;
    if (engine.Config().outcomeOnly) {
        auto* drawing = engine.TryGet<Platform::RenderSystem>();
        if (!drawing || !drawing->HasGpu()) return;
    }
    Platform::RenderSystem* renderer = &engine.Get<Platform::RenderSystem>();
    const Platform::ScreenState& screen = engine.ScreenData();
    if (screen.width <= 0 || screen.height <= 0) return;
    const float width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
    const Platform::ViewSetup view = renderer->ResolveView(width / height);
    if (!view.valid) return;
    const Platform::Mat4 viewProj = view.projection * view.view;
    const Platform::Mat4& v = view.view;
    const Platform::Vec3 right(v[0][0], v[1][0], v[2][0]);
    const Platform::Vec3 up(v[0][1], v[1][1], v[2][1]);
    // Screen pixels per world unit along the camera's up, one unit in front of it.
    const float pixelsPerUnit = 0.5f * height * view.projection[1][1];
    auto toScreen = [&](const Platform::Vec3& p, float& depth) {
        const Platform::Vec4 clip = viewProj * Platform::Vec4(p, 1);
        depth = clip.w;
        return Platform::Vec2((clip.x / clip.w * 0.5f + 0.5f) * width,
                              (clip.y / clip.w * 0.5f + 0.5f) * height);
    };

    entries.clear();
    for (Bubble* b : order) {
        Platform::Transform& t = b->GetTransform();
        auto* canvas = b->GetGameObject().GetComponent<Platform::Canvas>();
        if (!canvas || !canvas->IsWorldSpace()) continue;
        const Platform::Transform* parent = t.Parent();
        const Platform::Vec3 anchor = parent ? parent->TransformPoint(b->restPosition) : b->restPosition;
        float depth = 0;
        toScreen(anchor, depth);
        if (!(depth > view.nearClip)) {
            // Behind the camera: nothing to lay out, it rests where it is.
            t.SetPosition(anchor);
            continue;
        }
        // The panel faces the camera: its rectangle spans the camera's right and up.
        const Platform::Rect& r = canvas->GetRectTransform().GetRect();
        const Platform::Vec3 scale = t.LossyScale();
        float ignored = 0;
        const Platform::Vec2 low = toScreen(anchor + right * (r.x * scale.x) + up * (r.y * scale.y), ignored);
        const Platform::Vec2 high = toScreen(
            anchor + right * ((r.x + r.width) * scale.x) + up * ((r.y + r.height) * scale.y), ignored);
        entries.push_back({b,
                           anchor,
                           depth,
                           {std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                            std::max(low.y, high.y)}});
    }
    // Nearest first, last frame's order kept between bubbles within half a unit of each other.
    for (std::size_t i = 1; i < entries.size(); ++i)
        for (std::size_t j = i; j > 0 && entries[j].depth < entries[j - 1].depth - depthBand; --j)
            std::swap(entries[j], entries[j - 1]);
    // The order kept for the next frame: these, then those left out above as they were.
    scratch.clear();
    for (const Entry& e : entries) {
        e.bubble->laidOut = true;
        scratch.push_back(e.bubble);
    }
    for (Bubble* b : order)
        if (!b->laidOut) scratch.push_back(b);
    order.swap(scratch);
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->layoutIndex = static_cast<int>(i);
        order[i]->laidOut = false;
    }

    placed.clear();
    const double now = engine.TimeData().unscaledTime;
    for (const Entry& e : entries) {
        Bubble& b = *e.bubble;
        const float w = e.rect.right - e.rect.left, h = e.rect.top - e.rect.bottom;
        // How far up the bubble must go to clear every bubble placed so far, its rectangle grown
        // by `margin` of its size.
        auto climb = [&](float margin) {
            float lift = 0;
            for (bool moved = true; moved;) {
                moved = false;
                const ScreenRect at{e.rect.left - margin * w, e.rect.bottom + lift - margin * h,
                                    e.rect.right + margin * w, e.rect.top + lift + margin * h};
                for (const ScreenRect& p : placed)
                    if (at.Overlaps(p) && p.top + gap * h - e.rect.bottom > lift) {
                        lift = p.top + gap * h - e.rect.bottom;
                        moved = true;
                        break;
                    }
            }
            return lift;
        };
        const float limit = climbLimit * h;
        float lift = climb(0);
        // A lifted bubble comes down only once clear by a margin.
        if (b.lifted && lift == 0)
            if (const float sticky = climb(stickiness); sticky <= limit) lift = sticky;
        // A bubble left out comes back after a moment, and only with room to spare.
        const bool crowded = b.crowded
                                 ? now - b.crowdedSince < comeBackAfter || lift > limit * (1 - stickiness)
                                 : lift > limit;
        if (!crowded) placed.push_back({e.rect.left, e.rect.bottom + lift, e.rect.right, e.rect.top + lift});
        b.lifted = !crowded && lift > 0;
        if (crowded != b.crowded) {
            if (auto* canvas = b.GetGameObject().GetComponent<Platform::Canvas>())
                canvas->SetEnabled(!crowded);
            if (crowded) b.crowdedSince = now;
        }
        b.crowded = crowded;
        b.GetTransform().SetPosition(e.anchor + up * (b.lifted ? lift * e.depth / pixelsPerUnit : 0.0f));
    }
}

} // namespace Utils
