/*
 * Links the public cross-promotion component to the internal one that answers for it: enabling the
 * public one puts the internal one on the same object and registers it with BrelkInternal, where
 * the consent getter looks it up.
 */
#include "services/CrossPromoManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "services/BrelkInternal.h"

namespace Brelk::Internal::CrossPromo {
GRAVIK_REGISTER(CrossPromoManager, "Brelk.Internal.CrossPromo.CrossPromoManager")
}

namespace Brelk::PlimoSDK::CrossPromo {

GRAVIK_REGISTER(CrossPromoManager, "Brelk.PlimoSDK.CrossPromo.CrossPromoManager")

void CrossPromoManager::OnEnable() {
    Base::OnEnable();
    // GetOrAdd keeps a second enable from adding another internal component.
    auto* internal = GetGameObject().GetOrAddComponent<Internal::CrossPromo::CrossPromoManager>();
    Internal::BrelkInternal::Get().SetCrossPromo(internal);
}

bool CrossPromoManager::GetGdprValue() const {
    const auto* internal = Internal::BrelkInternal::CrossPromo();
    return internal ? internal->GetGdprValue() : true;
}

bool CrossPromoManager::CheckGdprCountry() const {
    Platform::Log::Message("Cross Promo sdk is not imported, will return default value: true");
    return true;
}

} // namespace Brelk::PlimoSDK::CrossPromo
