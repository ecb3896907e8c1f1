// Group commits: a failing request undoes only its own writes; the others in its group stay.
#include "server/Database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ServerFixture.h"

// Each of 32 threads writes two rows, and those whose number divides by 3 then throw. 0, 3, ... 30
// makes 11 failures, so 21 jobs keep two rows each: 42.
TEST(Database, FailedJobLeavesNothingWhileItsGroupIsKept) {
    const std::string dir = servertest::tempDir();
    {
        server::Database db(dir + "/d.db");
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 32; ++i)
            threads.emplace_back([&, i] {
                try {
                    // The exception has to come back to the thread whose job threw it, or the
                    // failure count would be off.
                    db.runDurably([&] {
                        server::Transaction tx(db);
                        server::Statement st(db.handle(),
                                             "INSERT INTO notices (title, item_id, number, "
                                             "starts_at) VALUES (?, 0, ?, 0)");
                        st.bindAll({std::string("n"), int64_t{i}}).run();
                        tx.commit();
                        // Written after tx has committed, so tx can no longer undo it; a failing
                        // job must lose this row and the committed one alike.
                        server::Statement again(db.handle(),
                                                "INSERT INTO notices (title, item_id, number, "
                                                "starts_at) VALUES ('late', 0, ?, 0)");
                        again.bind(1, int64_t{i}).run();
                        if (i % 3 == 0) throw std::runtime_error("refused after writing");
                    });
                } catch (const std::runtime_error&) {
                    ++failures;
                }
            });
        for (auto& t : threads) t.join();
        EXPECT_EQ(failures.load(), 11);
        std::lock_guard<std::mutex> lock(db.mutex());
        // The comparison yields 0 or 1 per row, so the sum counts rows left behind by failed jobs.
        // The statement is declared after the lock and is therefore destroyed while the mutex is
        // still held.
        server::Statement st(db.handle(), "SELECT COUNT(*), SUM(number % 3 = 0) FROM notices");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.getInt(0), 2 * (32 - 11));
        EXPECT_EQ(st.getInt(1), 0);
    }
    // Everything answered is on disk when the file is opened again.
    {
        server::Database db(dir + "/d.db");
        std::lock_guard<std::mutex> lock(db.mutex());
        server::Statement st(db.handle(), "SELECT COUNT(*) FROM notices");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.getInt(0), 42);
    }
    std::filesystem::remove_all(dir);
}
