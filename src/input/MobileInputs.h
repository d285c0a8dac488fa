#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace BrelkTools::MobileInputs {

/// One swipe from a touch-down to its touch-up.
struct SwipeInfo {
    enum class Direction { UP, RIGHT, DOWN, LEFT };

    Platform::Vec2 start{0};
    Platform::Vec2 end{0};
    /// Degrees clockwise from screen up, in [0, 360).
    float angle = 0;
    float length = 0;
    Direction direction = Direction::UP;
    bool started = false;
    bool ended = false;
    bool cancelled = false;

    void Start(Platform::Vec2 pos);
    void Cancel();
    /// Sets the end, the angle, the length and the direction: UP for [315, 360) and [0, 45),
    /// RIGHT for [45, 135), DOWN for [135, 225), LEFT for [225, 315).
    void End(Platform::Vec2 pos);
};

/// A small pointer reader with its own tap and swipe detection, for the developer overlay's hand
/// cursor. Tick() once per frame: it reads the mouse when one is present, else the first touch
/// (a Canceled touch lifts the finger like an Ended one).
class MobileInputs {
public:
    static void Tick();
    static void Down(Platform::Vec2 pos);
    static void Up(Platform::Vec2 pos);
    /// Forgets every state, setting and handler (a fresh app).
    static void Reset();

    static inline Platform::Vec2 position{0};
    static inline Platform::Vec2 movement{0};
    static inline Platform::Vec2 direction{0};
    static inline Platform::Vec2 downPosition{0};
    static inline bool down = false;
    static inline bool hold = false;
    static inline bool up = false;
    static inline float swipeTimer = 0;

    static inline bool log = false;
    static inline float swipeMaxDuration = 1;
    static inline float swipeMinLength = 500;
    static inline SwipeInfo swipe;

    static inline Platform::Event<Platform::Vec2> onTap;
    static inline Platform::Event<Platform::Vec2> onUp;
    static inline Platform::Event<const SwipeInfo&> onSwipe;
    /// One-shot handlers: each list is cleared before its handlers run.
    static inline std::vector<std::function<void(Platform::Vec2)>> onNextTap;
    static inline std::vector<std::function<void(Platform::Vec2)>> onNextUp;
    static inline std::vector<std::function<void(const SwipeInfo&)>> onNextSwipe;

private:
    static inline Platform::Vec2 previousPointer{0};
    static inline bool hasPrevious = false;
};

} // namespace BrelkTools::MobileInputs

GRAVIK_ENUM_NAMES(BrelkTools::MobileInputs::SwipeInfo::Direction,
                  {BrelkTools::MobileInputs::SwipeInfo::Direction::UP, "UP"},
                  {BrelkTools::MobileInputs::SwipeInfo::Direction::RIGHT, "RIGHT"},
                  {BrelkTools::MobileInputs::SwipeInfo::Direction::DOWN, "DOWN"},
                  {BrelkTools::MobileInputs::SwipeInfo::Direction::LEFT, "LEFT"});
