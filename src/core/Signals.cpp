#include "core/Signals.h"

namespace NimbKit {

ISignal* SignalHub::FindByHash(std::string_view signalHash) const {
    for (ISignal* s : order)
        if (s->Hash() == signalHash) return s;
    return nullptr;
}

SignalHub& Signals::Hub() {
    // Never destroyed: listeners may still unsubscribe from static destructors.
    static SignalHub* hub = new SignalHub();
    return *hub;
}

} // namespace NimbKit
