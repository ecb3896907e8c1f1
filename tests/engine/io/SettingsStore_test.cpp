/*
 * Tests the JSON settings file from outside: values written by one store are read by another on
 * the same path, hand-made contents are given to the constructor, and child processes die while
 * flushing. A file that cannot be read exactly is moved aside with its bytes intact, the store
 * then answers with defaults, and getSetAsidePath() tells where the copy went. The crash tests put
 * one generation number under a hundred keys, so that a complete old or new file can be told from
 * a mixture.
 */
#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/io/SettingsStoreFile.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quorvel-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        file_ = dir_ + "/" + SettingsStore::kFileName;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void spit(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Collects the names into a finished list, so the callers can delete the files without
    // disturbing a directory iterator that is still running.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        return names;
    }

    std::string dir_;
    std::string file_;
};

TEST_F(SettingsStoreTest, EveryTypeComesBackExactlyFromTheFile) {
    // The explicit length 10 keeps the embedded NUL and the six characters after it; without it
    // the string would stop at "nul".
    const std::string awkward =
        std::string("line1\nline2\r\n\t\"quoted\" \\back\\ ゲスト 毎週月曜0時頃更新 ") +
        std::string("nul\0inside", 10);
    {
        SettingsStore s(file_);
        s.setBoolForKey("seConfig", false);
        s.setIntegerForKey("min", std::numeric_limits<int>::min());
        s.setIntegerForKey("max", std::numeric_limits<int>::max());
        s.setFloatForKey("tenth", 0.1f);
        s.setFloatForKey("tiny", std::numeric_limits<float>::denorm_min());
        s.setFloatForKey("big", std::numeric_limits<float>::max());
        s.setFloatForKey("inf", std::numeric_limits<float>::infinity());
        s.setDoubleForKey("third", 1.0 / 3.0);
        s.setDoubleForKey("small", 1e-300);
        // The extremes of double: the store's own numbers never look damaged to its reader.
        s.setDoubleForKey("subnormal", std::numeric_limits<double>::denorm_min());
        // This is a hundred times the smallest subnormal, written with more digits than so small a
        // value can carry.
        s.setDoubleForKey("subnormalWide", 4.9406564584124654e-322);
        s.setDoubleForKey("largest", -std::numeric_limits<double>::max());
        s.setStringForKey("text", awkward);
        s.setStringForKey("empty", "");
        s.setStringForKey("key with \"quotes\"\n", "v");
        ASSERT_TRUE(s.flush());
    }
    SettingsStore r(file_);
    EXPECT_TRUE(r.getSetAsidePath().empty());
    // The default is the opposite of the stored false, so a lost key would show.
    EXPECT_FALSE(r.getBoolForKey("seConfig", true));
    EXPECT_EQ(r.getIntegerForKey("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(r.getIntegerForKey("max"), std::numeric_limits<int>::max());
    // Bit-exact: single precision must not pick up double rounding on the way.
    for (auto [key, want] : {std::pair{"tenth", 0.1f},
                             {"tiny", std::numeric_limits<float>::denorm_min()},
                             {"big", std::numeric_limits<float>::max()},
                             {"inf", std::numeric_limits<float>::infinity()}}) {
        // Comparing bytes is stricter than ==, and a float that went through decimal text must
        // return with the same bits.
        float got = r.getFloatForKey(key);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << key << " " << got;
    }
    EXPECT_EQ(r.getDoubleForKey("third"), 1.0 / 3.0);
    EXPECT_EQ(r.getDoubleForKey("small"), 1e-300);
    EXPECT_EQ(r.getDoubleForKey("subnormal"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(r.getDoubleForKey("subnormalWide"), 4.9406564584124654e-322);
    EXPECT_EQ(r.getDoubleForKey("largest"), -std::numeric_limits<double>::max());
    EXPECT_EQ(r.getStringForKey("text"), awkward);
    // An empty string is a stored value, not an absent one, so the default must not take its
    // place.
    EXPECT_TRUE(r.hasKey("empty"));
    EXPECT_EQ(r.getStringForKey("empty", "default"), "");
    EXPECT_EQ(r.getStringForKey("key with \"quotes\"\n"), "v");
    // The file stays readable text with the Japanese as it is.
    EXPECT_NE(slurp(file_).find("ゲスト"), std::string::npos);
}

TEST_F(SettingsStoreTest, AbsentAndMismatchedKeysAnswerTheDefault) {
    SettingsStore s(file_);
    EXPECT_TRUE(s.getBoolForKey("bgmConfig", true));
    EXPECT_EQ(s.getIntegerForKey("selfRanking", 9999), 9999);
    EXPECT_EQ(s.getStringForKey("userID"), "");
    s.setStringForKey("name", "ゲスト");
    s.setIntegerForKey("coins", 1000);
    s.setDoubleForKey("huge", 1e300);
    EXPECT_EQ(s.getIntegerForKey("name", -1), -1);
    EXPECT_EQ(s.getStringForKey("coins", "x"), "x");
    // 1e300 is outside the range of int, so the caller's default is returned instead of a
    // truncated number. The other direction loses nothing: the integer 1000 is readable as a
    // double.
    EXPECT_EQ(s.getIntegerForKey("huge", 5), 5);
    EXPECT_EQ(s.getDoubleForKey("coins"), 1000.0);
    s.deleteValueForKey("coins");
    EXPECT_EQ(s.getIntegerForKey("coins", 3), 3);
}

TEST_F(SettingsStoreTest, CorruptFileReadsAsDefaultsAndIsKeptAside) {
    std::string valid;
    {
        SettingsStore s(file_);
        s.setIntegerForKey("userCoins", 1234);
        s.setStringForKey("userID", "u-1");
        ASSERT_TRUE(s.flush());
        valid = slurp(file_);
    }
    // The list runs from broken text to well-formed JSON of the wrong shape. An entry must hold
    // exactly one typed value, a key may not repeat, format must be 1 and values must be an
    // object. The garbage string passes its length of 11 because it begins with a NUL.
    const std::vector<std::string> corrupt = {
        "",
        valid.substr(0, valid.size() / 2),
        "not json at all",
        std::string("\x00\xff\xfe garbage", 11),
        R"({"format":1,"values":{"userCoins":{"int":"1234"}}})",
        R"({"format":1,"values":{"userCoins":{"int":1.5}}})",
        R"({"format":1,"values":{"userCoins":{"int":1,"string":"x"}}})",
        R"({"format":1,"values":{"userCoins":{}}})",
        R"({"format":1,"values":{"userCoins":{"int":[1234]}}})",
        R"({"format":1,"values":{"userCoins":{"int":null}}})",
        R"({"format":1,"format":1,"values":{"userCoins":{"int":1}}})",
        R"({"format":1,"values":{"userCoins":{"int":1}}} trailing)",
        R"({"format":1,"values":[]})",
        R"({"format":2,"values":{}})",
        R"([1,2,3])",
        // A relaxed infinity with an exponent once overran the JSON reader's buffer.
        R"({"format":1,"values":{"userCoins":{"float":InfinityE0081}}})",
        "InfinityE0081,66,6666660000i",
        // Digits far below the smallest double: not a number the store can hold exactly.
        R"({"format":1,"values":{"userCoins":{"double":0.0000000018446744073E-333}}})",
        R"({"format":1,"values":{"userCoins":{"double":128.74836467836484838364836483643636483648e-336}}})",
    };
    for (const auto& bytes : corrupt) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        // The folder is emptied first, so a copy kept for the previous case cannot be mistaken for
        // this one's.
        for (const auto& name : filesInDir()) fs::remove(dir_ + "/" + name);
        spit(file_, bytes);

        SettingsStore s(file_);
        EXPECT_FALSE(s.hasKey("userCoins"));
        EXPECT_EQ(s.getIntegerForKey("userCoins", 7), 7);
        EXPECT_TRUE(s.getBoolForKey("userFirstPlay", true));
        ASSERT_FALSE(s.getSetAsidePath().empty());
        // The kept copy must match byte for byte, so that whatever was in the damaged file can
        // still be examined.
        EXPECT_EQ(slurp(s.getSetAsidePath()), bytes);
        // The damaged file was moved and not copied, which leaves its old path free for the next
        // flush.
        EXPECT_FALSE(fs::exists(file_));

        // A later flush writes a fresh store and leaves the kept copy alone.
        s.setIntegerForKey("userCoins", 1);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(slurp(s.getSetAsidePath()), bytes);
        EXPECT_EQ(SettingsStore(file_).getIntegerForKey("userCoins"), 1);
    }
}

// Numbers a damaged or hand-edited file may hold: each is read exactly as its text says, or
// the file is kept aside as damaged. Never a different number.
TEST_F(SettingsStoreTest, NumbersReadExactlyOrTheFileIsSetAside) {
    struct Case {
        const char* type;
        std::string text;
        std::optional<double> want;  // empty: the file is set aside
    };
    // Seventy digits are far more than the 17 that identify a double, so the reader has to round
    // from the full text. The wanted values are the compiler's own conversion of the same digits.
    const std::string mantissa70 =
        "1234567890123456789012345678901234567890123456789012345678901234567890";
    // Overflow and underflow both count as damage: 1.8E308 is above the largest double, and 1E-400
    // would collapse to zero, whereas 0E100 really is zero. An int must be plain digits within
    // range, so 1e2 and 1.0 are refused although both are whole. A float has its own narrower
    // limits, so 3.5e38 and 1e-50 are refused although a double could hold them.
    const std::vector<Case> cases = {
        {"double", "0E100", 0.0},
        {"double", "-0", -0.0},
        {"double", "10E308", std::nullopt},
        {"double", "9.9E308", std::nullopt},
        {"double", "1.8E308", std::nullopt},
        {"double", "-1.8E308", std::nullopt},
        {"double", "1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"double", mantissa70,
         1234567890123456789012345678901234567890123456789012345678901234567890.0},
        {"double", "0." + mantissa70,
         0.1234567890123456789012345678901234567890123456789012345678901234567890},
        {"double", mantissa70 + "E-300",
         1234567890123456789012345678901234567890123456789012345678901234567890E-300},
        {"double", "4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"double", "1E-400", std::nullopt},
        {"double", "0.0000000018446744073E-333", std::nullopt},
        {"double", "1e2", 100.0},
        {"double", "-12345", -12345.0},
        {"int", "2147483647", 2147483647.0},
        {"int", "-2147483648", -2147483648.0},
        {"int", "-0", 0.0},
        {"int", "2147483648", std::nullopt},
        {"int", mantissa70, std::nullopt},
        {"int", "1e2", std::nullopt},
        {"int", "1.0", std::nullopt},
        {"float", "3.4028234663852886e+38", std::numeric_limits<float>::max()},
        {"float", "1.401298464324817e-45", std::numeric_limits<float>::denorm_min()},
        {"float", "3.5e38", std::nullopt},
        {"float", "1e-50", std::nullopt},
        {"float", "0.1", 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.text);
        for (const auto& name : filesInDir()) fs::remove(dir_ + "/" + name);
        // The number is pasted in as raw text, so it reaches the reader exactly as spelled: double
        // and 1e2 give {"format":1,"values":{"v":{"double":1e2}}}.
        const std::string bytes =
            std::string(R"({"format":1,"values":{"v":{")") + c.type + "\":" + c.text + "}}}";
        spit(file_, bytes);
        SettingsStore s(file_);
        if (!c.want) {
            EXPECT_FALSE(s.hasKey("v"));
            ASSERT_FALSE(s.getSetAsidePath().empty());
            EXPECT_EQ(slurp(s.getSetAsidePath()), bytes);
            continue;
        }
        ASSERT_TRUE(s.getSetAsidePath().empty());
        ASSERT_TRUE(s.hasKey("v"));
        // The default 42 is none of the wanted values, so a read that fell back to it would be
        // noticed.
        const double got = s.getDoubleForKey("v", 42.0);
        // Comparing bytes tells -0.0 from 0.0, which == treats as equal: -0 keeps its sign as a
        // double but gives a plain zero as an int.
        EXPECT_EQ(std::memcmp(&got, &*c.want, sizeof got), 0) << got;
    }
}

TEST_F(SettingsStoreTest, SharedStoreMovesToANewFileInPlace) {
    SettingsStore::setSharedFilePath(dir_ + "/a.json");
    SettingsStore& shared = SettingsStore::getInstance();
    shared.setIntegerForKey("userLifePoints", 5);  // not flushed: the move must not lose it
    // Switching files first saves the pending value to a.json, then leaves the same object showing
    // the contents of b.json. Its address does not change, so references obtained earlier stay
    // usable.
    SettingsStore::setSharedFilePath(dir_ + "/b.json");
    EXPECT_EQ(&SettingsStore::getInstance(), &shared);
    EXPECT_FALSE(shared.hasKey("userLifePoints"));
    EXPECT_EQ(SettingsStore(dir_ + "/a.json").getIntegerForKey("userLifePoints"), 5);
    shared.setBoolForKey("isLogin", true);
    ASSERT_TRUE(shared.flush());
    EXPECT_TRUE(SettingsStore(dir_ + "/b.json").getBoolForKey("isLogin"));
}

// Joins the prefix and the number, so k and 7 give k7; writer and reader must build their names
// the same way.
std::string keyName(char prefix, int k) {
    std::string name(1, prefix);
    name += std::to_string(k);
    return name;
}

// Fills a store with one generation number under several keys, so that a mix of two writes
// would show as keys that disagree.
void writeGeneration(SettingsStore& s, int generation) {
    for (int k = 0; k < 50; ++k) {
        s.setIntegerForKey(keyName('k', k), generation);
        // The string lengths run from 40 to 89, and the letter follows the generation: 27 % 26 = 1
        // gives b. Letters repeat after 26 generations, but the integers beside them still tell
        // those apart.
        s.setStringForKey(keyName('s', k),
                          std::string(40 + k, static_cast<char>('a' + generation % 26)));
    }
}

// Returns the generation the file holds, or -1 if its keys disagree (a torn store).
int readGeneration(const std::string& file) {
    SettingsStore s(file);
    // A file that was set aside gets its own code, -2. Both negative codes are below every
    // generation written, so the callers' comparisons fail on either.
    if (!s.getSetAsidePath().empty()) return -2;
    // If the store has no keys, g is -1 and the integer checks agree with it, but the absent
    // strings then differ from the expected ones, so the result is still -1.
    int g = s.getIntegerForKey("k0", -1);
    for (int k = 0; k < 50; ++k) {
        if (s.getIntegerForKey(keyName('k', k), -1) != g) return -1;
        if (s.getStringForKey(keyName('s', k)) !=
            std::string(40 + k, static_cast<char>('a' + g % 26)))
            return -1;
    }
    return g;
}

TEST_F(SettingsStoreTest, WriterDyingInsideFlushLeavesTheOldStore) {
    {
        SettingsStore s(file_);
        writeGeneration(s, 1);
        ASSERT_TRUE(s.flush());
    }
    for (auto stage :
         {engine::AtomicWriteStage::HalfWritten, engine::AtomicWriteStage::WrittenNotRenamed}) {
        SCOPED_TRACE(static_cast<int>(stage));
        // The child works on its own copy of the process memory, so the hook it installs and the
        // store it fills never affect the parent.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Being static, this variable can be used by the lambda without a capture.
            static engine::AtomicWriteStage dieAt;
            dieAt = stage;
            engine::setAtomicWriteHookForTesting([](engine::AtomicWriteStage now) {
                // _exit() ends the process at once, without destructors or exit handlers, so the
                // half-finished write stays on disk just as a crash would leave it.
                if (now == dieAt) ::_exit(42);
            });
            SettingsStore s(file_);
            writeGeneration(s, 2);
            // The hook should end the child inside this call. If it never fires, the child leaves
            // with 0 and the parent's check for 42 fails.
            s.flush();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 42);
        // In both stages the new data has not yet been renamed over the real file, so a reader
        // must still find generation 1 complete.
        EXPECT_EQ(readGeneration(file_), 1);
    }
    // The leftover temporary file does not stop the next flush from landing.
    SettingsStore s(file_);
    writeGeneration(s, 3);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readGeneration(file_), 3);
}

TEST_F(SettingsStoreTest, WriterKilledAtRandomMomentsNeverLeavesATornStore) {
    {
        SettingsStore s(file_);
        writeGeneration(s, 1);
        ASSERT_TRUE(s.flush());
    }
    // The fixed seed repeats the same delays in every run, although the exact instant of the kill
    // still depends on scheduling.
    std::mt19937 rng(20261223);
    int last = 1;
    for (int round = 0; round < 12; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore s(file_);
            // The loop has no exit, so the child can only end by the signal and never returns into
            // the test framework. Starting above the last generation seen means that the number in
            // the file can only rise.
            for (int g = last + 1;; ++g) {
                writeGeneration(s, g);
                s.flush();
            }
        }
        // The wait is between 0.5 and 30 milliseconds, so the kill may come before the first flush
        // or after many of them.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(500, 30000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is read, otherwise it could still be replacing
        // it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        int g = readGeneration(file_);
        // An equal number is fine, since the child may have died before any new flush landed. A
        // smaller one means lost data or, when negative, a torn or unreadable file.
        ASSERT_GE(g, last) << "round " << round;
        last = g;
    }
}

}  // namespace
