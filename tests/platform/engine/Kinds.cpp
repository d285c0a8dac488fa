/*
 * Registers the fixture types, one under its derived dotted name and one under a given name.
 */
#include "Kinds.h"

#include "platform/engine/Serialization.h"

namespace EngineTests {
GRAVIK_REGISTER(Palette)
GRAVIK_REGISTER(AllKinds, "EngineTests.AllKinds")
} // namespace EngineTests
