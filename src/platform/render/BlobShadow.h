#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {

/// A soft round shadow on the ground under this object's origin (a character's feet): a disc
/// darkest in its middle and fading to nothing at its rim, lying on the track under it (following
/// its height and tilt) or, away from every track, flat at the feet. It fades and shrinks as the
/// object rises above the ground, and is left out when the object is well below it. Every shadow
/// of the frame is drawn with one call, after the opaque world; a run without a GPU does no
/// shadow work at all.
class BlobShadow : public Behaviour {
    GRAVIK_OBJECT(BlobShadow, Behaviour)

public:
    BlobShadow() = default;
    ~BlobShadow() override;

    /// The disc's radius in world units at scale 1 (the object's scale across the ground scales it).
    float radius = 0.45f;
    /// How dark its middle is, 0..1.
    float opacity = 0.4f;
    /// Height above the ground at which the shadow has faded out.
    float fadeHeight = 2;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("radius", radius);
        v("opacity", opacity);
        v("fadeHeight", fadeHeight);
    }

private:
    friend class ShadowBatcher;
    int shadowIndex = -1; ///< slot in the shadow batcher while enabled
    /// The surface it was last found over (a slot of the batcher's surfaces, valid while the
    /// batcher's surface stamp is `surfaceStamp`) and the nearest sample on it.
    int surfaceSlot = -1;
    int surfaceSample = -1;
    unsigned surfaceStamp = 0;
};

} // namespace Platform
