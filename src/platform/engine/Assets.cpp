/*
 * Turns content-relative paths into live objects and remembers both results and failures by path.
 * Load hands prefab paths to LoadPrefab; for others it tries the cache, the recorded failures, a
 * loader matched by extension and then JSON, and new assets end in Finish. References inside a
 * JSON asset come back through Load, so the shared loading counter both limits nesting and keeps
 * inner failures out of the log. Loaders must be registered before the first load that needs them,
 * because a failed path is not retried until its record is cleared.
 */
#include "platform/engine/Assets.h"

#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(Asset)

namespace {
struct LoaderEntry {
    std::string extension;
    AssetDatabase::FileLoader load;
};
// Created on first use, so static initialisers in other files can register loaders in whatever
// order they run.
std::vector<LoaderEntry>& Loaders() {
    static std::vector<LoaderEntry>* list = new std::vector<LoaderEntry>();
    return *list;
}
// The search goes on after a match, so the latest registration wins. For "sounds/Hit.WAV" (14
// characters) and ".wav" (4) the comparison starts at index 10. The pointer leads into the list
// and may dangle after another RegisterLoader.
const AssetDatabase::FileLoader* FindLoader(const std::string& path) {
    const AssetDatabase::FileLoader* found = nullptr;
    for (const LoaderEntry& e : Loaders()) {
        if (e.extension.size() > path.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < e.extension.size() && same; ++i) {
            auto a = static_cast<unsigned char>(path[path.size() - e.extension.size() + i]);
            same = std::tolower(a) == std::tolower(static_cast<unsigned char>(e.extension[i]));
        }
        if (same) found = &e.load;
    }
    return found;
}
} // namespace

void AssetDatabase::RegisterLoader(std::string extension, FileLoader loader) {
    Loaders().push_back({std::move(extension), std::move(loader)});
}

AssetDatabase::AssetDatabase(Engine& e) : engine(e) {}
AssetDatabase::~AssetDatabase() = default;

std::string AssetDatabase::FullPath(std::string_view path) const {
    return Files::Join(engine.ContentPath(), path);
}

bool AssetDatabase::Exists(std::string_view path) const {
    std::string key(path);
    return assets.count(key) || prefabs.count(key) || Files::Exists(FullPath(path));
}

// Clears an earlier failure for the path. An asset already stored under it is destroyed, so
// pointers to that one dangle.
Object& AssetDatabase::Add(std::string path, std::unique_ptr<Object> asset) {
    Object& ref = *asset;
    if (auto* a = dynamic_cast<Asset*>(asset.get())) a->assetPath = path;
    failed.erase(path);
    assets[std::move(path)] = std::move(asset);
    return ref;
}

std::string AssetDatabase::PathOf(const Object* asset) const {
    for (auto& [path, a] : assets)
        if (a.get() == asset) return path;
    for (auto& [path, id] : prefabs)
        if (Object::Resolve(id) == asset) return path;
    return {};
}

void AssetDatabase::Failed(const std::string& key, const std::string& message) {
    failed[key] = message;
    // Inside another load (an asset's references) or a build, the outer loader reports it.
    if (quiet == 0 && loading == 0) Log::Error("Assets: {}", message);
}

std::string AssetDatabase::FailureOf(std::string_view path) const {
    auto it = failed.find(std::string(path));
    return it == failed.end() ? std::string() : it->second;
}

GameObject* AssetDatabase::LoadPrefab(std::string_view path) {
    std::string key(path);
    // Only the template's id is kept; once it no longer resolves to a GameObject, the entry is
    // dropped and the prefab is built again.
    if (auto it = prefabs.find(key); it != prefabs.end()) {
        if (auto* go = dynamic_cast<GameObject*>(Object::Resolve(it->second))) return go;
        prefabs.erase(it);
    }
    if (failed.count(key)) return nullptr;
    // Tested before the counter rises, so 17 nested loads pass (0 to 16 on entry) and the 18th
    // stops here.
    if (loading > 16) {
        Log::Error("Assets: prefab \"{}\" nests too deeply (a prefab that contains "
                   "itself?)",
                   key);
        return nullptr;
    }
    ++loading;
    std::vector<GameObject*> roots;
    std::string error;
    bool ok = SceneFile::Build(engine, key, roots, error);
    // Lowered before Failed runs, so that the outermost load is back at 0 and can log the error.
    --loading;
    if (!ok || roots.size() != 1) {
        if (ok) {
            error =
                key + ": a prefab file holds exactly one root object, found " + std::to_string(roots.size());
            for (GameObject* r : roots) ObjectBuilder::Discard(*r);
        }
        Failed(key, error);
        return nullptr;
    }
    ObjectBuilder::Place(*roots[0], nullptr, &engine.Scenes().PrefabScene());
    prefabs[key] = roots[0]->Id();
    return roots[0];
}

Object* AssetDatabase::Load(std::string_view path, const TypeInfo* expected) {
    std::string key(path);
    if (key.ends_with(".prefab.json")) {
        GameObject* go = LoadPrefab(key);
        if (go && expected && !go->GetType().IsA(*expected)) {
            Log::Error("Assets: \"{}\" is a prefab, not a {}", key, expected->fullName);
            return nullptr;
        }
        return go;
    }
    Object* found = nullptr;
    if (auto it = assets.find(key); it != assets.end()) {
        found = it->second.get();
    } else {
        if (failed.count(key)) return nullptr;
        auto fail = [&](const std::string& message) -> Object* {
            Failed(key, message);
            return nullptr;
        };
        if (const FileLoader* loader = FindLoader(key)) {
            std::string error = "cannot read the file (it does not exist)";
            std::unique_ptr<Object> asset;
            if (Files::Exists(FullPath(key))) {
                error.clear();
                asset = (*loader)(FullPath(key), error);
            }
            if (!asset) return fail(key + ": " + (error.empty() ? std::string("cannot be loaded") : error));
            return Finish(key, std::move(asset), expected);
        }
        std::string text, readError;
        if (!Files::ReadText(FullPath(key), text, &readError))
            return fail(key + ": cannot read the file (" + readError + ")");
        Json j;
        std::string error;
        if (!ParseJson(text, j, error, key)) return fail(error);
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            return fail(key + ": /type: expected the asset's type name");
        const TypeInfo* type = TypeRegistry::Find(j["type"].get<std::string>());
        if (!type) return fail(key + ": /type: unknown asset type \"" + j["type"].get<std::string>() + "\"");
        if (type->isComponent || !type->factory)
            return fail(key + ": /type: \"" + type->fullName + "\" is not a data asset type");
        std::unique_ptr<Object> asset(type->factory());
        ++loading;
        // The inner failure was recorded but not logged, so its text is appended here to reach the
        // outer error line.
        JsonReader::RefResolver resolve = [&](const Json& v, std::string& problem) -> Object* {
            if (!v.is_string()) {
                problem = "a data asset refers to other assets by path";
                return nullptr;
            }
            Object* o = Load(v.get<std::string>());
            if (!o) {
                problem = "cannot load asset \"" + v.get<std::string>() + "\"";
                if (std::string inner = FailureOf(v.get<std::string>()); !inner.empty())
                    problem += ": " + inner;
            }
            return o;
        };
        // The counter has already risen here, so the 17th nested asset is refused. An asset is
        // cached only after its references are read, so assets that refer to each other recurse
        // until this limit stops them.
        bool ok = loading > 16 ? (error = key + ": assets nest too deeply", false)
                               : ReadObject(j, *asset, error, "", resolve);
        --loading;
        if (!ok) return fail(error.starts_with(key) ? error : key + ": " + error);
        return Finish(key, std::move(asset), expected);
    }
    if (expected && !found->GetType().IsA(*expected)) {
        Log::Error("Assets: \"{}\" is a {}, not a {}", key, found->GetType().fullName, expected->fullName);
        return nullptr;
    }
    return found;
}

Object* AssetDatabase::Finish(const std::string& key, std::unique_ptr<Object> asset,
                              const TypeInfo* expected) {
    // Takes the text between the last slash and the first dot after it: in
    // "resources/Setting.json" these are at 9 and 17, which leaves 7 characters. Without a slash,
    // npos + 1 wraps to 0 and the arithmetic still holds.
    asset->SetName(key.substr(key.rfind('/') + 1, key.find('.', key.rfind('/') + 1) - key.rfind('/') - 1));
    Object* found = &Add(key, std::move(asset));
    // The asset is cached by now and no failure is recorded, so a later load that expects a
    // fitting type still succeeds.
    if (expected && !found->GetType().IsA(*expected)) {
        Log::Error("Assets: \"{}\" is a {}, not a {}", key, found->GetType().fullName, expected->fullName);
        return nullptr;
    }
    return found;
}

// Data asset pointers handed out earlier dangle after this. For prefabs only the ids are
// forgotten, and cleared failures let paths be tried again.
void AssetDatabase::UnloadAll() {
    assets.clear();
    prefabs.clear();
    failed.clear();
}

std::string Resources::PathFor(std::string_view name) {
    return "resources/" + std::string(name) + ".json";
}

Object* Resources::LoadObject(std::string_view name, const TypeInfo* expected) {
    return Engine::Current().Assets().Load(PathFor(name), expected);
}

// Only absence is silent: a resource that exists but cannot be loaded still goes through the error
// handling in Load.
Object* Resources::TryLoadObject(std::string_view name, const TypeInfo* expected) {
    AssetDatabase& db = Engine::Current().Assets();
    if (!db.Exists(PathFor(name))) return nullptr;
    return db.Load(PathFor(name), expected);
}

// Both visits walk the same fields because the factory makes the same type; the name is copied
// separately.
std::unique_ptr<Object> CloneObjectUntyped(const Object& original) {
    const TypeInfo& type = original.GetType();
    if (!type.factory) return nullptr;
    std::unique_ptr<Object> copy(type.factory());
    FieldCollector collect;
    original.Accept(collect);
    FieldCopier copier(collect.fields);
    copy->Accept(copier);
    copy->SetName(original.Name());
    return copy;
}

} // namespace Platform
