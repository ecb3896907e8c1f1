/*
 * Exercises lookup through ordered search paths, creation of the writable folder and the message
 * for a bad resource root, on real files in a temporary directory made anew for each test. In the
 * lookup test the text of a file tells which folder it came from, so the string read back shows
 * which search path won. Relative search paths are resolved against the root given in SetUp().
 */
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp() replaces the X characters in place, so the template must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/quorvel-fileutils-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        files_.setResourceRoot(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& rel, const std::string& text) {
        fs::path p = fs::path(root_) / rel;
        // An ofstream does not create missing folders, so the parents have to exist before the
        // file is opened.
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    std::string root_;
    FileUtils files_;
};

TEST_F(FileUtilsTest, SetDirectoryShadowsAppendedPathsAndTheRootComesLast) {
    // Registered the way the launch does it: set directory, its fonts, then shared folders.
    files_.addSearchPath("M");
    files_.addSearchPath("M/BitmapFonts");
    files_.addSearchPath("csb");
    files_.addSearchPath("fonts");
    write("M/Common.png", "set");
    write("csb/Common.png", "shared");
    write("Common.png", "root");
    write("csb/Layout.csb", "layout");
    write("fonts/Layout.csb", "wrong");
    write("M/BitmapFonts/score.fnt", "font");
    write("only_root.txt", "r");

    EXPECT_EQ(files_.getStringFromFile("Common.png"), "set");
    EXPECT_EQ(files_.getStringFromFile("Layout.csb"), "layout");
    EXPECT_EQ(files_.fullPathForFilename("score.fnt"), root_ + "/M/BitmapFonts/score.fnt");
    EXPECT_EQ(files_.getStringFromFile("only_root.txt"), "r");
    EXPECT_EQ(files_.fullPathForFilename("missing.png"), "");
    EXPECT_FALSE(files_.isFileExist("M"));  // a directory is not a file
    EXPECT_TRUE(files_.getDataFromFile("missing.png").empty());

    // A path added in front wins over everything; changing paths drops cached answers.
    write("L/Common.png", "large");
    files_.addSearchPath("L", true);
    EXPECT_EQ(files_.getStringFromFile("Common.png"), "large");
    // This replaces the whole list, so L and M no longer count. The root still holds its own
    // Common.png, but it comes after csb.
    files_.setSearchPaths({"csb"});
    EXPECT_EQ(files_.getStringFromFile("Common.png"), "shared");

    // An absolute name is taken as given; a file that appears later is found (no stale miss).
    EXPECT_EQ(files_.fullPathForFilename(root_ + "/M/Common.png"), root_ + "/M/Common.png");
    // Asking before the file exists is deliberate: a remembered miss would make the second
    // question fail.
    EXPECT_FALSE(files_.isFileExist("later.txt"));
    write("csb/later.txt", "x");
    EXPECT_TRUE(files_.isFileExist("later.txt"));
}

TEST_F(FileUtilsTest, WritableDirectoryIsCreatedOwnerOnly) {
    std::string dir = root_ + "/data/nested/quorvel";
    files_.setWritablePath(dir);
    EXPECT_EQ(files_.getWritablePath(), dir + "/");
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits and leaves the permissions alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(FileUtilsTest, ResourceRootProblemNamesTheFolderAndWhatIsMissing) {
    write("fonts/face.ttf", "x");
    EXPECT_EQ(FileUtils::resourceRootProblem(root_, {"fonts/face.ttf"}), "");
    EXPECT_EQ(FileUtils::resourceRootProblem(root_ + "/nope", {"fonts/face.ttf"}),
              "no asset tree at " + root_ + "/nope (no such folder)");
    EXPECT_EQ(FileUtils::resourceRootProblem(root_ + "/fonts", {"fonts/face.ttf"}),
              root_ + "/fonts is not an asset tree (fonts/face.ttf is missing)");
    // A regular file in the folder's place gets the same answer as a missing folder, even with
    // nothing required inside it.
    EXPECT_EQ(FileUtils::resourceRootProblem(root_ + "/fonts/face.ttf", {}),
              "no asset tree at " + root_ + "/fonts/face.ttf (no such folder)");
}

}  // namespace
}  // namespace engine
