/*
 * Turns raw device events into one list of touches per frame. The feed functions only append to a
 * queue; Update, run by the Input stage hook, frees finished slots, adds due script events,
 * applies the queue to the slots and mouse state, then builds the touch list from the slots. A
 * slot's index is the finger id, and a separate list keeps the slots in the order their fingers
 * went down. Recording reads the finished list, so it works the same whatever fed the events.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/engine/Backend.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace {

// Has static lifetime because GetTouch returns a reference to it for an index out of range.
const Touch noTouch{};

// Scripted input named on the command line plays from the first frame; a script that cannot be
// read stops the application with a usage error before the first scene loads.
const bool scriptHookRegistered = [] {
    // The constant exists so that its initializer adds this hook during static initialization.
    StartupHooks::Add(-500, "input script", [](Engine& engine) {
        const std::string& path = engine.Config().inputScript;
        if (path.empty()) return;
        InputScript script;
        std::string error;
        if (!InputScript::Load(path, script, error)) {
            StartupHooks::ReportUsageError("--input-script " + error);
            return;
        }
        Log::Debug("Input script '{}': {} events", path, script.Events().size());
        engine.Get<InputSystem>().PlayScript(std::move(script));
    });
    return true;
}();

} // namespace

InputSystem::InputSystem(Engine& e) : engine(e) {
    // Both event buffers get the same capacity because Update swaps them every frame.
    queue.reserve(64);
    working.reserve(64);
    order.reserve(maxFingers);
    touches.reserve(maxFingers);
    hook = engine.AddHook(EngineStage::Input, HookOrder::InputTouches, [this] { Update(); });
}

InputSystem::~InputSystem() {
    // The hook's lambda captures this, so it is dropped before the members it uses are destroyed.
    hook.Reset();
}

void InputSystem::FeedFinger(std::int64_t rawId, TouchPhase phase, float x, float y) {
    queue.push_back({RawKind::Finger, phase, false, 0, rawId, {x, y}});
}

void InputSystem::FeedMouseMove(float x, float y) {
    queue.push_back({RawKind::MouseMove, TouchPhase::Moved, false, 0, mouseRawId, {x, y}});
}

void InputSystem::FeedMouseButton(int button, bool down, float x, float y) {
    queue.push_back({RawKind::MouseButton, TouchPhase::Moved, down, button, mouseRawId, {x, y}});
}

void InputSystem::FeedMouseWheel(float dx, float dy) {
    queue.push_back({RawKind::MouseWheel, TouchPhase::Moved, false, 0, mouseRawId, {dx, dy}});
}

void InputSystem::FeedBackKey() {
    queue.push_back({RawKind::BackKey, TouchPhase::Began, true, 0, 0, {0, 0}});
}

void InputSystem::CancelAll() {
    // The cancellations are queued like device events, so the slots do not change until the next
    // Update.
    for (const Slot& s : slots)
        if (s.used && s.live) FeedFinger(s.rawId, TouchPhase::Canceled, s.position.x, s.position.y);
}

void InputSystem::StartRecording() {
    recording = true;
    recordedDown = 0;
    recorded.Clear();
}

void InputSystem::PlayScript(InputScript value) {
    script = std::move(value);
    // Starting at event 0 means that events whose time or frame has already passed are all fed at
    // the next Input stage.
    scriptNext = 0;
}

const Touch& InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) return noTouch;
    return touches[static_cast<std::size_t>(index)];
}

const Touch* InputSystem::FindTouch(int fingerId) const {
    for (const Touch& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool InputSystem::GetMouseButton(int button) const {
    return button >= 0 && button < 3 && mouseHeld[button];
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && mouseDown[button];
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && mouseUp[button];
}

int InputSystem::MouseFingerId() const {
    // Searches the order list rather than calling SlotOf, which skips a finger that has ended but
    // whose end is still being reported.
    for (int i : order)
        if (slots[i].rawId == mouseRawId) return i;
    return -1;
}

float InputSystem::MultiTapDistance() const {
    // About a fingertip: a quarter of an inch.
    float dpi = engine.ScreenData().dpi > 0 ? engine.ScreenData().dpi : 160.0f;
    // With the fallback of 160 dpi this gives 40 pixels.
    return 0.25f * dpi;
}

int InputSystem::SlotOf(std::int64_t rawId) const {
    // Only live slots match. Once a finger's end is applied, the device may use the same raw id
    // for a new finger, which gets another slot while the old one finishes reporting.
    for (int i = 0; i < maxFingers; ++i)
        if (slots[i].used && slots[i].live && slots[i].rawId == rawId) return i;
    return -1;
}

void InputSystem::FeedScript() {
    const auto& events = script.Events();
    const double now = engine.TimeData().time;
    const std::uint64_t frame = engine.TimeData().frameCount;
    while (scriptNext < events.size()) {
        const InputScriptEvent& e = events[scriptNext];
        // A small tolerance so that "time": 0.1 lands on frame 6 at 60 frames per second.
        bool due = e.frame >= 0 ? static_cast<std::int64_t>(frame) >= e.frame : now + 1e-6 >= e.time;
        // Stops at the first event that is not due, which keeps file order: a later entry with an
        // earlier time waits for the ones before it.
        if (!due) break;
        if (e.backKey) {
            FeedBackKey();
        } else {
            const Vec2 p = e.Pixels(engine.ScreenData().width, engine.ScreenData().height);
            FeedFinger(e.finger, e.phase, p.x, p.y);
        }
        ++scriptNext;
    }
}

void InputSystem::ApplyFinger(const RawEvent& e) {
    int index = SlotOf(e.rawId);
    const double now = engine.TimeData().unscaledTime;
    switch (e.phase) {
    case TouchPhase::Began: {
        if (index >= 0) {
            slots[index].position = e.value;
            return;
        }
        for (int i = 0; i < maxFingers; ++i) {
            if (slots[i].used) continue;
            Slot& s = slots[i];
            s = Slot{};
            s.used = s.live = true;
            s.rawId = e.rawId;
            // The start is kept apart from the position, which later moves in the same frame may
            // change before Began is reported.
            s.position = s.last = s.start = e.value;
            s.lastReport = now;
            bool continues = now - lastTapTime <= multiTapTime &&
                             glm::distance(e.value, lastTapPosition) <= MultiTapDistance();
            // If a tap with count 1 ended at 2.00 s, a nearby touch at 2.25 s gets count 2, but
            // one at 2.35 s is past the 0.3 s limit and gets 1. The initial lastTapTime lies far
            // in the past, so the first touch gets 1.
            s.tapCount = continues ? lastTapCount + 1 : 1;
            order.push_back(i);
            return;
        }
        // Warns once per InputSystem. The extra finger gets no slot, so its later moves and its
        // end find nothing and are dropped.
        if (!warnedFull) {
            Log::Warning("Input: more than {} fingers down; extra fingers are ignored", maxFingers);
            warnedFull = true;
        }
        return;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (index >= 0) slots[index].position = e.value;
        return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (index < 0) return;
        slots[index].position = e.value;
        // The end is only noted here. The slot stays used until Update has reported it, while
        // clearing live releases the raw id at once.
        slots[index].ending = true;
        slots[index].endPhase = e.phase;
        slots[index].live = false;
        return;
    }
}

void InputSystem::Update() {
    // Fingers whose end was reported last frame free their slots now.
    std::erase_if(order, [&](int i) {
        // Freeing a slot one Update after its last report keeps a new finger from taking the id
        // while readers still see the old touch.
        if (!slots[i].released) return false;
        slots[i] = Slot{};
        return true;
    });

    // Runs before the swap so that due script events are applied this frame, after the device
    // events already queued.
    FeedScript();
    mouseDown = {};
    mouseUp = {};
    mouseScrollAccum = Vec2(0);
    backKeyPresses = 0;
    // Events fed while these are applied (none today) wait for the next frame.
    std::swap(queue, working);
    queue.clear();
    for (const RawEvent& e : working) {
        switch (e.kind) {
        case RawKind::Finger:
            ApplyFinger(e);
            break;
        case RawKind::MouseMove:
            mousePosition = e.value;
            if (mouseAsFinger && mouseHeld[0])
                ApplyFinger({RawKind::Finger, TouchPhase::Moved, false, 0, mouseRawId, e.value});
            break;
        case RawKind::MouseButton:
            mousePosition = e.value;
            if (e.button < 0 || e.button > 2) break;
            // Only changes of state count, so a repeated press is ignored. A press and release
            // within one frame set both mouseDown and mouseUp and leave mouseHeld false.
            if (e.down && !mouseHeld[e.button]) {
                mouseHeld[e.button] = mouseDown[e.button] = true;
                if (e.button == 0 && mouseAsFinger)
                    ApplyFinger({RawKind::Finger, TouchPhase::Began, false, 0, mouseRawId, e.value});
            } else if (!e.down && mouseHeld[e.button]) {
                mouseHeld[e.button] = false;
                mouseUp[e.button] = true;
                if (e.button == 0 && mouseAsFinger)
                    ApplyFinger({RawKind::Finger, TouchPhase::Ended, false, 0, mouseRawId, e.value});
            }
            break;
        case RawKind::MouseWheel:
            mouseScrollAccum += e.value;
            break;
        case RawKind::BackKey:
            ++backKeyPresses;
            break;
        }
    }
    working.clear();
    // This is the net movement: going from x 100 to 110 and back to 105 within a frame gives 5.
    mouseDelta = mousePosition - mouseFramePosition;
    mouseFramePosition = mousePosition;
    mouseScroll = mouseScrollAccum;

    const double now = engine.TimeData().unscaledTime;
    // References handed out by GetTouch, FindTouch and Touches are good only until this point of
    // the next Update.
    touches.clear();
    for (int i : order) {
        Slot& s = slots[i];
        Touch t;
        t.fingerId = i;
        t.startPosition = s.start;
        t.tapCount = s.tapCount;
        // The first report uses the start position and ignores any move or end already applied. A
        // finger that goes down at x 10, moves to 14 and lifts in one frame reports Began at 10
        // now, then Ended at 14 with a delta of 4 on the next frame.
        if (!s.reported) {
            s.reported = true;
            t.phase = TouchPhase::Began;
            t.position = s.start;
            s.last = s.start;
        } else {
            t.position = s.position;
            t.deltaPosition = s.position - s.last;
            t.deltaTime = static_cast<float>(now - s.lastReport);
            if (s.ending) {
                t.phase = s.endPhase;
                // Set only once the end is in the list; the next Update then frees the slot.
                s.released = true;
                // Only a lifted finger counts as a tap; a canceled one leaves the previous tap's
                // record unchanged.
                if (s.endPhase == TouchPhase::Ended) {
                    lastTapTime = now;
                    lastTapPosition = s.position;
                    lastTapCount = s.tapCount;
                }
            } else {
                t.phase = t.deltaPosition == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
            }
            s.last = s.position;
        }
        s.lastReport = now;
        touches.push_back(t);
    }
    // Runs last because it reads the finished touch list and the back-key count.
    if (recording) Record();
}

void InputSystem::Record() {
    const auto frame = static_cast<std::int64_t>(engine.TimeData().frameCount);
    for (int i = 0; i < backKeyPresses; ++i) {
        InputScriptEvent e;
        e.frame = frame;
        e.backKey = true;
        recorded.Add(e);
    }
    for (const Touch& t : touches) {
        // One bit per finger id; maxFingers is 16, so the ids fit in 32 bits.
        const std::uint32_t bit = 1u << t.fingerId;
        // Nothing needs recording here, since a finger without a move event reports Stationary by
        // itself on playback.
        if (t.phase == TouchPhase::Stationary) continue;
        if (t.phase == TouchPhase::Began) {
            recordedDown |= bit;
        } else if (!(recordedDown & bit)) {
            continue;
        } else if (t.phase != TouchPhase::Moved) {
            // Clearing the bit on Ended or Canceled makes the next finger with this id need its
            // own recorded Began.
            recordedDown &= ~bit;
        }
        InputScriptEvent e;
        e.frame = frame;
        // Playback feeds this small id as the raw id, which is enough to tell the recorded fingers
        // apart.
        e.finger = t.fingerId;
        e.phase = t.phase;
        e.position = t.position;
        recorded.Add(e);
    }
}

int Input::TouchCount() {
    return Engine::Current().Get<InputSystem>().TouchCount();
}
const Touch& Input::GetTouch(int index) {
    return Engine::Current().Get<InputSystem>().GetTouch(index);
}
const std::vector<Touch>& Input::Touches() {
    return Engine::Current().Get<InputSystem>().Touches();
}
Vec2 Input::MousePosition() {
    return Engine::Current().Get<InputSystem>().MousePosition();
}
bool Input::GetMouseButton(int button) {
    return Engine::Current().Get<InputSystem>().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return Engine::Current().Get<InputSystem>().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Engine::Current().Get<InputSystem>().GetMouseButtonUp(button);
}

bool Input::GetBackKeyDown() {
    return Engine::Current().Get<InputSystem>().GetBackKeyDown();
}

} // namespace Platform
