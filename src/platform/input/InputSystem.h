#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/Touch.h"

namespace Platform {

/// Touches and the mouse: one touch list per frame, built at the start of the frame (the engine's
/// Input stage) from the raw events fed since the previous frame.
///
/// Feeding (the backend, and scripted input): call the Feed* functions at any time between
/// frames, in the order the device reported the events; positions are in pixels with the origin
/// at the bottom-left and y up (a backend whose device reports top-left origins flips y). Events
/// are queued and applied, in order, at the next Input stage.
///   - FeedFinger(rawId, phase, x, y): a device finger. `rawId` is whatever the device uses to tell
///     fingers apart (any 64-bit value, kept only while the finger is down). Began gives the finger
///     the lowest free small finger id; Moved and Stationary move it; Ended and Canceled end it.
///     Events for a raw id that is not down are ignored (a Began for one that is down moves it).
///   - FeedMouseMove(x, y), FeedMouseButton(button, down, x, y), FeedMouseWheel(dx, dy): the
///     mouse (button 0 left, 1 right, 2 middle). While mouse-as-finger is on (the default), the
///     left button is also a finger (raw id `mouseRawId`), finger 0 when no other finger is down.
///   - CancelAll(): every finger down is canceled (focus lost, window closed).
///   - FeedBackKey(): the phone's back key (Escape on a desktop), pressed once.
///
/// Rules of the touch list:
///   - a finger id is the lowest slot free when the finger went down; it is reused only from the
///     frame after its touch reported Ended or Canceled;
///   - a touch never reports Began and Ended in the same frame: an end fed in the frame of the
///     begin is reported on the next frame; moves fed in the begin frame show on the next frame too;
///   - a touch that did not move since the previous frame reports Stationary;
///   - touches keep the order in which their fingers went down;
///   - tapCount counts quick taps in one place: a touch that begins within `multiTapTime`
///     (unscaled seconds) of the previous tap's end and within `multiTapDistance` pixels of it
///     continues that count.
class InputSystem final : public EngineSubsystem {
public:
    static constexpr int maxFingers = 16;
    static constexpr std::int64_t mouseRawId = -1;
    static constexpr float multiTapTime = 0.3f;

    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void FeedFinger(std::int64_t rawId, TouchPhase phase, float x, float y);
    void FeedMouseMove(float x, float y);
    void FeedMouseButton(int button, bool down, float x, float y);
    void FeedMouseWheel(float dx, float dy);
    void CancelAll();
    void FeedBackKey();
    /// How many times the back key went down this frame (0 on most frames).
    int BackKeyPresses() const { return backKeyPresses; }
    bool GetBackKeyDown() const { return backKeyPresses > 0; }
    /// Whether a mouse is connected (the backend says so; false headless).
    void SetMousePresent(bool present) { mousePresent = present; }
    /// Whether the left mouse button acts as a finger (on by default; a backend whose device has a
    /// real touch screen that also synthesises mouse events turns it off).
    void SetMouseAsFinger(bool value) { mouseAsFinger = value; }
    /// Asks the backend to lock (hide and hold) the mouse cursor, or to free it. Headless it is a
    /// recorded wish only.
    void SetCursorLocked(bool value) { cursorLocked = value; }
    bool CursorLocked() const { return cursorLocked; }

    /// Plays `script` from now on: each event is fed at the Input stage of the first frame whose
    /// game time reaches its "time" (or whose frame number reaches its "frame"), in file order.
    /// Replaces a script that is still playing.
    void PlayScript(InputScript script);
    bool ScriptPlaying() const { return scriptNext < script.Events().size(); }

    /// Starts writing the touches of this frame's Input stage and of every later one down as an
    /// input script (one event per Began, Moved, Ended or Canceled touch and per back-key press,
    /// due at its frame number),
    /// whatever fed them: a device, a script or a built-in player. Played back from frame 0 of a
    /// fresh engine with the same seed, it gives the same touch lists. A finger already down when
    /// recording starts is left out until it lifts. Starting again clears what was recorded.
    void StartRecording();
    bool Recording() const { return recording; }
    const InputScript& Recorded() const { return recorded; }

    /// A system overlay above the app (a network's full-screen ad) has the input while it holds
    /// it (holds count; a release without a hold is ignored): the touch list and the back key are
    /// unchanged, so the overlay's own interface still gets them, but game input reads them as not
    /// meant for the game.
    void HoldForOverlay() { ++overlayHolds; }
    void ReleaseFromOverlay() {
        if (overlayHolds > 0) --overlayHolds;
    }
    bool HeldByOverlay() const { return overlayHolds > 0; }
    /// How many holds are on now (an overlay that holds too tells the others' holds from its own).
    int OverlayHolds() const { return overlayHolds; }

    /// This frame's touches, in the order their fingers went down.
    const std::vector<Touch>& Touches() const { return touches; }
    int TouchCount() const { return static_cast<int>(touches.size()); }
    /// Touch at `index` (0..TouchCount()-1); a default touch for an index out of range.
    const Touch& GetTouch(int index) const;
    /// This frame's touch of finger `fingerId`, or null.
    const Touch* FindTouch(int fingerId) const;

    /// The finger id the left mouse button holds this frame (Ended frame included), or -1.
    int MouseFingerId() const;

    Vec2 MousePosition() const { return mousePosition; }
    /// Mouse movement since the previous frame.
    Vec2 MouseDelta() const { return mouseDelta; }
    Vec2 MouseScroll() const { return mouseScroll; }
    bool MousePresent() const { return mousePresent; }
    /// Held now / pressed this frame / released this frame; false for buttons outside 0..2.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    /// Applies the queued events and builds this frame's lists (the engine calls it at the Input
    /// stage; exposed for tools that drive input without frames).
    void Update();

    /// Largest distance in pixels between two taps that still continues a tap count.
    float MultiTapDistance() const;

private:
    enum class RawKind : std::uint8_t { Finger, MouseMove, MouseButton, MouseWheel, BackKey };
    struct RawEvent {
        RawKind kind;
        TouchPhase phase;
        bool down;
        int button;
        std::int64_t rawId;
        Vec2 value;
    };
    struct Slot {
        bool used = false;
        bool live = false;     ///< the raw id still maps to this slot
        bool reported = false; ///< Began was reported
        bool ending = false;
        bool released = false; ///< Ended/Canceled reported: free from the next frame
        TouchPhase endPhase = TouchPhase::Ended;
        std::int64_t rawId = 0;
        Vec2 position{0}, last{0}, start{0};
        int tapCount = 1;
        double lastReport = 0;
    };
    void ApplyFinger(const RawEvent& e);
    void FeedScript();
    void Record();
    int SlotOf(std::int64_t rawId) const;

    Engine& engine;
    HookHandle hook;
    std::vector<RawEvent> queue, working;
    std::array<Slot, maxFingers> slots{};
    std::vector<int> order; ///< used slots, in the order their fingers went down
    std::vector<Touch> touches;

    Vec2 mousePosition{0}, mouseFramePosition{0}, mouseDelta{0}, mouseScroll{0}, mouseScrollAccum{0};
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    bool mousePresent = false;
    bool mouseAsFinger = true;
    bool cursorLocked = false;
    bool warnedFull = false;
    int backKeyPresses = 0;
    int overlayHolds = 0;

    double lastTapTime = -1e9;
    Vec2 lastTapPosition{0};
    int lastTapCount = 0;

    InputScript script;
    std::size_t scriptNext = 0;

    bool recording = false;
    std::uint32_t recordedDown = 0; ///< fingers whose Began was recorded
    InputScript recorded;
};

/// Static shorthands on the current engine's InputSystem.
class Input {
public:
    static int TouchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static Vec2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// The back key (Escape on a desktop) went down this frame.
    static bool GetBackKeyDown();
};

} // namespace Platform
