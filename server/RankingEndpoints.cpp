// The weekly friends ranking, last week's final standings and their prizes.
#include <algorithm>

#include "server/GameApi.h"
#include "server/JsonWriter.h"

namespace server {
namespace {

struct Standing {
    int64_t userId;
    int64_t score;
    int64_t playId;
    std::optional<std::string> displayName;
    std::string imageUrl;
};

// Highest score first; a tie goes to whoever reached the score first.
void sortStandings(std::vector<Standing>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Standing& a, const Standing& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.playId < b.playId;
    });
}

}  // namespace

std::string GameApi::ranking(const FormBody& f) {
    const User u = needUser(f, "game_user_id");
    if (!u.parloId) return errorJson("no_ranking");
    const int64_t week = Clock::weekStart(clock_.now());

    // Every friend who plays is listed, with 0 before their first play of the week, so the
    // game's cached rows from an earlier week are overwritten and presents stay possible.
    std::vector<Standing> rows;
    for (const auto& fr : friendsOf(u)) {
        const auto best = bestOfWeek(fr.id, week);
        rows.push_back({fr.id, best ? best->score : 0, best ? best->playId : INT64_MAX,
                        fr.displayName, fr.imageUrl});
    }
    sortStandings(rows);

    JsonWriter w;
    w.beginObject().key("my_ranking_score");
    if (const auto mine = bestOfWeek(u.id, week)) {
        w.beginObject()
            .field("game_user_id", std::to_string(u.id))
            .field("score", std::to_string(mine->score));
        w.endObject();
    } else {
        w.null();  // no play yet this week: the game takes this as the start of a new week
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        w.key(std::to_string(i)).beginObject();
        w.field("game_user_id", std::to_string(rows[i].userId))
            .field("score", std::to_string(rows[i].score));
        w.endObject();
    }
    w.endObject();
    return w.str();
}

std::string GameApi::oldRanking(const FormBody& f) {
    const User u = needUser(f, "game_user_id");
    const int64_t lastWeek = Clock::weekStart(Clock::weekStart(clock_.now()) - 1);

    // Last week's final standings: only friends who played that week take a place.
    std::vector<Standing> rows;
    for (const auto& fr : friendsOf(u))
        if (const auto best = bestOfWeek(fr.id, lastWeek))
            rows.push_back({fr.id, best->score, best->playId, fr.displayName, fr.imageUrl});
    sortStandings(rows);

    auto entry = [](JsonWriter& w, const Standing& s) {
        w.beginObject()
            .field("game_user_id", std::to_string(s.userId))
            .field("score", std::to_string(s.score));
        w.field("parlo_display_name", s.displayName.value_or(""))
            .field("parlo_image_url", s.imageUrl);
        w.endObject();
    };
    JsonWriter w;
    w.beginObject().key("my_ranking_score");
    if (const auto mine = bestOfWeek(u.id, lastWeek))
        entry(w, {u.id, mine->score, mine->playId, displayNameOf(u), imageUrlOf(u)});
    else
        w.null();
    for (size_t i = 0; i < rows.size(); ++i) {
        w.key(std::to_string(i));
        entry(w, rows[i]);
    }
    w.endObject();
    return w.str();
}

std::string GameApi::prize(const FormBody& f) {
    const User u = needUser(f, "game_user_id");
    const int64_t lastWeek = Clock::weekStart(Clock::weekStart(clock_.now()) - 1);
    const auto mine = bestOfWeek(u.id, lastWeek);
    if (!mine) return errorJson("no_score_last_week");

    std::vector<Standing> rows{{u.id, mine->score, mine->playId, std::nullopt, {}}};
    for (const auto& fr : friendsOf(u))
        if (const auto best = bestOfWeek(fr.id, lastWeek))
            rows.push_back({fr.id, best->score, best->playId, {}, {}});
    sortStandings(rows);
    const auto at =
        std::find_if(rows.begin(), rows.end(), [&](const Standing& s) { return s.userId == u.id; });
    const auto place = static_cast<size_t>(at - rows.begin());
    if (place >= 3) return errorJson("no_prize");
    const int amount = kPrizes[place];

    Transaction tx(db_);
    Statement st(
        db_.handle(),
        "INSERT OR IGNORE INTO prize_claims (user_id, week_start, place, amount, claimed_at) "
        "VALUES (?, ?, ?, ?, ?)");
    st.bindAll({u.id, lastWeek, static_cast<int64_t>(place + 1), int64_t{amount}, clock_.now()})
        .run();
    const bool fresh = db_.changes() == 1;
    tx.commit();
    if (!fresh) return errorJson("already_claimed");

    JsonWriter w;
    w.beginArray().beginObject().field("number", groupDigits(amount)).endObject().endArray();
    return w.str();
}

}  // namespace server
