/*
 * Checks how the data and config folders are looked up from environment variables, and that the
 * rest of the engine builds on that lookup. Each test sets variables through the fixture's guard
 * and then compares paths. The fixture first swaps in a test identity, because the folder name
 * comes from it. The environment and the identity belong to the whole process, so both are put
 * back after each test. One test also creates a real folder and inspects its permissions.
 */
#include "engine/io/XdgDirectories.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/AppIdentity.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
  public:
    // A null value unsets the variable. Only the first call for a name records the old value, so a
    // test may set HOME once per table row and still get back what was there before the test.
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = getenv(name);
            // Copied into a string because a later setenv may invalidate the pointer getenv
            // returned.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Runs when the fixture object is destroyed, which is after TearDown, and also when an ASSERT
    // ends the test early.
    ~EnvironmentGuard() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

  private:
    // An empty optional means the variable did not exist, which differs from one set to an empty
    // string.
    std::map<std::string, std::optional<std::string>> saved_;
};

class XdgDirectoriesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = appIdentity();
        AppIdentity id;
        id.name = "marmalade";
        // Differs from the name, so the expected paths show which of the two fields is used.
        id.dataFolder = "marmalade-data";
        setAppIdentity(id);
    }
    void TearDown() override { setAppIdentity(saved_); }
    AppIdentity saved_;
    EnvironmentGuard env_;
};

TEST_F(XdgDirectoriesTest, HomesFollowTheirVariableThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string data, config;  // "" when the lookup must fail
    };
    // A trailing slash is dropped, so "/x/" gives "/x". A relative or empty XDG value is passed
    // over in favour of HOME, and a relative HOME makes the lookup fail just as an unset one does.
    const Case cases[] = {
        {"/x", "/h", "/x", "/x"},
        {"/x/", "/h", "/x", "/x"},
        {"relative/ignored", "/h/", "/h/.local/share", "/h/.config"},
        {"", "/h", "/h/.local/share", "/h/.config"},
        {nullptr, "/h", "/h/.local/share", "/h/.config"},
        {nullptr, nullptr, "", ""},
        {"rel", "also-relative", "", ""},
    };
    for (const Case& c : cases) {
        env_.set("XDG_DATA_HOME", c.xdg);
        env_.set("XDG_CONFIG_HOME", c.xdg);
        env_.set("HOME", c.home);
        // The null checks matter because building a std::string from a null pointer is undefined.
        const std::string label =
            std::string(c.xdg ? c.xdg : "(unset)") + " " + std::string(c.home ? c.home : "(unset)");
        XdgLookup data = xdgDataHome(), config = xdgConfigHome();
        EXPECT_EQ(data.path, c.data) << label;
        EXPECT_EQ(config.path, c.config) << label;
        EXPECT_EQ(data.ok(), !c.data.empty()) << label;
        if (!data.ok()) {
            EXPECT_NE(data.error.find("XDG_DATA_HOME"), std::string::npos) << data.error;
            EXPECT_NE(config.error.find("XDG_CONFIG_HOME"), std::string::npos) << config.error;
        }
    }
}

// The writable directory, the settings store and the application's folders all come from the
// one lookup and the identity's folder name; with no home at all nothing falls back to /tmp
// or the current folder.
TEST_F(XdgDirectoriesTest, EveryDefaultFolderUsesTheOneLookup) {
    // Data takes its own variable while config falls back to HOME, so both routes run in one
    // setup.
    env_.set("XDG_DATA_HOME", "/x");
    env_.set("XDG_CONFIG_HOME", nullptr);
    env_.set("HOME", "/h");
    EXPECT_EQ(appDataDirectory().path, "/x/marmalade-data");
    EXPECT_EQ(appConfigDirectory().path, "/h/.config/marmalade-data");
    // This path ends in a slash, ready to have a file name appended; the store's directory does
    // not.
    EXPECT_EQ(FileUtils::defaultWritablePath(), "/x/marmalade-data/");
    EXPECT_EQ(SettingsStore::defaultDirectory(), "/x/marmalade-data");

    env_.set("XDG_DATA_HOME", nullptr);
    env_.set("HOME", nullptr);
    EXPECT_FALSE(appDataDirectory().ok());
    EXPECT_EQ(FileUtils::defaultWritablePath(), "");
    EXPECT_EQ(SettingsStore::defaultDirectory(), "");
    FileUtils fresh;
    EXPECT_EQ(fresh.getWritablePath(), "");

    // A store with nowhere to go keeps its values in memory and says the flush failed.
    SettingsStore homeless("");
    homeless.setIntegerForKey("k", 3);
    EXPECT_EQ(homeless.getIntegerForKey("k"), 3);
    EXPECT_FALSE(homeless.flush());
}

TEST_F(XdgDirectoriesTest, TheWritableDirectoryIsMadeOwnerOnly) {
    char tmpl[] = "/tmp/xdg-test-XXXXXX";
    // mkdtemp replaces the X's in place, so the template must be a writable array and root is
    // copied from it only afterwards.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string root = tmpl;
    // The data folder does not exist yet, so getWritablePath has to create two levels.
    env_.set("XDG_DATA_HOME", (root + "/data").c_str());
    FileUtils fresh;
    std::string made = fresh.getWritablePath();
    EXPECT_EQ(made, root + "/data/marmalade-data/");
    EXPECT_TRUE(fs::is_directory(made));
    // Equality with owner_all (0700) means that group and others have no access at all.
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
