/*
 * Brings up a benchmark's engine in stages: the engine, the offscreen backend if asked for, then
 * the caller's scene. The first stage that fails sets the reason and returns with ok still false,
 * so callers check Started before drawing frames. The destructor body stops the backend while the
 * engine is still alive, as Stop needs it.
 */
#include "support/RenderSession.h"

#include <string>

namespace Bench {

using namespace Platform;

RenderSession::RenderSession(bool gpu, const AppOptions& options, const std::function<bool(Engine&)>& setup) {
    EngineConfig config;
    config.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
    config.volatilePrefs = true;
    engine = std::make_unique<Engine>(config);
    if (gpu) {
        if (!SdlBackend::OffscreenAvailable()) {
            failure = "no offscreen GL here";
            return;
        }
        backend = std::make_unique<SdlBackend>(true);
        if (!backend->Start(*engine, options)) {
            failure = "the offscreen backend does not start";
            return;
        }
    }
    if (!setup(*engine)) {
        failure = "the scene does not load";
        return;
    }
    ok = true;
}

RenderSession::~RenderSession() {
    if (backend) backend->Stop(*engine);
}

void RenderSession::Frame() {
    engine->Frame(1.0f / 60.0f);
    if (backend) backend->EndFrame(*engine);
}

bool Started(benchmark::State& state, const RenderSession& session) {
    if (!session.ok) state.SkipWithError(session.failure);
    return session.ok;
}

} // namespace Bench
