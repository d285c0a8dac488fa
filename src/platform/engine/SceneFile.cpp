/*
 * Turns the JSON of a scene or prefab file into detached game objects in two passes. The first
 * walks "objects" depth first: it creates or copies each object, sets its common members, adds its
 * components and records ids, but only queues the component fields. The second reads those fields
 * once the id table is complete, so a reference may name something that comes later in the file.
 * Builder holds the state both passes share. A failure in either pass discards the objects built
 * so far and leaves the caller's roots as they were.
 */
#include "platform/engine/SceneFile.h"

#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Serialization.h"

namespace Platform {

namespace {

// Working state of one build. The queued fields point into the parsed document, so that document
// has to outlive the builder and must not be changed while the build runs.
struct Builder {
    Engine& engine;
    std::string file;
    std::unordered_map<long long, Object*> ids;
    struct PendingFields {
        Component* component;
        const Json* json;
        std::string location;
    };
    std::vector<PendingFields> fields;
    // Objects in the order Node made them, so a parent stands before its children. The cleanup in
    // Build depends on that order.
    std::vector<GameObject*> built;
    std::string error;

    // Keeps the first problem only; later calls leave the text alone. The constant false lets a
    // caller record the problem and return in one statement.
    bool Fail(const std::string& location, const std::string& problem) {
        if (error.empty()) error = file + ": " + location + ": " + problem;
        return false;
    }

    // Objects and components share one id space: an object with id 3 and a component with id 3 in
    // the same file are duplicates. A missing id is fine, the thing just cannot be referred to.
    bool Id(const Json& j, const std::string& at, Object* o) {
        auto it = j.find("id");
        if (it == j.end()) return true;
        long long id = 0;
        if (!JsonToInteger(*it, id)) return Fail(at + "/id", IntegerProblem<long long>(*it));
        if (!ids.emplace(id, o).second) return Fail(at + "/id", "duplicate id " + std::to_string(id));
        return true;
    }

    // A missing key succeeds and leaves the caller's value alone. With `euler` set the result goes
    // to `*q`, which must then not be null, and `out` is not touched. Three numbers are read as
    // Euler angles, four as a quaternion in x, y, z, w order.
    bool ReadVec(const Json& j, const char* key, const std::string& at, Vec3& out, bool euler,
                 Quat* q = nullptr) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        JsonReader r(j, at, false);
        if (euler) {
            Quat tmp;
            r.Read(*it, tmp, at + "/" + key);
            if (r.Failed()) return Fail("", r.Error()), false;
            *q = tmp;
        } else {
            r.Read(*it, out, at + "/" + key);
            if (r.Failed()) return Fail("", r.Error()), false;
            // Finite but absurd places overflow every distance computed from them (a track's
            // length turns infinite, then NaN).
            for (int i = 0; i < 3; ++i)
                if (!(std::fabs(out[i]) <= SceneFile::maxCoordinate))
                    return Fail(at + "/" + key + "/" + std::to_string(i),
                                fmt::format("{:g} is beyond {:g}, farther than any scene reaches", out[i],
                                            SceneFile::maxCoordinate));
        }
        return true;
    }

    bool Common(const Json& j, const std::string& at, GameObject& go) {
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) return Fail(at + "/name", "expected a string");
            go.SetName(it->get<std::string>());
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) return Fail(at + "/tag", "expected a string");
            go.SetTag(it->get<std::string>());
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (it->is_string()) {
                // Names are looked up while the file is being built, so the layer names must have
                // been set before a file that uses them is loaded.
                int layer = LayerNames::Layer(it->get<std::string>());
                if (layer < 0) return Fail(at + "/layer", "unknown layer \"" + it->get<std::string>() + "\"");
                go.SetLayer(layer);
            } else if (int layer = -1; JsonToInteger(*it, layer) && layer >= 0 && layer < 32) {
                go.SetLayer(layer);
            } else {
                return Fail(at + "/layer", "expected a layer number 0..31 or name");
            }
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) return Fail(at + "/active", "expected a boolean");
            ObjectBuilder::SetActiveSelf(go, it->get<bool>());
        }
        Transform& t = go.GetTransform();
        // The object's present values are the defaults. A prefab instance that gives only
        // "position" therefore keeps the rotation and scale it was copied with.
        Vec3 p = t.LocalPosition(), s = t.LocalScale();
        Quat q = t.LocalRotation();
        if (!ReadVec(j, "position", at, p, false) || !ReadVec(j, "rotation", at, p, true, &q) ||
            !ReadVec(j, "scale", at, s, false))
            return false;
        // Written only after all three members were read, so a bad "scale" does not leave a new
        // position behind.
        t.SetLocalPositionAndRotation(p, q);
        t.SetLocalScale(s);
        return true;
    }

    // `overrides` is set for prefab instances. An entry then goes to the first component of
    // exactly that type; a derived type does not match. Two entries of one type on an instance
    // both reach that same component, while on a plain object each entry other than the Transform
    // adds a new one.
    bool Components(const Json& j, const std::string& at, GameObject& go, bool overrides) {
        auto it = j.find("components");
        if (it == j.end()) return true;
        if (!it->is_array()) return Fail(at + "/components", "expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& cj = (*it)[i];
            std::string cat = at + "/components/" + std::to_string(i);
            if (!cj.is_object()) return Fail(cat, "expected an object");
            auto tt = cj.find("type");
            if (tt == cj.end() || !tt->is_string())
                return Fail(cat + "/type", "expected a component type name");
            std::string typeName = tt->get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) return Fail(cat + "/type", "unknown component type \"" + typeName + "\"");
            if (!type->isComponent || !type->factory)
                return Fail(cat + "/type", "\"" + typeName + "\" is not a component type that can be added");
            bool enabled = true;
            if (auto et = cj.find("enabled"); et != cj.end()) {
                if (!et->is_boolean()) return Fail(cat + "/enabled", "expected a boolean");
                enabled = et->get<bool>();
            }
            Component* target = nullptr;
            // The object already has its Transform, so an entry for it fills the existing one and
            // does not add a second. Its "enabled" is checked for type but has no effect.
            if (type == &Transform::StaticType()) {
                target = &go.GetTransform();
            } else if (overrides) {
                for (auto& c : go.Components())
                    if (&c->GetType() == type) {
                        target = c.get();
                        break;
                    }
            }
            // The raw pointer is taken before ownership moves to the object, because `c` is empty
            // afterwards. The cast relies on the isComponent check above.
            if (!target) {
                std::unique_ptr<Component> c(static_cast<Component*>(type->factory()));
                target = c.get();
                ObjectBuilder::AddComponent(go, std::move(c), enabled);
            } else if (cj.contains("enabled") && target != &go.GetTransform()) {
                // Overriding a prefab's component: the object is detached, nothing
                // runs.
                if (auto* b = dynamic_cast<Behaviour*>(target)) b->SetEnabled(enabled);
            }
            if (!Id(cj, cat, target)) return false;
            // Only queued, because a field may refer to an id that has not been read yet.
            fields.push_back({target, &cj, cat});
        }
        return true;
    }

    // Builds one object and, recursively, its children. Null means the problem is already recorded
    // in `error`. The depth is bounded by the parser's limit: each generation costs two JSON
    // levels, an array and an object, so 256 levels allow 127 generations.
    GameObject* Node(const Json& j, const std::string& at, GameObject* parent) {
        if (!j.is_object()) return Fail(at, "expected an object"), nullptr;
        GameObject* go = nullptr;
        bool isInstance = false;
        if (auto pt = j.find("prefab"); pt != j.end()) {
            if (!pt->is_string()) return Fail(at + "/prefab", "expected a prefab path"), nullptr;
            GameObject* prefab = engine.Assets().LoadPrefab(pt->get<std::string>());
            if (!prefab) {
                std::string inner = engine.Assets().FailureOf(pt->get<std::string>());
                return Fail(at + "/prefab", "cannot load prefab \"" + pt->get<std::string>() + "\"" +
                                                (inner.empty() ? "" : ": " + inner)),
                       nullptr;
            }
            go = &ObjectBuilder::CopyDetached(*prefab);
            isInstance = true;
        } else {
            go = &ObjectBuilder::NewDetached("GameObject");
        }
        // Listed before anything else can fail, so that the cleanup also finds a half-finished
        // object.
        built.push_back(go);
        if (parent) ObjectBuilder::SetParent(*go, *parent);
        if (!Id(j, at, go) || !Common(j, at, *go) || !Components(j, at, *go, isInstance)) return nullptr;
        // Children become new objects under this one, on a prefab instance too; they are not
        // matched with children the instance may already have, as components are.
        if (auto ct = j.find("children"); ct != j.end()) {
            if (!ct->is_array()) return Fail(at + "/children", "expected an array"), nullptr;
            for (std::size_t i = 0; i < ct->size(); ++i)
                if (!Node((*ct)[i], at + "/children/" + std::to_string(i), go)) return nullptr;
        }
        return go;
    }
};

} // namespace

// `roots` is replaced, not extended, and only on success. An empty "objects" array is valid and
// gives no roots.
bool SceneFile::Build(Engine& engine, std::string_view contentPath, std::vector<GameObject*>& roots,
                      std::string& error) {
    std::string path(contentPath);
    // What this file refers to and cannot be loaded goes into this build's one error.
    AssetDatabase::QuietFailures quiet(engine.Assets());
    std::string full = engine.Assets().FullPath(path);
    std::string text, readError;
    if (!Files::ReadText(full, text, &readError)) {
        error = path + ": cannot read the file (" + readError + ")";
        return false;
    }
    Json j;
    // Messages carry the content path the caller passed, not the full path on disk.
    if (!ParseJson(text, j, error, path)) return false;
    Builder b{engine, path};
    // Takes back a failed build. Only objects without a parent are discarded. Going backwards
    // matters: with A, its child A1 and B in the list, B goes first, then A1 is asked for its
    // parent while A still exists, then A goes.
    auto fail = [&]() {
        for (auto it = b.built.rbegin(); it != b.built.rend(); ++it) {
            GameObject* go = *it;
            if (go->GetTransform().Parent() == nullptr) ObjectBuilder::Discard(*go);
        }
        error = b.error;
        return false;
    };
    // The comma runs both calls: Fail records the problem, then fail() cleans up, copies it to
    // `error` and supplies the result.
    if (!j.is_object()) return b.Fail("/", "expected an object with \"objects\""), fail();
    auto objs = j.find("objects");
    if (objs == j.end() || !objs->is_array())
        return b.Fail("/objects", "expected an array of objects"), fail();
    std::vector<GameObject*> made;
    for (std::size_t i = 0; i < objs->size(); ++i) {
        GameObject* go = b.Node((*objs)[i], "/objects/" + std::to_string(i), nullptr);
        if (!go) return fail();
        made.push_back(go);
    }
    // A number is an id of this file, a string an asset path. JsonReader handles a JSON null
    // itself before it asks here. The reader recognises failure by a non-empty `problem`, not by
    // the null result.
    JsonReader::RefResolver resolve = [&](const Json& v, std::string& problem) -> Object* {
        if (v.is_number()) {
            long long id = 0;
            if (!JsonToInteger(v, id)) {
                problem = IntegerProblem<long long>(v);
                return nullptr;
            }
            auto it = b.ids.find(id);
            if (it == b.ids.end()) {
                problem = "no object or component with id " + std::to_string(id) + " in this file";
                return nullptr;
            }
            return it->second;
        }
        if (v.is_string()) {
            Object* o = engine.Assets().Load(v.get<std::string>());
            if (!o) {
                problem = "cannot load asset \"" + v.get<std::string>() + "\"";
                if (std::string inner = engine.Assets().FailureOf(v.get<std::string>()); !inner.empty())
                    problem += ": " + inner;
            }
            return o;
        }
        problem = "expected an id, an asset path or null";
        return nullptr;
    };
    for (auto& f : b.fields) {
        std::string problem;
        // "type" names the component's class; a field of that name (an image's type) is not it.
        Json fieldsJson = *f.json;
        fieldsJson.erase("type");
        if (!ReadObject(fieldsJson, *f.component, problem, f.location, resolve)) {
            b.error = path + ": " + problem;
            return fail();
        }
        // Fields may also sit in a nested "fields" object, which is how a field named "type" is set.
        if (auto nested = f.json->find("fields"); nested != f.json->end()) {
            // Read second, so it wins where both give a value: "speed": 2 beside "fields":
            // {"speed": 3} ends as 3.
            if (!ReadObject(*nested, *f.component, problem, f.location + "/fields", resolve)) {
                b.error = path + ": " + problem;
                return fail();
            }
        }
    }
    roots = std::move(made);
    return true;
}

} // namespace Platform
