// Reading scene, template and data-asset documents (the format is described in data_files.h).
//
// A document is read in two passes: the first makes every object, component and template instance
// and learns the file's ids, the second sets the fields, so that a reference may name an id that
// comes later in the file. Nothing runs meanwhile: scenes are filled before they go live and
// templates never do.

#include <fmt/format.h>

#include <initializer_list>
#include <unordered_map>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/data_files.h"
#include "engine/reflect/template_instances.h"

namespace engine {
namespace {

std::string StemOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.rfind('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

[[noreturn]] void Fail(std::string message) { throw JsonValueError(std::move(message)); }

SceneObject* AsSceneObject(Object* o) {
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->sceneObject();
  return nullptr;
}

const std::initializer_list<const char*> kObjectKeys = {"id",       "name",     "active", "layer", "tag",
                                                        "static",   "position", "rotation", "euler", "scale",
                                                        "components", "children"};
const std::initializer_list<const char*> kInstanceKeys = {"id",       "template", "name",  "active", "layer",
                                                          "tag",      "static",   "position", "rotation",
                                                          "euler",    "scale",    "overrides"};
const std::initializer_list<const char*> kComponentKeys = {"id", "type", "fields"};
const std::initializer_list<const char*> kOverrideKeys = {"path", "component", "index", "fields"};

class FileReader final : public JsonReferences {
 public:
  FileReader(World& world, std::string label)
      : world_(world), label_(std::move(label)), codec_(*this, [this](const std::string& m) { Warn(m); }) {}

  void Warn(const std::string& text) const { Log::Warning("[DataFile] " + label_ + ": " + text); }
  void Error(const std::string& text) const { Log::Error("[DataFile] " + label_ + ": " + text); }
  const std::string& label() const { return label_; }
  JsonCodec& codec() { return codec_; }

  // First pass: makes the object (or reuses `reuse`, a template's root) and everything below it.
  void ReadEntry(const Json& j, SceneObject* parent, SceneObject* reuse = nullptr) {
    if (!j.is_object()) {
      Warn(fmt::format("an object entry must be a JSON object, not {}", j.dump()));
      return;
    }
    if (j.contains("template") && !reuse) {
      ReadInstance(j, parent);
      return;
    }
    std::string name = TextOr(j, "name", reuse ? reuse->name() : "New Object", "the object");
    SceneObject& o = reuse ? *reuse : world_.CreateObject(name, parent);
    if (reuse) o.setName(name);
    CheckKeys(j, kObjectKeys, "'" + o.HierarchyPath() + "'");
    RegisterId(j, &o);
    ReadCommon(j, o);
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) Warn(fmt::format("'{}': \"components\" must be an array", o.HierarchyPath()));
      else
        for (const Json& c : *it) ReadComponent(c, o);
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) Warn(fmt::format("'{}': \"children\" must be an array", o.HierarchyPath()));
      else
        for (const Json& c : *it) ReadEntry(c, &o);
    }
  }

  // Second pass: every field, now that every id is known.
  void SetFields() {
    for (const Pending& p : pending_) codec_.ReadFields(*p.fields, *p.target, p.where);
    pending_.clear();
  }

  void AddPending(const Json& fields, Reflected& target, std::string where) {
    pending_.push_back({&fields, &target, std::move(where)});
  }

  void CheckKeys(const Json& j, std::initializer_list<const char*> known, const std::string& what) const {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) Warn(fmt::format("unknown key '{}' in {}", it.key(), what));
    }
  }

  // --- references ---
  Json Write(const Object*) override { return nullptr; }

  Object* Read(const Json& j, const TypeInfo* want) override {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) Fail("expected a reference {\"ref\": id} or {\"asset\": path}");
    if (auto a = j.find("asset"); a != j.end()) {
      if (!a->is_string()) Fail("\"asset\" must be a path");
      const std::string& path = a->get_ref<const std::string&>();
      Object* o = world_.assets().Load(path);
      if (!o) Fail(fmt::format("asset '{}' could not be loaded", path));
      return Adapt(o, want, path);
    }
    auto r = j.find("ref");
    if (r == j.end() || !r->is_number_integer()) Fail("expected a reference {\"ref\": id} or {\"asset\": path}");
    auto found = ids_.find(r->get<int64_t>());
    if (found == ids_.end()) Fail(fmt::format("no object or component has the id {}", r->get<int64_t>()));
    Object* o = found->second;
    if (auto p = j.find("path"); p != j.end()) {
      if (!p->is_string()) Fail("\"path\" must be a text");
      SceneObject* base = AsSceneObject(o);
      const std::string& path = p->get_ref<const std::string&>();
      SceneObject* below = path.empty() ? base : base->Find(path);
      if (!below) Fail(fmt::format("no object at '{}' below '{}'", path, base->name()));
      o = below;
    }
    if (auto c = j.find("component"); c != j.end()) {
      if (!c->is_string()) Fail("\"component\" must be a type name");
      const TypeInfo* type = TypeRegistry::Get().Find(c->get<std::string>());
      if (!type) Fail(fmt::format("unknown component type '{}'", c->get<std::string>()));
      int index = 0;
      if (auto i = j.find("index"); i != j.end() && i->is_number_integer()) index = i->get<int>();
      SceneObject* so = AsSceneObject(o);
      Component* comp = so ? so->GetComponent(type, index) : nullptr;
      if (!comp) Fail(fmt::format("'{}' has no component {}", so ? so->name() : o->name(), type->name()));
      o = comp;
    }
    return Adapt(o, want, o->name());
  }

 private:
  struct Pending {
    const Json* fields;
    Reflected* target;
    std::string where;
  };

  // A reference to an object where a component is wanted names the object's component of that type;
  // a reference to a component where an object is wanted names the component's object.
  static Object* Adapt(Object* o, const TypeInfo* want, const std::string& what) {
    if (!want || want->kind() == TypeKind::Any || o->type()->IsA(want)) return o;
    if (want->IsA(SceneObject::StaticType())) {
      if (auto* c = dynamic_cast<Component*>(o)) return &c->sceneObject();
    } else if (auto* so = dynamic_cast<SceneObject*>(o)) {
      if (Component* c = so->GetComponent(want)) return c;
      Fail(fmt::format("'{}' has no component {}", what, want->name()));
    }
    Fail(fmt::format("'{}' is a {}, not a {}", what, o->type()->name(), want->name()));
  }

  std::string TextOr(const Json& j, const char* key, std::string fallback, const std::string& what) const {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    Warn(fmt::format("\"{}\" of {} must be a text", key, what));
    return fallback;
  }

  void RegisterId(const Json& j, Object* o) {
    auto it = j.find("id");
    if (it == j.end()) return;
    if (!it->is_number_integer()) {
      Warn(fmt::format("the id of '{}' must be a whole number, not {}", o->name(), it->dump()));
      return;
    }
    if (!ids_.emplace(it->get<int64_t>(), o).second)
      Warn(fmt::format("the id {} is used twice; '{}' keeps the first", it->get<int64_t>(), o->name()));
  }

  // Active flag, layer, tag, static flag and pose.
  void ReadCommon(const Json& j, SceneObject& o) {
    const std::string where = o.HierarchyPath();
    auto field = [&](const char* key, auto apply) {
      auto it = j.find(key);
      if (it == j.end()) return;
      try {
        apply(*it);
      } catch (const JsonValueError& e) {
        Warn(fmt::format("'{}': \"{}\": {}", where, key, e.what()));
      }
    };
    field("active", [&](const Json& v) {
      if (!v.is_boolean()) Fail("expected true or false");
      o.SetActive(v.get<bool>());
    });
    field("layer", [&](const Json& v) {
      int layer = -1;
      if (v.is_string()) {
        layer = Layers::NameToLayer(v.get<std::string>());
        if (layer < 0) Fail(fmt::format("unknown layer '{}'", v.get<std::string>()));
      } else if (v.is_number_integer()) {
        layer = v.get<int>();
        if (layer < 0 || layer >= Layers::kCount) Fail(fmt::format("a layer is from 0 to 31, not {}", layer));
      } else {
        Fail("expected a layer name or number");
      }
      o.setLayer(layer);
    });
    field("tag", [&](const Json& v) {
      if (!v.is_string()) Fail("expected a text");
      o.setTag(v.get<std::string>());
    });
    field("static", [&](const Json& v) {
      if (!v.is_boolean()) Fail("expected true or false");
      o.setStatic(v.get<bool>());
    });
    Transform& t = o.transform();
    field("position", [&](const Json& v) { t.setLocalPosition(codec_.Read(v, types::Vector3()).asVector3()); });
    field("rotation", [&](const Json& v) { t.setLocalRotation(codec_.Read(v, types::Quaternion()).asQuaternion()); });
    field("euler", [&](const Json& v) { t.setLocalEulerAngles(codec_.Read(v, types::Vector3()).asVector3()); });
    field("scale", [&](const Json& v) { t.setLocalScale(codec_.Read(v, types::Vector3()).asVector3()); });
  }

  void ReadComponent(const Json& j, SceneObject& o) {
    const std::string where = " on '" + o.HierarchyPath() + "'";
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      Warn("a component entry needs a \"type\" name" + where);
      return;
    }
    CheckKeys(j, kComponentKeys, "a component" + where);
    const std::string& typeName = j["type"].get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type || !type->IsA(Component::StaticType()) || (!type->canCreate() && type != Transform::StaticType())) {
      Warn(fmt::format("unknown component type '{}'{}", typeName, where));
      return;
    }
    Component* c = type == Transform::StaticType() ? &o.transform() : o.AddComponent(type);
    if (!c) return;
    RegisterId(j, c);
    if (auto f = j.find("fields"); f != j.end()) AddPending(*f, *c, where);
  }

  void ReadInstance(const Json& j, SceneObject* parent) {
    const Json& pathJson = j["template"];
    std::string name = TextOr(j, "name", "", "a template instance");
    if (!pathJson.is_string()) {
      Warn(fmt::format("\"template\" of '{}' must be a path", name));
      return;
    }
    const std::string& path = pathJson.get_ref<const std::string&>();
    CheckKeys(j, kInstanceKeys, "the instance of '" + path + "'");
    Object* asset = world_.assets().Load(path);
    auto* source = dynamic_cast<Template*>(asset);
    if (!source) {
      Warn(fmt::format("template '{}' {}; its instance{} is left out", path,
                       asset ? "is not a template" : "could not be loaded", name.empty() ? "" : " '" + name + "'"));
      return;
    }
    SceneObject& o = world_.Instantiate(*source, parent);
    o.setName(name.empty() ? source->name() : name);
    RegisterId(j, &o);
    ReadCommon(j, o);
    TemplateInstanceInfo info{path, {}};
    if (auto ov = j.find("overrides"); ov != j.end()) {
      if (!ov->is_array()) Warn(fmt::format("'{}': \"overrides\" must be an array", o.HierarchyPath()));
      else
        for (const Json& entry : *ov) ReadOverride(entry, o, info);
    }
    TemplateInstances::Record(o, std::move(info));
  }

  void ReadOverride(const Json& j, SceneObject& root, TemplateInstanceInfo& info) {
    const std::string at = "an override of '" + root.HierarchyPath() + "'";
    if (!j.is_object()) {
      Warn(at + " must be a JSON object");
      return;
    }
    CheckKeys(j, kOverrideKeys, at);
    TemplateOverride ov;
    ov.path = TextOr(j, "path", "", at);
    ov.component = TextOr(j, "component", "", at);
    if (auto i = j.find("index"); i != j.end() && i->is_number_integer()) ov.index = i->get<int>();
    SceneObject* target = ov.path.empty() ? &root : root.Find(ov.path);
    if (!target) {
      Warn(fmt::format("{}: no object at '{}'", at, ov.path));
      return;
    }
    const TypeInfo* type = TypeRegistry::Get().Find(ov.component);
    Component* c = type ? target->GetComponent(type, ov.index) : nullptr;
    if (!c) {
      Warn(fmt::format("{}: '{}' has no component '{}'", at, target->HierarchyPath(), ov.component));
      return;
    }
    auto f = j.find("fields");
    if (f == j.end() || !f->is_object()) {
      Warn(at + ": \"fields\" must be an object");
      return;
    }
    for (auto it = f->begin(); it != f->end(); ++it) ov.fields.push_back(it.key());
    AddPending(*f, *c, " on '" + target->HierarchyPath() + "'");
    info.overrides.push_back(std::move(ov));
  }

  World& world_;
  std::string label_;
  JsonCodec codec_;
  std::unordered_map<int64_t, Object*> ids_;
  std::vector<Pending> pending_;
};

}  // namespace

void DataFiles::ReadScene(World& world, Scene& scene, const Json& doc, const std::string& label) {
  (void)scene;  // objects made while the world builds a scene go into it
  FileReader reader(world, label);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    reader.Error("a scene file needs an \"objects\" array");
    return;
  }
  reader.CheckKeys(doc, {"objects"}, "the scene");
  for (const Json& o : doc["objects"]) reader.ReadEntry(o, nullptr);
  reader.SetFields();
}

std::unique_ptr<Template> DataFiles::ReadTemplate(World& world, const Json& doc, const std::string& label) {
  FileReader reader(world, label);
  if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
    reader.Error("a template file needs a \"root\" object");
    return nullptr;
  }
  const Json& root = doc["root"];
  if (root.contains("template")) {
    reader.Error("the root of a template cannot be an instance of another template");
    return nullptr;
  }
  reader.CheckKeys(doc, {"root"}, "the template");
  std::unique_ptr<Template> t = world.MakeTemplate(StemOf(label));
  reader.ReadEntry(root, nullptr, &t->root());
  t->setName(t->root().name());
  reader.SetFields();
  return t;
}

std::unique_ptr<DataAsset> DataFiles::ReadDataAsset(World& world, const Json& doc, const std::string& label) {
  FileReader reader(world, label);
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
    reader.Error("a data asset file needs a \"type\" name");
    return nullptr;
  }
  reader.CheckKeys(doc, {"type", "name", "fields"}, "the data asset");
  const std::string& typeName = doc["type"].get_ref<const std::string&>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type || !type->IsA(DataAsset::StaticType()) || !type->canCreate()) {
    reader.Error(fmt::format("unknown data asset type '{}'", typeName));
    return nullptr;
  }
  std::unique_ptr<Reflected> made = type->Create();
  auto* asset = dynamic_cast<DataAsset*>(made.get());
  if (!asset) return nullptr;
  made.release();
  std::unique_ptr<DataAsset> owned(asset);
  std::string name = StemOf(label);
  if (auto n = doc.find("name"); n != doc.end()) {
    if (n->is_string()) name = n->get<std::string>();
    else reader.Warn("\"name\" must be a text");
  }
  asset->setName(name);
  if (auto f = doc.find("fields"); f != doc.end()) reader.codec().ReadFields(*f, *asset, " in '" + name + "'");
  return owned;
}

}  // namespace engine
