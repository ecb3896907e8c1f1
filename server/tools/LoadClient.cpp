// quorvel-load: a bounded load run against a running stand-in server. N clients, each a
// fresh guest account, send score submissions mixed with mailbox and life reports for S
// seconds; afterwards every acknowledged score is looked up in the server's database.
#include <httplib.h>
#include <sodium.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/Config.h"

namespace {

// One entry per client thread. The vector holding these reaches its full size before any thread
// starts, and each thread writes only its own element, so no lock is needed; main reads the counts
// after joining.
struct ClientResult {
    std::string userId;
    std::vector<int64_t> scores;  // acknowledged with 200
    long requests = 0;
    long errors = 0;
};

// Joins user and password with a colon and base64-encodes the result. The encoded length counts a
// closing NUL as well: three input bytes ask for a buffer of 5, four characters and the NUL.
std::string basicHeader(const server::Config& c) {
    const std::string cred = c.get("basic_user") + ":" + c.get("basic_password");
    std::string out(sodium_base64_encoded_len(cred.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(cred.data()),
                      cred.size(), sodium_base64_VARIANT_ORIGINAL);
    // Drops the NUL that sodium wrote at the end; left in, it would become part of the header
    // value.
    out.pop_back();
    return "Basic " + out;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0, clients = 8;
    double seconds = 5;
    std::string configPath, dbPath;
    try {
        // Options come in flag and value pairs. A last flag without a value is never looked at,
        // and an unknown flag is skipped together with its value.
        for (int i = 1; i + 1 < argc; i += 2) {
            const std::string a = argv[i];
            const std::string v = argv[i + 1];
            if (a == "--port")
                port = std::stoi(v);
            else if (a == "--clients")
                clients = std::stoi(v);
            else if (a == "--seconds")
                seconds = std::stod(v);
            else if (a == "--config")
                configPath = v;
            else if (a == "--db")
                dbPath = v;
        }
    } catch (const std::exception&) {
        port = 0;  // reported as a usage error below
    }
    if (port <= 0 || clients <= 0 || clients > 256 || seconds <= 0 || seconds > 600 ||
        dbPath.empty()) {
        std::fprintf(stderr,
                     "usage: quorvel-load --port P --db FILE [--clients N<=256] [--seconds S<=600] "
                     "[--config FILE]\n");
        return 2;
    }
    if (sodium_init() < 0) return 1;
    server::Config config = server::Config::withDefaults();
    if (!configPath.empty() && !config.load(configPath)) {
        std::fprintf(stderr, "cannot read %s\n", configPath.c_str());
        return 2;
    }
    const httplib::Headers headers = {{"Authorization", basicHeader(config)}};
    const char* form = "application/x-www-form-urlencoded";

    std::vector<ClientResult> results(static_cast<size_t>(clients));
    // Registration runs one client at a time before the clock starts, so it counts neither as
    // requests nor as elapsed time. One failure ends the run, since every thread needs an id.
    for (auto& r : results) {
        httplib::Client c("127.0.0.1", port);
        auto res = c.Post("/common/api/new/quorvel.json", headers, "token=&career=Android", form);
        if (!res || res->status != 200) {
            std::fprintf(stderr, "registration failed\n");
            return 1;
        }
        const auto at = res->body.find("\"game_user_id\":\"");
        if (at == std::string::npos) return 1;
        // The key searched for, with its quotes, colon and opening quote, is 16 characters long,
        // so this is the first character of the id. The id then runs up to the next quote.
        const auto from = at + 16;
        r.userId = res->body.substr(from, res->body.find('"', from) - from);
    }

    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        // The index is captured by value because the loop goes on changing it; everything else is
        // shared by reference and outlives the join.
        threads.emplace_back([&, t] {
            ClientResult& r = results[static_cast<size_t>(t)];
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            c.set_read_timeout(10, 0);
            long k = 0;
            // The deadline is checked only between requests, so one already sent may finish after
            // it. That is why the rate later divides by the measured time, not by the requested
            // seconds.
            while (std::chrono::steady_clock::now() < deadline) {
                std::string path, body;
                int64_t score = -1;
                // Out of every four requests two submit a score, one reads the mailbox and one
                // reports a life.
                switch (k % 4) {
                    case 0:
                    case 1:
                        // Gives every client its own range of scores: client 2 at step 5 sends
                        // 20000005. Ranges stay apart while a client makes fewer than 10000000
                        // requests. Client 0 starts with score 0, which is why -1, not 0, marks a
                        // request without a score.
                        score = static_cast<int64_t>(t) * 10000000 + k;
                        path = "/common/api/clear/quorvel.json";
                        body = "game_user_id=" + r.userId + "&score=" + std::to_string(score);
                        break;
                    case 2:
                        path = "/common/api/oldRanking/quorvel.json";
                        body = "game_user_id=" + r.userId;
                        break;
                    default:
                        path = "/common/api/heart/quorvel.json";
                        body = "game_user_id=" + r.userId +
                               "&heart_count=-1&fluctuation=4&reason=gameStart";
                }
                ++k;
                ++r.requests;
                auto res = c.Post(path, headers, body, form);
                // A score without a 200 answer is not recorded, so it can't count as missing
                // later, whether or not the server stored it.
                if (!res || res->status != 200) {
                    ++r.errors;
                    continue;
                }
                if (score >= 0) r.scores.push_back(score);
            }
        });
    }
    for (auto& th : threads) th.join();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    long requests = 0, errors = 0, sent = 0, found = 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", dbPath.c_str());
        return 1;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT score FROM plays WHERE user_id = ?", -1, &st, nullptr);
    // One prepared statement serves all clients. It must be reset after each read before the next
    // id can be bound.
    for (const auto& r : results) {
        requests += r.requests;
        errors += r.errors;
        sent += static_cast<long>(r.scores.size());
        // A multiset, with one entry erased per match, lets each stored row vouch for a single
        // acknowledged score; two acknowledgements of the same score would need two rows. Rows
        // left over are not counted as a failure.
        std::multiset<int64_t> stored;
        sqlite3_bind_int64(st, 1, std::stoll(r.userId));
        while (sqlite3_step(st) == SQLITE_ROW) stored.insert(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
        for (int64_t s : r.scores) {
            const auto it = stored.find(s);
            if (it != stored.end()) {
                ++found;
                stored.erase(it);
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);

    std::printf("clients %d, seconds %.1f\n", clients, elapsed);
    std::printf("requests %ld, requests/s %.0f\n", requests, requests / elapsed);
    std::printf("errors %ld\n", errors);
    std::printf("scores acknowledged %ld, found in database %ld, missing %ld\n", sent, found,
                sent - found);
    // A single failed request fails the run, even when every acknowledged score was found.
    return errors == 0 && found == sent ? 0 : 1;
}
