#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Object.h"

namespace Platform {

class Engine;
class GameObject;

/// Base of data assets: plain reflected objects loaded from JSON files
/// (`{"type": "Gravik.Setting", "field": value, ...}`). Loaded assets are
/// shared and never changed at run time: copy one with CloneObject before
/// changing it.
class Asset : public Object {
    GRAVIK_OBJECT(Asset, Object)

public:
    /// Content-relative path it was loaded from (empty for copies and assets made
    /// in code).
    const std::string& AssetPath() const { return assetPath; }
    template <class V> void Reflect(V& v) { Object::Reflect(v); }

protected:
    Asset() = default;

private:
    friend class AssetDatabase;
    std::string assetPath;
};

/// Loads and caches assets by content-relative path: data assets ("*.json" with
/// a "type") and prefabs ("*.prefab.json", kept as inactive templates that
/// never wake), plus other files through the loader registered for their
/// extension (sounds). A failed load logs one error line per path and returns
/// null from then on; a load made for a file being built (a prefab or asset it
/// refers to) logs nothing and leaves its line to the builder, which reports it
/// as part of its own one line.
class AssetDatabase {
public:
    explicit AssetDatabase(Engine& engine);
    ~AssetDatabase();

    /// Makes an asset from a file that is not JSON (a sound, an image): called with the file's
    /// full path; returns the asset, or null with `error` set (the load then fails with one line).
    using FileLoader =
        std::function<std::unique_ptr<Object>(const std::string& fullPath, std::string& error)>;
    /// Registers the loader of files whose path ends with `extension` (".wav", compared without
    /// case). Call at static-initialisation time; a later registration of the same extension wins.
    static void RegisterLoader(std::string extension, FileLoader loader);

    /// The asset at `path`, of `expected` type (or derived) when given; null on
    /// failure.
    Object* Load(std::string_view path, const TypeInfo* expected = nullptr);
    template <class T> T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path, &T::StaticType()));
    }
    /// A prefab template root; null on failure.
    GameObject* LoadPrefab(std::string_view path);
    /// Registers an asset made in code under `path` (tests, generated content).
    /// Takes ownership.
    Object& Add(std::string path, std::unique_ptr<Object> asset);
    /// The path an asset was loaded or added under, empty when unknown.
    std::string PathOf(const Object* asset) const;
    /// Full filesystem path for a content-relative path.
    std::string FullPath(std::string_view path) const;
    bool Exists(std::string_view path) const;
    /// Forgets failures and cached assets no one references (reload after edits).
    void ClearFailures() { failed.clear(); }
    /// Why the load of `path` failed ("<file>: <problem>"), empty when it has not failed.
    std::string FailureOf(std::string_view path) const;
    /// While one lives, failed loads are not logged: the loader of a file that refers to others
    /// (a scene or prefab being built) puts their lines into its own error.
    class QuietFailures {
    public:
        explicit QuietFailures(AssetDatabase& database) : db(database) { ++db.quiet; }
        ~QuietFailures() { --db.quiet; }
        QuietFailures(const QuietFailures&) = delete;
        QuietFailures& operator=(const QuietFailures&) = delete;

    private:
        AssetDatabase& db;
    };
    /// Destroys every cached data asset (prefab templates go with the objects).
    void UnloadAll();

private:
    /// Names, caches and type-checks a freshly loaded asset.
    Object* Finish(const std::string& key, std::unique_ptr<Object> asset, const TypeInfo* expected);

    Engine& engine;
    std::unordered_map<std::string, std::unique_ptr<Object>> assets;
    std::unordered_map<std::string, ObjectId> prefabs;
    /// Paths that failed to load, with their error line.
    std::unordered_map<std::string, std::string> failed;
    int loading = 0;
    int quiet = 0;
    /// Records a failure; logs it unless a builder up the chain reports it.
    void Failed(const std::string& key, const std::string& message);
};

/// Data assets by resource name: `Resources::Load<T>("Setting")` reads
/// content/resources/Setting.json. Null (and one error line) when missing or of
/// another type.
class Resources {
public:
    template <class T> static T* Load(std::string_view name) {
        return dynamic_cast<T*>(LoadObject(name, &T::StaticType()));
    }
    static Object* LoadObject(std::string_view name, const TypeInfo* expected = nullptr);
    /// Same, without an error line when the resource does not exist.
    static Object* TryLoadObject(std::string_view name, const TypeInfo* expected = nullptr);
    static std::string PathFor(std::string_view name);
};

/// A copy of a reflected object (asset or component-less object): same type,
/// fields copied. Null for types without a factory.
std::unique_ptr<Object> CloneObjectUntyped(const Object& original);
template <class T> std::unique_ptr<T> CloneObject(const T& original) {
    return std::unique_ptr<T>(static_cast<T*>(CloneObjectUntyped(original).release()));
}

} // namespace Platform
