#pragma once

#include <string>
#include <vector>

// Form bodies of the game server's endpoints, field by field in the order the server reads
// them. `id` is always the stored game user id of the player.
namespace RequestBodies {

// Where a message's receiver comes back to when tapping it: the game's own scheme.
inline constexpr const char* RETURN_ADDRESS = "quorvel://x-callback-url/1.0/acceptTranslation";

std::string login(const std::string& id, int jewels, int coins, int lifePoints);
std::string registration(const std::string& token);  // NEW; empty token for a guest
std::string gameUserId(const std::string& id);  // UPDATE, PLAYUSERLIST, RANKING, OLD_RANKING, PRIZE
std::string clear(const std::string& id, int score);
std::string invitation(const std::string& landingPage, const std::string& iconUrl,
                       const std::string& id, const std::string& contactParloId);
// change: the life points gained or spent; after: the count once the change is made.
std::string heart(const std::string& id, int change, int after, const std::string& reason);
std::string request(const std::string& iconUrl, const std::string& id, const std::string& friendId);
// A present from a friend's row (requestId < 0: "was_present"=0) or answering a request.
std::string present(const std::string& iconUrl, const std::string& id, const std::string& friendId,
                    int requestId);
// A present returned from the mailbox ("was_present"=2).
std::string presentReturned(const std::string& iconUrl, const std::string& id,
                            const std::string& friendId);
std::string list(const std::string& id);
std::string receive(const std::string& id);
std::string box(const std::string& id, const std::vector<int>& mailIds, const std::string& kind);

}  // namespace RequestBodies
