/*
 * Registers the two build settings types and ties each one to the resource name it is loaded from.
 */
#include "core/BuildSetting.h"

#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::BuildHelpers {

GRAVIK_REGISTER(BuildSetting)
GRAVIK_SINGLETON_SCRIPTABLE_OBJECT(BuildSetting, "BuildHelpersSetting")

GRAVIK_REGISTER(ScriptingSymbolManaged)
GRAVIK_SINGLETON_SCRIPTABLE_OBJECT(ScriptingSymbolManaged, "ScriptingSymbolManaged")

} // namespace BrelkTools::Core::BuildHelpers
