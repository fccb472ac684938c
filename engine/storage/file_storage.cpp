/*
 * Builds the crash-safe write from POSIX calls in a fixed order: write the temporary file, sync
 * it, close it, rename it, then sync the folder. Renaming before the first sync could leave the
 * target's name on text that never reached the disk. Copies take the same path.
 */
#include "engine/storage/file_storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/storage/storage_error.h"

namespace engine::files {
namespace {

// Takes the error number as a value, since building the message could itself change errno.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file, int err) {
  throw StorageError(what + " " + file.string() + ": " + std::strerror(err));
}

// Closes on every way out.
struct Fd {
  int fd;
  ~Fd() {
    // A negative number means that opening failed or that the descriptor was closed by hand, as in
    // WriteDurable.
    if (fd >= 0) ::close(fd);
  }
};

// A rename changes the folder's entries, which need a sync of their own. A bare name such as
// "a.txt" has no parent path, so "." is synced.
void SyncFolderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd < 0) Fail("Cannot open the folder", folder, errno);
  if (::fsync(dir.fd) != 0) Fail("Cannot sync the folder", folder, errno);
}

std::filesystem::path TempFor(const std::filesystem::path& file, const std::filesystem::path& temp) {
  if (!temp.empty()) return temp;
  std::filesystem::path t = file;
  // Appends to the whole name, so "a.json" becomes "a.json.tmp" in the same folder; a rename
  // cannot cross file systems.
  t += ".tmp";
  return t;
}

}  // namespace

bool Exists(const std::filesystem::path& file) {
  std::error_code ec;
  // With an error code the lookup does not throw: a failed one gives false, as does a folder.
  return std::filesystem::is_regular_file(file, ec);
}

std::string Read(const std::filesystem::path& file) {
  Fd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) Fail("Cannot open", file, errno);
  std::string text;
  char buffer[1 << 14];
  for (;;) {
    ssize_t n = ::read(in.fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal interrupted the call before any data arrived, so it is tried again.
      if (errno == EINTR) continue;
      Fail("Cannot read", file, errno);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

void WriteDurable(const std::filesystem::path& file, std::string_view text) {
  Fd out{::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (out.fd < 0) Fail("Cannot create", file, errno);
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(out.fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write", file, errno);
    }
    // A write may take fewer bytes than asked: if 4096 of 10000 go out, the next round sends the
    // remaining 5904.
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(out.fd) != 0) Fail("Cannot sync", file, errno);
  int fd = out.fd;
  // Gives up ownership before closing, so the destructor cannot close the same number again, and a
  // failing close can still be reported.
  out.fd = -1;
  if (::close(fd) != 0) Fail("Cannot close", file, errno);
}

void Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) Fail("Cannot rename " + from.string() + " onto", to, errno);
  SyncFolderOf(to);
}

void WriteAtomic(const std::filesystem::path& file, std::string_view text, const std::filesystem::path& temp) {
  std::filesystem::path t = TempFor(file, temp);
  WriteDurable(t, text);
  Replace(t, file);
}

void CopyAtomic(const std::filesystem::path& from, const std::filesystem::path& to,
                const std::filesystem::path& temp) {
  // The source is read whole into memory first, so a failed read leaves the target untouched.
  WriteAtomic(to, Read(from), temp);
}

void Remove(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  if (ec) Fail("Cannot remove", file, ec.value());
}

}  // namespace engine::files
