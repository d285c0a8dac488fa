#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/Element.h"
#include "game/StoreSave.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::DesignPatterns::Datastores {

/// An element whose state (a reflected struct TSave) is kept in its store's StoreSave under the
/// element's GUID.
template <class TSave> class ElementSaveable : public Element {
public:
    /// The store's save; set by StoreSaveable before it initialises its elements.
    void SetStoreSave(std::shared_ptr<StoreSave> value) { storeSave = std::move(value); }
    const std::shared_ptr<StoreSave>& GetStoreSave() const { return storeSave; }

    /// Hands the saved state (none when nothing was saved, or it does not parse) to
    /// FromElementSave, then initialises the element.
    void Initialize() override {
        std::optional<TSave> saved;
        if (storeSave) {
            const std::string& text = storeSave->GetData(Guid());
            if (!text.empty()) {
                TSave value{};
                std::string error;
                if (Platform::FromJsonString(text, value, error, Guid()))
                    saved = std::move(value);
                else
                    Platform::Log::Warning("[Save] Element {}: ignoring unreadable saved state ({})", Name(),
                                           error);
            }
        }
        FromElementSave(saved);
        Element::Initialize();
    }

    /// Stores the JSON of ToElementSave() in the store's save (written when the store saves).
    virtual void Save() {
        if (storeSave) storeSave->SetData(Guid(), Platform::ToJsonString(ToElementSave()));
    }

protected:
    virtual void FromElementSave(const std::optional<TSave>& saved) { (void)saved; }
    virtual TSave ToElementSave() const { return TSave{}; }

private:
    std::shared_ptr<StoreSave> storeSave;
};

} // namespace BrelkTools::Core::DesignPatterns::Datastores
