#include "support/testsupport.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRectF>
#include <QProcess>
#include <QRegularExpression>
#include "platform/core/settings.h"
#include "platform/db/schema.h"

namespace tds::test {

TempProgramDir::TempProgramDir() {
    QDir d(dir_.path());
    d.mkpath(QStringLiteral("Data"));
    d.mkpath(QStringLiteral("Report"));
    d.mkpath(QStringLiteral("Styles"));
    settings::setProgramDir(dir_.path());
}

TempProgramDir::~TempProgramDir() { settings::setProgramDir(QString()); }

void TempProgramDir::makeDatabases() {
    settings::ensureInstallation();
    const QString key = settings::databasePassword();
    db::schema::createDatabase(settings::mainDatabasePath(), key, db::schema::Kind::Main);
    db::schema::createDatabase(settings::bankDatabasePath(), key, db::schema::Kind::Bank);
}

bool TempProgramDir::copyLayout(const QString& name) const {
    const QString from = sourceDir() + QStringLiteral("/resources/Report/");
    QDir d(dir_.path());
    d.mkpath(QStringLiteral("Report/parts"));
    const QStringList parts = QDir(from + QStringLiteral("parts")).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString& p : parts) {
        const QString to = file(QStringLiteral("Report/parts/") + p);
        if (!QFileInfo::exists(to) && !QFile::copy(from + QStringLiteral("parts/") + p, to)) return false;
    }
    const QString to = file(QStringLiteral("Report/") + name);
    d.mkpath(QFileInfo(to).path());
    QFile::remove(to);
    if (!QFile::copy(from + name, to)) return false;
    // "layout: NAME" is of the same folder; "layout: \Report\[FOLDER\]NAME.rpt" under Report/.
    QFile f(to);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression layoutRe(QStringLiteral("^layout:\\s*(\\S+)\\s*$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = layoutRe.match(text.left(text.indexOf(QStringLiteral("-->"))));
    if (!m.hasMatch()) return true;
    QString target = m.captured(1);
    if (target.startsWith(u'\\'))
        target = target.mid(QStringLiteral("\\Report\\").size()).replace(u'\\', u'/').replace(QStringLiteral(".rpt"), QString());
    else
        target = QFileInfo(name).path() + u'/' + target;
    return copyLayout(QDir::cleanPath(target) + QStringLiteral(".html"));
}

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList pdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QStringList out;
    int page = 0;
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& line : xml.split(u'\n')) {
        if (line.contains(QStringLiteral("<page "))) ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (!m.hasMatch()) continue;
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(page)
                   .arg(m.captured(1).toDouble(), 0, 'f', 1)
                   .arg(m.captured(2).toDouble(), 0, 'f', 1)
                   .arg(m.captured(3));
    }
    return out;
}

QString firstWordApart(const QStringList& printed, const QStringList& expected) {
    for (qsizetype i = 0; i < std::min(printed.size(), expected.size()); ++i)
        if (printed[i] != expected[i])
            return QStringLiteral("word %1 printed as \"%2\", not \"%3\"").arg(i).arg(printed[i], expected[i]);
    if (printed.size() != expected.size())
        return QStringLiteral("%1 words printed, not %2").arg(printed.size()).arg(expected.size());
    return {};
}

void makeDatabase(db::Connection& c, const QString& path, const QString& key) {
    db::schema::createDatabase(path, key, db::schema::Kind::Main);
    c.open(path, key);
}

QStringList everyRow(db::Connection& c) {
    QStringList out;
    for (const QString& t : c.tableNames()) {
        for (auto rs = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteName(t))); !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << (rs.field(i).isNull() ? QStringLiteral("<null>") : rs.field(i).toText());
            out << t + u':' + row.join(u'|');
        }
    }
    return out;
}

QString sourceDir() {
    QByteArray env = qgetenv("TDS_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(TDS_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(env);
}

QString builtProgramDir() {
    QByteArray env = qgetenv("TDS_BUILT_PROGRAM_DIR");
    return env.isEmpty() ? QStringLiteral(TDS_BUILT_PROGRAM_DIR) : QString::fromLocal8Bit(env);
}

UsualUmask::UsualUmask() : was_(::umask(022)) {}
UsualUmask::~UsualUmask() { ::umask(mode_t(was_)); }

int fileMode(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

bool limitAddressSpace(unsigned long long bytes) {
    mallopt(M_ARENA_MAX, 2);
    rlimit lim{};
    if (getrlimit(RLIMIT_AS, &lim) != 0) return false;
    const rlim_t want = rlim_t(bytes);
    if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < want) return true;   // already tighter
    if (lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur <= want) return true;
    lim.rlim_cur = want;
    return setrlimit(RLIMIT_AS, &lim) == 0;
}

unsigned long long addressSpacePeak() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmPeak:")) return line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
    return 0;
}

namespace {

// A word of a PDF page and its box, in points.
struct WordBox {
    int page;
    QRectF box;
    QString text;
};

std::vector<WordBox> wordBoxes(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<WordBox> out;
    int page = 0;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        if (line.contains(QStringLiteral("<page "))) ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (!m.hasMatch()) continue;
        out.push_back({page, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                       m.captured(5)});
    }
    return out;
}

// Page `page` of a PDF as an image of `scale` pixels a point.
QImage pageImage(const QString& pdf, int page, int scale) {
    const QString stem = QFileInfo(pdf).absolutePath() + QStringLiteral("/page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(72 * scale), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QImage(stem + QStringLiteral(".png"));
}

} // namespace

// The figures (amounts) of the PDF that have a dark line within `gap`
// points of their left or right edge: a cell border they touch.
QStringList figuresAtBorders(const QString& pdf, qreal gap) {
    static const QRegularExpression figure(QStringLiteral("^\\d[\\d,]*\\.\\d\\d$"));
    constexpr int kScale = 4;
    QStringList out;
    std::map<int, QImage> pages;
    for (const WordBox& w : wordBoxes(pdf)) {
        if (!figure.match(w.text).hasMatch()) continue;
        if (!pages.count(w.page)) pages[w.page] = pageImage(pdf, w.page, kScale);
        const QImage& img = pages[w.page];
        if (img.isNull()) return {QStringLiteral("page %1 not drawn").arg(w.page)};
        const auto darkColumn = [&](qreal xPoints) {
            const int x = int(xPoints * kScale);
            if (x < 0 || x >= img.width()) return false;
            // The middle of the word's height, clear of the glyphs' ends.
            for (int y = int((w.box.top() + 1) * kScale); y < int((w.box.bottom() - 1) * kScale); ++y)
                if (y >= 0 && y < img.height() && qGray(img.pixel(x, y)) > 128) return false;
            return true;
        };
        for (qreal d = 0.25; d <= gap; d += 0.25)
            if (darkColumn(w.box.left() - d) || darkColumn(w.box.right() + d)) {
                out << QStringLiteral("%1 (page %2)").arg(w.text).arg(w.page);
                break;
            }
    }
    return out;
}

} // namespace tds::test
