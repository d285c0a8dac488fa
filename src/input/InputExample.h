#pragma once

#include <vector>

#include "input/BaseTouchInput.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"

namespace BrelkTools::TouchInput {

/// Shows what the touch manager sees: a touch down puts a copy of `infoPanel` at the finger
/// (under `container`, or the panel's own parent) telling the finger's id, whether it is over the
/// interface, how far it is from where it landed and how long it has been held (pixels and
/// seconds, "0.00"); the panel follows the finger while it is held and goes when it lifts. Each tap
/// leaves a copy of `tapMarker` where it ended, gone 0.1 s later. The two templates stay hidden.
class InputExample final : public BaseTouchInput {
    GRAVIK_OBJECT(InputExample, BaseTouchInput)

public:
    static constexpr float tapMarkerSeconds = 0.1f;

    void Awake() override;
    void OnDisable() override;
    void OnDown(const FingerTouch& finger) override;
    void OnHeld(const FingerTouch& finger) override;
    void OnUp(const FingerTouch& finger) override;
    void OnTap(const FingerTouch& finger) override;

    /// The panel's text for `finger`.
    static std::string Describe(const FingerTouch& finger);
    /// The panel following finger `id`, or null.
    Platform::GameObject* PanelOf(int id) const;
    /// Tap markers on screen now.
    int TapMarkerCount() const;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("infoPanel", infoPanel);
        v("tapMarker", tapMarker);
        v("container", container);
    }

    /// Template of the per-finger panel: its first Text (in it or its children) gets the
    /// description.
    Platform::Ref<Platform::GameObject> infoPanel;
    /// Template of the tap marker.
    Platform::Ref<Platform::GameObject> tapMarker;
    Platform::Ref<Platform::Transform> container;

private:
    struct Panel {
        int id = 0;
        Platform::Ref<Platform::GameObject> object;
    };
    struct Marker {
        Platform::Ref<Platform::GameObject> object;
    };
    Platform::GameObject* Copy(const Platform::GameObject* original, Platform::Vec2 at);
    void Refresh(Platform::GameObject& panel, const FingerTouch& finger);
    void SweepMarkers();

    std::vector<Panel> panels;
    std::vector<Marker> markers;
};

} // namespace BrelkTools::TouchInput
