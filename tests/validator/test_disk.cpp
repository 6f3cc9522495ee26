// Retcheck on a full disk and on a read-only one: the message names the
// system's reason and that nothing was kept, and no output file of the run
// is left. The disk is a small tmpfs that a child of the test mounts in a
// user and mount namespace of its own.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include "support/child_process.h"
#include "statements.h"
#include "validator/CValidationSession.h"

using namespace rc;

namespace {

constexpr int kDiskKb = 256;

// The child: the statement on the roomy disk, its outputs on the small one
// at TDS_RETCHECK_DISK, filled first for the case "full".
TEST(RetcheckSmallDiskChild, RunsOnTheSmallDisk) {
    const QString disk = tds::test::childSetting("TDS_RETCHECK_DISK");
    if (disk.isEmpty()) GTEST_SKIP() << "started by the disk test only";
    const bool full = tds::test::childSetting("TDS_RETCHECK_CASE") == QLatin1String("full");
    QTemporaryDir in;
    writeAll(in.filePath("in.txt"), ns3File().text());
    if (full) {
        ASSERT_TRUE(tds::test::fillDisk(disk, 0, disk + QStringLiteral("/filler")));
    }
    const QStringList before = QDir(disk).entryList(QDir::Files | QDir::Hidden);
    QStringList messages;
    tds::validator::CValidationSession s([&](const QString& m, auto) { messages << m; }, [] { return QDate(2005, 4, 20); });
    s.SetInputPath(in.filePath("in.txt"));
    s.SetResponsePath(disk + QStringLiteral("/resp.txt"));
    s.SetUploadPath(disk + QStringLiteral("/up.fvu"));
    EXPECT_EQ(s.Run(), -1);
    ASSERT_EQ(messages.size(), 1) << messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(messages[0], QStringLiteral("Can Not Open Upload File\n\n%1/up.fvu: %2.\n\nNothing was kept: no upload, "
                                          "response or PAN file of this run is left.")
                               .arg(disk, full ? QStringLiteral("No space left on device")
                                               : QStringLiteral("Read-only file system")));
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), before);
}

// (Both said only "Can Not Open Upload File", and the full disk kept an
// empty resp.txt.)
TEST(RetcheckRun, AFullOrReadOnlyDiskIsToldByItsCauseAndLeavesNothing) {
    QTemporaryDir mountPoint;
    QString output;
    if (tds::test::runOnSmallDisk(QString(), mountPoint.path(), kDiskKb, {}, &output) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted in a namespace of this test's own: " << output.toStdString();
    for (const char* which : {"full", "read-only"}) {
        SCOPED_TRACE(which);
        const int rc = tds::test::runOnSmallDisk(
            QStringLiteral("RetcheckSmallDiskChild.RunsOnTheSmallDisk"), mountPoint.path(), kDiskKb,
            {{QStringLiteral("TDS_RETCHECK_DISK"), mountPoint.path()}, {QStringLiteral("TDS_RETCHECK_CASE"), QString::fromLatin1(which)}},
            &output, QLatin1String(which) == QLatin1String("read-only"));
        EXPECT_TRUE(rc == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

} // namespace
