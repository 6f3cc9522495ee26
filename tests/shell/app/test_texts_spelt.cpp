// Every text the program can show or print, read where it is written: the
// string literals of the program's sources (captions, messages, tips, the
// printed forms' lines), the report templates and the shipped reference
// rows (state, section and country names). None holds a word once shown
// misspelt. The windows' own shown texts are read by the layout test.
#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "support/misspellings.h"
#include "support/testsupport.h"

namespace {

// The string literals of a C++ source, comments left out.
QStringList literalsOf(const QString& source) {
    QStringList out;
    const int n = int(source.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = source[i];
        if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
            while (i < n && source[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
            const int end = int(source.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 1;
        } else if (c == u'\'') {
            for (++i; i < n && source[i] != u'\''; ++i)
                if (source[i] == u'\\') ++i;
        } else if (c == u'"') {
            QString text;
            for (++i; i < n && source[i] != u'"'; ++i) {
                if (source[i] == u'\\' && i + 1 < n) {
                    ++i;
                    text += source[i] == u'n' || source[i] == u'r' ? QChar(u'\n') : source[i];
                } else {
                    text += source[i];
                }
            }
            out << text;
        }
    }
    return out;
}

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// An old spelling kept on purpose, where stored data still carry it.
struct Kept {
    const char* file;   // path under the source folder
    const char* word;
};
const Kept kKept[] = {
    // The state's name as older data files hold it, put right when they are brought up to date.
    {"src/platform/db/schema.cpp", "CHHATISHGARH"},
};

bool kept(const QString& file, const QString& word) {
    for (const Kept& k : kKept)
        if (file == QLatin1String(k.file) && word == QLatin1String(k.word)) return true;
    return false;
}

TEST(TextsSpelt, NoCaptionMessageOrPrintedTextIsMisspelt) {
    const QString root = tds::test::sourceDir();
    QStringList faults;
    int files = 0;
    auto check = [&](const QString& rel, const QStringList& texts) {
        ++files;
        for (const QString& t : texts)
            for (const QString& w : tds::test::misspeltIn(t))
                if (!kept(rel, w)) faults << rel + QStringLiteral(": \"") + t.left(120) + QStringLiteral("\" (") + w + u')';
    };
    for (const char* folder : {"src", "resources", "data/refdata"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString rel = QDir(root).relativeFilePath(path);
            const QString suffix = QFileInfo(path).suffix().toLower();
            const QString text = readText(path);
            if (suffix == QLatin1String("cpp") || suffix == QLatin1String("h"))
                check(rel, literalsOf(text));
            else if (suffix == QLatin1String("tsv"))
                check(rel, text.split(u'\n').filter(QRegularExpression(QStringLiteral("^[^#]"))));
            else
                check(rel, {text});
        }
    }
    EXPECT_GT(files, 300) << "the program's sources were not found under " << root.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(TextsSpelt, TheSourceReaderFindsLiteralsAndSkipsComments) {
    const QStringList got = literalsOf(QStringLiteral(
        "// \"Fourty\" in a comment\n/* \"Invlid\" */ x = \"Date \\\"of\\\" Pay\"; c = '\"'; y = QStringLiteral(\"Dedited\");"));
    EXPECT_EQ(got, (QStringList{QStringLiteral("Date \"of\" Pay"), QStringLiteral("Dedited")}));
}

} // namespace
