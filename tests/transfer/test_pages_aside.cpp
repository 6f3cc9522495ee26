// The check of a file's pages run aside: the window is let paint until the
// check has ended, the check's words come back, and a file that does not
// open to be read is left to the caller.
#include <atomic>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "transfer/PagesAside.h"

using namespace tds;

TEST(PagesCheckedAside, TheWindowPaintsUntilTheCheckEndsAndTheCheckSaysWhatItFound) {
    QTemporaryDir dir;
    const QString file = dir.filePath("data.mdb");
    db::schema::createDatabase(file, "aside-key-0123456789", db::schema::Kind::Main);

    // The check ends only once the window has been let paint three times:
    // it runs while the window's thread yields.
    std::atomic<int> yields{0};
    const auto found = transfer::pagesCheckedAside(
        file, "aside-key-0123456789",
        [&](db::Connection& own) {
            while (yields.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return own.scalar("SELECT count(*) FROM sqlite_master").toInt() > 0 ? QString("pages found whole") : QString();
        },
        [&] { ++yields; });
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, "pages found whole");
    EXPECT_GE(yields.load(), 3);

    // Another key: the file does not open, nothing is checked there.
    bool checked = false;
    const auto other = transfer::pagesCheckedAside(
        file, "another-key-98765432",
        [&](db::Connection&) {
            checked = true;
            return QString();
        },
        [] {});
    EXPECT_FALSE(other.has_value());
    EXPECT_FALSE(checked);
}
