#pragma once
// The sixteen game endpoints under /common/api/<piece>/quorvel.json: form body in, JSON out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Clock.h"
#include "server/Config.h"
#include "server/Database.h"
#include "server/FormBody.h"
#include "server/ParloDirectory.h"

namespace server {

struct ApiReply {
    int status = 200;
    std::string body;
};

// A refusal: the HTTP status and the "error" code of the JSON reply.
struct ApiError {
    int status;
    std::string code;
};

class GameApi {
  public:
    GameApi(Database& db, Clock& clock, const Config& config);

    // `piece` is the endpoint name ("login", "playUserList", ...); unknown pieces answer 404.
    ApiReply handle(const std::string& piece, const std::string& body);

    static constexpr int kStartingLifePoints = 5;
    static constexpr int kPrizes[3] = {2000, 1000, 500};

  private:
    struct User {
        int64_t id;
        std::optional<std::string> parloId;
        std::optional<std::string> tokenHash;
    };
    struct Friend {
        int64_t id;
        std::string parloId;
        std::optional<std::string> displayName;
        std::string imageUrl;
    };
    struct Best {
        int64_t score;
        int64_t playId;  // earlier play wins a tie
    };

    std::string boot(const FormBody&);
    std::string newUser(const FormBody&);
    std::string login(const FormBody&);
    std::string update(const FormBody&);
    std::string playUserList(const FormBody&);
    std::string ranking(const FormBody&);
    std::string oldRanking(const FormBody&);
    std::string clear(const FormBody&);
    std::string prize(const FormBody&);
    std::string heart(const FormBody&);
    std::string list(const FormBody&);
    std::string receive(const FormBody&);
    std::string box(const FormBody&);
    std::string present(const FormBody&);
    std::string request(const FormBody&);
    std::string invitation(const FormBody&);

    // Field access that turns a missing or malformed field into a 400 refusal.
    static std::string need(const FormBody& f, const char* name);
    static int32_t needInt(const FormBody& f, const char* name);
    User needUser(const FormBody& f, const char* name);
    std::optional<User> findUser(int64_t id);

    std::vector<Friend> friendsOf(const User& u);
    std::optional<Best> bestOfWeek(int64_t userId, int64_t weekStart);
    std::string displayNameOf(const User& u);
    std::string imageUrlOf(const User& u);
    void requireFriend(const User& me, const User& other);

    Database& db_;
    Clock& clock_;
    ParloDirectory parlo_;
    std::string iconUrl_;
};

}  // namespace server
