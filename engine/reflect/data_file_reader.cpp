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
#include "engine/reflect/json_limits.h"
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

// The levels of a tree, its root included, counted without recursion so that any depth can be
// measured safely. `children(node, add)` calls add(child) for each child of a node.
template <class Node, class Children>
size_t TreeLevels(const Node& root, Children children) {
  size_t deepest = 0;
  std::vector<std::pair<const Node*, size_t>> open{{&root, 1}};
  while (!open.empty()) {
    const auto [node, depth] = open.back();
    open.pop_back();
    deepest = std::max(deepest, depth);
    const size_t below = depth + 1;
    children(*node, [&](const Node& child) { open.emplace_back(&child, below); });
  }
  return deepest;
}

// The deepest chain of object entries from `entry` down through "children", before it is read.
size_t EntryDepth(const Json& entry) {
  return TreeLevels(entry, [](const Json& j, auto add) {
    if (!j.is_object() || j.contains("template")) return;  // an instance's own children are not read
    auto c = j.find("children");
    if (c == j.end() || !c->is_array()) return;
    for (const Json& child : *c) add(child);
  });
}

size_t TreeDepth(const SceneObject& root) {
  return TreeLevels(root, [](const SceneObject& o, auto add) {
    for (const auto& c : o.children()) add(*c);
  });
}

std::string DeepHierarchyMessage() {
  return fmt::format("objects nest deeper than {} levels", kMaxHierarchyDepth);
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
      : world_(world), label_(TextExcerpt(label, 200)), codec_(*this, [this](const std::string& m) { Warn(m + FieldsAt()); }) {}

  void Warn(const std::string& text) const { Log::Warning("[DataFile] " + label_ + ": " + text); }
  void Error(const std::string& text) const { Log::Error("[DataFile] " + label_ + ": " + text); }
  const std::string& label() const { return label_; }
  JsonCodec& codec() { return codec_; }

  // Refuses entries whose chain of children is deeper than a scene may nest, before anything is made.
  bool HierarchyFits(const Json& entry) const {
    if (EntryDepth(entry) <= kMaxHierarchyDepth) return true;
    Error(DeepHierarchyMessage());
    return false;
  }

  // First pass: makes the object (or reuses `reuse`, a template's root) and everything below it.
  // `depth` is the level the object takes in the world (1 at the top); entries have been measured
  // (HierarchyFits), so the recursion is bounded. Where a message names an object, its path is built
  // then: building it for every object would cost the square of the depth.
  void ReadEntry(const Json& j, SceneObject* parent, size_t depth, SceneObject* reuse = nullptr) {
    if (!j.is_object()) {
      Warn(fmt::format("an object entry must be a JSON object, not {}", JsonExcerpt(j)));
      return;
    }
    if (j.contains("template") && !reuse) {
      ReadInstance(j, parent, depth);
      return;
    }
    std::string name = TextOr(j, "name", reuse ? reuse->name() : "New Object", "the object");
    SceneObject& o = reuse ? *reuse : world_.CreateObject(name, parent);
    if (reuse) o.setName(name);
    CheckKeys(j, kObjectKeys, [&] { return Quoted(o); });
    RegisterId(j, &o);
    ReadCommon(j, o);
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) Warn(Quoted(o) + ": \"components\" must be an array");
      else
        for (const Json& c : *it) ReadComponent(c, o);
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) Warn(Quoted(o) + ": \"children\" must be an array");
      else
        for (const Json& c : *it) ReadEntry(c, &o, depth + 1);
    }
  }

  // Second pass: every field, now that every id is known.
  void SetFields() {
    for (const Pending& p : pending_) {
      fieldsAt_ = p.at;
      codec_.ReadFields(*p.fields, *p.target);
    }
    fieldsAt_ = nullptr;
    pending_.clear();
  }

  // The fields of `target`, a component on `at`, set in the second pass.
  void AddPending(const Json& fields, Reflected& target, const SceneObject& at) {
    pending_.push_back({&fields, &target, &at});
  }

  // `what` names the entry, called only when a key is unknown.
  template <class Describe>
  void CheckKeys(const Json& j, std::initializer_list<const char*> known, Describe what) const {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) Warn(fmt::format("unknown key '{}' in {}", TextExcerpt(it.key()), what()));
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
    const int64_t id = codec_.Read(*r, types::Long()).asLong();
    auto found = ids_.find(id);
    if (found == ids_.end()) Fail(fmt::format("no object or component has the id {}", id));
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
      const int index = ReadIndex(j);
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
    const SceneObject* at;  // the object named in messages about these fields
  };

  static std::string Quoted(const SceneObject& o) { return "'" + TextEnding(o.HierarchyPath()) + "'"; }
  // The suffix of messages about the fields being set: " on 'Player/Body'".
  std::string FieldsAt() const { return fieldsAt_ ? " on " + Quoted(*fieldsAt_) : std::string(); }

  // A component's "index" among those of its type: 0 when absent; a number the file gives is read
  // whole and in range (Int32), never wrapped. Throws JsonValueError.
  int ReadIndex(const Json& j) {
    auto i = j.find("index");
    if (i == j.end()) return 0;
    try {
      return codec_.Read(*i, types::Int()).asInt();
    } catch (const JsonValueError& e) {
      Fail(fmt::format("\"index\": {}", e.what()));
    }
  }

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
      Warn(fmt::format("the id of '{}' must be a whole number, not {}", TextExcerpt(o->name()), JsonExcerpt(*it)));
      return;
    }
    int64_t id = 0;
    try {
      id = codec_.Read(*it, types::Long()).asLong();
    } catch (const JsonValueError& e) {
      Warn(fmt::format("the id of '{}': {}", TextExcerpt(o->name()), e.what()));
      return;
    }
    if (!ids_.emplace(id, o).second)
      Warn(fmt::format("the id {} is used twice; '{}' keeps the first", id, TextExcerpt(o->name())));
  }

  // Active flag, layer, tag, static flag and pose.
  void ReadCommon(const Json& j, SceneObject& o) {
    auto field = [&](const char* key, auto apply) {
      auto it = j.find(key);
      if (it == j.end()) return;
      try {
        apply(*it);
      } catch (const JsonValueError& e) {
        Warn(fmt::format("{}: \"{}\": {}", Quoted(o), key, e.what()));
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
        if (layer < 0) Fail(fmt::format("unknown layer '{}'", TextExcerpt(v.get_ref<const std::string&>())));
      } else if (v.is_number_integer()) {
        // Read whole before the range test: narrowing first would take 4294967300 for layer 4.
        const int64_t number = codec_.Read(v, types::Long()).asLong();
        if (number < 0 || number >= Layers::kCount) Fail(fmt::format("a layer is from 0 to 31, not {}", number));
        layer = static_cast<int>(number);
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
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      Warn("a component entry needs a \"type\" name on " + Quoted(o));
      return;
    }
    CheckKeys(j, kComponentKeys, [&] { return "a component on " + Quoted(o); });
    const std::string& typeName = j["type"].get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type || !type->IsA(Component::StaticType()) || (!type->canCreate() && type != Transform::StaticType())) {
      Warn(fmt::format("unknown component type '{}' on {}", TextExcerpt(typeName), Quoted(o)));
      return;
    }
    Component* c = type == Transform::StaticType() ? &o.transform() : o.AddComponent(type);
    if (!c) return;
    RegisterId(j, c);
    if (auto f = j.find("fields"); f != j.end()) AddPending(*f, *c, o);
  }

  void ReadInstance(const Json& j, SceneObject* parent, size_t depth) {
    const Json& pathJson = j["template"];
    std::string name = TextOr(j, "name", "", "a template instance");
    if (!pathJson.is_string()) {
      Warn(fmt::format("\"template\" of '{}' must be a path", TextExcerpt(name)));
      return;
    }
    const std::string& path = pathJson.get_ref<const std::string&>();
    CheckKeys(j, kInstanceKeys, [&] { return "the instance of '" + TextExcerpt(path) + "'"; });
    Object* asset = world_.assets().Load(path);
    auto* source = dynamic_cast<Template*>(asset);
    const char* refused = !asset ? "could not be loaded" : !source ? "is not a template" : nullptr;
    // Placed here, the template's objects would reach below the deepest level a scene may nest.
    if (source && depth - 1 + TreeDepth(source->root()) > kMaxHierarchyDepth) refused = "would nest objects too deep";
    if (refused) {
      Warn(fmt::format("template '{}' {}; its instance{} is left out", TextExcerpt(path), refused,
                       name.empty() ? "" : " '" + TextExcerpt(name) + "'"));
      return;
    }
    SceneObject& o = world_.Instantiate(*source, parent);
    o.setName(name.empty() ? source->name() : name);
    RegisterId(j, &o);
    ReadCommon(j, o);
    TemplateInstanceInfo info{path, {}};
    if (auto ov = j.find("overrides"); ov != j.end()) {
      if (!ov->is_array()) Warn(Quoted(o) + ": \"overrides\" must be an array");
      else
        for (const Json& entry : *ov) ReadOverride(entry, o, info);
    }
    TemplateInstances::Record(o, std::move(info));
  }

  // Overrides are few (one per changed component), so their messages' paths are built up front.
  void ReadOverride(const Json& j, SceneObject& root, TemplateInstanceInfo& info) {
    const std::string at = "an override of " + Quoted(root);
    if (!j.is_object()) {
      Warn(at + " must be a JSON object");
      return;
    }
    CheckKeys(j, kOverrideKeys, [&] { return at; });
    TemplateOverride ov;
    ov.path = TextOr(j, "path", "", at);
    ov.component = TextOr(j, "component", "", at);
    try {
      ov.index = ReadIndex(j);
    } catch (const JsonValueError& e) {
      Warn(fmt::format("{}: {}", at, e.what()));
      return;
    }
    SceneObject* target = ov.path.empty() ? &root : root.Find(ov.path);
    if (!target) {
      Warn(fmt::format("{}: no object at '{}'", at, TextExcerpt(ov.path)));
      return;
    }
    const TypeInfo* type = TypeRegistry::Get().Find(ov.component);
    Component* c = type ? target->GetComponent(type, ov.index) : nullptr;
    if (!c) {
      Warn(fmt::format("{}: {} has no component '{}'", at, Quoted(*target), TextExcerpt(ov.component)));
      return;
    }
    auto f = j.find("fields");
    if (f == j.end() || !f->is_object()) {
      Warn(at + ": \"fields\" must be an object");
      return;
    }
    for (auto it = f->begin(); it != f->end(); ++it) ov.fields.push_back(it.key());
    AddPending(*f, *c, *target);
    info.overrides.push_back(std::move(ov));
  }

  World& world_;
  std::string label_;
  JsonCodec codec_;
  std::unordered_map<int64_t, Object*> ids_;
  std::vector<Pending> pending_;
  const SceneObject* fieldsAt_ = nullptr;  // while the second pass sets the fields of a component on it
};

}  // namespace

void DataFiles::ReadScene(World& world, Scene& scene, const Json& doc, const std::string& label) {
  (void)scene;  // objects made while the world builds a scene go into it
  FileReader reader(world, label);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    reader.Error("a scene file needs an \"objects\" array");
    return;
  }
  reader.CheckKeys(doc, {"objects"}, [] { return "the scene"; });
  const Json& objects = doc["objects"];
  for (const Json& o : objects)
    if (!reader.HierarchyFits(o)) return;
  for (const Json& o : objects) reader.ReadEntry(o, nullptr, 1);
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
  reader.CheckKeys(doc, {"root"}, [] { return "the template"; });
  if (!reader.HierarchyFits(root)) return nullptr;
  std::unique_ptr<Template> t = world.MakeTemplate(StemOf(label));
  reader.ReadEntry(root, nullptr, 1, &t->root());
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
  reader.CheckKeys(doc, {"type", "name", "fields"}, [] { return "the data asset"; });
  const std::string& typeName = doc["type"].get_ref<const std::string&>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type || !type->IsA(DataAsset::StaticType()) || !type->canCreate()) {
    reader.Error(fmt::format("unknown data asset type '{}'", TextExcerpt(typeName)));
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
  if (auto f = doc.find("fields"); f != doc.end()) reader.codec().ReadFields(*f, *asset, " in '" + TextExcerpt(name) + "'");
  return owned;
}

}  // namespace engine
