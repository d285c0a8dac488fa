/*
 * Polls the run's share every late frame and stretches the fill to it, writing anchors only on a
 * change.
 */
#include "ui/TrackProgress.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/ui/RectTransform.h"
#include "ui/InGame.h"

namespace Menus {

GRAVIK_REGISTER(TrackProgress, "Menus.TrackProgress")

void TrackProgress::OnEnable() {
    Base::OnEnable();
    // No clamped share equals -1, so the next Refresh always gets past its equality check.
    progress = -1;
    Refresh();
}

void TrackProgress::LateUpdate() {
    Refresh();
}

void TrackProgress::Refresh() {
    if (!screen) screen = GetGameObject().GetComponentInParent<InGame>(true);
    float share = screen ? screen->ReadProgress() : 0.0f;
    // NaN would pass through clamp, so non-finite shares become 0 first.
    share = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
    if (share == progress) return;
    progress = share;
    if (Platform::RectTransform* rect = fill.Get()) {
        rect->SetAnchorMin({0, rect->AnchorMin().y});
        rect->SetAnchorMax({progress, rect->AnchorMax().y});
    }
}

} // namespace Menus
