/*
 * Stores a callable of a fixed signature in a byte buffer and reaches it through two plain
 * function pointers, so no virtual class is needed. Assign picks the layout, the callable itself
 * or a pointer to a heap copy, and sets `invoke` and `manage` to match; calls, moves and
 * destruction then go through these without knowing the type. Both pointers are set or both are
 * null, and null means empty.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Platform {

template <class Signature, std::size_t Capacity = 48> class InlineFunction;

/// A move-only callable kept inside the object when its captures fit in `Capacity` bytes, so
/// that storing one allocates nothing; larger callables fall back to the heap. Used by the
/// tween pool, whose slots are reused without allocating.
template <class R, class... A, std::size_t Capacity> class InlineFunction<R(A...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, A...>) InlineFunction(F&& f) {
        Assign(std::forward<F>(f));
    }
    InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    template <class F>
    requires std::is_invocable_r_v < R, std::decay_t<F>
    &, A... > void Assign(F&& f) {
        using Fn = std::decay_t<F>;
        Reset();
        // A null function pointer leaves the object empty, so operator bool reports it as such.
        if constexpr (std::is_pointer_v<Fn>) {
            if (!f) return;
        }
        // Moves of this class are noexcept, so a callable whose own move may throw goes to the
        // heap, where only its pointer moves.
        if constexpr (sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Fn>) {
            ::new (static_cast<void*>(storage)) Fn(std::forward<F>(f));
            invoke = [](void* s, A... args) -> R { return (*static_cast<Fn*>(s))(std::forward<A>(args)...); };
            // With `dst` null this only destroys; otherwise it moves into `dst` first and then
            // destroys the source.
            manage = [](void* dst, void* src) {
                if (dst) ::new (dst) Fn(std::move(*static_cast<Fn*>(src)));
                static_cast<Fn*>(src)->~Fn();
            };
        } else {
            Fn* heap = new Fn(std::forward<F>(f));
            ::new (static_cast<void*>(storage)) Fn*(heap);
            invoke = [](void* s, A... args) -> R {
                return (**static_cast<Fn**>(s))(std::forward<A>(args)...);
            };
            manage = [](void* dst, void* src) {
                Fn* p = *static_cast<Fn**>(src);
                if (dst)
                    ::new (dst) Fn*(p);
                else
                    delete p;
            };
        }
    }

    void Reset() {
        if (manage) manage(nullptr, storage);
        invoke = nullptr;
        manage = nullptr;
    }
    explicit operator bool() const { return invoke != nullptr; }
    // Needs a stored callable: `invoke` is null when empty.
    R operator()(A... args) const {
        return invoke(const_cast<unsigned char*>(storage), std::forward<A>(args)...);
    }

private:
    // The target must already be empty, since its storage is overwritten without being destroyed.
    void MoveFrom(InlineFunction& o) {
        if (!o.invoke) return;
        o.manage(storage, o.storage);
        invoke = o.invoke;
        manage = o.manage;
        o.invoke = nullptr;
        o.manage = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage[Capacity];
    R (*invoke)(void*, A...) = nullptr;
    void (*manage)(void* dst, void* src) = nullptr;
};

} // namespace Platform
