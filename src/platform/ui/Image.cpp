/*
 * Registers Image and bounds its fill amount.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(Image)

void Image::SetFillAmount(float value) {
    // 1.5 is stored as 1.
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

} // namespace Platform
