// Interface canvas: re-layout and pointer raycast of a 300-element canvas, allocations per frame.
#include "platform/ui/Canvas.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"

using namespace Platform;

namespace {

EngineConfig Config() {
    EngineConfig c;
    c.volatilePrefs = true;
    return c;
}

// 300 elements like a busy screen: 20 panels (stretched rows with a group), each with 14 children
// (an icon grid and a label), all raycast targets.
Canvas& BuildCanvas() {
    // Create is given no engine, so each benchmark constructs its Engine before calling this.
    GameObject& root = GameObject::Create("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    root.AddComponent<CanvasScaler>();
    root.AddComponent<GraphicRaycaster>();
    for (int p = 0; p < 20; ++p) {
        GameObject& panel = GameObject::Create(fmt::format("Panel{}", p), &root.GetTransform());
        auto& rt = panel.AddComponent<RectTransform>();
        // Anchors are fractions of the parent, so the panels stack as 20 equal bands: panel 3
        // spans 0.15 to 0.20 of the height.
        rt.SetAnchors({0, p / 20.0f}, {1, (p + 1) / 20.0f});
        // With stretched anchors a negative delta shrinks the rectangle: 20 units narrower and 4
        // shorter than its band.
        rt.SetSizeDelta({-20, -4});
        panel.AddComponent<Image>();
        panel.AddComponent<CanvasGroup>();
        for (int i = 0; i < 14; ++i) {
            GameObject& item = GameObject::Create(fmt::format("Item{}", i), &panel.GetTransform());
            auto& irt = item.AddComponent<RectTransform>();
            // Fourteen equal columns across the panel: item 7 runs from 0.5 to about 0.571 of the
            // width.
            irt.SetAnchors({i / 14.0f, 0}, {(i + 1) / 14.0f, 1});
            irt.SetSizeDelta({-6, -6});
            // The last column holds the label, leaving 13 images in the row.
            if (i == 13)
                item.AddComponent<Text>().SetText("label");
            else
                item.AddComponent<Image>();
        }
    }
    return canvas;
}

void ReLayout(benchmark::State& state) {
    Engine engine(Config());
    BuildCanvas();
    CanvasSystem& ui = engine.Get<CanvasSystem>();
    // The first layout is done outside the loop, so the timing covers repeated layouts only.
    ui.LayoutAll();
    bool tall = false;
    for (auto _ : state) {
        // A screen change invalidates every rectangle.
        engine.ScreenData().Set(1080, tall ? 2400 : 1920, 440);
        // Alternating between 1920 and 2400 makes every iteration a real size change; setting the
        // same size again might leave nothing to lay out.
        tall = !tall;
        ui.LayoutAll();
    }
    // The canvas root, 20 panels and 20 x 14 = 280 items.
    state.counters["elements"] = 301;
}
BENCHMARK(ReLayout)->Unit(benchmark::kMicrosecond);

void PointerRaycast(benchmark::State& state) {
    Engine engine(Config());
    BuildCanvas();
    CanvasSystem& ui = engine.Get<CanvasSystem>();
    ui.LayoutAll();
    float y = 0;
    int hits = 0;
    for (auto _ : state) {
        // Sweeps the pointer up a fixed column in steps of 37, so the rays meet different panels:
        // 37, 74 and so on to 1924, which is past 1900, then back to 0.
        y = y > 1900 ? 0 : y + 37;
        hits += ui.Raycast({517, y}) ? 1 : 0;
    }
    // Using the total keeps the compiler from discarding the raycasts.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(PointerRaycast)->Unit(benchmark::kMicrosecond);

void WarmFrameAllocations(benchmark::State& state) {
    Engine engine(Config());
    BuildCanvas();
    InputSystem& input = engine.Get<InputSystem>();
    // The finger goes down before the warm-up, so the measured frames only contain moves of a
    // touch already in progress.
    input.FeedFinger(1, TouchPhase::Began, 540, 960);
    engine.RunFrames(30);
    std::size_t allocations = 0;
    std::vector<CanvasDrawItem> draw;
    // Building the list once here lets the vector grow before counting starts; the loop then
    // reuses the same vector.
    engine.Get<CanvasSystem>().BuildDrawList(draw);
    float x = 540;
    for (auto _ : state) {
        allocations += Bench::AllocationsDuring([&] {
            // Moves the finger every frame so that pointer handling has work to do: 540, 543 and
            // so on to 1002, then a jump back to 100.
            x = x > 1000 ? 100 : x + 3;
            input.FeedFinger(1, TouchPhase::Moved, x, 960);
            engine.Frame(1.0f / 60.0f);
            engine.Get<CanvasSystem>().BuildDrawList(draw);
        });
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Taken from the list left by the last frame, as a check on how much was drawn.
    state.counters["drawItems"] = static_cast<double>(draw.size());
}
BENCHMARK(WarmFrameAllocations)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
