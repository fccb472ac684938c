/*
 * Builds, copies and checks the two entry lists of a configuration. The add operations append
 * without judging what they are given; ValidateEntries is the separate pass that reports bad
 * entries. The lists hold shared pointers, so assigning one list to another shares its entries,
 * and CopyFrom has to allocate new ones to make the configurations independent.
 */
#include "game/foundation/apply/apply_data_config.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

bool ApplyDataConfig::ValidateEntries() const {
  // Starts true and is only ever cleared, so one call reports every bad entry, and a configuration
  // with no entries counts as valid.
  bool valid = true;
  for (const auto& e : fieldEntries) {
    if (e && e->IsValid()) continue;
    engine::Log::Warning(fmt::format("Invalid field entry: {}", e ? e->ToString() : std::string("null")), this);
    valid = false;
  }
  for (const auto& e : replaceEntries) {
    if (e && e->IsValid()) continue;
    engine::Log::Warning(fmt::format("Invalid replace entry: {}", e ? e->ToString() : std::string("null")), this);
    valid = false;
  }
  return valid;
}

void ApplyDataConfig::CopyFrom(const ApplyDataConfig* other) {
  if (!other) return;
  // Taken before clearing, so that copying a configuration from itself keeps its entries.
  FieldApplyList fields = other->fieldEntries;
  // Copies only the pointers, which is enough to keep the old entries alive through Clear when
  // `other` is this object.
  ReplaceChildList replaces = other->replaceEntries;
  std::string otherDescription = other->description;
  std::string otherVersion = other->version;
  Clear();
  // An empty slot stays an empty slot, so indexes match the source. The entry's copy constructor
  // leaves out its running state, so a copy made while the source is being applied starts idle.
  for (const auto& e : fields) fieldEntries.push_back(e ? std::make_shared<FieldApplyEntry>(*e) : nullptr);
  for (const auto& e : replaces) replaceEntries.push_back(e ? std::make_shared<ReplaceChildEntry>(*e) : nullptr);
  description = std::move(otherDescription);
  version = std::move(otherVersion);
}

void ApplyDataConfig::AddFieldEntry(const std::string& path, const std::string& componentType,
                                    const std::string& fieldName, const std::string& value,
                                    const std::string& objectRefPath) {
  fieldEntries.push_back(std::make_shared<FieldApplyEntry>(path, componentType, fieldName, value, objectRefPath));
}

void ApplyDataConfig::AddFieldEntry(const std::string& path, const std::string& componentType,
                                    const std::string& fieldName, const std::string& value,
                                    const std::string& objectRefPath, FieldApplyEntry::ReferencePathMode mode) {
  fieldEntries.push_back(std::make_shared<FieldApplyEntry>(path, componentType, fieldName, value, objectRefPath, mode));
}

void ApplyDataConfig::AddReplaceEntry(const std::string& childName, engine::Template* prefab) {
  replaceEntries.push_back(std::make_shared<ReplaceChildEntry>(childName, prefab));
}

// Leaves the description and version as they are; CopyFrom overwrites both itself.
void ApplyDataConfig::Clear() {
  fieldEntries.clear();
  replaceEntries.clear();
}

// The counts are list sizes, so empty slots are included.
std::string ApplyDataConfig::GetSummary() const {
  return "ApplyDataConfig '" + name() + "' v" + version + "\n" +
         fmt::format("Field Entries: {}\n", fieldEntries.size()) +
         fmt::format("Replace Entries: {}\n", replaceEntries.size()) + "Description: " + description;
}

void ApplyDataConfig::Bind(engine::TypeBuilder<ApplyDataConfig>& t) {
  t.Attr("CreateAssetMenu", engine::Value("ZIVO/Apply Data Config"));
  t.Field("fieldEntries", &ApplyDataConfig::fieldEntries);
  t.Field("replaceEntries", &ApplyDataConfig::replaceEntries);
  t.Field("description", &ApplyDataConfig::description);
  t.Field("version", &ApplyDataConfig::version);
}

SKATE_REGISTER_TYPE(ApplyDataConfig)
