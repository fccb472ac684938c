/*
 * Builds the service settings from two JSON files, one laid over the other. Load reads the
 * authored asset, falls back to a default object when that gives none, then lets ApplyOverride
 * write the data folder's fields onto the same object. Both files pass through ReadSettingsFile,
 * which checks size and nesting before it parses. The Secret attributes set in Bind are what
 * SecretValues uses to pick out the keys and tokens.
 */
#include "engine/services/service_settings.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log/log.h"
#include "engine/reflect/asset_folder.h"
#include "engine/reflect/data_files.h"
#include "engine/reflect/json_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/service_text.h"
#include "engine/storage/data_folder.h"

namespace engine {
namespace {

// A settings file is small and flat: anything larger or deeper is not one.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxDepth = 3;  // the document, its fields, a field's value

void Warn(const std::string& text) { Log::Warning("[ServiceSettings] " + TextExcerpt(text, kMaxQuotedServiceText)); }
void Fail(const std::string& text) { Log::Error("[ServiceSettings] " + TextExcerpt(text, kMaxQuotedServiceText)); }

// A settings document, or nothing (logged) when it cannot be used. A missing file is logged only
// when it must exist. Failures name the place, never the text around it: it may be a secret.
std::optional<Json> ReadSettingsFile(const std::filesystem::path& file, const std::string& label, bool mustExist) {
  std::error_code ec;
  // The error_code overloads report through ec instead of throwing. A folder at this path counts
  // as missing too, since it is not a regular file.
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (mustExist) Fail(label + ": the file is missing");
    return std::nullopt;
  }
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  // The limit itself is allowed: 65536 bytes pass, 65537 do not.
  if (ec || size > kMaxFileBytes) {
    Fail(fmt::format("{}: not read (larger than {} bytes or unreadable)", label, kMaxFileBytes));
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // An empty file gets past this check: inserting no characters sets the fail bit of text, not of
  // in.
  if (!in) {
    Fail(label + ": cannot read the file");
    return std::nullopt;
  }
  const std::string content = text.str();
  // Done on the raw text, so a document that nests too deep is turned away before any tree is
  // built from it.
  if (JsonNestsDeeperThan(content, kMaxDepth)) {
    Fail(fmt::format("{}: {}", label, TooDeepMessage(kMaxDepth)));
    return std::nullopt;
  }
  // parse_error derives from Json::exception, so its handler has to come first, or the byte
  // position would be lost.
  try {
    return Json::parse(content);
  } catch (const Json::parse_error& e) {
    // The parser's own text quotes the token it stopped at, which may be a secret: only its place.
    Fail(fmt::format("{}: malformed JSON at byte {}", label, e.byte));
  } catch (const Json::exception&) {
    Fail(label + ": malformed JSON");
  }
  return std::nullopt;
}

void ApplyOverride(ServiceSettings& settings, const Json& doc, const std::string& label) {
  // contains has to come before doc["fields"]: on a const document, operator[] must not be given a
  // key that is absent.
  if (!doc.is_object() || !doc.contains("fields") || !doc["fields"].is_object()) {
    Fail(label + ": expected {\"type\": \"ServiceSettings\", \"fields\": {...}}");
    return;
  }
  // The type may be left out, so {"fields": {...}} alone is accepted; if present it must be
  // exactly the string ServiceSettings.
  if (auto t = doc.find("type"); t != doc.end() && (!t->is_string() || *t != "ServiceSettings")) {
    Fail(label + ": the file is not of the type ServiceSettings");
    return;
  }
  JsonCodec codec(PlainJsonReferences::Shared(), [&](const std::string& problem) { Warn(label + ": " + problem); });
  codec.ReadFields(doc["fields"], settings);
}

}  // namespace

// Header stands on the first field of a group. A key or token added here needs the Secret
// attribute, or SecretValues will leave it out.
void ServiceSettings::Bind(TypeBuilder<ServiceSettings>& t) {
  t.Field("VelSdkKey", &ServiceSettings::VelSdkKey).Attr("Secret").Header("ID ANDROID");
  t.Field("InterstitialAdUnitId", &ServiceSettings::InterstitialAdUnitId);
  t.Field("RewardedAdUnitId", &ServiceSettings::RewardedAdUnitId);
  t.Field("BannerAdUnitId", &ServiceSettings::BannerAdUnitId);
  t.Field("MRecAdUnitId", &ServiceSettings::MRecAdUnitId);
  t.Field("InterstitialAdUnitId_IOS", &ServiceSettings::InterstitialAdUnitId_IOS).Header("ID IOS");
  t.Field("RewardedAdUnitId_IOS", &ServiceSettings::RewardedAdUnitId_IOS);
  t.Field("BannerAdUnitId_IOS", &ServiceSettings::BannerAdUnitId_IOS);
  t.Field("MRecAdUnitId_IOS", &ServiceSettings::MRecAdUnitId_IOS);
  t.Field("AppOpenAdUnitId", &ServiceSettings::AppOpenAdUnitId).Header("ID AOA (App Open Ads)");
  t.Field("AppOpenAdUnitId_IOS", &ServiceSettings::AppOpenAdUnitId_IOS);
  t.Field("VantorDevKey", &ServiceSettings::VantorDevKey).Attr("Secret").Header("Vantor Configuration");
  t.Field("VantorDevKeyFallback", &ServiceSettings::VantorDevKeyFallback).Attr("Secret");
  t.Field("VantorIOSAppId", &ServiceSettings::VantorIOSAppId);
  t.Field("Android_KorrinToken", &ServiceSettings::Android_KorrinToken).Attr("Secret").Header("Korrin");
  t.Field("IOS_KorrinToken", &ServiceSettings::IOS_KorrinToken).Attr("Secret");
  t.Field("QuillonActivatorApiKey", &ServiceSettings::QuillonActivatorApiKey).Attr("Secret").Header("Quillon");
  t.Field("quillonApiKey", &ServiceSettings::quillonApiKey).Attr("Secret");
}

std::filesystem::path ServiceSettings::OverridePath() { return DataFolder::Path() / "settings" / "services.json"; }

std::unique_ptr<ServiceSettings> ServiceSettings::Load(World& world) {
  std::unique_ptr<ServiceSettings> settings;
  std::optional<std::string> authored = AssetFolder::FileOf(kAssetPath);
  if (std::optional<Json> doc = authored ? ReadSettingsFile(*authored, kAssetPath, true) : std::nullopt) {
    std::unique_ptr<DataAsset> asset = DataFiles::ReadDataAsset(world, *doc, kAssetPath);
    // The cast also gives null for a null asset, so a failed read falls through to the default
    // below. On success release gives up the object before settings takes it, which keeps a single
    // owner.
    if (auto* s = dynamic_cast<ServiceSettings*>(asset.get())) {
      asset.release();
      settings.reset(s);
    } else if (asset) {
      Fail(fmt::format("{}: the asset is a {}, not a ServiceSettings", kAssetPath, asset->type()->name()));
    }
  }
  if (!settings) {
    // The override is still applied to this object, so the data folder's file can supply the
    // fields alone.
    settings = std::make_unique<ServiceSettings>();
    settings->setName("ServiceSettings");
  }
  const std::filesystem::path file = OverridePath();
  if (std::optional<Json> doc = ReadSettingsFile(file, file.string(), false)) ApplyOverride(*settings, *doc, file.string());
  return settings;
}

// With only VelSdkKey = "a" and quillonApiKey = "b" set, the result holds those two values. The
// same value in two Secret fields comes twice.
std::vector<std::string> ServiceSettings::SecretValues() const {
  std::vector<std::string> values;
  for (const FieldInfo* f : type()->Fields())
    if (f->HasAttribute("Secret"))
      if (std::string v = f->get(this).asString(); !v.empty()) values.push_back(std::move(v));
  return values;
}

SKATE_REGISTER_TYPE(ServiceSettings)

}  // namespace engine
