#include <gtest/gtest.h>
#include <malloc.h>
#include <sqlite3.h>
#include <chrono>
#include <thread>
#include <functional>
#include <utility>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include "platform/core/settings.h"
#include "platform/report/pdfmerge.h"
#include "platform/report/previewwindow.h"
#include "platform/report/reporthost.h"
#include "support/full_disk.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

using namespace tds;
using namespace tds::report;

namespace {

// The text of a PDF file as poppler reads it.
QString pdfText(const QString& path) {
    const QString text = test::pdfText(path);
    return text.isEmpty() ? QStringLiteral("<pdftotext failed>") : text;
}

void writeFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

struct ReportFixture : ::testing::Test {
    test::TempProgramDir dir;
    db::Connection conn;

    void SetUp() override {
        test::makeDatabase(conn, dir.file("Data/VDB.mdb"));
        conn.execute("DELETE FROM SYSPARAM");
        for (auto [code, value, sect] : std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"PTHEME", "Blue", "LOOK"}, {"NEXTCERT", "17", "TDS"}, {"TANURL", "tan.example.in", "TDS"}})
            conn.execute("INSERT INTO SYSPARAM (PR_CODE, PR_VALUE, PR_DESCRIPTION, Sect) VALUES (?, ?, ?, ?)",
                         {db::Value(code), db::Value(value), db::Value(QStringLiteral("about ") + code), db::Value(sect)});
        // The shipped layout, as the program folder carries it.
        const QString shipped = QStringLiteral(TDS_REPORT_RESOURCES "/Sysparam_List.html");
        ASSERT_TRUE(QFile::copy(shipped, dir.file("Report/Sysparam_List.html"))) << shipped.toStdString();
        conn.executeScript(
            "CREATE TABLE Z_TEST (DrCode INTEGER, Name VARCHAR(50), Amount NUMERIC, PayDate DATE);"
            "INSERT INTO Z_TEST VALUES (1, 'A & B <Traders>', 1500.5, '2024-03-31');"
            "INSERT INTO Z_TEST VALUES (1, 'O''Brien', 99, '2023-04-01');"
            "INSERT INTO Z_TEST VALUES (2, 'Other', 7, NULL);");
    }

    // Writes `text` as Report/Bad.html and expects the request of it to be
    // refused with a message that says `says`.
    void expectRefused(const ReportHost& host, ReportRequest r, const QString& text, const char* says) {
        writeFile(dir.file("Report/Bad.html"), text);
        r.reportFile = QStringLiteral("\\Report\\Bad.rpt");
        try {
            host.renderHtml(r);
            ADD_FAILURE() << text.toStdString() << " rendered";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(says))) << e.message().toStdString();
        }
    }

    ReportRequest sysparam(const QString& selection = QString()) {
        ReportRequest r;
        r.reportFile = QStringLiteral("\\Report\\Sysparam_List.rpt");
        r.title = QStringLiteral("System Parameters");
        r.selectionFormula = selection;
        return r;
    }
};

} // namespace

TEST_F(ReportFixture, ShippedLayoutToPdfShowsTheSelectedRows) {
    ReportHost host(conn);
    ReportRequest r = sysparam(QStringLiteral("{SYSPARAM.Sect} = 'TDS'"));
    r.setFormula(QStringLiteral("Head='Section TDS only'"));
    r.destination = Destination::PdfFile;
    r.pdfPath = dir.file("out.pdf");
    EXPECT_EQ(host.run(r), nullptr);
    const QString text = pdfText(r.pdfPath);
    EXPECT_TRUE(text.contains("System Parameters")) << text.toStdString();
    EXPECT_TRUE(text.contains("Section TDS only"));
    EXPECT_TRUE(text.contains("NEXTCERT"));
    EXPECT_TRUE(text.contains("tan.example.in"));
    EXPECT_FALSE(text.contains("PTHEME"));
    EXPECT_TRUE(text.contains("Parameters listed: 2"));
    EXPECT_FALSE(text.contains(test::kTestKey));
    if (HasFailure()) std::cerr << text.toStdString();
}

TEST_F(ReportFixture, QuotedTextInTheSelectionStaysOneValue) {
    ReportHost host(conn);
    const QString html = host.renderHtml(sysparam(QStringLiteral("{SYSPARAM.Sect} = 'x'' OR 1=1 --'")));
    EXPECT_TRUE(html.contains("Parameters listed: 0"));
    EXPECT_TRUE(html.contains("No parameters to list."));
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM SYSPARAM").toInt(), 3);
}

TEST_F(ReportFixture, TemplateGetsFormulasRowsAndFormattedValues) {
    writeFile(dir.file("Report/dos/Test.html"),
              "<!--report\n"
              "query rows: SELECT Name, Amount, PayDate FROM Z_TEST\n"
              "    WHERE DrCode = {@DrCode} {and} ORDER BY Name\n"
              "query other: SELECT count(*) AS N FROM Z_TEST WHERE Name = {@Who}\n"
              "-->\n"
              "<h1>{{title}}</h1><p>Year {{formula.Prev_Year}}</p>\n"
              "{{#rows}}<p>{{_n}}|{{Name}}|{{Amount}}|{{_amount.Amount}}|{{_dmy.PayDate}}|</p>{{/rows}}\n"
              "<p>count={{rows_count}} total={{rows_total.Amount}} other={{#other}}{{N}}{{/other}}</p>");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = dir.path() + "\\Report\\dos\\Test.rpt";
    r.title = QStringLiteral("Deductor's list");
    r.setFormula(QStringLiteral("DrCode=1"));
    r.setFormula(QStringLiteral("Prev_Year='2024'"));
    r.setFormula(QStringLiteral("Who"), db::Value(QStringLiteral("O'Brien")));
    r.selectionFormula = QStringLiteral("{Z_TEST.Amount} > 50");
    const QString html = host.renderHtml(r);
    EXPECT_TRUE(html.contains("<h1>Deductor&apos;s list</h1><p>Year 2024</p>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<p>1|A &amp; B &lt;Traders&gt;|1500.5|1500.50|31/03/2024|</p>"));
    EXPECT_TRUE(html.contains("<p>2|O&apos;Brien|99|99.00|01/04/2023|</p>"));
    EXPECT_FALSE(html.contains("Other"));
    EXPECT_TRUE(html.contains("count=2 total=1599.50 other=1"));

    // The same through the document: escaped names come out as written.
    const auto doc = host.renderDocument(r);
    EXPECT_TRUE(doc->toPlainText().contains("A & B <Traders>"));
    EXPECT_TRUE(doc->toPlainText().contains("O'Brien"));
}

TEST_F(ReportFixture, RefusesBadRequestsAndLayouts) {
    writeFile(dir.file("Report/Delete.html"), "<!--report\nquery rows: DELETE FROM SYSPARAM\n-->x");
    writeFile(dir.file("Report/Two.html"), "<!--report\nquery rows: SELECT 1; DELETE FROM SYSPARAM\n-->x");
    writeFile(dir.file("Report/Plain.html"), "<!--report\nquery rows: SELECT * FROM SYSPARAM\n-->x");
    writeFile(dir.file("Report/Mark.html"), "<!--report\nquery rows: SELECT * FROM SYSPARAM {order}\n-->x");
    writeFile(dir.file("Report/Header.html"), "<!--report\nselect * from SYSPARAM\n-->x");
    writeFile(dir.file("Report/Needs.html"), "<!--report\ntable: SYSPARAM\nquery n: SELECT {@DrCode}\n-->x");
    writeFile(dir.file("Report/Broken.html"), "{{#rows}} never closed");
    writeFile(dir.path() + "/Outside.html", "secret");
    // A Form 16A layout emptied or replaced by plain text (it printed a
    // page of itself without a word), and a layout that prints as it.
    writeFile(dir.file("Report/f16AQ_New.html"), "");
    writeFile(dir.file("Report/Blank.html"), "  \r\n\t\n");
    writeFile(dir.file("Report/Note.html"), "Form 16A layout, kept here for the office.\nCall the vendor.\n");
    writeFile(dir.file("Report/AsNote.html"), "<!--report\nlayout: Note\n-->");
    // A layout replaced by random bytes.
    {
        QFile f(dir.file("Report/Random.html"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        quint32 x = 88;
        for (int i = 0; i < 4096; ++i) {
            x = x * 1103515245u + 12345u;
            const char c = char(x >> 24);
            f.write(&c, 1);
        }
    }
    struct Case { QString file; QString selection; QString messagePart; };
    const std::vector<Case> cases = {
        {"\\Report\\Missing.rpt", "", "is missing"},
        {"\\Report\\..\\Outside.rpt", "", "not in the program's Report folder"},
        {"/etc/passwd", "", "not in the program's Report folder"},
        {"\\Report\\Delete.rpt", "", "not a single SELECT statement"},
        {"\\Report\\Two.rpt", "", "not a single SELECT statement"},
        {"\\Report\\Plain.rpt", "{SYSPARAM.Sect} = 'TDS'", "takes no selection formula"},
        {"\\Report\\Mark.rpt", "", "unknown mark {order}"},
        {"\\Report\\Header.rpt", "", "(line 2)"},
        {"\\Report\\Needs.rpt", "", "formula field DrCode"},
        {"\\Report\\Broken.rpt", "", "Broken.html"},
        {"\\Report\\Random.rpt", "", "Random.html is not a report layout: it holds bytes that are not text"},
        {"\\Report\\f16AQ_New.rpt", "", "f16AQ_New.html is not a report layout: it is empty"},
        {"\\Report\\Blank.rpt", "", "Blank.html is not a report layout: it is empty"},
        {"\\Report\\Note.rpt", "", "Note.html is not a report layout: it is plain text"},
        {"\\Report\\AsNote.rpt", "", "Note.html is not a report layout: it is plain text"},
        {"\\Report\\Sysparam_List.rpt", "{SYSPARAM.Password} = 'x'", "{SYSPARAM.Password}"},
        {"\\Report\\Sysparam_List.rpt", "{NOSUCH.Sect} = 'x'", "not a field of the database"},
        {"\\Report\\Sysparam_List.rpt", "{SYSPARAM.Sect} = ", "ends too early"},
    };
    ReportHost host(conn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " " + c.selection.toStdString());
        ReportRequest r = sysparam(c.selection);
        r.reportFile = c.file;
        try {
            host.renderHtml(r);
            ADD_FAILURE() << "rendered";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(c.messagePart)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM SYSPARAM").toInt(), 3);
}

TEST_F(ReportFixture, NestedQueriesGiveEachRowItsOwnListOnItsOwnPage) {
    writeFile(dir.file("Report/Groups.html"),
              "<!--report\n"
              "query ded: SELECT DISTINCT DrCode FROM Z_TEST WHERE DrCode <= {@Last} ORDER BY DrCode\n"
              "query pays in ded: SELECT Name, Amount FROM Z_TEST WHERE DrCode = {.drcode}\n"
              "    ORDER BY Name\n"
              "-->\n"
              "{{#ded}}<div{{^_first}} style=\"page-break-before: always\"{{/_first}}><h2>D{{DrCode}} n={{pays_count}} "
              "t={{pays_total.Amount}}</h2>{{#pays}}<p>{{_n}}:{{Name}}</p>{{/pays}}</div>{{/ded}}");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Groups.rpt");
    r.title = QStringLiteral("Groups");
    r.setFormula(QStringLiteral("Last=2"));
    const QString html = host.renderHtml(r);
    EXPECT_TRUE(html.contains("<h2>D1 n=2 t=1599.50</h2><p>1:A &amp; B &lt;Traders&gt;</p><p>2:O&apos;Brien</p>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<h2>D2 n=1 t=7.00</h2><p>1:Other</p>")) << html.toStdString();
    // One group to a page.
    const QString pdf = dir.file("groups.pdf");
    host.writePdf(r, pdf);
    const QString text = pdfText(pdf);
    if (text != QStringLiteral("<pdftotext failed>")) {
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        QStringList withText;
        for (const QString& p : pages)
            if (!p.trimmed().isEmpty()) withText << p;
        ASSERT_EQ(withText.size(), 2) << text.toStdString();
        EXPECT_TRUE(withText[0].contains("D1") && !withText[0].contains("D2"));
    }

    // A field the enclosing row does not have, and an enclosing query not
    // declared before, are refused.
    writeFile(dir.file("Report/NoField.html"),
              "<!--report\nquery ded: SELECT DrCode FROM Z_TEST\nquery pays in ded: SELECT {.Nope}\n-->x");
    writeFile(dir.file("Report/NoParent.html"),
              "<!--report\nquery pays in ded: SELECT 1\nquery ded: SELECT 2\n-->x");
    for (const auto& [file, part] : {std::pair<const char*, const char*>{"NoField", "{.Nope}"},
                                     {"NoParent", "not declared before it"}}) {
        r.reportFile = QStringLiteral("\\Report\\%1.rpt").arg(QLatin1String(file));
        try {
            host.renderHtml(r);
            ADD_FAILURE() << file << " rendered";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(part))) << e.message().toStdString();
        }
    }
}

TEST(ReportFormula, AssignmentsAsTheWindowsWriteThem) {
    struct Case { const char* text; const char* name; db::Value value; };
    const std::vector<Case> good = {
        {"Prev_Year='2024'", "Prev_Year", db::Value("2024")},
        {"Head ='Client''s list'", "Head", db::Value("Client's list")},
        {"DrCode=5", "DrCode", db::Value(5)},
        {"AQ1 = True", "AQ1", db::Value("True")},
        {"Amount='1500.50'", "Amount", db::Value("1500.50")},
        {"Rate = 1.5", "Rate", db::Value(Decimal::parse("1.5").value())},
        {"FYear= \"2023-24\"", "FYear", db::Value("2023-24")},
        // The statement prints' section flags begin with a digit.
        {"194LBC=1", "194LBC", db::Value(1)},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        ReportRequest r;
        r.setFormula(QString::fromUtf8(c.text));
        ASSERT_TRUE(r.formulas.contains(c.name));
        EXPECT_EQ(r.formulas.value(c.name), c.value);
    }
    for (const char* bad : {"NoValue", "= 5", "X='a'b'", "X=abc", "X='open"}) {
        SCOPED_TRACE(bad);
        ReportRequest r;
        EXPECT_THROW(r.setFormula(QString::fromUtf8(bad)), ReportError);
    }
}

TEST_F(ReportFixture, PreviewWindowShowsPagesAndExports) {
    // Enough rows for more than one page.
    for (int i = 0; i < 120; ++i)
        conn.execute("INSERT INTO SYSPARAM (PR_CODE, PR_VALUE, Sect) VALUES (?, ?, 'BULK')",
                     {db::Value(QStringLiteral("CODE%1").arg(i, 3, 10, QChar('0'))), db::Value(i)});
    ReportHost host(conn);
    ReportRequest r = sysparam(QStringLiteral("{SYSPARAM.Sect} = 'BULK'"));
    PreviewWindow* w = host.run(r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "System Parameters");
    EXPECT_TRUE(w->isMaximized() || w->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_GE(w->pageCount(), 2);
    for (const char* name : {"cmdPrint", "cmdExport", "cmdNext", "cmdClose"})
        EXPECT_NE(w->findChild<QPushButton*>(name), nullptr) << name;
    tds::test::mousePress(w->findChild<QPushButton*>("cmdNext"));
    EXPECT_EQ(w->currentPage(), 2);

    w->exportPdf(dir.file("preview.pdf"));
    const QString text = pdfText(dir.file("preview.pdf"));
    EXPECT_TRUE(text.contains("CODE000"));
    EXPECT_TRUE(text.contains("CODE119"));

    // Printing goes through the same document; a PDF printer stands in for
    // a real one.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("printed.pdf"));
    host.print(r, printer);
    EXPECT_TRUE(pdfText(dir.file("printed.pdf")).contains("CODE119"));

    QPointer<PreviewWindow> guard(w);
    tds::test::mousePress(w->findChild<QPushButton*>("cmdClose"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ReportFixture, FailedPdfLeavesNoFile) {
    ReportHost host(conn);
    ReportRequest r = sysparam(QStringLiteral("{SYSPARAM.Nope} = 1"));
    const QString out = dir.file("never.pdf");
    EXPECT_THROW(host.writePdf(r, out), ReportError);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_THROW(host.writePdf(sysparam(), dir.file("no/such/folder/x.pdf")), ReportError);
    // A disk with room for part of the file: none is left, and the disk is
    // said to be full and that nothing was kept. (It did not say the latter.)
    {
        const QString full = dir.file("full.pdf");
        const tds::test::DiskRoom room(4096);
        ASSERT_TRUE(room.ok());
        try {
            host.writePdf(sysparam(), full);
            ADD_FAILURE() << "the PDF file was written on a full disk";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("The PDF file %1 cannot be written: the disk is full. No file has been kept; "
                                                  "free some space on that disk and make it again.").arg(full));
        }
        EXPECT_FALSE(QFile::exists(full));
    }

    // A paged report whose rows are read while the workers lay out those
    // read before: a row that cannot be read stops them all, nothing is
    // written or printed and the failure is told.
    conn.executeScript("CREATE TABLE Z_ROWS (No INTEGER)");
    for (int i = 1; i <= 60; ++i) conn.execute("INSERT INTO Z_ROWS VALUES (?)", {db::Value(i)});
    writeFile(dir.file("Report/Broken.html"),
              "<!--report\n"
              "query rows: SELECT No FROM Z_ROWS ORDER BY No\n"
              "query bad in rows: SELECT CASE WHEN {.No} = 40 THEN json('not json') ELSE {.No} END AS v\n"
              "pages: rows\n"
              "-->\n"
              "<html><body>{{#rows}}<p>Row {{No}}</p>{{#bad}}<p>{{v}}</p>{{/bad}}{{/rows}}</body></html>");
    ReportRequest broken;
    broken.reportFile = QStringLiteral("\\Report\\Broken.rpt");
    const QString file = dir.file("broken.pdf");
    try {
        host.writePdf(broken, file);
        ADD_FAILURE() << "the broken report was written";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("cannot read its data"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(file));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("broken_printed.pdf"));
    EXPECT_THROW(host.print(broken, printer), ReportError);
    EXPECT_FALSE(QFile::exists(dir.file("broken_printed.pdf")));
    EXPECT_THROW(host.renderPrinted(broken), ReportError);
}

TEST_F(ReportFixture, PartsAreSharedBlocksWithTheirQueries) {
    // A part placed inside a list sees that list's row, brings its own
    // query, and may place another part; a whole layout is shared by a
    // report file that prints as it.
    writeFile(dir.file("Report/parts/payee.html"),
              "<!--report\nquery total: SELECT sum(Amount) AS T FROM Z_TEST WHERE DrCode = {@DrCode}\n-->"
              "[{{Name}}{{>parts/stamp}}]");
    writeFile(dir.file("Report/parts/stamp.html"), "/{{formula.Who}}");
    writeFile(dir.file("Report/dos/WithParts.html"),
              "<!--report\nquery rows: SELECT Name FROM Z_TEST WHERE DrCode = {@DrCode} ORDER BY Name\n-->"
              "{{#rows}}{{>parts/payee}}{{/rows}} {{#total}}{{_amount.T}}{{/total}}");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\dos\\WithParts.rpt");
    r.setFormula(QStringLiteral("DrCode=1"));
    r.setFormula(QStringLiteral("Who='me'"));
    const QString html = host.renderHtml(r);
    EXPECT_TRUE(html.endsWith("[A &amp; B &lt;Traders&gt;/me][O&apos;Brien/me] 1599.50")) << html.toStdString();

    // A report file of its own name that prints as another layout of its
    // folder: that layout's queries, parts and body; its own body unread.
    writeFile(dir.file("Report/dos/Alias.html"), "<!--report\n# the payees, for now\nlayout: WithParts\n-->ignored");
    r.reportFile = QStringLiteral("\\Report\\dos\\Alias.rpt");
    EXPECT_EQ(host.renderHtml(r), html);

    struct Bad { const char* body; const char* says; };
    writeFile(dir.file("Report/parts/clash.html"), "<!--report\nquery rows: SELECT 2 AS X\n-->{{X}}");
    writeFile(dir.file("Report/Chain.html"), "<!--report\nlayout: Sysparam_List\n-->");
    for (const Bad& b : std::vector<Bad>{
             {"{{>parts/nowhere}}", "missing"},
             {"{{>../Sysparam_List}}", "a part is named parts/NAME"},
             {"<!--report\nquery rows: SELECT 1 AS X\n-->{{>parts/clash}}", "differently"},
             {"<!--report\nlayout: Sysparam_List\nquery rows: SELECT 1 AS X\n-->", "declares nothing of its own"},
             {"<!--report\nlayout: Chain\n-->", "in turn"},
             {"<!--report\nlayout: Nowhere\n-->", "missing"},
             {"<!--report\nlayout: ../Sysparam_List\n-->", "is not a layout name"}})
        expectRefused(host, r, QString::fromUtf8(b.body), b.says);
}

TEST_F(ReportFixture, AReportFilePrintsALayoutOfAnotherFolderInAFontOfItsOwn) {
    // The text-mode report under dos/ prints the layout of Report/ in its
    // own font; without "font:" a report file prints the layout's font.
    writeFile(dir.file("Report/Cert.html"),
              "<!--report\nquery rows: SELECT Name FROM Z_TEST WHERE DrCode = {@DrCode} ORDER BY Name\nfont: DejaVu Sans\n-->"
              "<html><head><style> body { font-family: \"{{font}}\"; } </style></head>"
              "<body>{{#rows}}<p>{{Name}}</p>{{/rows}}</body></html>");
    writeFile(dir.file("Report/dos/Cert.html"), "<!--report\n# text-mode look\nlayout: \\Report\\Cert.rpt\nfont: DejaVu Sans Mono\n-->");
    writeFile(dir.file("Report/dos/Plain.html"), "<!--report\nlayout: \\Report\\Cert.rpt\n-->");
    ReportHost host(conn);
    ReportRequest r;
    r.setFormula(QStringLiteral("DrCode=1"));
    auto html = [&](const char* file) {
        r.reportFile = QString::fromLatin1(file);
        return host.renderHtml(r);
    };
    const QString normal = html("\\Report\\Cert.rpt");
    ASSERT_TRUE(normal.endsWith("<html><head><style> body { font-family: \"DejaVu Sans\"; } </style></head>"
                                "<body><p>A &amp; B &lt;Traders&gt;</p><p>O&apos;Brien</p></body></html>"))
        << normal.toStdString();
    EXPECT_EQ(html("\\Report\\dos\\Cert.rpt"), QString(normal).replace("\"DejaVu Sans\"", "\"DejaVu Sans Mono\""));
    EXPECT_EQ(html("\\Report\\dos\\Plain.rpt"), normal);

    // The font reaches the PDF file: the fixed-width face is embedded in
    // the text-mode file only.
    auto fonts = [&](const char* file) {
        r.reportFile = QString::fromLatin1(file);
        const QString pdf = dir.file("fonts.pdf");
        host.writePdf(r, pdf);
        QProcess p;
        p.start(QStringLiteral("pdffonts"), {pdf});
        return p.waitForFinished(30000) && p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    };
    const QString normalFonts = fonts("\\Report\\Cert.rpt");
    if (!normalFonts.isEmpty()) {
        EXPECT_TRUE(normalFonts.contains("DejaVuSans")) << normalFonts.toStdString();
        EXPECT_FALSE(normalFonts.contains("DejaVuSansMono")) << normalFonts.toStdString();
        const QString dosFonts = fonts("\\Report\\dos\\Cert.rpt");
        EXPECT_TRUE(dosFonts.contains("DejaVuSansMono")) << dosFonts.toStdString();
    }

    struct Bad { const char* body; const char* says; };
    for (const Bad& b : std::vector<Bad>{
             {"<!--report\nlayout: \\Report\\Sysparam_List.rpt\nfont: DejaVu Sans Mono\n-->", "takes no font"},
             {"<!--report\nfont: DejaVu Sans\n-->no font here", "places no {{font}}"},
             {"<!--report\nlayout: \\Report\\Cert.rpt\nfont: x\"; } body { color: red\n-->", "is not a font family"},
             {"<!--report\nquery font: SELECT 1 AS X\n-->", "cannot name a query"},
             {"<!--report\nlayout: \\Report\\Nowhere.rpt\n-->", "missing"},
             {"<!--report\nlayout: \\Report\\Bad.rpt\n-->", "in turn"},
             {"<!--report\nlayout: \\Report\\..\\Data\\VDB.rpt\n-->", "is not a layout name"},
             {"<!--report\nlayout: /tmp/Cert.html\n-->", "is not a layout name"}})
        expectRefused(host, r, QString::fromUtf8(b.body), b.says);
}

TEST_F(ReportFixture, ShippedTwinReportsPrintTheirLayoutsCertificate) {
    // The text-mode certificates are their layout's certificate in the
    // fixed-width font; the other report files that print as a layout
    // print it as it stands. From the shipped folder, as installed.
    const QDir shipped(QStringLiteral(TDS_REPORT_RESOURCES));
    for (const QString& folder : {QString(), QStringLiteral("dos"), QStringLiteral("parts")}) {
        QDir().mkpath(dir.file("Report/" + folder));
        for (const QString& f : QDir(shipped.filePath(folder)).entryList({QStringLiteral("*.html")}, QDir::Files)) {
            const QString name = folder.isEmpty() ? f : folder + u'/' + f;
            QFile::remove(dir.file("Report/" + name));
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), dir.file("Report/" + name))) << name.toStdString();
        }
    }
    ReportHost host(conn);
    struct Twin { const char* report; const char* layout; bool fixedWidth; };
    for (const Twin& t : std::vector<Twin>{{"dos\\f16AA_Q", "f16AA_Q", true}, {"dos\\f16AA", "f16AA_Q", true},
                                           {"dos\\f16_Q", "f16_Q", true}, {"f16AA", "f16AA_Q", false},
                                           {"f27B", "f27A", false}, {"f27B_Corr", "f27A_Corr", false},
                                           {"f16A_Selected_Q", "f16AQ_New", false}, {"f27DQ_New", "f16AQ_New", false},
                                           {"f27D_Selected_Q", "f16AQ_New", false},
                                           {"f27D_Selected_Q_Summary", "f16A_Selected_Q_Summary", false}}) {
        SCOPED_TRACE(t.report);
        ReportRequest r;
        for (const char* f : {"DrCode=1", "Prev_Year='2024'", "DeCode=11", "FQUARTER=3", "Amount='800.00'",
                              "AmtInWords='Eight Hundred'", "FMName='27E'", "PrYr='2024'", "FQuarter=3", "NOP=2",
                              "TotAmtPaid=1000.50", "TotTDS=100", "TotChlAmt=100", "AQ1 = True"})
            r.setFormula(QString::fromLatin1(f));
        for (const char* c : {"C2", "C3", "C5", "C9"})
            for (const char* f : {"_Cap='x'", "_NOP=1", "_TotAmtPaid=10", "_TotTDS=1", "_TotChlAmt=1"})
                r.setFormula(QString::fromLatin1(c) + QString::fromLatin1(f));
        r.reportFile = QStringLiteral("\\Report\\%1.rpt").arg(QLatin1String(t.layout));
        QString want = host.renderHtml(r);
        if (t.fixedWidth) {
            ASSERT_TRUE(want.contains("font-family: \"DejaVu Sans\";")) << want.toStdString();
            want.replace("font-family: \"DejaVu Sans\";", "font-family: \"DejaVu Sans Mono\";");
        }
        r.reportFile = QStringLiteral("\\Report\\%1.rpt").arg(QLatin1String(t.report));
        EXPECT_EQ(host.renderHtml(r), want);
    }
}

TEST_F(ReportFixture, TrueAndFalseFormulasAreTruthValues) {
    // The receipt number of a quarter prints only where its flag is True;
    // a flag set False must not print it as a non-empty text would.
    writeFile(dir.file("Report/Flags.html"),
              "{{#formula.AQ1}}one{{/formula.AQ1}}{{#formula.AQ2}}two{{/formula.AQ2}}"
              "{{^formula.AQ2}}not-two{{/formula.AQ2}}{{#formula.194-I}}I{{/formula.194-I}}");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Flags.rpt");
    r.setFormula(QStringLiteral("AQ1 = True"));
    r.setFormula(QStringLiteral("AQ2 = False"));
    r.setFormula(QStringLiteral("194-I=1"));
    EXPECT_EQ(host.renderHtml(r), QStringLiteral("onenot-twoI"));

    // A NULL field prints nothing and is false in a section.
    writeFile(dir.file("Report/Nulls.html"),
              "<!--report\nquery rows: SELECT Name, PayDate FROM Z_TEST ORDER BY Name\n-->"
              "{{#rows}}[{{Name}}:{{PayDate}}{{#PayDate}}+{{/PayDate}}{{^PayDate}}-{{/PayDate}}]{{/rows}}");
    r.reportFile = QStringLiteral("\\Report\\Nulls.rpt");
    const QString html = host.renderHtml(r);
    EXPECT_TRUE(html.endsWith("[A &amp; B &lt;Traders&gt;:2024-03-31+][O&apos;Brien:2023-04-01+][Other:-]"))
        << html.toStdString();
}

TEST_F(ReportFixture, PagedQueryLaysEachRowOutOnItsOwnWithRunningPageNumbers) {
    // Each row of the paged query is a document of its own: its own
    // pages, the list holding that row alone (so its _first is true and
    // no break is written), the nested rows of that row, and the page
    // numbers running on through the report.
    writeFile(dir.file("Report/Paged.html"),
              "<!--report\n"
              "query ded: SELECT DISTINCT DrCode FROM Z_TEST ORDER BY DrCode\n"
              "query pays in ded: SELECT Name FROM Z_TEST WHERE DrCode = {.drcode} ORDER BY Name\n"
              "pages: ded\n"
              "-->\n"
              "<html><body>{{#ded}}<div{{^_first}} style=\"page-break-before: always\"{{/_first}}>"
              "<h2>Group D{{DrCode}} of {{ded_count}}</h2>{{#pays}}<p>{{Name}}</p>{{/pays}}</div>{{/ded}}</body></html>");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Paged.rpt");
    r.title = QStringLiteral("Paged");
    const Documents docs = host.renderDocuments(r);
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_TRUE(docs[0]->toPlainText().contains("Group D1 of 2"));
    EXPECT_TRUE(docs[0]->toPlainText().contains("O'Brien"));
    EXPECT_FALSE(docs[0]->toPlainText().contains("Other"));
    EXPECT_TRUE(docs[1]->toPlainText().contains("Group D2 of 2"));
    EXPECT_FALSE(docs[1]->toPlainText().contains("O'Brien"));
    // The one-document forms still hold every row.
    EXPECT_TRUE(host.renderDocument(r)->toPlainText().contains("Group D2"));
    EXPECT_TRUE(host.renderHtml(r).contains("Group D1"));

    const QString pdf = dir.file("paged.pdf");
    host.writePdf(r, pdf);
    const QString text = pdfText(pdf);
    if (text != QStringLiteral("<pdftotext failed>")) {
        QStringList pages = text.split(u'\f');
        while (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
        ASSERT_EQ(pages.size(), 2) << text.toStdString();
        EXPECT_TRUE(pages[0].contains("Group D1") && pages[0].trimmed().endsWith(u'1')) << pages[0].toStdString();
        EXPECT_TRUE(pages[1].contains("Group D2") && pages[1].trimmed().endsWith(u'2')) << pages[1].toStdString();
    }

    // "pages:" names a query outside any other.
    writeFile(dir.file("Report/BadPaged.html"),
              "<!--report\nquery ded: SELECT 1 AS d\nquery pays in ded: SELECT 2\npages: pays\n-->x");
    r.reportFile = QStringLiteral("\\Report\\BadPaged.rpt");
    EXPECT_THROW(host.renderDocuments(r), ReportError);
}

TEST_F(ReportFixture, TwoHundredCertificatesLaidOutOnWorkersPrintOnceEachInOrder) {
    // Each certificate is laid out and painted on a worker thread; the PDF
    // file, the printer and the preview all get every certificate once, in
    // the order of its rows, with page numbers running on, exactly as the
    // documents printed one by one on this thread.
    conn.executeScript("CREATE TABLE Z_CERTS (No INTEGER, Lines INTEGER)");
    {
        db::Transaction tx(conn);
        for (int i = 1; i <= 200; ++i) conn.execute("INSERT INTO Z_CERTS VALUES (?, ?)", {db::Value(i), db::Value(1 + i % 3)});
        tx.commit();
    }
    writeFile(dir.file("Report/Certs.html"),
              "<!--report\n"
              "query certs: SELECT No, printf('%03d', No) AS Shown FROM Z_CERTS ORDER BY No DESC\n"
              "query lines in certs: WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 90) "
              "SELECT k FROM n, Z_CERTS z WHERE z.No = {.No} AND k <= z.Lines * 30\n"
              "pages: certs\n"
              "-->\n"
              "<html><body>{{#certs}}<div{{^_first}} style=\"page-break-before: always\"{{/_first}}>"
              "<h2>Statement S{{Shown}}</h2><table border=\"1\">{{#lines}}<tr><td>line {{k}} of S{{Shown}}</td></tr>"
              "{{/lines}}</table></div>{{/certs}}</body></html>");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Certs.rpt");
    r.title = QStringLiteral("Certificates");
    std::vector<int> told;
    r.progress = [&](int done, int all) {
        EXPECT_EQ(all, 200);
        told.push_back(done);
    };

    const QString pdf = dir.file("certs.pdf");
    host.writePdf(r, pdf);
    // Each certificate is told once as it is written, in order. While the
    // thread waits for a worker the figure standing is told again (the
    // window repaints by it), so a busy machine may tell one twice, or tell
    // none done before the first.
    told.erase(std::unique(told.begin(), told.end()), told.end());
    if (!told.empty() && told.front() == 0) told.erase(told.begin());
    ASSERT_EQ(told.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(told[size_t(i)], i + 1);
    const QString text = pdfText(pdf);
    if (text == QStringLiteral("<pdftotext failed>")) GTEST_SKIP() << "no pdftotext";

    // Every certificate once, from S200 down to S001, each starting a page.
    QStringList pages = text.split(u'\f');
    while (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    int expected = 200, pageNo = 0;
    for (const QString& page : pages) {
        ++pageNo;
        EXPECT_TRUE(page.trimmed().endsWith(QString::number(pageNo))) << "page " << pageNo;
        if (page.contains(QStringLiteral("Statement S"))) {
            const QString shown = QStringLiteral("Statement S%1").arg(expected, 3, 10, QChar(u'0'));
            EXPECT_EQ(page.count(QStringLiteral("Statement S")), 1) << "page " << pageNo;
            EXPECT_TRUE(page.contains(shown)) << "page " << pageNo << " lacks " << shown.toStdString();
            --expected;
        }
    }
    EXPECT_EQ(expected, 0);
    EXPECT_GT(pages.size(), 200);

    // The documents printed one after the other on this thread give the
    // same pages; so do the printer and the preview.
    const Documents docs = host.renderDocuments(r);
    writeDocumentsPdf(pointers(docs), dir.file("serial.pdf"));
    EXPECT_EQ(pdfText(dir.file("serial.pdf")), text);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("printed.pdf"));
    host.print(r, printer);
    EXPECT_EQ(pdfText(dir.file("printed.pdf")), text);
    r.destination = Destination::Preview;
    PreviewWindow* w = host.run(r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pageCount(), pages.size());
    w->exportPdf(dir.file("preview.pdf"));
    EXPECT_EQ(pdfText(dir.file("preview.pdf")), text);
    w->close();
}

TEST(PdfMerge, JoinsTheWritersFilesPageByPageInOrder) {
    // Each block of a long report is a PDF of its own; joined, its pages
    // follow the blocks before it, each as it printed in its own file.
    const auto written = [](const QStringList& pages) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Joined"));
        writer.setResolution(300);
        QPainter p(&writer);
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0) writer.newPage();
            p.drawText(QPointF(300, 300), pages[i]);
        }
        p.end();
        return pdf;
    };
    const QByteArray joined =
        mergePdfFiles({written({"Alpha one", "Alpha two"}), written({"Beta one"}), written({"Gamma one", "Gamma two"})});
    QTemporaryDir dir;
    QFile out(dir.filePath("joined.pdf"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(joined);
    out.close();
    const QString text = pdfText(out.fileName());
    if (text == QStringLiteral("<pdftotext failed>")) GTEST_SKIP() << "no pdftotext";
    QStringList pages = text.split(u'\f');
    while (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    EXPECT_EQ(pages, QStringList({"Alpha one\n", "Alpha two\n", "Beta one\n", "Gamma one\n", "Gamma two\n"}))
        << text.toStdString();

    EXPECT_THROW(mergePdfFiles({written({"A"}), QByteArray("not a PDF file")}), ReportError);
}

TEST_F(ReportFixture, TableRowsStayWholeOnOnePageAndHeadingsRepeatOnEveryPage) {
    // Ninety rows of one, two, three or four lines (the middle cell wraps),
    // in a layout printed as one document and in a paged one: every row's
    // words stand on one page, and the table's heading tops every page the
    // table runs onto. Each row's cells are marked aN (first), bN and zN
    // (the wrapped text's first and last words) and mN (last).
    conn.execute("CREATE TABLE Z_ROWS (n INTEGER, cap TEXT)");
    {
        db::Transaction tx(conn);
        for (int n = 1; n <= 90; ++n) {
            QStringList words{QStringLiteral("b%1").arg(n)};
            for (int w = 0; w < 9 * (n % 4); ++w) words << QStringLiteral("caption");
            words << QStringLiteral("z%1").arg(n);
            conn.execute("INSERT INTO Z_ROWS VALUES (?, ?)", {db::Value(n), db::Value(words.join(u' '))});
        }
        tx.commit();
    }
    const QString table = QStringLiteral(
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\"><thead><tr><th width=\"20%\">Heading</th>"
        "<th width=\"40%\">Caption</th><th width=\"40%\">Amount</th></tr></thead>"
        "{{#rows}}<tr><td>a{{n}}</td><td>{{cap}}</td><td>m{{n}}</td></tr>{{/rows}}</table>");
    writeFile(dir.file("Report/Rows.html"),
              "<!--report\nquery rows: SELECT n, cap FROM Z_ROWS ORDER BY n\n-->\n<html><body><p>Rows</p>" + table +
                  "</body></html>");
    writeFile(dir.file("Report/RowsPaged.html"),
              "<!--report\nquery docs: SELECT 1 AS k UNION SELECT 2 ORDER BY 1\n"
              "query rows in docs: SELECT n, cap FROM Z_ROWS WHERE {.k} > 0 ORDER BY n\npages: docs\n-->\n"
              "<html><body>{{#docs}}<div{{^_first}} style=\"page-break-before: always\"{{/_first}}><p>Rows</p>" +
                  table + "</div>{{/docs}}</body></html>");
    ReportHost host(conn);
    for (const char* layout : {"Rows", "RowsPaged"}) {
        SCOPED_TRACE(layout);
        ReportRequest r;
        r.reportFile = QStringLiteral("\\Report\\%1.rpt").arg(QLatin1String(layout));
        const QString pdf = dir.file("rows.pdf");
        host.writePdf(r, pdf);
        const QStringList words = test::pdfWords(pdf);
        if (words.isEmpty()) GTEST_SKIP() << "no pdftotext";
        // Each word's pages; a row's marks are printed once a document.
        QMap<QString, QList<int>> pages;
        QSet<int> rowPages, headed;
        for (const QString& line : words) {
            const QStringList f = line.split(u' ');
            const int page = f[0].toInt();
            pages[f[3]] << page;
            if (f[3] == u"Heading") headed << page;
            if (QRegularExpression(QStringLiteral("^[abzm]\\d+$")).match(f[3]).hasMatch()) rowPages << page;
        }
        ASSERT_GE(rowPages.size(), 3);
        for (int n = 1; n <= 90; ++n) {
            const QList<int> first = pages.value(QStringLiteral("a%1").arg(n));
            ASSERT_FALSE(first.isEmpty()) << n;
            for (const char* mark : {"b", "z", "m"})
                EXPECT_EQ(pages.value(QLatin1String(mark) + QString::number(n)), first) << "row " << n << " " << mark;
        }
        EXPECT_EQ(headed, rowPages);
    }
}

TEST_F(ReportFixture, AHeadingRowStandsOnThePageOfTheRowsItHeads) {
    // Documents of 30 to 75 rows of figures, then a heading row (text in
    // its first cell, its figures empty: "7. Add: ..."), a second heading
    // under it, and the rows (a) and (b) they head: wherever the page's
    // foot falls, neither heading ends a page without its (a); the rows
    // before them and the table's own heading keep their places. Each
    // document's marks carry its number: hN, gN (the headings), aN, bN.
    conn.execute("CREATE TABLE Z_HEADED (n INTEGER)");
    {
        db::Transaction tx(conn);
        for (int n = 30; n <= 75; ++n) conn.execute("INSERT INTO Z_HEADED VALUES (?)", {db::Value(n)});
        tx.commit();
    }
    writeFile(dir.file("Report/Headed.html"),
              "<!--report\n"
              "query docs: SELECT n FROM Z_HEADED ORDER BY n\n"
              "query fill in docs: WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < {.n}) "
              "SELECT i FROM k\n"
              "pages: docs\n"
              "-->\n"
              "<html><body>{{#docs}}<div{{^_first}} style=\"page-break-before: always\"{{/_first}}>"
              "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr><th width=\"60%\">Particulars</th>"
              "<th width=\"20%\">Rs.</th><th width=\"20%\">Rs.</th></tr></thead>"
              "{{#fill}}<tr><td>line {{i}}</td><td>{{i}}.00</td><td></td></tr>{{/fill}}"
              "<tr><td>h{{n}} Add: any other income reported</td><td></td><td></td></tr>"
              "<tr><td>g{{n}} of which</td><td></td><td></td></tr>"
              "<tr><td>a{{n}} income from house property</td><td>10.00</td><td></td></tr>"
              "<tr><td>b{{n}} income from other sources</td><td>20.00</td><td>30.00</td></tr>"
              "</table></div>{{/docs}}</body></html>");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Headed.rpt");
    const QString pdf = dir.file("headed.pdf");
    host.writePdf(r, pdf);
    const QStringList words = test::pdfWords(pdf);
    if (words.isEmpty()) GTEST_SKIP() << "no pdftotext";
    QMap<QString, int> pageOf;
    QMap<int, int> linesOn;   // the filler lines printed on each page
    for (const QString& line : words) {
        const QStringList f = line.split(u' ');
        pageOf[f[3]] = f[0].toInt();
        if (f[3] == u"line") ++linesOn[f[0].toInt()];
    }
    int apart = 0, moved = 0;
    for (int n = 30; n <= 75; ++n) {
        const int h = pageOf.value(QStringLiteral("h%1").arg(n)), g = pageOf.value(QStringLiteral("g%1").arg(n)),
                  a = pageOf.value(QStringLiteral("a%1").arg(n));
        ASSERT_TRUE(h > 0 && g > 0 && a > 0) << n;
        EXPECT_EQ(h, a) << "document " << n << ": its heading on page " << h << ", its (a) on page " << a;
        EXPECT_EQ(g, a) << "document " << n << ": its second heading on page " << g << ", its (a) on page " << a;
        if (h != a || g != a) ++apart;
        if (h > 0 && !linesOn.contains(h)) ++moved;   // a heading that tops a page with no filler before it
    }
    EXPECT_EQ(apart, 0);
    // Some document put its headings at a page's foot, which moved them on.
    EXPECT_GT(moved, 0);
}

TEST_F(ReportFixture, ALastRowStandsOnThePageOfTheBlockItLeadsInto) {
    // Documents of 30 to 75 rows of figures, the last of them (zN) leading
    // straight into a block of one row of its own table (a verification of
    // several lines, vN): wherever the page's foot falls, the last row
    // stands on the page of the block's first line; the rows before it keep
    // their places, and a one-row table's only row is never carried away
    // from its heading.
    conn.execute("CREATE TABLE Z_LED (n INTEGER)");
    {
        db::Transaction tx(conn);
        for (int n = 30; n <= 75; ++n) conn.execute("INSERT INTO Z_LED VALUES (?)", {db::Value(n)});
        tx.commit();
    }
    writeFile(dir.file("Report/Led.html"),
              "<!--report\n"
              "query docs: SELECT n FROM Z_LED ORDER BY n\n"
              "query fill in docs: WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < {.n}) "
              "SELECT i FROM k\n"
              "pages: docs\n"
              "-->\n"
              "<html><body>{{#docs}}<div{{^_first}} style=\"page-break-before: always\"{{/_first}}>"
              "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr><th width=\"60%\">Particulars</th>"
              "<th width=\"40%\">Rs.</th></tr></thead>"
              "{{#fill}}<tr><td>line {{i}}</td><td>{{i}}.00</td></tr>{{/fill}}"
              "<tr><td>z{{n}} Net tax payable</td><td>30.00</td></tr>"
              "</table>\n"
              "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr><td><p><b>v{{n}} Verification</b><br/>"
              "I certify that the information given above is true.<br/><br/>Place: Pune<br/>Date: 31/05/2024<br/><br/>"
              "Signature of the person responsible<br/>Full Name: A<br/>Designation: B</p></td></tr></table>"
              "</div>{{/docs}}</body></html>");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Led.rpt");
    const QString pdf = dir.file("led.pdf");
    host.writePdf(r, pdf);
    const QStringList words = test::pdfWords(pdf);
    if (words.isEmpty()) GTEST_SKIP() << "no pdftotext";
    QMap<QString, int> pageOf;
    QMap<int, int> linesOn;   // the filler lines printed on each page
    for (const QString& line : words) {
        const QStringList f = line.split(u' ');
        pageOf[f[3]] = f[0].toInt();
        if (f[3] == u"line") ++linesOn[f[0].toInt()];
    }
    int apart = 0, carried = 0;
    for (int n = 30; n <= 75; ++n) {
        const int z = pageOf.value(QStringLiteral("z%1").arg(n)), v = pageOf.value(QStringLiteral("v%1").arg(n));
        ASSERT_TRUE(z > 0 && v > 0) << n;
        EXPECT_EQ(z, v) << "document " << n << ": its last row on page " << z << ", its verification on page " << v;
        if (z != v) ++apart;
        if (!linesOn.contains(z)) ++carried;   // a last row that tops a page with no filler before it
    }
    EXPECT_EQ(apart, 0);
    // Some document put its last row at a page's foot, which moved it on.
    EXPECT_GT(carried, 0);
}

namespace {
// The process's resident memory now and at its height since the height was
// last reset, in KB (Linux).
long long statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
long long residentKb() { return statusKb("VmRSS:"); }
long long peakResidentKb() { return statusKb("VmHWM:"); }
void resetPeakResident() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// A statement's layout: a heading, its long table of payment rows (every
// fifth row's name wraps onto a second line) with its total, then the
// verification.
void writeLongStatement(const QString& path) {
    writeFile(path,
              "<!--report\n"
              "query rows: SELECT n, printf('%05d', n) AS shown, CASE WHEN n % 5 = 0 THEN "
              "'Payee with a name long enough to wrap onto a second line of its cell' ELSE 'Payee' END AS who "
              "FROM Z_LONG ORDER BY n\n"
              "page: A4 landscape\n"
              "-->\n"
              "<html><body><h1>Statement of payments</h1><p>Deductor particulars</p>"
              "<table width=\"100%\" border=\"1\" cellspacing=\"0\"><thead><tr><th width=\"10%\">Sl.</th>"
              "<th width=\"50%\">Name of the payee</th><th width=\"20%\">Amount paid</th><th width=\"20%\">Tax</th></tr></thead>"
              "{{#rows}}<tr><td>r{{shown}}</td><td>{{who}} p{{shown}}</td><td align=\"right\">{{n}}.00</td>"
              "<td align=\"right\">t{{shown}}</td></tr>{{/rows}}"
              "<tr><td colspan=\"2\">Total of {{rows_count}} rows</td><td align=\"right\">{{rows_total.n}}</td><td></td></tr>"
              "</table><p>Verification: signed at Pune</p></body></html>");
}

void insertLongRows(db::Connection& conn, int rows) {
    conn.execute("CREATE TABLE IF NOT EXISTS Z_LONG (n INTEGER)");
    db::Transaction tx(conn);
    for (int n = 1; n <= rows; ++n) conn.execute("INSERT INTO Z_LONG VALUES (?)", {db::Value(n)});
    tx.commit();
}
} // namespace

TEST_F(ReportFixture, ALongTablePrintsPageByPageAsTheOneDocumentPaginatedIt) {
    // 1,400 rows laid out in pieces, one after the other, each beginning a
    // page with the table's heading: every page holds the words the one
    // document of all the rows printed on it, in the PDF file, on the
    // printer and in the preview, with the page numbers running on.
    insertLongRows(conn, 1400);
    writeLongStatement(dir.file("Report/Long.html"));
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Long.rpt");
    r.title = QStringLiteral("Long");
    std::vector<int> told;
    r.progress = [&](int done, int) { told.push_back(done); };
    host.writePdf(r, dir.file("pieces.pdf"));
    const QString pieces = pdfText(dir.file("pieces.pdf"));
    if (pieces == QStringLiteral("<pdftotext failed>")) GTEST_SKIP() << "no pdftotext";
    EXPECT_GT(told.size(), 3u);   // told as the pieces are laid out
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));

    writeDocumentPdf(*host.renderDocument(r), dir.file("whole.pdf"));
    const QString whole = pdfText(dir.file("whole.pdf"));
    QStringList a = pieces.split(u'\f'), b = whole.split(u'\f');
    ASSERT_GT(b.size(), 20);
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].simplified(), b[i].simplified()) << "page " << i + 1;
    EXPECT_TRUE(pieces.contains(QStringLiteral("Total of 1400 rows")));
    EXPECT_TRUE(pieces.contains(QStringLiteral("Verification: signed at Pune")));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("printed.pdf"));
    host.print(r, printer);
    EXPECT_EQ(pdfText(dir.file("printed.pdf")).simplified(), pieces.simplified());
    r.destination = Destination::Preview;
    PreviewWindow* w = host.run(r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pageCount(), a.size() - (a.back().trimmed().isEmpty() ? 1 : 0));
    w->exportPdf(dir.file("preview.pdf"));
    EXPECT_EQ(pdfText(dir.file("preview.pdf")).simplified(), pieces.simplified());
    w->close();
}

TEST_F(ReportFixture, ALongTablesFirstPagesShowInThePreviewAsLaidOutOnTheWorkers) {
    // The preview's first pages of a statement are painted where its first
    // piece was laid out, aside from the windows' thread: they show as the
    // one document of all the rows shows them, and showing them lays
    // nothing out again (the piece's kept text, spoilt, is not read).
    insertLongRows(conn, 1400);
    writeLongStatement(dir.file("Report/Long.html"));
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Long.rpt");
    r.title = QStringLiteral("Long");
    PrintedReport whole;
    whole.document = host.renderDocument(r);
    PrintedReport printed = host.renderPrinted(r);
    ASSERT_GT(printed.documents.size(), 1u);
    ASSERT_GT(printed.documents.front().pages, 1);
    const QSize size(420, 297);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        const QImage shown = printed.pageImage(page, size);
        EXPECT_EQ(shown, whole.pageImage(page, size));
    }
    PrintedReport spoilt = host.renderPrinted(r);
    spoilt.documents.front().html = qCompress(QByteArray("<html><body><p>spoilt</p></body></html>"));
    spoilt.documents.front().keptRows.clear();
    EXPECT_EQ(spoilt.pageImage(0, size), whole.pageImage(0, size)) << "the first page was laid out again to be shown";
}

TEST_F(ReportFixture, ALongTableWithRowsTallerThanHalfAPagePrintsAsTheOneDocument) {
    // 1,200 rows, every 250th of them a note taller than half a page (a
    // row that runs on across a page): the pages cannot all be foreseen
    // from the rows' measures, and the pieces from such a row on are laid
    // out one after the other; every page still holds the words the one
    // document of all the rows printed on it, and the preview shows as
    // many pages.
    insertLongRows(conn, 1200);
    writeFile(dir.file("Report/Tall.html"),
              "<!--report\n"
              "query rows: WITH RECURSIVE w(k, t) AS (SELECT 1, 'note' UNION ALL SELECT k + 1, t || ' note' || k FROM w "
              "WHERE k < 700) SELECT n, printf('%05d', n) AS shown, CASE WHEN n % 250 = 0 THEN (SELECT t FROM w WHERE k = 700) "
              "ELSE 'Payee' END AS who FROM Z_LONG ORDER BY n\n"
              "page: A4 landscape\n"
              "-->\n"
              "<html><body><h1>Statement of payments</h1>"
              "<table width=\"100%\" border=\"1\" cellspacing=\"0\"><thead><tr><th width=\"10%\">Sl.</th>"
              "<th width=\"50%\">Name of the payee</th><th width=\"20%\">Amount paid</th><th width=\"20%\">Tax</th></tr></thead>"
              "{{#rows}}<tr><td>r{{shown}}</td><td>{{who}} p{{shown}}</td><td align=\"right\">{{n}}.00</td>"
              "<td align=\"right\">t{{shown}}</td></tr>{{/rows}}"
              "</table><p>Verification: signed at Pune</p></body></html>");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Tall.rpt");
    r.title = QStringLiteral("Tall");
    host.writePdf(r, dir.file("pieces.pdf"));
    const QString pieces = pdfText(dir.file("pieces.pdf"));
    if (pieces == QStringLiteral("<pdftotext failed>")) GTEST_SKIP() << "no pdftotext";
    writeDocumentPdf(*host.renderDocument(r), dir.file("whole.pdf"));
    const QString whole = pdfText(dir.file("whole.pdf"));
    QStringList a = pieces.split(u'\f'), b = whole.split(u'\f');
    ASSERT_GT(b.size(), 20);
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].simplified(), b[i].simplified()) << "page " << i + 1;
    r.destination = Destination::Preview;
    PreviewWindow* w = host.run(r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pageCount(), a.size() - (a.back().trimmed().isEmpty() ? 1 : 0));
    w->exportPdf(dir.file("preview.pdf"));
    EXPECT_EQ(pdfText(dir.file("preview.pdf")).simplified(), pieces.simplified());
    w->close();
}

TEST_F(ReportFixture, ALongStatementHoldsNoMoreMemoryForFourTimesItsRows) {
    // A statement of 3,000 rows and one of 12,000, each written as a PDF
    // file and previewed: the memory's height above what was held before
    // is about the same for both (the rows are read, filled in and laid
    // out a piece at a time; their text is kept compressed), where a
    // statement held whole grows with every row.
    insertLongRows(conn, 12000);
    writeFile(dir.file("Report/Wide.html"),
              "<!--report\n"
              "query rows: SELECT n, printf('%05d', n) AS shown, 'Plot ' || n || ', ' || substr('Industrial Estate, Phase "
              "Two, near the old water tank, opposite the bus depot, Bhosari, Pune, Maharashtra 411026', 1, 40 + n % 50) "
              "AS addr FROM Z_LONG WHERE n <= {@Upto} ORDER BY n\n"
              "page: A4 landscape\n"
              "-->\n"
              "<html><body><h1>Statement of payments</h1>"
              "<table width=\"100%\" border=\"1\" cellspacing=\"0\"><thead><tr><th width=\"10%\">Sl.</th>"
              "<th width=\"60%\">Address of the payee</th><th width=\"15%\">Amount paid</th><th width=\"15%\">Tax</th></tr>"
              "</thead>{{#rows}}<tr><td>r{{shown}}</td><td>{{addr}}</td><td align=\"right\">{{_amount.n}}</td>"
              "<td align=\"right\">t{{shown}}</td></tr>{{/rows}}"
              "<tr><td colspan=\"2\">Total of {{rows_count}} rows</td><td align=\"right\">{{rows_total.n}}</td><td></td></tr>"
              "</table><p>Verification: signed at Pune</p></body></html>");
    ReportHost host(conn);
    const auto height = [&](int upto) {
        ReportRequest r;
        r.reportFile = QStringLiteral("\\Report\\Wide.rpt");
        r.title = QStringLiteral("Wide");
        r.setFormula(QStringLiteral("Upto"), db::Value(upto));
        r.destination = Destination::PdfFile;
        r.pdfPath = dir.file("long.pdf");
        // What the runs before let go is given back first, so that the
        // height counts what this run takes.
        malloc_trim(0);
        long long before = residentKb();
        resetPeakResident();
        EXPECT_EQ(host.run(r), nullptr);
        const long long pdf = peakResidentKb() - before;
        EXPECT_TRUE(QFile::exists(r.pdfPath));
        r.destination = Destination::Preview;
        malloc_trim(0);
        before = residentKb();
        resetPeakResident();
        PreviewWindow* w = host.run(r);
        const long long preview = peakResidentKb() - before;
        EXPECT_NE(w, nullptr);
        if (w) {
            QTest::qWait(20);
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return std::make_pair(pdf, preview);
    };
    height(1000);   // the first run's own costs (fonts, the workers' devices)
    const auto few = height(3000), many = height(12000);
    EXPECT_LT(many.first, few.first + 4 * 1024) << "PDF file: KB at the height, 3,000 rows " << few.first << ", 12,000 "
                                                 << many.first;
    EXPECT_LT(many.second, few.second + 4 * 1024) << "preview: KB at the height, 3,000 rows " << few.second << ", 12,000 "
                                                   << many.second;
}

namespace {

// A table Z_CERTS of the numbers 1 to `n`, one a row.
void insertCerts(db::Connection& conn, int n) {
    conn.executeScript("CREATE TABLE Z_CERTS (No INTEGER)");
    db::Transaction tx(conn);
    for (int i = 1; i <= n; ++i) conn.execute("INSERT INTO Z_CERTS VALUES (?)", {db::Value(i)});
    tx.commit();
}

// The query function seen(x): at each row it is called for it notes the
// count the test keeps (a timer's ticks, the asks of `cancelled`) and waits
// `ms` milliseconds, so that the query lasts however fast the machine is.
struct SlowMark {
    explicit SlowMark(int waitMs) : ms(waitMs) {}
    int ms;
    int count = 0;
    std::vector<int> at;
    static void mark(sqlite3_context* c, int, sqlite3_value**) {
        auto* seen = static_cast<SlowMark*>(sqlite3_user_data(c));
        seen->at.push_back(seen->count);
        std::this_thread::sleep_for(std::chrono::milliseconds(seen->ms));
        sqlite3_result_int(c, seen->count);
    }
    bool install(db::Connection& conn) {
        return sqlite3_create_function_v2(conn.handle(), "seen", 1, SQLITE_UTF8, this, &SlowMark::mark, nullptr, nullptr,
                                          nullptr) == SQLITE_OK;
    }
};

} // namespace

TEST_F(ReportFixture, APagedReportsFillGivesTheWindowsTheirTurnsBetweenItsParts) {
    // The documents of a paged report are filled in on this thread, many
    // ahead of the workers that lay them out: the windows' events are
    // handled (a timer ticks) while the fill goes on from part to part,
    // whether or not a worker has finished a document by then, in the PDF
    // file and the preview alike. Each part's fill is made to take a few
    // milliseconds (a query of each part marks the ticks seen and waits).
    insertCerts(conn, 150);
    SlowMark seen(3);
    ASSERT_TRUE(seen.install(conn));
    writeFile(dir.file("Report/Marked.html"),
              "<!--report\n"
              "query certs: SELECT No FROM Z_CERTS ORDER BY No\n"
              "query mark in certs: SELECT seen({.No}) AS s\n"
              "pages: certs\n"
              "-->\n"
              "<html><body>{{#certs}}<h2>Certificate {{No}}</h2>{{#mark}}<p>{{s}}</p>{{/mark}}{{/certs}}</body></html>");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Marked.rpt");
    r.title = QStringLiteral("Marked");
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++seen.count; });
    tick.start();
    const auto ticksWhileFilled = [&] {
        EXPECT_EQ(seen.at.size(), 150u);
        return seen.at.empty() ? 0 : seen.at.back() - seen.at.front();
    };
    host.writePdf(r, dir.file("marked.pdf"));
    EXPECT_GE(ticksWhileFilled(), 3) << "the PDF file's fill of 150 parts handled no events";
    seen.at.clear();
    const PrintedReport printed = host.renderPrinted(r);
    EXPECT_GE(ticksWhileFilled(), 3) << "the preview's fill of 150 parts handled no events";
    EXPECT_EQ(printed.documents.size(), 150u);
    tick.stop();
}

TEST_F(ReportFixture, APagedReportsLongQueryGivesTheWindowsTheirTurnsAndStopsAtCancel) {
    // The paged query is one call, however many rows it groups: while it
    // runs the request's `cancelled` is asked (where the window that asked
    // repaints), and a Cancel pressed meanwhile stops the report with
    // nothing kept. Each row of the query is made to take a few
    // milliseconds (a function of the query marks the asks seen and waits)
    // and a few thousand steps of the database (a count over the table).
    insertCerts(conn, 120);
    SlowMark seen(3);
    ASSERT_TRUE(seen.install(conn));
    writeFile(dir.file("Report/Grouped.html"),
              "<!--report\n"
              "query certs: SELECT No, seen(No) AS s, (SELECT COUNT(*) FROM Z_CERTS b WHERE b.No <> a.No) AS others "
              "FROM Z_CERTS a ORDER BY No\n"
              "pages: certs\n"
              "-->\n"
              "<html><body>{{#certs}}<h2>Certificate {{No}}</h2>{{/certs}}</body></html>");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Grouped.rpt");
    r.title = QStringLiteral("Grouped");
    bool cancel = false;
    r.cancelled = [&] {
        ++seen.count;
        return cancel;
    };
    host.writePdf(r, dir.file("grouped.pdf"));
    ASSERT_EQ(seen.at.size(), 120u);
    EXPECT_GE(seen.at.back() - seen.at.front(), 3) << "the query of 120 rows asked nothing";
    // Cancelled while the query runs: no file, and the query's rows were
    // not all read.
    seen.at.clear();
    seen.count = 0;
    r.cancelled = [&] { return ++seen.count >= 2; };
    EXPECT_THROW(host.writePdf(r, dir.file("stopped.pdf")), ReportCancelled);
    EXPECT_FALSE(QFile::exists(dir.file("stopped.pdf")));
    EXPECT_LT(seen.at.size(), 120u);
}

TEST_F(ReportFixture, AStatementsLongQueryGivesTheWindowsTheirTurnsAndStopsAtCancel) {
    // A statement's long query sorts all its rows before it gives the
    // first, once for its count and totals and once for its rows: while it
    // sorts, the request's `cancelled` is asked (where the window that
    // asked repaints), and a Cancel pressed meanwhile stops the print with
    // nothing kept. Each row is made to take a millisecond (a function of
    // the query marks the asks seen and waits) and a few hundred steps of
    // the database (a count over the table).
    const int rows = 520;
    insertLongRows(conn, rows);
    SlowMark seen(1);
    ASSERT_TRUE(seen.install(conn));
    writeFile(dir.file("Report/Sorted.html"),
              "<!--report\n"
              "query rows: SELECT n, seen(n) AS s, (SELECT COUNT(*) FROM Z_LONG b WHERE b.n <> a.n) AS others "
              "FROM Z_LONG a ORDER BY n\n"
              "-->\n"
              "<html><body><h1>Statement</h1><table border=\"1\"><thead><tr><th>Sl.</th><th>Others</th></tr></thead>"
              "{{#rows}}<tr><td>{{n}}</td><td>{{others}}</td></tr>{{/rows}}"
              "<tr><td>Total of {{rows_count}} rows</td><td></td></tr></table></body></html>");
    ReportHost host(conn);
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Sorted.rpt");
    r.title = QStringLiteral("Sorted");
    bool cancel = false;
    r.cancelled = [&] {
        ++seen.count;
        return cancel;
    };
    // Both reads of the rows (the count, then the rows) ask while they sort.
    const auto askedWhileSorted = [&] {
        ASSERT_EQ(seen.at.size(), size_t(2 * rows));
        EXPECT_GE(seen.at[size_t(rows - 1)] - seen.at.front(), 3) << "the count's sort of " << rows << " rows asked nothing";
        EXPECT_GE(seen.at.back() - seen.at[size_t(rows)], 3) << "the rows' sort of " << rows << " rows asked nothing";
    };
    host.writePdf(r, dir.file("sorted.pdf"));
    askedWhileSorted();
    seen.at.clear();
    const PrintedReport printed = host.renderPrinted(r);
    askedWhileSorted();
    EXPECT_FALSE(printed.documents.empty());
    // Cancelled while the first sort runs: no file, and the query's rows
    // were not all read.
    seen.at.clear();
    seen.count = 0;
    r.cancelled = [&] { return ++seen.count >= 2; };
    EXPECT_THROW(host.writePdf(r, dir.file("stopped.pdf")), ReportCancelled);
    EXPECT_FALSE(QFile::exists(dir.file("stopped.pdf")));
    EXPECT_LT(seen.at.size(), size_t(rows));
}

TEST_F(ReportFixture, ACancelledReportLeavesNoFile) {
    // Cancelled part way, by the request or by the Cancel of the progress
    // the host shows, a statement's and a paged report's PDF file is not
    // there at all (not half of it), and an earlier file of that name
    // stays as it was.
    insertLongRows(conn, 3000);
    writeLongStatement(dir.file("Report/Long.html"));
    writeFile(dir.file("Report/PagedLong.html"),
              "<!--report\nquery docs: SELECT n FROM Z_LONG WHERE n <= 300 ORDER BY n\npages: docs\n-->\n"
              "<html><body>{{#docs}}<p>Certificate {{n}}</p>{{/docs}}</body></html>");
    ReportHost host(conn);
    for (const char* layout : {"Long", "PagedLong"}) {
        SCOPED_TRACE(layout);
        ReportRequest r;
        r.reportFile = QStringLiteral("\\Report\\%1.rpt").arg(QLatin1String(layout));
        r.title = QStringLiteral("Long");
        int asked = 0;
        r.cancelled = [&] { return ++asked >= 3; };
        const QString pdf = dir.file("cancelled.pdf");
        EXPECT_THROW(host.writePdf(r, pdf), ReportCancelled);
        EXPECT_FALSE(QFile::exists(pdf));
        writeFile(pdf, "kept");
        asked = 0;
        EXPECT_THROW(host.writePdf(r, pdf), ReportCancelled);
        QFile kept(pdf);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("kept"));
        kept.close();
        QFile::remove(pdf);
        asked = 0;
        r.destination = Destination::Preview;
        EXPECT_EQ(host.run(r), nullptr);
    }
    // The host's own progress: shown while the statement is laid out, its
    // Cancel clicked.
    ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\Long.rpt");
    r.title = QStringLiteral("Long");
    r.destination = Destination::PdfFile;
    r.pdfPath = dir.file("clicked.pdf");
    bool shown = false, clicked = false;
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* bar = qobject_cast<QProgressDialog*>(top); bar && bar->isVisible()) {
                shown = true;
                // Its Cancel clicked once it counts the work.
                if (!clicked && bar->maximum() > 0)
                    if (auto* cancel = bar->findChild<QPushButton*>()) {
                        clicked = true;
                        QTest::mouseClick(cancel, Qt::LeftButton);
                    }
            }
        // A busy windows' thread, however fast the machine lays the rows
        // out: the progress is due once the work has run half a second, and
        // the work is still going when the bar counts it.
        if (!clicked) QThread::msleep(shown ? 30 : 300);
    });
    probe.start();
    EXPECT_EQ(host.run(r), nullptr);
    probe.stop();
    EXPECT_TRUE(shown) << "no progress was shown";
    EXPECT_TRUE(clicked) << "the progress shown counted nothing";
    EXPECT_FALSE(QFile::exists(r.pdfPath));
}

TEST_F(ReportFixture, APreviewPaintsThePagesItShowsAndHoldsNoneOfTheOthers) {
    // A preview of 1,200 one-page certificates opens with the pages in view
    // painted, and moving to the last paints that one: what the preview
    // holds does not grow with the pages it does not show (memory at its
    // height, compared with that of 120 certificates).
    conn.executeScript("CREATE TABLE Z_MANY (No INTEGER)");
    {
        db::Transaction tx(conn);
        for (int i = 1; i <= 1200; ++i) conn.execute("INSERT INTO Z_MANY VALUES (?)", {db::Value(i)});
        tx.commit();
    }
    writeFile(dir.file("Report/Many.html"),
              "<!--report\nquery certs: SELECT No FROM Z_MANY WHERE No <= {@Upto} ORDER BY No\n"
              "query lines in certs: WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 40) SELECT k FROM n\n"
              "pages: certs\n-->\n"
              "<html><body>{{#certs}}<h2>Certificate C{{No}}</h2><table border=\"1\">{{#lines}}<tr><td>line {{k}} of "
              "certificate C{{No}} with its amount and words</td><td>{{k}}.00</td></tr>{{/lines}}</table>{{/certs}}</body></html>");
    ReportHost host(conn);
    const auto grows = [&](int upto) {
        ReportRequest r;
        r.reportFile = QStringLiteral("\\Report\\Many.rpt");
        r.title = QStringLiteral("Many");
        r.setFormula(QStringLiteral("Upto"), db::Value(upto));
        r.destination = Destination::Preview;
        const long long before = residentKb();
        resetPeakResident();
        PreviewWindow* w = host.run(r);
        EXPECT_NE(w, nullptr);
        if (!w) return 0LL;
        QTest::qWait(50);
        EXPECT_EQ(w->pageCount(), upto);
        tds::test::mousePress(w->findChild<QPushButton*>("cmdLast"));
        QTest::qWait(50);
        EXPECT_EQ(w->currentPage(), upto);
        const long long peak = peakResidentKb() - before;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return peak;
    };
    grows(120);   // the first preview's own costs (fonts, the workers' first devices)
    const long long few = grows(120), many = grows(1200);
    EXPECT_LT(many, few + 40 * 1024) << "KB at the height: " << few << " for 120 pages, " << many << " for 1,200";
}

// A certificate's or statement's PDF holds taxpayers' names, PANs and
// amounts: under the usual umask it is its owner's only, written by each of
// the ways a PDF file is made (a flat layout, a paged one, a document
// already laid out), also where it replaces a file everyone could read.
TEST_F(ReportFixture, PdfFilesAreReadableByTheirOwnerOnly) {
    const test::UsualUmask umask;
    writeFile(dir.file("Report/Flat.html"), "<!--report\nquery ded: SELECT Name FROM Z_TEST\n-->"
                                            "{{#ded}}<p>{{Name}}</p>{{/ded}}");
    writeFile(dir.file("Report/Paged.html"), "<!--report\nquery ded: SELECT DISTINCT DrCode FROM Z_TEST\npages: ded\n-->"
                                             "<html><body>{{#ded}}<p>D{{DrCode}}</p>{{/ded}}</body></html>");
    ReportHost host(conn);
    auto request = [](const char* layout) {
        ReportRequest r;
        r.reportFile = QStringLiteral("\\Report\\%1.rpt").arg(QLatin1String(layout));
        r.title = QString::fromLatin1(layout);
        return r;
    };
    const struct {
        const char* what;
        std::function<void(const QString&)> write;
    } ways[] = {
        {"a flat layout", [&](const QString& pdf) { host.writePdf(request("Flat"), pdf); }},
        {"a paged layout", [&](const QString& pdf) { host.writePdf(request("Paged"), pdf); }},
        {"a laid-out document", [&](const QString& pdf) { writeDocumentPdf(*host.renderDocument(request("Flat")), pdf); }},
        {"a printed report", [&](const QString& pdf) { writeReportPdf(host.renderPrinted(request("Paged")), pdf); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        const QString fresh = dir.file("fresh.pdf"), replaced = dir.file("replaced.pdf");
        QFile::remove(fresh);
        QFile::remove(replaced);
        writeFile(replaced, "an earlier certificate");
        ASSERT_EQ(test::fileMode(replaced), 0644);
        for (const QString& pdf : {fresh, replaced}) {
            way.write(pdf);
            EXPECT_TRUE(QFile(pdf).size() > 100) << pdf.toStdString();
            EXPECT_EQ(test::fileMode(pdf), 0600) << pdf.toStdString();
        }
    }
}

namespace {
// The ligature characters (U+FB00 to U+FB06) a text holds.
QString ligaturesIn(const QString& text) {
    QString found;
    for (const QChar c : text)
        if (c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06) found += c;
    return found;
}
} // namespace

// Words print as their letters, in every family and weight a layout names,
// in a layout of one document and in one of a document per row: a search
// for "Certificate" or "Office" in the PDF's text finds them.
TEST_F(ReportFixture, WordsPrintAsTheirLettersWithoutLigatures) {
    ReportHost host(conn);
    conn.executeScript("CREATE TABLE Z_WORDS (No INTEGER);"
                       "INSERT INTO Z_WORDS VALUES (1); INSERT INTO Z_WORDS VALUES (2);");
    const QString words = QStringLiteral("Certificate of the Office: tax effected, affixed, officer, fluffy");
    const QString body = QStringLiteral("<p>%1</p><p style=\"font-family: 'DejaVu Serif'\">%1</p>"
                                        "<p><b>%1</b></p><table border=\"1\"><tr><th>%1</th><td>%1</td></tr></table>")
                             .arg(words);
    const struct Layout {
        const char* name;
        const char* header;
    } layouts[] = {{"Plain", "font: DejaVu Sans\n"}, {"Paged", "query rows: SELECT No FROM Z_WORDS\npages: rows\n"}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        const QString paged = QString::fromLatin1(l.name) == u"Paged" ? QStringLiteral("{{#rows}}%1{{/rows}}").arg(body)
                                                                      : body;
        writeFile(dir.file(QStringLiteral("Report/%1.html").arg(QLatin1String(l.name))),
                  QStringLiteral("<!--report\n%1-->\n<html><head><style>body { font-family: \"%2\"; }</style></head>"
                                 "<body>%3</body></html>")
                      .arg(QString::fromLatin1(l.header),
                           QString::fromLatin1(l.name) == u"Plain" ? QStringLiteral("{{font}}") : QStringLiteral("DejaVu Sans"),
                           paged));
        ReportRequest r;
        r.reportFile = QStringLiteral("\\Report\\%1.rpt").arg(QLatin1String(l.name));
        const QString pdf = dir.file(QStringLiteral("%1.pdf").arg(QLatin1String(l.name)));
        host.writePdf(r, pdf);
        const QString text = pdfText(pdf);
        EXPECT_EQ(ligaturesIn(text), QString()) << text.toStdString();
        const int expected = QString::fromLatin1(l.name) == u"Paged" ? 8 : 4;
        for (const char* w : {"Certificate", "Office", "effected", "affixed", "officer", "fluffy"})
            EXPECT_GE(text.count(QString::fromLatin1(w)), expected) << w << "\n" << text.toStdString();
    }
}
