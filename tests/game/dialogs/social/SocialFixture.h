#pragma once
// The social dialogs over the real menu, against the real stand-in server and "save.db": the
// demo world's player はな with her contacts as a login leaves them, or a guest on an empty
// server, and helpers to tap through the dialogs and read what they show.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "game/app/AppConfig.h"
#include "game/dialogs/ModalLayer_Base.h"
#include "game/dialogs/social/SocialDialogs.h"
#include "game/menu/GameMenuSceneRoutes.h"
#include "game/menu/MenuFixture.h"
#include "game/net/LocalDatabase.h"
#include "game/net/NetFixture.h"
#include "game/play/PlayText.h"

namespace socialtest {

namespace K = UserDataKeys;
using Page = GameScene_Base::MenuPageType;
using From = GameScene_Base::SceneType;

// The demo world's players, as the server numbers them on a fresh database.
inline constexpr const char* kHana = "100001";
inline constexpr const char* kMitsu = "100002";
inline constexpr const char* kKuma = "100003";
inline constexpr const char* kSuzu = "100004";

class SocialTest : public menutest::MenuTest {
  protected:
    // The demo player on a demo server: her profile, her contacts (those who play marked so)
    // and the menu's ranking page, with the ranking read from the local table.
    void asHana(int coins = 1000, int jewels = 50, int lifePoints = 5) {
        startServer(true);
        profile(coins, jewels, lifePoints);
        store().setStringForKey(K::USER_ID, kHana);
        store().setBoolForKey(K::IS_PL_USER, true);
        store().flush();
        const char* players[][3] = {
            {"pl_mitsu", "100002", "みつばち"}, {"pl_kuma", "100003", "くまきち"},
            {"pl_suzu", "100004", "すず"},      {"pl_obrien", "100005", "O'Brien"},
            {"pl_hachi", "100006", "はち"},     {"pl_sora", "100009", "そら"},
        };
        std::vector<LocalDatabase::Contact> contacts;
        std::vector<std::string> installed;
        for (const auto& p : players) {
            contacts.push_back({p[0], p[1], p[2], ""});
            installed.push_back(p[0]);
        }
        contacts.push_back({"pl_ren", "", "れん", ""});
        contacts.push_back({"pl_aoi", "", "あおい", ""});
        LocalDatabase::writeContacts({"pl_hana", kHana, "はな", ""}, contacts);
        LocalDatabase::markInstalled(installed);
        openPlayerMenu();
    }
    // A guest on a server without the demo world: no friends, no mail.
    std::string asGuest(int coins = 1000, int jewels = 50, int lifePoints = 5) {
        startServer(false);
        profile(coins, jewels, lifePoints);
        const std::string id = registerGuest();
        store().setBoolForKey(K::IS_PL_USER, false);
        store().flush();
        LocalDatabase::writeGuest({"dummyPLID", id, "ゲスト", ""});
        openPlayerMenu();
        return id;
    }
    void openPlayerMenu() {
        GameConst::restartFlag = false;
        // The menu's own dialog openers, as the application frame fills them.
        GameMenuSceneRoutes routes;
        SocialDialogs::fill(routes);
        menu_ = openMenu(From::Title, Page::Ranking, {}, routes);
        ASSERT_TRUE(settleMenu());
    }

    // Every reply handled, then frames until the dialog of class D has landed on the menu's
    // UI node (looked up by name: asking a dialog class for its instance before it has opened
    // would make one that the next frame frees).
    template <class D>
    D* await() {
        EXPECT_TRUE(settleMenu());
        D* out = nullptr;
        EXPECT_TRUE(frameUntil([&] {
            out = shown<D>();
            return out && out->isEnabled();
        })) << D::kName;
        return out;
    }
    // The dialog of class D when it is shown on the menu's UI node.
    template <class D>
    D* shown() const {
        auto* d = menu_->getUI()->template getChildByName<D>(D::kName);
        return d && d->isVisible() ? d : nullptr;
    }
    // Frames until every reply is handled and the dialog of class D has left.
    template <class D>
    void gone() {
        EXPECT_TRUE(settleMenu());
        EXPECT_TRUE(frameUntil([&] { return !shown<D>(); })) << D::kName;
    }
    void settle() { ASSERT_TRUE(settleMenu()); }
    void press(engine::Node* button) {
        tapNode(button);
        settle();
    }
    // A dialog's node below "ModalLayer_UI/PageContainer".
    static engine::Node* ui(ModalLayer_Base* dialog, const std::string& path) {
        return dialog->findUI("PageContainer/" + path);
    }
    static std::vector<engine::Node*> rowsOf(engine::ui::ListView* list) {
        std::vector<engine::Node*> out;
        if (!list) return out;
        for (engine::ui::Widget* w : list->getItems()) out.push_back(w->getChildren().front());
        return out;
    }
    static std::string text(engine::Node* root, const char* path) {
        return PlayText::get(engine::findNodeByPath(root, path));
    }
    std::string server(const std::string& sql) const { return nettest::query(serverDb(), sql); }
    // Changes the server's database behind its back (the server opens it per request).
    void serverWrite(const std::string& sql) const { write(serverDb(), sql); }
    // Changes "save.db" as an earlier run of the game would have left it.
    static void localWrite(const std::string& sql) { write(LocalDatabase::path(), sql); }
    static void write(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    static std::string local(const std::string& sql) {
        return nettest::query(LocalDatabase::path(), sql);
    }
    // The local time of kNow's calendar day (plus `dayOffset` days) at h:m:sec.
    static std::int64_t todayAt(int h, int m, int sec = 0, int dayOffset = 0) {
        std::time_t t = menutest::kNow;
        std::tm day{};
        localtime_r(&t, &day);
        day.tm_mday += dayOffset;
        day.tm_hour = h;
        day.tm_min = m;
        day.tm_sec = sec;
        day.tm_isdst = -1;
        return std::mktime(&day);
    }
    // The clock moved to a moment (the frames then run from there).
    void atTime(std::int64_t t) { at(static_cast<double>(t - menutest::kNow)); }
    // The game's icon picture as configured: what its messages carry as "image_url".
    static std::string iconUrl() {
        std::string url = AppConfig::instance().get("icon_url");
        EXPECT_FALSE(url.empty());
        return url;
    }
    int stored(const char* key) { return store().getIntegerForKey(key); }
    // The server's life point reports of a player, "change|after|reason" per line.
    std::string hearts(const std::string& id) const {
        return server("SELECT heart_count, fluctuation, reason FROM heart_log WHERE user_id = " +
                      id + " AND reason <> 'init' ORDER BY id");
    }

    GameMenuScene* menu_ = nullptr;
};

}  // namespace socialtest
