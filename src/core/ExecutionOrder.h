#pragma once

#include <cstdint>

namespace NimbKit {

/// Marks the execution order of a component type and of every type derived from it: lower runs
/// earlier within a frame (wake, ticks); unmarked types run at 0. The engine reads the order from
/// the type's `static constexpr int executionOrder`; write it from these values, e.g.
/// `static constexpr int executionOrder = ExecutionOrderAttribute{-900}.ExecutionOrder;`.
struct ExecutionOrderAttribute {
    std::int32_t ExecutionOrder = 0;
};

/// The game's fixed orders, lowest first.
namespace ExecutionOrders {
inline constexpr int nimbTime = -2000;     ///< the game clock ticks before everything else
inline constexpr int autoCreated = -1100;  ///< services made by the start-up scans
inline constexpr int singleton = -1000;    ///< every singleton manager, both families
inline constexpr int bulletManager = -900; ///< after the managers, before ordinary components
inline constexpr int managedCamera = 90;   ///< after ordinary components
inline constexpr int inGame = 5000;        ///< the in-game screen, last
} // namespace ExecutionOrders

} // namespace NimbKit

namespace BrelkTools::Core::Attributes {

/// Same marker as NimbKit::ExecutionOrderAttribute, for the tool kit's types.
struct ScriptExecutionOrderAttribute {
    std::int32_t ExecutionOrder = 0;
};

} // namespace BrelkTools::Core::Attributes
