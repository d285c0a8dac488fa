#pragma once

#include <string>
#include <vector>

#include "core/SingletonScriptableObject.h"
#include "platform/engine/Reflect.h"

namespace BrelkTools::Core::BuildHelpers {

/// What a build is for; the advertising layer picks its debug switches from it.
enum class BuildTypes { Development = 0, UA = 1, SoftLaunch = 2, Launch = 3 };

/// The build's settings, loaded at start-up from the resource "BuildHelpersSetting" and reached
/// through BuildSetting::Instance() (null when the resource is missing).
class BuildSetting final : public DesignPatterns::SingletonScriptableObject<BuildSetting> {
    GRAVIK_OBJECT(BuildSetting, DesignPatterns::SingletonScriptableObject<BuildSetting>)

public:
    BuildTypes buildType = BuildTypes::Development;
    /// Where the build tooling writes the package (not read by the game).
    std::string buildOutput;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("buildType", buildType);
        v("buildOutput", buildOutput);
    }
};

/// The scripting symbols the build tooling defines, loaded at start-up from the resource
/// "ScriptingSymbolManaged". No game code reads them at run time.
class ScriptingSymbolManaged final
    : public DesignPatterns::SingletonScriptableObject<ScriptingSymbolManaged> {
    GRAVIK_OBJECT(ScriptingSymbolManaged, DesignPatterns::SingletonScriptableObject<ScriptingSymbolManaged>)

public:
    std::vector<std::string> symbols;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("symbols", symbols);
    }
};

} // namespace BrelkTools::Core::BuildHelpers

GRAVIK_ENUM_NAMES(BrelkTools::Core::BuildHelpers::BuildTypes,
                  {BrelkTools::Core::BuildHelpers::BuildTypes::Development, "Development"},
                  {BrelkTools::Core::BuildHelpers::BuildTypes::UA, "UA"},
                  {BrelkTools::Core::BuildHelpers::BuildTypes::SoftLaunch, "SoftLaunch"},
                  {BrelkTools::Core::BuildHelpers::BuildTypes::Launch, "Launch"});
