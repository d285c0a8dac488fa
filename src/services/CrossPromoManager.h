#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Brelk::Internal::CrossPromo {

/// The cross-promotion network's side of the SDK. No such network is part of the game: it shows
/// nothing and always consents.
class CrossPromoManager final : public Platform::Behaviour {
    GRAVIK_OBJECT(CrossPromoManager, Platform::Behaviour)

public:
    bool GetGdprValue() const { return true; }
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

} // namespace Brelk::Internal::CrossPromo

namespace Brelk::PlimoSDK::CrossPromo {

/// The SDK's public cross-promotion manager: forwards to the internal one, which it adds to its
/// object when enabled (and registers as BrelkInternal's CrossPromo). Every display operation is
/// a stand-by; the consent questions answer true.
class CrossPromoManager final : public Platform::Behaviour {
    GRAVIK_OBJECT(CrossPromoManager, Platform::Behaviour)

public:
    static Platform::Vec2 DefaultSquarePosition() { return {400, 600}; }

    void OnEnable() override;

    void Initialize() {}
    void ShowInterstitial() {}
    void ShowGdpr() {}
    /// True, from the internal manager (true as well when it is missing).
    bool GetGdprValue() const;
    /// Logs "Cross Promo sdk is not imported, will return default value: true" and answers true.
    bool CheckGdprCountry() const;
    void RequestSquare() {}
    /// The first form also requests a square after forwarding.
    void ShowSquare() { RequestSquare(); }
    void ShowSquare(const Platform::Vec2&) {}
    void ShowSquare(const Platform::Vec2&, float) {}
    void ShowSquare(float, float) {}
    void ShowSquare(float, float, float) {}
    void HideSquare() {}

    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

} // namespace Brelk::PlimoSDK::CrossPromo
