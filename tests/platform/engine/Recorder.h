/*
 * Provides behaviours that log each lifecycle hook as a line of text, so tests can compare call
 * order as lists of strings. The early and late variants change only the execution order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace EngineTests {

/// Every hook call of every Recorder, as "<object>.<Hook>".
std::vector<std::string>& Calls();
/// Calls that contain `hook`, in order.
std::vector<std::string> CallsOf(const std::string& hook);

class Recorder : public Platform::Behaviour {
    GRAVIK_OBJECT(Recorder, Platform::Behaviour)

public:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    // Stands in for the object's name in the log when it is not empty. It is read at each call, so
    // hooks that run inside AddComponent, before a label can be assigned, still use the object's
    // name.
    std::string label;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("label", label);
    }

protected:
    void Record(const char* hook) {
        // OnDestroy comes through here too, so without a label the owning object must still be
        // able to give its name at that point.
        Calls().push_back((label.empty() ? GetGameObject().Name() : label) + "." + hook);
    }
};

/// Same hooks, running early.
class EarlyRecorder : public Recorder {
    GRAVIK_OBJECT(EarlyRecorder, Recorder)

public:
    // Lower values run earlier, which puts these ahead of plain recorders.
    static constexpr int executionOrder = -100;
};

/// Same hooks, running late.
class LateRecorder : public Recorder {
    GRAVIK_OBJECT(LateRecorder, Recorder)

public:
    static constexpr int executionOrder = 100;
};

} // namespace EngineTests
