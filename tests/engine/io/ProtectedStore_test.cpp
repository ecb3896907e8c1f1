/*
 * Checks that values written through ProtectedStore cannot be found in its files, come back
 * through a new instance on the same folder, and read as absent once the stored text or the key
 * has changed. The tests reach beneath it by opening storeFilePath() as a plain SettingsStore,
 * where a sealed value sits as a string under its own name. The key is kept in a separate file,
 * and a read succeeds only while both belong together.
 */
#include "engine/io/ProtectedStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using engine::ProtectedStore;
using engine::SettingsStore;

namespace {

class ProtectedStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quorvel-protected-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The error_code form reports failure without throwing, so a cleanup problem cannot end
        // the test with an exception.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Every byte of every file under the store's folder.
    std::string allFileBytes() const {
        std::string all;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            all += s.str();
        }
        return all;
    }
    std::string dir_;
};

TEST_F(ProtectedStoreTest, TokenIsNowhereOnDiskInTheClearButReadsBack) {
    const std::string token = "parlo-token-ゲスト-0123456789abcdef";
    {
        // This scope ends the first instance, so the later one can only get the token from the
        // files.
        ProtectedStore p(dir_);
        ASSERT_TRUE(p.setValue("userToken", token));
        EXPECT_EQ(p.getValue("userToken").value_or(""), token);
    }
    const std::string bytes = allFileBytes();
    EXPECT_EQ(bytes.find(token), std::string::npos);
    // The plain ASCII tail is searched for separately, because an escaped or re-encoded Japanese
    // part would hide the full token while leaving this piece readable.
    EXPECT_EQ(bytes.find("0123456789abcdef"), std::string::npos);

    ProtectedStore again(dir_);
    EXPECT_EQ(again.getValue("userToken").value_or(""), token);
    EXPECT_FALSE(again.getValue("other").has_value());

    struct stat st {};
    ASSERT_EQ(::stat(again.keyFilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir_ + "/" + ProtectedStore::kKeyDirName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ProtectedStoreTest, SameValueIsSealedDifferentlyEachWrite) {
    ProtectedStore p(dir_);
    ASSERT_TRUE(p.setValue("userToken", "abc"));
    // Each temporary SettingsStore reads the file anew, so this relies on setValue() having
    // reached the disk by the time it returns.
    const std::string first = SettingsStore(p.storeFilePath()).getStringForKey("userToken");
    ASSERT_TRUE(p.setValue("userToken", "abc"));
    const std::string second = SettingsStore(p.storeFilePath()).getStringForKey("userToken");
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
}

TEST_F(ProtectedStoreTest, AlteredOrMovedSealedValuesReadAsAbsent) {
    struct Case {
        const char* what;
        void (*alter)(ProtectedStore&, const std::string& dir);
    };
    const Case cases[] = {
        {"one character changed",
         [](ProtectedStore& p, const std::string&) {
             SettingsStore s(p.storeFilePath());
             std::string v = s.getStringForKey("userToken");
             // Exactly one character changes and the length stays the same: an A in the middle
             // becomes B, and anything else becomes A.
             v[v.size() / 2] = v[v.size() / 2] == 'A' ? 'B' : 'A';
             s.setStringForKey("userToken", v);
             s.flush();
         }},
        {"truncated",
         [](ProtectedStore& p, const std::string&) {
             SettingsStore s(p.storeFilePath());
             s.setStringForKey("userToken", s.getStringForKey("userToken").substr(0, 20));
             s.flush();
         }},
        {"not base64",
         [](ProtectedStore& p, const std::string&) {
             SettingsStore s(p.storeFilePath());
             s.setStringForKey("userToken", "plain-token");
             s.flush();
         }},
        {"moved from another key",
         [](ProtectedStore& p, const std::string&) {
             // The moved text was validly sealed by the same store, so refusing it under userToken
             // means that the seal also depends on the name.
             p.setValue("userID", "someone-else");
             SettingsStore s(p.storeFilePath());
             s.setStringForKey("userToken", s.getStringForKey("userID"));
             s.flush();
         }},
        {"key file replaced",
         [](ProtectedStore& p, const std::string&) {
             fs::remove(p.keyFilePath());
             // Two parent steps lead from the key file through its folder to the store's folder.
             // After a new value is stored there, userToken is still sealed under the key that was
             // removed.
             ProtectedStore(fs::path(p.keyFilePath()).parent_path().parent_path().string())
                 .setValue("x", "y");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty folder, so no key or value is carried over from the one
        // before.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            ProtectedStore p(dir_);
            ASSERT_TRUE(p.setValue("userToken", "secret-token"));
            c.alter(p, dir_);
        }
        ProtectedStore fresh(dir_);
        EXPECT_FALSE(fresh.getValue("userToken").has_value());
        EXPECT_EQ(fresh.getValue("userToken", "none"), "none");
    }
}

}  // namespace
