/*
 * Checks how the folders for saved state and for pictures are found from the environment and the
 * desktop's user-dirs text. The text parser is tested alone on strings, with the home folder
 * passed in. The other tests run against real folders: a fixture points HOME into a temporary
 * tree, and each test then adds the variables, files or obstacles it needs before asking for a
 * folder. The environment belongs to the whole process, so the fixture puts it back after each
 * test.
 */
#include "pictures/user_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

TEST(UserFolders, PicturesDirFromUserDirs) {
  struct Case {
    const char* text;
    // An empty string means the text gave no usable entry.
    const char* expected;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/pics\"\n", "/srv/pics"},
      {"XDG_PICTURES_DIR=\"$HOME\"", "/home/ann"},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},   // not $HOME
      {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},      // relative: ignored
      {"XDG_PICTURES_DIR=\"$HOME/unclosed\n", ""},  // no closing quote
      {"#XDG_PICTURES_DIR=\"/srv/pics\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(userFolders::picturesDirFromUserDirs(c.text, "/home/ann"), c.expected) << c.text;
}

class UserFoldersInHome : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's tree; the
    // removal below clears what an earlier run with the same id left.
    root = std::filesystem::temp_directory_path() / ("velmora-folders-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "home");
    for (const char* name : {"HOME", "XDG_STATE_HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      // nullopt records a variable that was not set, as distinct from one set to an empty string,
      // so that TearDown can unset it again.
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("HOME", (root / "home").c_str(), 1);
  }
  // Runs after a failed ASSERT too, so neither the changed HOME nor the tree outlives the test.
  void TearDown() override {
    for (const auto& [name, value] : saved)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(UserFoldersInHome, StateFolderIsCreatedUnderHomeOrXdgStateHome) {
  std::string folder, error;
  ASSERT_TRUE(userFolders::stateFolder(folder, error)) << error;
  EXPECT_EQ(folder, (root / "home/.local/state/velmora").string());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  struct stat status;
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  // The mask drops the file type bits and leaves the permissions: the owner alone has access.
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
  ASSERT_TRUE(userFolders::stateFolder(folder, error)) << error;
  // XDG_STATE_HOME takes the place of the whole home/.local/state part, so only the last name is
  // added to it.
  EXPECT_EQ(folder, (root / "state/velmora").string());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(UserFoldersInHome, PicturesFolderFollowsUserDirs) {
  std::filesystem::create_directories(root / "home/.config");
  // The unnamed stream closes at the end of the statement, so the text is in the file before
  // picturesFolder is called.
  std::ofstream(root / "home/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  std::string folder, error;
  ASSERT_TRUE(userFolders::picturesFolder(folder, error)) << error;
  EXPECT_EQ(folder, (root / "home/Bilder/Velmora").string());
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  // Home itself as the pictures folder, or no user-dirs at all: ~/Pictures.
  std::ofstream(root / "home/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME\"\n";
  ASSERT_TRUE(userFolders::picturesFolder(folder, error)) << error;
  EXPECT_EQ(folder, (root / "home/Pictures/Velmora").string());
  std::filesystem::remove(root / "home/.config/user-dirs.dirs");
  ASSERT_TRUE(userFolders::picturesFolder(folder, error)) << error;
  EXPECT_EQ(folder, (root / "home/Pictures/Velmora").string());
}

TEST_F(UserFoldersInHome, AFileInTheWayOrNoHomeIsAFault) {
  // A plain file sits where .local has to be a folder; the message names that path, not the full
  // one asked for.
  std::ofstream(root / "home/.local") << "not a folder";
  std::string folder, error;
  EXPECT_FALSE(userFolders::stateFolder(folder, error));
  EXPECT_EQ(error, (root / "home/.local").string() + ": not a folder");

  ::setenv("HOME", "relative/home", 1);
  EXPECT_FALSE(userFolders::picturesFolder(folder, error));
  EXPECT_NE(error.find("no home folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora
