#pragma once

#include <memory>
#include <string>

#include "game/Store.h"
#include "game/StoreSave.h"

namespace BrelkTools::Core::DesignPatterns::Datastores {

/// A store whose elements (ElementSaveable types) persist their state in one save file named
/// after the store's `saveName`, a GUID made when the store is created and kept in its file.
template <class T> class StoreSaveable : public Store<T> {
public:
    StoreSaveable() : saveName(NewGuid()) {}

    const std::string& SaveName() const { return saveName; }
    const std::shared_ptr<StoreSave>& GetStoreSave() const { return storeSave; }

    /// Loads the store's save, hands it to every element, then initialises them in order.
    void Initialize() override {
        storeSave = StoreSave::Create(saveName);
        storeSave->Load();
        for (auto& element : this->elements)
            if (T* e = element.Get()) e->SetStoreSave(storeSave);
        Store<T>::Initialize();
    }
    /// Every element stores its state, then the save is written. False when the write failed.
    bool Save() {
        for (auto& element : this->elements)
            if (T* e = element.Get()) e->Save();
        return storeSave && storeSave->Save();
    }

    template <class V> void Reflect(V& v) {
        Store<T>::Reflect(v);
        v("saveName", saveName);
    }

private:
    std::string saveName;
    std::shared_ptr<StoreSave> storeSave;
};

} // namespace BrelkTools::Core::DesignPatterns::Datastores
