#include "core/EventBus.h"

namespace BrelkTools::Core::DesignPatterns {

EventBusHub& EventBus::Hub() {
    // Never destroyed: listeners may still unsubscribe from static destructors.
    static EventBusHub* eventBusHub = new EventBusHub();
    return *eventBusHub;
}

} // namespace BrelkTools::Core::DesignPatterns
