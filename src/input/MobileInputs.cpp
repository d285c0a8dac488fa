/*
 * Turns one pointer into down, hold and up states, plus tap, up and swipe events, all held in
 * static members. Tick clears the per-frame values, reads the mouse or first touch and calls Down
 * or Up, which update the swipe and run the handlers. It then derives the movement and ages the
 * unfinished swipe, so a release is judged before the timeout in the same frame.
 */
#include "input/MobileInputs.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"

namespace BrelkTools::MobileInputs {

using namespace Platform;

void SwipeInfo::Start(Vec2 pos) {
    // Angle, length and direction keep the previous swipe's values until End.
    start = pos;
    started = true;
    ended = false;
    cancelled = false;
}

void SwipeInfo::Cancel() {
    started = false;
    ended = false;
    // Up reads this flag to keep a timed-out swipe from being reported.
    cancelled = true;
    start = end = Vec2(0);
    angle = 0;
}

void SwipeInfo::End(Vec2 pos) {
    started = false;
    ended = true;
    end = pos;
    Vec2 d = end - start;
    length = glm::length(d);
    // The clamp keeps rounding from pushing the ratio outside acos's domain. A zero-length swipe
    // gets angle 0 and so counts as UP.
    float unsignedAngle = length > 0 ? std::acos(std::clamp(d.y / length, -1.0f, 1.0f)) * 57.29578f : 0.0f;
    // acos cannot tell left from right, so leftward swipes are mirrored: d = (-3, 4) has length 5,
    // an unsigned angle of 36.9 and a final angle of 323.1, which is UP.
    angle = d.x < 0 ? 360.0f - unsignedAngle : unsignedAngle;
    if (angle >= 360.0f) angle -= 360.0f;
    if (angle >= 315.0f || angle < 45.0f)
        direction = Direction::UP;
    else if (angle < 135.0f)
        direction = Direction::RIGHT;
    else if (angle < 225.0f)
        direction = Direction::DOWN;
    else
        direction = Direction::LEFT;
}

void MobileInputs::Down(Vec2 pos) {
    downPosition = pos;
    down = true;
    up = false;
    swipe.Start(pos);
    swipeTimer = swipeMaxDuration;
    // A tap is reported on the press itself, without waiting for the release.
    onTap.Invoke(pos);
    // Moving the list out lets a handler register another one safely during the loop; that one
    // waits for the next press.
    auto once = std::move(onNextTap);
    onNextTap.clear();
    for (auto& f : once) f(pos);
    if (log) Log::Message("Tap detected! Position ({:.1f}, {:.1f})", pos.x, pos.y);
}

void MobileInputs::Up(Vec2 pos) {
    down = false;
    up = true;
    downPosition = Vec2(0);
    bool wasCancelled = swipe.cancelled;
    swipe.End(pos);
    // Cancel zeroed the start point, so the length of a cancelled swipe is measured from the
    // screen origin and must not count.
    if (!wasCancelled && swipe.length >= swipeMinLength) {
        onSwipe.Invoke(swipe);
        auto once = std::move(onNextSwipe);
        onNextSwipe.clear();
        for (auto& f : once) f(swipe);
        if (log) Log::Message("Swipe detected! Direction {}", EnumToString(swipe.direction));
    }
    // Follows any swipe event, and fires for every release, including short or cancelled swipes.
    onUp.Invoke(pos);
    auto once = std::move(onNextUp);
    onNextUp.clear();
    for (auto& f : once) f(pos);
}

void MobileInputs::Tick() {
    // down and up are cleared here and so last for one tick; Down and Up set them again below.
    down = hold = up = false;
    position = movement = direction = Vec2(0);
    const InputSystem& input = Engine::Current().Get<InputSystem>();
    bool hasPointer = false;
    Vec2 pointer(0);
    if (input.MousePresent()) {
        pointer = input.MousePosition();
        hasPointer = true;
        if (input.GetMouseButtonDown(0)) Down(pointer);
        if (input.GetMouseButtonUp(0)) Up(pointer);
        hold = input.GetMouseButton(0);
    } else if (input.TouchCount() > 0) {
        const Touch& t = input.GetTouch(0);
        pointer = t.position;
        hasPointer = true;
        bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (t.phase == TouchPhase::Began) Down(pointer);
        if (lifted) Up(pointer);
        if (!lifted) hold = true;
    }
    if (hasPointer) {
        position = pointer;
        // The first sample has nothing to compare with, so it counts as no movement.
        movement = hasPrevious ? pointer - previousPointer : Vec2(0);
        previousPointer = pointer;
        hasPrevious = true;
        float len = glm::length(movement);
        // Moves of up to one pixel stay unnormalised: (0.3, 0.4) is kept, while (3, 4) becomes
        // (0.6, 0.8).
        direction = len > 1 ? movement / len : movement;
    }
    if (swipe.started) {
        // The tick of the press is charged too: with a 1 s limit and 0.25 s frames, the fourth
        // tick cancels.
        swipeTimer -= Time::DeltaTime();
        if (swipeTimer <= 0) {
            swipe.Cancel();
            if (log) Log::Message("Swipe took too long, cancelled.");
        }
    }
}

void MobileInputs::Reset() {
    position = movement = direction = downPosition = previousPointer = Vec2(0);
    down = hold = up = hasPrevious = false;
    swipeTimer = 0;
    log = false;
    swipeMaxDuration = 1;
    swipeMinLength = 500;
    swipe = SwipeInfo{};
    onTap.Clear();
    onUp.Clear();
    onSwipe.Clear();
    onNextTap.clear();
    onNextUp.clear();
    onNextSwipe.clear();
}

} // namespace BrelkTools::MobileInputs
