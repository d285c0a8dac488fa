#pragma once

#include "core/Singleton.h"
#include "platform/render/Light.h"

namespace Gravik::Levels::RenderSettings {

/// The level's main light, for the render settings. One per level: the newest one to wake replaces
/// an older one (two levels exist at once during a transition, and the new level's light must
/// win), it stays in its own scene and dies with its level, and none is ever made on demand. A
/// persistent first-wins instance would drag the old level's root into the persistent scene and
/// light the new level with the old level's light.
class ManagedLight final : public BrelkTools::Core::DesignPatterns::Singleton<ManagedLight> {
    GRAVIK_OBJECT(ManagedLight, BrelkTools::Core::DesignPatterns::Singleton<ManagedLight>)

public:
    static constexpr BrelkTools::Core::DesignPatterns::SingletonAttribute singletonAttribute{
        BrelkTools::Core::DesignPatterns::DontDestroyOnLoadMode::Disable,
        BrelkTools::Core::DesignPatterns::MultipleInstanceMode::Replace,
        BrelkTools::Core::DesignPatterns::AutoCreateMode::Disable,
        BrelkTools::Core::DesignPatterns::DestroyMode::Component};

    /// The level's directional light (may be empty).
    Platform::Light* Light() const { return light.Get(); }

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("light", light);
    }

    Platform::Ref<Platform::Light> light;
};

} // namespace Gravik::Levels::RenderSettings
