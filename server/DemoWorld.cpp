/*
 * Fills a database with a demo world: accounts and contacts, a game user for each person who
 * plays, then scores, mails and notices that refer to them. Everything is written in one
 * transaction, so the pl_hana row checked at the start stands for the complete set. The users must
 * be inserted before the scores and mails, because the helper lambdas look up their row ids in a
 * map filled at that point. Nearly all times are derived from the clock's current moment or from
 * week starts, so the data looks recent whenever it is seeded.
 */
#include "server/DemoWorld.h"

#include <cstdio>
#include <ctime>
#include <iterator>
#include <map>
#include <optional>

#include "server/ParloDirectory.h"

namespace server {

void seedDemoWorld(Database& db, const Clock& clock, const Config& config) {
    // The work uses the writing connection on the calling thread, so it needs this mutex. Calling
    // it from a runDurably() job would lock a mutex that the commit thread already holds.
    std::lock_guard<std::mutex> lock(db.mutex());
    {
        Statement seen(db.handle(), "SELECT 1 FROM parlo_users WHERE user_id = 'pl_hana'");
        if (seen.step()) return;
    }
    const std::string password = config.get("parlo_demo_password");
    std::optional<std::string> hash;
    if (password.empty())
        std::fprintf(
            stderr,
            "quorvel-server: parlo_demo_password is not set; demo accounts cannot log in\n");
    else
        hash = ParloDirectory::hashPassword(password);

    const std::string avatars = config.get("avatar_root");
    struct Person {
        const char* id;
        const char* name;
        bool plays;
        bool avatar = true;
    };
    // pl_hana is the account to log in with; the others are her contacts.
    const Person people[] = {
        {"pl_hana", "はな", true},
        {"pl_mitsu", "みつばち", true},
        {"pl_kuma", "くまきち", true},
        {"pl_suzu", "すず", true},
        {"pl_obrien", "O'Brien", true},
        {"pl_ren", "れん", false},
        {"pl_aoi", "あおい", false},
        // Enough friends to fill and scroll the ranking; two have no picture of their own.
        {"pl_hachi", "はち", true},
        {"pl_momo", "もも", true},
        {"pl_yuzu", "ゆず", true},
        {"pl_sora", "そら", true},
        {"pl_kaede", "かえで", true},
        {"pl_riku", "りく", true, false},
        {"pl_nana", "なな", true, false},
    };
    const int64_t now = clock.now();
    const int64_t week = Clock::weekStart(now);
    // One second before this week's start lies in the previous week whatever its length;
    // subtracting seven days of seconds would miss midnight when the clocks change.
    const int64_t lastWeek = Clock::weekStart(week - 1);

    // Declared after the lock, so a rollback on an exception still happens with the mutex held.
    Transaction tx(db);
    ParloDirectory parlo(db);
    for (const auto& p : people)
        parlo.addUser({p.id, std::string(p.name), p.avatar ? avatars + p.id + ".png" : ""}, hash);
    // Starts at 1 because entry 0 is pl_hana herself; she has to stay first in the array.
    for (size_t i = 1; i < std::size(people); ++i) parlo.addContact("pl_hana", people[i].id);
    parlo.addContact("pl_mitsu", "pl_kuma");

    std::map<std::string, int64_t> ids;
    for (const auto& p : people) {
        if (!p.plays) continue;
        Statement st(
            db.handle(),
            "INSERT INTO users (parlo_user_id, career, created_at) VALUES (?, 'Android', ?)");
        // Created at the start of last week, so no user is newer than their earliest score.
        st.bindAll({std::string(p.id), lastWeek}).run();
        // The id must be read before another insert on this connection; the mutex keeps other
        // threads that respect it from slipping one in.
        ids[p.id] = db.lastInsertId();
    }
    // Use only people who play: an unknown name would enter the map as id 0, which matches no
    // user, and the foreign key would refuse the row.
    auto play = [&](const char* who, int64_t score, int64_t at) {
        Statement st(
            db.handle(),
            "INSERT INTO plays (user_id, score, played_at, week_start) VALUES (?, ?, ?, ?)");
        st.bindAll({ids[who], score, at, Clock::weekStart(at)}).run();
    };
    // Last week: hana finished second, so she has a prize to claim; this week she has not
    // played yet, which the game shows as a new week with last week's result.
    play("pl_mitsu", 15200, lastWeek + 3600);
    // 12000 falls between 15200 and 9800, which makes this second place.
    play("pl_hana", 12000, lastWeek + 7200);
    play("pl_kuma", 9800, lastWeek + 9000);
    play("pl_obrien", 4300, lastWeek + 10000);
    // Scores sit at fractions of the time elapsed, so they stay inside this week and not in the
    // future. At Tuesday 00:00 after an ordinary Monday, 86400 / 4 = 21600 puts the first at
    // Monday 06:00; at the very start of the week all fall on that moment.
    const int64_t sinceMonday = now - week;
    play("pl_mitsu", 8800, week + sinceMonday / 4);
    play("pl_kuma", 11300, week + sinceMonday / 3);
    play("pl_suzu", 6400, week + sinceMonday / 2);
    play("pl_hachi", 14500, week + sinceMonday / 5);
    play("pl_momo", 7200, week + sinceMonday / 6);
    play("pl_yuzu", 5100, week + sinceMonday / 7);
    play("pl_sora", 3300, week + sinceMonday / 8);
    play("pl_kaede", 2100, week + sinceMonday / 9);

    // Delivers to pl_hana; the listed, delivered and opened times stay NULL.
    auto mail = [&](const char* from, const char* kind, int64_t at) {
        Statement st(db.handle(),
                     "INSERT INTO mails (to_user, kind, from_user, item_id, number, created_at) "
                     "VALUES (?, ?, ?, 2, 1, ?)");
        st.bindAll({ids["pl_hana"], std::string(kind), ids[from], at}).run();
    };
    mail("pl_mitsu", "present", now - 5400);
    mail("pl_kuma", "present", now - 3000);
    mail("pl_suzu", "request", now - 600);
    // hana has already given もも and ゆず a life point today.
    auto gave = [&](const char* to, int64_t at) {
        Statement st(db.handle(),
                     "INSERT INTO mails (to_user, kind, from_user, item_id, number, created_at) "
                     "VALUES (?, 'present', ?, 2, 1, ?)");
        st.bindAll({ids[to], ids["pl_hana"], at}).run();
    };
    gave("pl_momo", now - 1800);
    gave("pl_yuzu", now - 900);

    // Her mailbox also holds a present of every other kind the game tells apart: one dated
    // 2015-03-07 23:30:00 (local time) from O'Brien, はち's answer to her own request
    // (was_present 1), そら's present sent back (was_present 2), and one from a player who is
    // not among her contacts.
    auto present = [&](int64_t from, int64_t wasPresent, std::optional<int64_t> requestId,
                       int64_t at) {
        Statement st(db.handle(),
                     "INSERT INTO mails (to_user, kind, from_user, item_id, number, was_present, "
                     "request_id, created_at) VALUES (?, 'present', ?, 2, 1, ?, ?, ?)");
        // Parameter 4 is the request id and is bound only when there is one; left unbound, it is
        // stored as NULL.
        st.bind(1, ids["pl_hana"]).bind(2, from).bind(3, wasPresent).bind(5, at);
        if (requestId) st.bind(4, *requestId);
        st.run();
    };
    std::tm march{};
    // tm_year counts from 1900 and tm_mon from 0, so 2 means March. The seconds are already zero
    // from the initialiser.
    march.tm_year = 2015 - 1900;
    march.tm_mon = 2;
    march.tm_mday = 7;
    march.tm_hour = 23;
    march.tm_min = 30;
    march.tm_isdst = -1;
    present(ids["pl_obrien"], 0, std::nullopt, static_cast<int64_t>(std::mktime(&march)));
    {
        // The request from pl_hana that the next present answers, already opened at the moment
        // that answer is dated. Its row must be the last insert before the call that reads
        // lastInsertId().
        Statement asked(db.handle(),
                        "INSERT INTO mails (to_user, kind, from_user, item_id, number, created_at, "
                        "listed_at, delivered_at, opened_at) VALUES (?, 'request', ?, 2, 1, ?, ?, "
                        "?, ?)");
        asked
            .bindAll(
                {ids["pl_hachi"], ids["pl_hana"], now - 7200, now - 7000, now - 7000, now - 6000})
            .run();
    }
    // The argument is evaluated before present() inserts its own row, so it is the id of the
    // request above.
    present(ids["pl_hachi"], 1, db.lastInsertId(), now - 6000);
    present(ids["pl_sora"], 2, std::nullopt, now - 4200);
    // Added outside the people array, so the contact loop does not reach this account and it stays
    // a stranger to pl_hana.
    parlo.addUser({"pl_tobi", std::string("とび"), avatars + "pl_tobi.png"}, hash);
    {
        Statement st(db.handle(),
                     "INSERT INTO users (parlo_user_id, career, created_at) VALUES ('pl_tobi', "
                     "'Android', ?)");
        st.bind(1, lastWeek).run();
    }
    // Here lastInsertId() is the users row just added, which is why pl_tobi needs no entry in the
    // map.
    present(db.lastInsertId(), 0, std::nullopt, now - 4800);

    Statement notice(db.handle(),
                     "INSERT INTO notices (title, item_id, number, starts_at) VALUES (?, ?, ?, ?)");
    notice.bindAll({std::string("ウィンターキャンペーン"), int64_t{0}, int64_t{500}, lastWeek})
        .run();
    // Without a reset SQLite refuses new bindings on a statement that has been stepped, and bind()
    // would throw.
    notice.reset();
    notice.bindAll({std::string("いつも遊んでくれてありがとう"), int64_t{1}, int64_t{5}, lastWeek})
        .run();
    notice.reset();
    notice.bindAll({std::string("ライフのおとどけ"), int64_t{2}, int64_t{3}, lastWeek}).run();
    // Five life points: the server's item code 3.
    notice.reset();
    notice.bindAll({std::string("ライフ5個のおとどけ"), int64_t{2}, int64_t{5}, lastWeek}).run();
    // An exception before this point undoes the pl_hana row too, so a later call seeds from the
    // beginning.
    tx.commit();
}

}  // namespace server
