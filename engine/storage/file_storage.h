#pragma once
// Whole-file reads and crash-safe writes. A write goes to a temporary file beside the target, is
// synced to disk, and is renamed over the target in one atomic step; so the target holds either its
// old text or the new one, never a part. Failures throw StorageError.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::files {

bool Exists(const std::filesystem::path& file);
// The whole file.
std::string Read(const std::filesystem::path& file);
// Writes `text` to `file` itself (replacing it) and syncs it; not atomic: a crash can leave a part.
void WriteDurable(const std::filesystem::path& file, std::string_view text);
// Renames `from` onto `to` atomically (replacing `to`) and syncs the folder so the rename lasts.
void Replace(const std::filesystem::path& from, const std::filesystem::path& to);
// Writes `text` through `temp` (default: `file` + ".tmp") and an atomic rename onto `file`.
void WriteAtomic(const std::filesystem::path& file, std::string_view text, const std::filesystem::path& temp = {});
// Copies `from` onto `to` the same crash-safe way.
void CopyAtomic(const std::filesystem::path& from, const std::filesystem::path& to,
                const std::filesystem::path& temp = {});
void Remove(const std::filesystem::path& file);  // nothing when missing

}  // namespace engine::files
