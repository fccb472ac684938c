/*
 * Checks the file functions against real files in a temporary folder. A write goes through a
 * sibling file ending in .tmp that is then renamed over the target, so the tests look at both
 * names after success, interruption and failure.
 */
#include "engine/storage/file_storage.h"

#include <gtest/gtest.h>

#include "engine/storage/storage_error.h"
#include "tests/support/temp_data_folder.h"

namespace {

namespace files = engine::files;

class FileStorageTest : public ::testing::Test {
 protected:
  std::filesystem::path Path(const char* name) const { return folder.path() / name; }
  skate::testing::TempDataFolder folder;
};

TEST_F(FileStorageTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  auto file = Path("save.json");
  files::WriteAtomic(file, "first");
  // A leftover temporary must neither block the next atomic write nor leak its text into the
  // result.
  files::WriteDurable(Path("save.json.tmp"), "stale part of an earlier write");
  files::WriteAtomic(file, "second");
  EXPECT_EQ(files::Read(file), "second");
  EXPECT_FALSE(files::Exists(Path("save.json.tmp")));

  files::CopyAtomic(file, Path("save.json.bak"), Path("save.json.bak.tmp"));
  EXPECT_EQ(files::Read(Path("save.json.bak")), "second");
  EXPECT_FALSE(files::Exists(Path("save.json.bak.tmp")));
}

TEST_F(FileStorageTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
  auto file = Path("save.json");
  files::WriteAtomic(file, "old document");
  // What a crash right after the temporary file is written leaves behind: the rename never happens.
  files::WriteDurable(Path("save.json.tmp"), "new docu");
  EXPECT_EQ(files::Read(file), "old document");
  // Doing the rename by hand shows that this step alone switches readers to the new content, even
  // when that content is cut short.
  files::Replace(Path("save.json.tmp"), file);
  EXPECT_EQ(files::Read(file), "new docu");
}

TEST_F(FileStorageTest, FailuresAreStorageErrorsNamingThePath) {
  auto missing = Path("no/such/folder/save.json");
  EXPECT_FALSE(files::Exists(missing));
  // The unary plus turns each lambda into a plain function pointer, giving the list one element
  // type.
  for (auto attempt : {+[](const std::filesystem::path& p) { files::Read(p); },
                       +[](const std::filesystem::path& p) { files::WriteAtomic(p, "x"); }}) {
    try {
      attempt(missing);
      ADD_FAILURE() << "no error for " << missing;
    } catch (const engine::StorageError& e) {
      EXPECT_NE(std::string(e.what()).find("no/such/folder"), std::string::npos) << e.what();
    }
  }
  // A failed write must not leave parent folders behind.
  EXPECT_FALSE(files::Exists(Path("no")));
}

}  // namespace
