#pragma once
// A shared configuration: field values and child replacements that ApplyData applies to an object.
// It holds paths, never direct references into a scene, so that it can be cloned and aimed at a
// spawned copy (the level loader applies per-level clones). The running game only reads it; the
// editing operations below serve the configuration tools.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/apply/field_apply_entry.h"
#include "game/foundation/apply/replace_child_entry.h"

using FieldApplyList = std::vector<std::shared_ptr<FieldApplyEntry>>;      // a slot may be empty
using ReplaceChildList = std::vector<std::shared_ptr<ReplaceChildEntry>>;  // a slot may be empty

class ApplyDataConfig : public engine::DataAsset {
  SKATE_TYPE(ApplyDataConfig, engine::DataAsset)

 public:
  FieldApplyList fieldEntries;
  ReplaceChildList replaceEntries;
  std::string description;
  std::string version = "1.0";

  // Warns for every entry that is not valid (fields first, then replacements); true when all are.
  bool ValidateEntries() const;
  // Makes this configuration a copy of `other`: new entries with every stored field (the replacement
  // flags included), the description and the version. Nothing for nullptr.
  void CopyFrom(const ApplyDataConfig* other);
  void AddFieldEntry(const std::string& path, const std::string& componentType, const std::string& fieldName,
                     const std::string& value, const std::string& objectRefPath);
  void AddFieldEntry(const std::string& path, const std::string& componentType, const std::string& fieldName,
                     const std::string& value, const std::string& objectRefPath,
                     FieldApplyEntry::ReferencePathMode mode);
  void AddReplaceEntry(const std::string& childName, engine::Template* prefab);
  void Clear();
  std::string GetSummary() const;

  static void Bind(engine::TypeBuilder<ApplyDataConfig>& t);
};
