#pragma once
// Remote configuration of the primary analytics service: values set on the service's server, fetched
// by the game, and active once activated. The remote-configuration manager (NimbralManager) is its
// one caller, once per start-up:
//
//   SetSettingsAsync(Settings())   hands the current settings back unchanged, not awaited
//   FetchAsync(0, done)            a maximum cache age of 0 s: the server is asked every time
//   ActivateAsync()                once a fetch has succeeded, not awaited
//   ActiveValueCount()             at the completion and at the re-checks 0.5 s and 2 s after it
//   GetValue(key).AsNumber()       the eight capping keys in order, until one cannot be read
//
// Completions come later, on the service's own thread: hand their work to the main thread
// (MainThreadQueue) before touching the game. Values activated in an earlier process are active
// from the start, until newer ones are activated.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/reflect/type_macros.h"

namespace engine {

enum class FetchStatus { Success, Failure, Cancelled };
SKATE_DECLARE_ENUM(FetchStatus)

// Where a value comes from: the server (Remote), a default registered by the game (Default), or
// nowhere, for a key without a value (Static: empty text).
enum class RemoteValueSource { Static, Default, Remote };
SKATE_DECLARE_ENUM(RemoteValueSource)

struct RemoteConfigSettings {
  uint64_t minimumFetchIntervalMs = 12 * 60 * 60 * 1000;
  uint64_t fetchTimeoutMs = 30 * 1000;
  friend bool operator==(const RemoteConfigSettings&, const RemoteConfigSettings&) = default;
};

// A value that cannot be read as the asked type; what() is the text callers log.
class RemoteValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RemoteValue {
 public:
  RemoteValue() = default;
  RemoteValue(std::string text, RemoteValueSource source) : text_(std::move(text)), source_(source) {}

  const std::string& text() const { return text_; }
  RemoteValueSource source() const { return source_; }

  // The text as a decimal number (point as separator, optional sign, fraction and exponent; no
  // group separators, no infinities). Throws RemoteValueError for empty text and anything else.
  double AsNumber() const;
  // A whole decimal number that fits 64 bits; throws RemoteValueError otherwise.
  int64_t AsLong() const;
  // "true"/"false" (any letter case) or "1"/"0"; throws RemoteValueError otherwise.
  bool AsBool() const;

 private:
  std::string text_;
  RemoteValueSource source_ = RemoteValueSource::Static;
};

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  virtual RemoteConfigSettings Settings() = 0;
  virtual void SetSettingsAsync(const RemoteConfigSettings& settings, std::function<void()> done = {}) = 0;
  virtual void FetchAsync(double maxCacheAgeSeconds, std::function<void(FetchStatus)> completion) = 0;
  // Makes the latest fetched values the active ones; the completion tells whether anything changed.
  virtual void ActivateAsync(std::function<void(bool activated)> completion = {}) = 0;
  // The number of active values (0 without an active configuration). May throw.
  virtual size_t ActiveValueCount() = 0;
  // The active value of a key; empty text of source Static when it has none.
  virtual RemoteValue GetValue(const std::string& key) = 0;
};

}  // namespace engine
