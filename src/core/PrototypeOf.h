#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace BrelkTools::Core::DesignPatterns {

/// The tool kit's template cloning, for interface elements made many times (tap marks,
/// collectables, list rows). T is the deriving component itself: `class Row : public
/// Prototype<Row>` with `GRAVIK_OBJECT(Row, Prototype<Row>)`, whose Reflect calls Base::Reflect.
///
/// The template sits in the scene and hides itself when it starts. Clone on it hands out the most
/// recently uncloned copy, or a new copy next to the template (same parent and local pose; a
/// rectangle transform's layout comes along with the copy), and calls the copy's OnClone. Unclone
/// on a copy hides it, calls OnUnclone and keeps it for reuse; on the template it does nothing.
/// Destroying the template destroys the idle copies.
template <class T> class Prototype : public Platform::Behaviour {
public:
    /// True for the template.
    bool isOriginal() const { return !clonedFrom.WasSet(); }
    bool IsOriginal() const { return isOriginal(); }
    /// For a copy, its template (followed up the chain of copies); for the template, itself.
    /// Null when the template is gone.
    T* original() {
        Prototype* p = this;
        while (p && !p->isOriginal()) p = p->clonedFrom.Get();
        return static_cast<T*>(p);
    }
    T* Original() { return original(); }
    /// Idle copies of the template, oldest first.
    const std::vector<Platform::Ref<T>>& PoolClones() const { return poolClones; }

    /// See the class comment. Called on a copy it clones that copy's template instead.
    T* Clone() {
        T* templ = original();
        if (!templ) return nullptr;
        Prototype& t = *templ;
        T* copy = nullptr;
        while (!copy && !t.poolClones.empty()) {
            copy = t.poolClones.back().Get();
            t.poolClones.pop_back();
        }
        if (!copy) {
            Platform::Transform& tt = t.GetTransform();
            copy = &Platform::Instantiate(*templ, tt.Parent());
            Platform::Transform& ct = copy->GetTransform();
            ct.SetLocalPositionAndRotation(tt.LocalPosition(), tt.LocalRotation());
            ct.SetLocalScale(tt.LocalScale());
            Prototype& cp = *copy;
            cp.poolClones.clear();
            cp.clonedFrom = templ;
        }
        copy->GetGameObject().SetActive(true);
        static_cast<Prototype&>(*copy).OnClone();
        return copy;
    }

    /// See the class comment. A copy already idle is not kept twice.
    void Unclone() {
        if (isOriginal()) return;
        T* templ = original();
        GetGameObject().SetActive(false);
        OnUnclone();
        if (!templ) return;
        auto& list = static_cast<Prototype&>(*templ).poolClones;
        for (auto& r : list)
            if (r.Get() == this) return;
        list.push_back(static_cast<T*>(this));
    }

    void Start() override {
        if (isOriginal()) GetGameObject().SetActive(false);
    }
    void OnDestroy() override {
        for (auto& r : poolClones)
            if (T* c = r.Get()) Platform::Destroy(&c->GetGameObject());
        poolClones.clear();
    }
    /// Called on a copy each time it is handed out; no default work.
    virtual void OnClone() {}
    /// Called on a copy each time it is put back; no default work.
    virtual void OnUnclone() {}

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("clonedFrom", clonedFrom);
        v("poolClones", poolClones);
    }

protected:
    Prototype() = default;

private:
    Platform::Ref<T> clonedFrom;
    std::vector<Platform::Ref<T>> poolClones;
};

} // namespace BrelkTools::Core::DesignPatterns
