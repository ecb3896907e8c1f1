// Any bytes as save.db at the start of a run: the local cache either keeps the file aside and
// starts empty, or reads and writes it, and every list it answers stays within its tables;
// never a crash. Each input is a fresh directory, as each start of the game looks afresh.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/FileUtils.h"
#include "game/net/LocalDatabase.h"

namespace DB = LocalDatabase;

namespace {

std::filesystem::path root() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("quorvel-fuzz-savedb-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        return d;
    }();
    return dir;
}

void exercise() {
    volatile std::size_t sink = 0;
    sink = sink + DB::rankingList().size();
    if (auto reached = DB::firstRowReachedBy(5000)) sink = sink + reached->displayName.size();
    sink = sink + DB::contactsToInvite("100").size();
    sink = sink + DB::friendsToRequest("100", 1700000000).size();
    for (const auto& mail : DB::mailList()) sink = sink + mail.displayName.size();
    // One write of each kind, then the lists again: a file the reads accepted takes writes.
    DB::writeContacts({"pl_me", "100", "me", "u_me"}, {{"pl_a", "101", "A", "u_a"}});
    DB::markInstalled({"pl_a"});
    DB::replaceRankings({{"100", 5000}, {"101", 9000}});
    DB::insertMails({{1, 7, 1700000000, 1, 1, "pl_a", 0, 0}});
    DB::markReceived(1);
    sink = sink + DB::rankingList().size() + DB::mailList().size();
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static unsigned long run = 0;
    const std::filesystem::path dir = root() / std::to_string(++run);
    std::filesystem::create_directories(dir);
    engine::FileUtils::getInstance()->setWritablePath(dir.string());
    {
        std::ofstream out(DB::path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    exercise();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
