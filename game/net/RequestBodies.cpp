/*
 * Builds the form texts sent to the game server: each function chains name and value pairs onto a
 * fresh FormBody and returns the finished string. The functions share no state and check none of
 * their arguments, so callers pass in ids, counts and reasons already settled. Fields are added in
 * the order of the add calls.
 */
#include "game/net/RequestBodies.h"

#include "game/net/FormBody.h"

namespace RequestBodies {

std::string login(const std::string& id, int jewels, int coins, int lifePoints) {
    return FormBody()
        .add("game_user_id", id)
        .add("gem", jewels)
        .add("coin", coins)
        .add("heart", lifePoints)
        .str();
}

std::string registration(const std::string& token) {
    return FormBody().add("token", token).add("career", "Android").str();
}

std::string gameUserId(const std::string& id) {
    return FormBody().add("game_user_id", id).str();
}

std::string clear(const std::string& id, int score) {
    return FormBody().add("game_user_id", id).add("score", score).str();
}

std::string invitation(const std::string& landingPage, const std::string& iconUrl,
                       const std::string& id, const std::string& contactParloId) {
    return FormBody()
        .add("url_parameter", landingPage)
        .add("image_url", iconUrl)
        .add("game_user_id", id)
        .add("invitation_parlo_user_id", contactParloId)
        .str();
}

// The change travels as "heart_count" and the resulting total as "fluctuation": gaining 1 on top
// of 4 sends 1 and 5.
std::string heart(const std::string& id, int change, int after, const std::string& reason) {
    return FormBody()
        .add("game_user_id", id)
        .add("heart_count", change)
        .add("fluctuation", after)
        .add("reason", reason)
        .str();
}

std::string request(const std::string& iconUrl, const std::string& id,
                    const std::string& friendId) {
    return FormBody()
        .add("url_parameter", RETURN_ADDRESS)
        .add("image_url", iconUrl)
        .add("game_user_id", id)
        .add("request_game_user_id", friendId)
        .str();
}

std::string present(const std::string& iconUrl, const std::string& id, const std::string& friendId,
                    int requestId) {
    FormBody body;
    body.add("url_parameter", RETURN_ADDRESS).add("image_url", iconUrl).add("game_user_id", id);
    body.add("present_game_user_id", friendId);
    // Zero counts as a request id: requestId 0 sends "was_present" 1 with "request_id" 0, while -1
    // sends "was_present" 0 and no "request_id".
    if (requestId < 0) {
        body.add("was_present", 0);
    } else {
        body.add("was_present", 1).add("request_id", requestId);
    }
    return body.str();
}

// Fills the same fields as present() without a request, in another order; the 2 tells a return
// from the 0 and 1 sent there.
std::string presentReturned(const std::string& iconUrl, const std::string& id,
                            const std::string& friendId) {
    return FormBody()
        .add("game_user_id", id)
        .add("present_game_user_id", friendId)
        .add("was_present", 2)
        .add("image_url", iconUrl)
        .add("url_parameter", RETURN_ADDRESS)
        .str();
}

std::string list(const std::string& id) {
    return FormBody().add("list", "all").add("game_user_id", id).str();
}

std::string receive(const std::string& id) {
    return FormBody().add("receive", "all").add("game_user_id", id).str();
}

std::string box(const std::string& id, const std::vector<int>& mailIds, const std::string& kind) {
    FormBody body;
    body.add("game_user_id", id);
    // The field repeats once per mail: ids 4 and 9 add two "id[]" fields between the player's id
    // and "box", and an empty vector adds none.
    for (int mailId : mailIds) body.add("id[]", mailId);
    body.add("box", kind);
    return body.str();
}

}  // namespace RequestBodies
