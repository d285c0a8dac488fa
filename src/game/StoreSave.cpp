/*
 * Keeps string values by GUID in a vector searched from the front, so lookups and updates both act
 * on the first match.
 */
#include "game/StoreSave.h"

namespace BrelkTools::Core::DesignPatterns::Datastores {

const std::string& StoreSave::GetData(std::string_view guid) const {
    // Static because a miss returns a reference to it, which must outlive the call.
    static const std::string none;
    for (const Entry& entry : datas)
        if (entry.guid == guid) return entry.value;
    return none;
}

void StoreSave::SetData(std::string_view guid, std::string data) {
    for (Entry& entry : datas) {
        if (entry.guid == guid) {
            entry.value = std::move(data);
            return;
        }
    }
    datas.push_back({std::string(guid), std::move(data)});
}

} // namespace BrelkTools::Core::DesignPatterns::Datastores
