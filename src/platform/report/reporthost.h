#pragma once
// The report host: what the printing windows hand their report control
// (report file, window title, selection formula, formula fields,
// destination) turned into a page layout filled from the program's own
// open database connection, then shown in a preview window, printed or
// written as a PDF file.
//
// What a layout's mustache template is given (names are case-sensitive):
//   title                  the window title of the request
//   today                  the date of the run, dd/mm/yyyy
//   formula.NAME           each formula field's value as text (True and
//                          False as truth values, which print nothing)
//   parts/NAME             the shared blocks the layout places (template.h)
//   font                   the header's "font:" (that of a report file that
//                          prints as this layout, where it names one)
//   NAME                   for each query of the header (see template.h):
//                          the list of its rows; in a row:
//     FIELD                the field's text as the query returns it
//                          (numbers in their shortest form); NULL prints
//                          nothing and is false in {{#FIELD}} sections
//     _amount.FIELD        numbers in the amount format "#0.00"
//                          ("" for a field that holds no number)
//     _dmy.FIELD           stored dates (yyyy-mm-dd) as dd/mm/yyyy
//     _n                   the row's number, from 1
//   NAME_count             the number of rows
//   NAME_total.FIELD       the sum of a numeric field over the rows, "#0.00"
// Values are HTML-escaped by {{...}}; the template cannot reach anything
// else: no settings, no files, and never the database password.
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPicture>
#include <QRect>
#include <QString>
#include <QStringList>
#include "platform/db/connection.h"
#include "platform/report/selection.h"
#include "platform/report/template.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QTextDocument;
class QWidget;

namespace tds::report {

class PreviewWindow;
class RowStore;
struct LongTable;

// A report stopped by its request's `cancelled`.
class ReportCancelled : public ReportError {
public:
    ReportCancelled() : ReportError(QStringLiteral("The report was cancelled; nothing of it was kept.")) {}
};

// The documents of a report: one, or one per row of a layout's "pages:"
// query, printed one after the other with running page numbers.
using Documents = std::vector<std::unique_ptr<QTextDocument>>;

enum class Destination { Preview, Printer, PdfFile };

// A page of a paged layout's document, painted once in the document's own
// units; replayed onto the printer, the PDF writer or the preview, scaled
// to the device, with its running page number.
struct PaintedPage {
    QPicture picture;
    QSizeF size;        // the page, in the document's units
    QFont numberFont;   // the page number's
    qreal numberMargin = 0;   // the page number's distance from the right and bottom edges
};

// A document of a paged layout as a report keeps it until it is shown or
// printed: its filled HTML (compressed), its place among the rows and the
// pages it prints. A report of thousands of certificates keeps these, a
// few kilobytes each, and lays a document out again when one of its pages
// is shown or printed; no painted page is kept.
struct StoredDocument {
    QByteArray html;   // qCompress of the UTF-8 text
    bool afterRow = false, beforeRow = false;
    int pages = 0;
    // The table rows its first layout kept whole on one page (packed), so
    // that the preview lays it out again without looking for them; empty
    // when not kept.
    QByteArray keptRows;
};

// What a report prints: the one document of a layout without "pages:"
// (each device lays it out afresh), or the stored documents of a paged
// layout, in order.
class PrintedReport {
public:
    std::unique_ptr<QTextDocument> document;
    std::vector<StoredDocument> documents;
    ReportTemplate layout;            // a paged layout's, to lay its documents out again
    qreal frameMargin = 0, numberMargin = 0, frameDpi = 96;   // the page frame they were laid out in
    QPageLayout pageLayout;
    QString title;
    // The pages of the first stored document, painted where it was laid
    // out (aside from the windows' thread), so that the preview's first
    // page shows without laying it out again; empty when not painted.
    std::vector<PaintedPage> firstPages;

    // The pages it prints, and page `page` (from 0) drawn in the
    // document's units on `p` with its running page number; the size of
    // a page in those units. The last few documents shown stay laid out.
    int pageCount() const;
    QSizeF pageSize() const;
    void drawPage(QPainter& p, int page) const;
    // Page `page` painted on a white image of `size` pixels (the preview's).
    QImage pageImage(int page, const QSize& size) const;

    PrintedReport();
    PrintedReport(PrintedReport&&) noexcept;
    PrintedReport& operator=(PrintedReport&&) noexcept;
    ~PrintedReport();

private:
    struct Shown;
    mutable std::unique_ptr<Shown> shown_;
};

struct ReportRequest {
    // As the windows name it: "\Report\Client_Detail.rpt", or the program
    // folder followed by that. Relative names are under the program folder.
    QString reportFile;
    QString title;
    QString selectionFormula;               // "" for none
    QMap<QString, db::Value> formulas;      // formula field name -> value
    Destination destination = Destination::Preview;
    QString pdfPath;                        // for Destination::PdfFile
    // Told after each document of a paged layout is laid out: documents
    // done, documents in all (a long report's progress bar).
    std::function<void(int, int)> progress;
    // Asked between documents: true stops the work (ReportCancelled is
    // thrown; a PDF file is not kept).
    std::function<bool()> cancelled;

    void setFormula(const QString& name, const db::Value& value) { formulas.insert(name, value); }
    // A formula in the form the windows write it: "Prev_Year='2024'",
    // "DrCode=5", "AQ1 = True" (a quoted text with its doubled quotes
    // undone, a number, or True/False). Throws ReportError otherwise.
    void setFormula(const QString& assignment);
};

class ReportHost {
public:
    // Reads through `conn`, which stays the caller's. Layouts are looked for
    // under programDir/Report.
    explicit ReportHost(db::Connection& conn, const QString& programDir = QString());

    // The layout file of a report file name; throws ReportError when it is
    // missing or lies outside the Report folder.
    QString layoutPath(const QString& reportFile) const;

    // The filled-in HTML of a request (throws ReportError; database failures
    // come as ReportError too, naming the report).
    QString renderHtml(const ReportRequest& request) const;
    // The laid-out document (page size from the layout).
    std::unique_ptr<QTextDocument> renderDocument(const ReportRequest& request) const;
    // The same as the documents the report prints: for a layout with
    // "pages: NAME" one per row of NAME, else the one document.
    Documents renderDocuments(const ReportRequest& request) const;

    // What the report prints. The documents of a paged layout are laid out
    // on worker threads, each document on one thread, and kept in the
    // order of their rows (StoredDocument).
    PrintedReport renderPrinted(const ReportRequest& request) const;

    // Writes the report as a PDF file; the file appears whole or not at all.
    void writePdf(const ReportRequest& request, const QString& path) const;
    // Prints on a printer the caller has set up.
    void print(const ReportRequest& request, QPrinter& printer) const;

    // Carries out the request's destination: a preview window (not modal;
    // returned), the print dialog then the printer, or the PDF file. Returns
    // nullptr for the latter two. Throws ReportError. The preview's frame
    // fills `area` (screen coordinates) when one is given, else the screen.
    // A long report shows its progress with a Cancel (unless the request
    // tells its own); cancelled, it keeps nothing and returns nullptr.
    PreviewWindow* run(const ReportRequest& request, QWidget* parent = nullptr, const QRect& area = QRect()) const;

private:
    PreviewWindow* runRequest(const ReportRequest& request, QWidget* parent, const QRect& area) const;
    // The request's layout with the parts it places.
    ReportTemplate loadLayout(const QString& reportFile) const;
    QString fill(const ReportTemplate& t, const ReportRequest& request) const;
    // The filled HTML, split by the layout's "pages:" query when `split`.
    QStringList fillParts(const ReportTemplate& t, const ReportRequest& request, bool split) const;
    // The same, told the number of parts first, then each part in order as
    // it is filled (on the calling thread).
    using PartCount = std::function<void(int)>;
    using PartSink = std::function<void(QString&&)>;
    // With `streamed`, the rows of a long query (a statement's payments)
    // are not filled into the part: they are read again as the part is
    // made and kept there, filled in and compressed, and the part holds a
    // mark where they stand (streamedRowsMark).
    void fillEach(const ReportTemplate& t, const ReportRequest& request, bool split, const PartCount& count,
                  const PartSink& part, RowStore* streamed = nullptr) const;
    // The filled text of a layout without "pages:" into `html`, the rows
    // of its long query into `store` when they make its long table, and
    // that table (none: `html` holds every row).
    std::optional<LongTable> filledLongTable(const ReportTemplate& t, const ReportRequest& request, QString& html,
                                             RowStore& store) const;
    // A paged layout's parts as the workers take them (fillEach, split).
    std::function<void(const PartCount&, const PartSink&)> partsOf(const ReportTemplate& t, const ReportRequest& request) const;
    // Renders the request: a paged layout's pages go to `pages` document by
    // document in order (on the calling thread) as the workers finish them;
    // returns the one document of a layout without "pages:", else null.
    std::unique_ptr<QTextDocument> renderInto(const ReportTemplate& t, const ReportRequest& request,
                                              const std::function<void(std::vector<PaintedPage>&&)>& pages) const;
    db::Connection& conn_;
    QString reportDir_;
};

// Writes a laid-out document as PDF (used by the preview's export too).
void writeDocumentPdf(const QTextDocument& doc, const QString& path);
// Paints a rendered document page by page on a printer or PDF writer, with
// the page number at the foot of each page. The document is laid out once,
// into its pages, when it is rendered; printing draws that layout scaled to
// the device (no copy of the document is laid out again at the device's
// resolution, which made long reports slow).
void printDocument(const QTextDocument& doc, QPagedPaintDevice& device);
void printDocuments(const std::vector<const QTextDocument*>& docs, QPagedPaintDevice& device);
void writeDocumentsPdf(const std::vector<const QTextDocument*>& docs, const QString& path);
std::vector<const QTextDocument*> pointers(const Documents& docs);
// The pages of a paged document, painted (on the calling thread).
std::vector<PaintedPage> paintPages(const QTextDocument& doc);
// The pages a rendered document prints (a paged layout's document lays
// out a page before and after its row that it does not print).
int printedPageCount(const QTextDocument& doc);
// Prints what a report prints on a printer or PDF writer; writes it as a
// PDF file (whole or not at all).
void printReport(const PrintedReport& report, QPagedPaintDevice& device);
void writeReportPdf(const PrintedReport& report, const QString& path);
// The page size and orientation a rendered document was laid out for.
QPageLayout documentPageLayout(const QTextDocument& doc);

} // namespace tds::report
