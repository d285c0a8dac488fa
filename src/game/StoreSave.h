#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/SaveData.h"

namespace BrelkTools::Core::DesignPatterns::Datastores {

/// The saved values of a saveable store's elements: one string per element GUID.
class StoreSave : public Save::SaveData<StoreSave> {
public:
    struct Entry {
        std::string guid;
        std::string value;
        template <class V> void Reflect(V& v) {
            v("guid", guid);
            v("value", value);
        }
    };

    /// The value of the first entry for `guid`; "" when there is none.
    const std::string& GetData(std::string_view guid) const;
    /// Updates the first entry for `guid`, or appends one.
    void SetData(std::string_view guid, std::string data);
    const std::vector<Entry>& Datas() const { return datas; }

    template <class V> void Reflect(V& v) { v("datas", datas); }

private:
    std::vector<Entry> datas;
};

} // namespace BrelkTools::Core::DesignPatterns::Datastores
