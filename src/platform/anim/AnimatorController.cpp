/*
 * Finds a controller's states and parameters by name, scanning in declaration order so the first
 * of two equal names wins, and hashes names for callers that compare integers instead.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(AnimatorController)

int AnimatorHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // Without the cast, bytes above 127 would sign-extend where char is signed and hash
        // differently there.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    int found = defaultState.empty() ? 0 : FindState(defaultState);
    return found < 0 ? 0 : found;
}

} // namespace Platform
