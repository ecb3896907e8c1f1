// Server replies as the request helper parses them, then every reader of them: types swapped,
// members missing or null, huge numbers, deep nesting.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/net/HttpClientHelper.h"
#include "game/net/Replies.h"
#include "game/net/ReplyNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    // Unsigned, so that adding up huge numbers from a reply wraps instead of overflowing here.
    volatile unsigned sink = static_cast<unsigned>(readReplyNumber(body));
    rapidjson::Document reply(nullptr, 1024);
    if (!HttpClientHelper::parseReply(body, reply)) return 0;

    sink = sink + static_cast<unsigned>(Replies::bootMaxHeart(reply).value_or(0));
    sink = sink + static_cast<unsigned>(Replies::newGameUserId(reply).value_or("").size());
    if (auto update = Replies::update(reply))
        sink = sink + static_cast<unsigned>(update->contacts.size());
    if (auto ids = Replies::playUserList(reply)) sink = sink + static_cast<unsigned>(ids->size());
    const Replies::RankingReply ranking = Replies::ranking(reply);
    for (const auto& row : ranking.entries) sink = sink + static_cast<unsigned>(row.score);
    if (ranking.mine) sink = sink + static_cast<unsigned>(ranking.mine->score);
    sink = sink + static_cast<unsigned>(Replies::prizeNumber(reply).value_or(0));
    (void)sink;
    return 0;
}
