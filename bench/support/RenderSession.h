#pragma once

#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"

namespace Bench {

/// An engine on the repository's content with volatile preferences for the render benchmarks,
/// drawn through an offscreen SDL backend when `gpu` is set (started with `options`), and the
/// scene `setup` builds. `ok` says whether all of it started; otherwise `failure` says what did
/// not (no offscreen GL here, the backend, or a false `setup`), for the benchmark to skip with.
struct RenderSession {
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::SdlBackend> backend;
    bool ok = false;
    const char* failure = "";

    RenderSession(bool gpu, const Platform::AppOptions& options,
                  const std::function<bool(Platform::Engine&)>& setup);
    ~RenderSession();
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;

    /// One frame of 1/60 s, presented when drawn.
    void Frame();
};

/// False, with the benchmark skipped for the session's failure, when `session` did not start.
bool Started(benchmark::State& state, const RenderSession& session);

} // namespace Bench
