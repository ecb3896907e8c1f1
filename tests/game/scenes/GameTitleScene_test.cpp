// The title scene's ways through against the real stand-in server (and, for the reply shapes
// the server never sends, a scripted loopback server): first start, guest registration and
// login, a former messenger installation going on as a guest, a login the server no longer
// accepts, a broken registration reply, and the guest question's two buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/network/HttpClient.h"
#include "engine/network/LoopbackHttpServer.h"
#include "engine/ui/Text.h"
#include "game/app/AppConfig.h"
#include "game/dialogs/ModalLayer_u00_error.h"
#include "game/dialogs/common/ModalLayer_a04_GuestPlayConfirm.h"
#include "game/net/BasicAuthorization.h"
#include "game/net/LocalDatabase.h"
#include "game/net/Urls.h"
#include "game/platform/NativeEntryPoints.h"
#include "game/scenes/TitleFixture.h"

using namespace titletest;
using namespace engine;
namespace keys = UserDataKeys;

namespace {

// Read in binary, so two snapshots compare byte for byte. A file that cannot be opened gives an
// empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr const char* kOkPath = "PageContainer/Window/OKButton";
constexpr const char* kCancelPath = "PageContainer/Window/CancelButton";

class GameTitleSceneTest : public TitleTest {
  protected:
    // The guest question, opened from the Guest button and landed.
    ModalLayer_a04_GuestPlayConfirm* openGuestQuestion(GameTitleScene* title) {
        // The touch is handled inside the tap, so the dialog can be looked up by name under the
        // title's UI before another frame has run.
        tap(title->getGuestButton());
        auto* dialog = dynamic_cast<ModalLayer_a04_GuestPlayConfirm*>(
            title->getUI()->getChildByName(ModalLayer_a04_GuestPlayConfirm::kName));
        if (!dialog) return nullptr;
        // The dialog takes no input until its entry animation is over. Returning it only when
        // enabled spares the callers taps that would be lost.
        frames(50);
        return dialog->isEnabled() ? dialog : nullptr;
    }

    // A messenger token for a demo account, as the messenger app would hand it over.
    std::string parloToken(const std::string& user) {
        // Needs a running server, since the address comes from server_.root(). The result is empty
        // if the reply carries no token, so callers check it before they use it.
        return parloCall(
            "api/login",
            "user_id=" + user + "&password=" + AppConfig::instance().get("parlo_demo_password"),
            "token");
    }
    // Turns the asynchronous request into a blocking call by running frames until the callback has
    // fired. The result is an empty string when member is null, absent from the reply or not a
    // string. A null member suits calls made only for their effect on the server, such as the
    // revocation.
    std::string parloCall(const std::string& path, const std::string& body, const char* member) {
        RefPtr<HttpRequest> request = HttpRequest::create();
        request->setRequestType(HttpRequest::Type::Post);
        request->setUrl(server_.root() + "parlo/" + path);
        request->setHeaders({configuredAuthorizationHeader()});
        request->setRequestData(body.data(), body.size());
        std::string value;
        bool done = false;
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            done = true;
            rapidjson::Document d;
            d.Parse(response->getResponseDataString().c_str());
            // IsObject has to come first: rapidjson's HasMember asserts on a value that is not an
            // object, which is what an empty or broken reply leaves in the document.
            if (member && d.IsObject() && d.HasMember(member) && d[member].IsString())
                value = d[member].GetString();
        });
        HttpClient::getInstance()->send(request.get());
        pumpUntil([&] { return done; });
        return value;
    }
};

TEST_F(GameTitleSceneTest, CleanInstallBootsTheProfileAndOffersLogInAndGuest) {
    startServer();
    GameTitleScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(flag(keys::FIRST_PLAY));
    // The starting profile must be in the settings as soon as the title has settled, before either
    // button is touched.
    EXPECT_EQ(number(keys::LEVEL), 1);
    EXPECT_EQ(number(keys::COINS), 1000);
    EXPECT_EQ(number(keys::JEWELS), 50);
    EXPECT_EQ(number(keys::LIFE_POINTS), 5);  // the stand-in's max_heart
    EXPECT_FALSE(flag(keys::IS_PL_USER));
    EXPECT_FALSE(shown(title->getStartButton()));
    EXPECT_TRUE(shown(title->getLogInButton()));
    EXPECT_TRUE(shown(title->getGuestButton()));
    EXPECT_TRUE(std::filesystem::exists(saveDb()));
}

TEST_F(GameTitleSceneTest, GuestRegistersThenStartsAsTheGuestWithItsOwnRows) {
    startServer();
    GameTitleScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    // Taken before registering, because the guest state moves the button and the later check needs
    // the original height.
    const Vec2 startRest = title->getStartButton()->getPosition();
    ModalLayer_a04_GuestPlayConfirm* dialog = openGuestQuestion(title);
    ASSERT_NE(dialog, nullptr);
    auto* ok = dynamic_cast<ui::Widget*>(dialog->findUI(kOkPath));
    tap(ok);
    // The registration is on its way at once, and the question is dead from that touch on.
    EXPECT_TRUE(title->isRegistering());
    EXPECT_FALSE(dialog->isEnabled());
    // A second touch on the same button must not register again. The single row in the server's
    // users table below shows that it did not.
    tap(ok);
    // The id alone is not enough to wait for: loading covers may still lie over the title, and the
    // taps further down need them gone.
    ASSERT_TRUE(pumpUntil([&] { return !text(keys::USER_ID).empty() && settled(title); }));
    const std::string id = text(keys::USER_ID);
    EXPECT_EQ(nettest::query(serverDb(), "SELECT count(*) FROM users"), "1");
    // One line of output means one row: the five starting hearts are logged once, and LIFE_POINTS
    // must agree with them.
    EXPECT_EQ(nettest::query(serverDb(), "SELECT heart_count, fluctuation, reason FROM heart_log"),
              "5|5|init");
    EXPECT_EQ(number(keys::LIFE_POINTS), 5);

    // Guest state: Start lowered by 90 under LogIn, no Guest.
    EXPECT_TRUE(shown(title->getStartButton()));
    EXPECT_EQ(title->getStartButton()->getPosition().y, startRest.y - 90);
    EXPECT_TRUE(shown(title->getLogInButton()));
    EXPECT_FALSE(shown(title->getGuestButton()));

    // Start tapped twice, once the question has gone: one login, one hand-off to the menu.
    frames(30);
    EXPECT_FALSE(dialog->isVisible());
    tap(title->getStartButton());
    tap(title->getStartButton());
    ASSERT_TRUE(pumpUntil([&] { return menuCalls > 0 && settled(title); }))
        << "start touchable " << title->getStartButton()->isTouchEnabled() << " mini "
        << title->getLoadingMiniScreenCount() << " errors " << errors.size();
    // The wait above ends at the first hand-off. These extra frames give a second one time to
    // arrive, without which the count of one would prove little.
    frames(30);
    EXPECT_EQ(menuCalls, 1);
    EXPECT_EQ(text(keys::USER_DISPLAY_NAME), "ゲスト");
    EXPECT_EQ(text(keys::USER_IMAGE_URL), "defaultProfile.png");
    EXPECT_EQ(text(keys::USER_PARLO_ID), "dummyPLID");
    // The local contact row ties the placeholder messenger id to the id the server has just given
    // out, so the expected text is built from id.
    EXPECT_EQ(nettest::query(saveDb(), "SELECT * FROM contacts"),
              "dummyPLID|" + id + "|ゲスト|defaultProfile.png");
    EXPECT_EQ(nettest::query(saveDb(), "SELECT parlo_user_id, install_flg FROM contact_status"),
              "dummyPLID|1");
    EXPECT_EQ(nettest::query(saveDb(), "SELECT * FROM rankings"), id + "|0");
    // The server's row has to match the profile the clean start stored locally: 50 jewels, 1000
    // coins and 5 lives.
    EXPECT_EQ(nettest::query(serverDb(), "SELECT gem, coin, heart FROM users"), "50|1000|5");
}

TEST_F(GameTitleSceneTest, FormerParloInstallationGoingOnAsGuestKeepsProfileAndLosesFriends) {
    startServer();
    store().setBoolForKey(keys::FIRST_PLAY, false);
    store().setBoolForKey(keys::IS_PL_USER_BEFORE, true);
    store().setBoolForKey(keys::IS_PL_USER, false);
    // Level 7, 4321 coins and 77 jewels all differ from the clean start's 1, 1000 and 50, so a
    // profile that was reset on the way would be noticed.
    store().setIntegerForKey(keys::LEVEL, 7);
    store().setIntegerForKey(keys::COINS, 4321);
    store().setIntegerForKey(keys::JEWELS, 77);
    store().flush();
    // The tables are filled before the title is shown, so the rows are already there when it boots
    // and any loss comes from the title's own work.
    LocalDatabase::reset();
    LocalDatabase::writeContacts({"pl_me", "100009", "me", ""}, {{"pl_friend", "100010", "f", ""}});
    LocalDatabase::replaceRankings({{"100009", 10}, {"100010", 20}});
    LocalDatabase::insertMails({{1, 5, 0, 1, 100, "100010", 0, 0}});

    GameTitleScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    ModalLayer_a04_GuestPlayConfirm* dialog = openGuestQuestion(title);
    ASSERT_NE(dialog, nullptr);
    tap(dialog->findUI(kOkPath));
    ASSERT_TRUE(pumpUntil([&] { return !text(keys::USER_ID).empty() && settled(title); }));
    EXPECT_EQ(number(keys::LEVEL), 7);
    EXPECT_EQ(number(keys::COINS), 4321);
    EXPECT_EQ(number(keys::JEWELS), 77);
    EXPECT_FALSE(flag(keys::IS_PL_USER_BEFORE));
    // All three tables must end up empty, the player's own ranking row for 100009 included, not
    // just the friend's.
    for (const char* table : {"contacts", "contact_status", "rankings"})
        EXPECT_EQ(nettest::query(saveDb(), std::string("SELECT count(*) FROM ") + table), "0")
            << table;
    // Mails are not part of that clearing: the one carrying the friend's id 100010 stays.
    EXPECT_EQ(nettest::query(saveDb(), "SELECT count(*) FROM mails"), "1");
}

TEST_F(GameTitleSceneTest, ParloLoginTheServerNoLongerAcceptsEndsOnAFreshTitle) {
    startServer(true);
    // Set once the server has started, because the address is taken from it. The token below is
    // then requested from the same server the title's login is checked against.
    AppConfig::instance().set("parlo_root", server_.root() + "parlo/");
    const std::string token = parloToken("pl_hana");
    ASSERT_FALSE(token.empty());
    // The game id is left empty while the token is present, so userLogin() has an account to
    // fetch: the wait below ends when that id is stored.
    becomeParloPlayer("", token);
    // Has to follow becomeParloPlayer(), which switches this flag on.
    store().setBoolForKey(keys::IS_PL_USER_BEFORE, false);
    store().flush();

    // The real error dialog, whose OK brings a title of the same routes.
    GameTitleScene::Routes r = routes();
    // routes() fills in a callback that only collects error texts. Clearing it lets the title put
    // up its own dialog, which the rest of this test works with.
    r.error = nullptr;
    GameTitleScene* title = showTitle(r);
    ASSERT_NE(title, nullptr);
    title->userLogin();
    ASSERT_TRUE(pumpUntil([&] { return !text(keys::USER_ID).empty() && settled(title); }));
    EXPECT_EQ(text(keys::USER_ID), "100001");  // the demo account's own game account
    EXPECT_TRUE(shown(title->getStartButton()));
    EXPECT_FALSE(shown(title->getLogInButton()));
    EXPECT_FALSE(shown(title->getGuestButton()));

    // The token is revoked after the title has settled, so the title still offers Start for a
    // login that the server will now refuse.
    parloCall("api/revoke", "token=" + token, nullptr);
    tap(title->getStartButton());
    ModalLayer_u00_error* error = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        // The dialog is a direct child of the title, not of its UI. Finding it is not enough: it
        // must also be enabled, or the tap on OK further down would be lost.
        for (Node* child : title->getChildren())
            if (auto* e = dynamic_cast<ModalLayer_u00_error*>(child)) error = e;
        return error && error->isVisible() && error->isEnabled();
    }));
    auto* message = dynamic_cast<ui::Text*>(error->findUI("PageContainer/Window/Message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "Parlo認証が失敗しました");
    // The account data is already wiped while the dialog is still up, so leaving the app at this
    // point cannot bring the refused login back.
    EXPECT_EQ(text(keys::USER_ID), "");
    EXPECT_EQ(text(keys::USER_PARLO_ID), "");
    EXPECT_FALSE(flag(keys::IS_PL_USER));
    EXPECT_EQ(UserData::getUserToken(ProtectedStore::getInstance()), "");
    EXPECT_EQ(menuCalls, 0);

    tap(error->findUI("PageContainer/Window/OKButton"));
    GameTitleScene* fresh = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        Scene* running = Director::getInstance()->getRunningScene();
        // The running scene may be missing or hold no title during the switch, so the search is
        // repeated every frame. The old title is only compared by address here and not used again,
        // as it may be gone after the switch.
        fresh = running
                    ? dynamic_cast<GameTitleScene*>(running->getChildByName(GameTitleScene::kName))
                    : nullptr;
        return fresh && fresh != title && fresh->getUI() && settled(fresh);
    }));
    // With id and token gone, the new title offers the same buttons as a clean installation.
    EXPECT_FALSE(shown(fresh->getStartButton()));
    EXPECT_TRUE(shown(fresh->getLogInButton()));
    EXPECT_TRUE(shown(fresh->getGuestButton()));
}

TEST_F(GameTitleSceneTest, RegistrationReplyWithoutAnIdShowsTheMessageBoxAndStoresNothing) {
    // A server that boots and answers every other call with an empty object.
    quorvel_test::LoopbackHttpServer fake([](const quorvel_test::LoopbackHttpServer::Request&) {
        // The same reply serves every call. Its max_heart is what the boot needs, while a
        // registration finds no id in it.
        return quorvel_test::LoopbackHttpServer::reply(200, "{\"max_heart\":\"5\"}");
    });
    // The root must be changed before showTitle(), because the title already calls the server
    // while it boots.
    Urls::setApiRoot(fake.url("/common/api/"));
    GameTitleScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    // Taken after the boot, whose own writes would otherwise show up as a difference.
    const std::string before = fileText(dir_ + "/settings.json");
    ModalLayer_a04_GuestPlayConfirm* dialog = openGuestQuestion(title);
    ASSERT_NE(dialog, nullptr);
    tap(dialog->findUI(kOkPath));
    // No id will ever be stored here, so the end of the attempt is read from isRegistering()
    // instead.
    ASSERT_TRUE(pumpUntil([&] { return !title->isRegistering() && settled(title); }));
    const auto& boxes = MessageBox::getInstance().getHistory();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "ユーザー認証エラー");
    EXPECT_EQ(boxes[0].message, "アプリを再インストールしてください");
    EXPECT_EQ(fileText(dir_ + "/settings.json"), before);
    EXPECT_TRUE(shown(title->getGuestButton()));
    EXPECT_FALSE(shown(title->getStartButton()));
}

// Counts the requests that reach the server, because a second login could be sent without leading
// to a second hand-off.
TEST_F(GameTitleSceneTest, StartTappedTwiceSendsOneLogin) {
    quorvel_test::LoopbackHttpServer fake([](const quorvel_test::LoopbackHttpServer::Request&) {
        return quorvel_test::LoopbackHttpServer::reply(200, "{}");
    });
    Urls::setApiRoot(fake.url("/common/api/"));
    store().setBoolForKey(keys::FIRST_PLAY, false);
    // A stored id makes this an installation that is already registered, so Start is there without
    // the guest question.
    store().setStringForKey(keys::USER_ID, "100123");
    store().setStringForKey(keys::USER_DISPLAY_NAME, "ゲスト");
    store().flush();
    GameTitleScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    tap(title->getStartButton());
    tap(title->getStartButton());
    ASSERT_TRUE(pumpUntil([&] { return menuCalls > 0; }));
    frames(30);
    int logins = 0;
    // The server records the boot's calls as well, hence the filter on the login address.
    for (const auto& request : fake.requests())
        if (request.target == "/common/api/login/quorvel.json") ++logins;
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(menuCalls, 1);
}

TEST_F(GameTitleSceneTest, GuestQuestionCancelStoresNothing) {
    startServer();
    GameTitleScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    const std::string before = fileText(dir_ + "/settings.json");
    ModalLayer_a04_GuestPlayConfirm* dialog = openGuestQuestion(title);
    ASSERT_NE(dialog, nullptr);
    // One open dialog raises the shared counter from 100 to 101. Closing must bring it back to
    // 100, or the count would keep growing with each dialog.
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);
    tap(dialog->findUI(kCancelPath));
    frames(40);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
    EXPECT_FALSE(title->isRegistering());
    // Cancel has to leave both sides alone: the settings file stays the same byte for byte and the
    // server has no user.
    EXPECT_EQ(fileText(dir_ + "/settings.json"), before);
    EXPECT_EQ(nettest::query(serverDb(), "SELECT count(*) FROM users"), "0");
    EXPECT_TRUE(shown(title->getGuestButton()));
    EXPECT_TRUE(shown(title->getLogInButton()));
}

}  // namespace

namespace {

// A messenger login that comes back while the app was away: from guest play it reopens the
// title, which registers the returned login with one tap on LogIn (lowered by 33); from the
// title it registers at once.
TEST_F(GameTitleSceneTest, LoginsThatComeBackAreFinishedByTheTitle) {
    startServer(true);
    AppConfig::instance().set("parlo_root", server_.root() + "parlo/");
    store().setBoolForKey(keys::FIRST_PLAY, false);
    // An empty id with FIRST_PLAY off is an installation that has started before but holds no
    // account.
    store().setStringForKey(keys::USER_ID, "");
    store().flush();
    GameTitleScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    const Vec2 logInRest = title->getLogInButton()->getPosition();

    GameApp app;
    // Copied after showTitle(), which is what fills in this route. Taken earlier, it would be
    // empty and the app could not reopen the title.
    app.routes().title = appRoutes_.title;
    // Reports whether the layer was a title and so could take the login. For another layer the
    // cast gives null and nothing is started.
    app.routes().userLogin = [](Node* layer) {
        auto* t = dynamic_cast<GameTitleScene*>(layer);
        if (t) t->userLogin();
        return t != nullptr;
    };

    // A guest: registered without a token first.
    title->userLogin();
    ASSERT_TRUE(pumpUntil([&] { return !text(keys::USER_ID).empty() && settled(title); }));
    const std::string guestId = text(keys::USER_ID);

    // The token is saved first and the return to the foreground comes second, in the order a real
    // switch back from the messenger would have. The 1 marks a login asked for from guest play.
    platform::saveTokenCpp(parloToken("pl_hana"), 1);
    app.applicationWillEnterForeground();
    GameTitleScene* fresh = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        Scene* running = Director::getInstance()->getRunningScene();
        fresh = running
                    ? dynamic_cast<GameTitleScene*>(running->getChildByName(GameTitleScene::kName))
                    : nullptr;
        return fresh && fresh != title && fresh->getUI() && settled(fresh);
    }));
    EXPECT_TRUE(shown(fresh->getLogInButton()));
    // Compared with the position on the first title, so the 33 is measured from the normal layout.
    EXPECT_EQ(fresh->getLogInButton()->getPosition(), logInRest - Vec2(0, 33));
    EXPECT_FALSE(shown(fresh->getStartButton()));
    EXPECT_FALSE(shown(fresh->getGuestButton()));
    EXPECT_FALSE(flag(keys::FROM_GUEST));  // consumed by the title that shows the one button
    EXPECT_FALSE(flag(keys::IS_LOGIN));

    tap(fresh->getLogInButton());
    // The guest's id is still stored, so waiting for a non-empty id would end at once. Only a
    // change away from guestId shows that the messenger account has arrived.
    ASSERT_TRUE(pumpUntil([&] { return text(keys::USER_ID) != guestId && settled(fresh); }));
    EXPECT_EQ(text(keys::USER_ID), "100001");
    EXPECT_TRUE(shown(fresh->getStartButton()));
    EXPECT_FALSE(shown(fresh->getLogInButton()));
    tap(fresh->getStartButton());
    ASSERT_TRUE(pumpUntil([&] { return menuCalls == 1 && settled(fresh); }));
    // The messenger account's name has come with the login.
    EXPECT_EQ(text(keys::USER_DISPLAY_NAME), "はな");

    // From the title itself (flag 0): the title on screen registers at once.
    platform::saveTokenCpp(parloToken("pl_hana"), 0);
    app.applicationWillEnterForeground();
    // No frame runs between the foreground event and this check: the registration starts within
    // the event itself.
    EXPECT_TRUE(fresh->isRegistering());
    ASSERT_TRUE(pumpUntil([&] { return !fresh->isRegistering() && settled(fresh); }));
    // Registering the same messenger user again leads to the same game account, not a new one.
    EXPECT_EQ(text(keys::USER_ID), "100001");
}

}  // namespace
