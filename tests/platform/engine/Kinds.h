/*
 * Declares types whose fields cover many kinds of value, for tests to load, copy and inspect. Each
 * class names its fields once in a Reflect template, and a visitor passed to it walks them in that
 * order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace EngineTests {

// The values have a gap on purpose: Sleepy is third in the list but has the value 5, so code that
// mixes up position and value gives a wrong result.
enum class Mood { Calm = 0, Angry = 1, Sleepy = 5 };

struct Nested {
    int count = 1;
    std::string label = "n";
    std::vector<float> weights;
    template <class V> void Reflect(V& v) {
        v("count", count);
        v("label", label);
        v("weights", weights);
    }
    // Lets whole values, and vectors of them, be compared with ==.
    friend bool operator==(const Nested&, const Nested&) = default;
};

/// A data asset used as a reference target.
class Palette : public Platform::Asset {
    GRAVIK_OBJECT(Palette, Platform::Asset)

public:
    Platform::Color main{1, 0, 0, 1};
    float intensity = 1;
    template <class V> void Reflect(V& v) {
        // Visits the inherited fields first; without this call a visitor would not see them.
        Base::Reflect(v);
        v("main", main);
        v("intensity", intensity);
    }
};

/// One field of every kind the reflection supports.
class AllKinds : public Platform::Behaviour {
    GRAVIK_OBJECT(AllKinds, Platform::Behaviour)

public:
    bool flag = false;
    int number = 0;
    float ratio = 0;
    std::string text;
    Platform::Vec2 v2{0};
    Platform::Vec3 v3{0};
    Platform::Vec4 v4{0};
    Platform::Quat rotation{1, 0, 0, 0};
    Platform::Color tint;
    Mood mood = Mood::Calm;
    Platform::LayerMask mask;
    Platform::Ref<Platform::GameObject> target;
    // A reference to the own type lets two components point at each other, the circular case for
    // loading and copying.
    Platform::Ref<AllKinds> partner;
    Platform::Ref<Palette> palette;
    std::vector<int> numbers;
    std::vector<Platform::Ref<Platform::Transform>> points;
    Nested nested;
    std::vector<Nested> nestedList;

    // A field added above must be listed here as well, or visitors pass over it.
    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("flag", flag);
        v("number", number);
        v("ratio", ratio);
        v("text", text);
        v("v2", v2);
        v("v3", v3);
        v("v4", v4);
        v("rotation", rotation);
        v("tint", tint);
        v("mood", mood);
        v("mask", mask);
        v("target", target);
        v("partner", partner);
        v("palette", palette);
        v("numbers", numbers);
        v("points", points);
        v("nested", nested);
        v("nestedList", nestedList);
    }
};

} // namespace EngineTests

// Stands outside the namespace, which is why the enumerators are written with their full names.
GRAVIK_ENUM_NAMES(EngineTests::Mood, {EngineTests::Mood::Calm, "Calm"}, {EngineTests::Mood::Angry, "Angry"},
                  {EngineTests::Mood::Sleepy, "Sleepy"});
