// The builder's commands as the build runs them: a failing step exits non-zero and leaves no
// output behind, so the next build runs it again instead of taking a broken file as done.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/assetpack/Image.h"
#include "tools/assetpack/Subprocess.h"

namespace quorvel::assetpack {
namespace {

namespace fs = std::filesystem;

// Gives each test a new folder with one drawable SVG, one broken SVG, one bad sound script and an
// empty out folder. The process id in the name keeps test processes that run at the same time
// apart.
class ToolCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quorvel_tool_" + std::to_string(getpid()));
        // A run that died before TearDown can leave a folder under a process id that is later
        // reused, and outIsEmpty needs a clean start.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
        write(
            "good.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><rect width="8" height="6" fill="#FFC83D"/></svg>)");
        // The tag is cut off before its closing bracket, so this is not well-formed XML.
        write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\"");
        write("bad.sox", "synth 0.1 nosuchwave 440\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // This overload of is_empty throws when the folder is missing, so a command that deleted out
    // does not pass as having left it empty.
    bool outIsEmpty() const { return fs::is_empty(dir_ / "out"); }

    fs::path dir_;
};

TEST_F(ToolCommands, FailedStepsLeaveNoOutput) {
    const std::string tool = QUORVEL_ASSETPACK_PATH;
    // The first two sheets name a good picture before the bad one, so a command that wrote results
    // as it went along would leave something behind.
    const std::vector<std::vector<std::string>> failing{
        {tool, "sheet", "--name", "S", "--scale", "1", "--out-dir", path("out"), path("good.svg"),
         path("broken.svg")},
        {tool, "sheet", "--name", "S", "--scale", "1", "--out-dir", path("out"), path("good.svg"),
         path("missing.svg")},
        {tool, "picture", "--scale", "2", "--out", path("out/p.png"), path("broken.svg")},
        {tool, "sound", "--out", path("out/s.ogg"), path("bad.sox")},
        {tool, "font", "--out", path("out/f.ttf"), "Quorvel No Such Family 4711"},
        {tool, "sheet", "--name", "S", "--scale", "0", "--out-dir", path("out"), path("good.svg")},
        {tool, "nonsense"},
    };
    // The cases share one out folder that is not emptied between them, so a leftover from one case
    // also fails the later ones.
    for (const auto& argv : failing) {
        EXPECT_NE(runProgram(argv), 0) << argv[1];
        EXPECT_TRUE(outIsEmpty()) << argv[1] << " left a file behind";
    }
}

TEST_F(ToolCommands, PictureIsRenderedAtTheSetScale) {
    ASSERT_EQ(runProgram({QUORVEL_ASSETPACK_PATH, "picture", "--scale", "2.5", "--out",
                          path("out/p.png"), path("good.svg")}),
              0);
    ASSERT_EQ(runProgram({QUORVEL_ASSETPACK_PATH, "sheet", "--name", "S", "--scale", "2.5",
                          "--out-dir", path("out"), path("good.svg")}),
              0);
    const Image picture = loadPng(path("out/p.png"));
    // 8 by 6 at scale 2.5 is 20 by 15; a scale cut down to 2 would give 16 by 12.
    EXPECT_EQ(picture.width, 20);
    EXPECT_EQ(picture.height, 15);
    EXPECT_TRUE(fs::exists(dir_ / "out/S.png"));
    EXPECT_TRUE(fs::exists(dir_ / "out/S.plist"));
}

}  // namespace
}  // namespace quorvel::assetpack
