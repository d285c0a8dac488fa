/*
 * Gives a newly constructed element a random GUID and holds callbacks back until the element is
 * initialised. Initialize() sets the flag before it runs the waiting callbacks, so
 * AfterInitialization() called from inside one of them runs its argument at once.
 */
#include "game/Element.h"

#include <random>

#include <fmt/format.h>

#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::DesignPatterns::Datastores {

GRAVIK_REGISTER(Element)

std::string NewGuid() {
    // Identity, not gameplay: deliberately outside the engine's seeded generator.
    static std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t high = generator();
    std::uint64_t low = generator();
    // The third group starts with 4 (version), and the top bits 10 in `low` (variant) make the
    // fourth start with 8, 9, a or b.
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF,
                       high & 0xFFFF, low >> 48, low & 0xFFFFFFFFFFFFull);
}

Element::Element() : guid(NewGuid()) {}

void Element::Initialize() {
    initialized = true;
    std::vector<std::function<void()>> callbacks;
    // Moved out first, so a callback that calls Initialize() again finds an empty list and cannot
    // run the others twice.
    callbacks.swap(OnInitialize);
    for (auto& callback : callbacks)
        if (callback) callback();
}

void Element::AfterInitialization(std::function<void()> callback) {
    if (!callback) return;
    if (initialized)
        callback();
    else
        OnInitialize.push_back(std::move(callback));
}

} // namespace BrelkTools::Core::DesignPatterns::Datastores
