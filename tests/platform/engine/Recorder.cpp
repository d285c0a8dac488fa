/*
 * Registers the recorder types and owns the one log they write to, along with the filter that
 * picks out a single hook.
 */
#include "Recorder.h"

#include "platform/engine/Serialization.h"

namespace EngineTests {

GRAVIK_REGISTER(Recorder, "EngineTests.Recorder")
GRAVIK_REGISTER(EarlyRecorder, "EngineTests.EarlyRecorder")
GRAVIK_REGISTER(LateRecorder, "EngineTests.LateRecorder")

std::vector<std::string>& Calls() {
    // Created on first use and kept until the program ends, so calls from one test stay in it
    // until a later one clears it.
    static std::vector<std::string> calls;
    return calls;
}

std::vector<std::string> CallsOf(const std::string& hook) {
    std::vector<std::string> out;
    // The hook must fill the whole part after the dot: "A.FixedUpdate" ends in "Update" but has a
    // 'd' before it, so it is not taken. The size check comes first so that the index of that
    // character cannot fall below zero.
    for (auto& c : Calls())
        if (c.size() > hook.size() && c.compare(c.size() - hook.size(), hook.size(), hook) == 0 &&
            c[c.size() - hook.size() - 1] == '.')
            out.push_back(c);
    return out;
}

} // namespace EngineTests
