/*
 * Runs the layout checker over a small asset tree built afresh in the temp folder for each test.
 * One test checks a valid layout file through checkAll, one feeds broken texts to checkText and
 * compares the messages, and one runs the command-line tool to see its exit status. The layouts
 * refer to assets by bare name, so the result of each check depends on what SetUp wrote into the
 * tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/layout/LayoutChecker.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// A small asset tree: one sheet with one frame in both sets, one bitmap font in both sets,
// one picture file only in M, one TrueType file and one particle file.
class LayoutCheckerTest : public ::testing::Test {
  protected:
    // The process id and test name in the folder name keep tests that run at the same time apart.
    // Anything left under the same name is removed first, since a stray file could satisfy a
    // reference that should be missing.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("layoutcheck_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // Common_bear1.png exists only as a frame named in this sheet, not as a file, so layouts
        // that use it show that sheet frames count as pictures.
        const char* sheet =
            R"(<?xml version="1.0"?><plist version="1.0"><dict><key>frames</key><dict>
            <key>Common_bear1.png</key><dict><key>frame</key><string>{{2,2},{10,10}}</string></dict>
            </dict></dict></plist>)";
        for (const char* set : {"M", "L"}) {
            write(std::string(set) + "/Common.plist", sheet);
            write(std::string(set) + "/BitmapFonts/white_yellow.fnt",
                  "common lineHeight=10\npage id=0 file=\"a.png\"\n");
        }
        write("M/only_in_m.png", "x");
        write("fonts/round.ttf", "x");
        write("Particles/sparkle.plist", "x");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // checker reads it.
    void write(const std::string& rel, const std::string& text) {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Children are spliced in as raw JSON, several objects separated by commas. The root is named
    // UI, which is why the expected messages start their node paths with "UI".
    static std::string layout(const std::string& children, const std::string& timeline = "") {
        return R"({"layout": 1, "root": {"name": "UI", "children": [)" + children + "]}" +
               (timeline.empty() ? "" : ", \"timeline\": " + timeline) + "}";
    }

    fs::path root_;
};

TEST_F(LayoutCheckerTest, AcceptsASoundLayout) {
    // Two nodes are called Bear, which is allowed because they have different parents. The track
    // reaches the inner one as Box/Bear, without the root's name.
    write("csb/Test/Good.csb",
          layout(R"(
        {"kind": "Sprite", "name": "Bear", "image": "Common_bear1.png"},
        {"kind": "TextBMFont", "name": "Score", "font": "white_yellow.fnt", "text": "1,234"},
        {"kind": "Text", "name": "Tip", "font": "round.ttf", "text": "こんにちは"},
        {"kind": "ParticleSystem", "name": "Fx", "file": "sparkle.plist"},
        {"kind": "Node", "name": "Box", "children": [{"name": "Bear"}]})",
                 R"({"duration": 10, "tracks": [{"node": "Box/Bear", "property": "opacity",
                                          "keys": [{"frame": 0, "value": 0}]}]})"));
    LayoutChecker checker(root_.string());
    int files = 0;
    auto problems = checker.checkAll(&files);
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(files, 1);
}

TEST_F(LayoutCheckerTest, RejectsEachKindOfError) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Each text has exactly one fault, so exactly one problem is expected back. The font path that
    // climbs out with ".." must be reported as missing, whether or not such a file exists on the
    // machine.
    const Case cases[] = {
        {layout(R"({"kind": "Buton", "name": "OK"})"), "UI/OK: unknown kind \"Buton\""},
        {layout(R"({"kind": "Sprite", "name": "Bee", "image": "Common_bee9.png"})"),
         "UI/Bee: missing image picture \"Common_bee9.png\""},
        // A loose picture must exist for every resource set.
        {layout(R"({"kind": "ImageView", "name": "Pic", "image": "only_in_m.png"})"),
         "missing image picture"},
        {layout(
             R"({"kind": "Button", "name": "B", "normal": "Common_bear1.png", "pressed": "nope.png"})"),
         "UI/B: missing pressed picture \"nope.png\""},
        {layout(R"({"kind": "TextBMFont", "name": "S", "font": "pink.fnt"})"),
         "missing bitmap font \"pink.fnt\""},
        {layout(R"({"kind": "Text", "name": "T", "font": "../../etc/passwd"})"), "missing font"},
        {layout(R"({"kind": "ParticleSystem", "name": "P", "file": "smoke.plist"})"),
         "missing particle file"},
        {layout(R"({"name": "Twin"}, {"name": "Twin"})"), "UI: two children are named \"Twin\""},
        {layout(R"({"name": "A"})",
                R"({"duration": 5, "tracks": [{"node": "A/Gone", "property": "rotation",
                                        "keys": [{"frame": 0, "value": 0}]}]})"),
         "timeline: no node \"A/Gone\""},
        {"{not json", "not valid JSON"},
    };
    LayoutChecker checker(root_.string());
    for (const auto& c : cases) {
        auto problems = checker.checkText(c.text, "X.csb");
        // Stops the test on a wrong count, since the lines below index the first problem.
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
        // rfind with position 0 matches only at the start, so this tests for a prefix.
        EXPECT_EQ(problems[0].rfind("X.csb: ", 0), 0u) << problems[0];
    }
}

TEST_F(LayoutCheckerTest, ToolFailsTheBuildOnABrokenLayout) {
    write("csb/Broken.csb", layout(R"({"kind": "Sprite", "name": "Bee", "image": "nope.png"})"));
    // Leak detection is turned off so that a leak report in a sanitizer build cannot change the
    // exit status, which is all this test looks at.
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + QUORVEL_BIN_DIR +
                      "/quorvel-layoutcheck' '" + root_.string() + "' 2>/dev/null";
    // Without this check a missing tool would pass the first expectation, because the shell also
    // returns a non-zero status for a command it cannot find.
    if (!fs::exists(std::string(QUORVEL_BIN_DIR) + "/quorvel-layoutcheck"))
        GTEST_SKIP() << "tool not built";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    // With the broken file gone the same command must succeed, which ties the earlier failure to
    // that file alone.
    fs::remove(root_ / "csb/Broken.csb");
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
}  // namespace engine
