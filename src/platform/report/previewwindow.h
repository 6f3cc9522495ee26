#pragma once
// The report preview: the pages of a rendered report with buttons to print,
// export to PDF, zoom and move between pages. A window of its own (not
// modal), deleted when closed.
#include <memory>
#include <vector>
#include <QWidget>
#include "platform/report/reporthost.h"

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QTextDocument;

namespace tds::report {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // What one report prints, shown and printed as it prints (the window
    // title is the report's).
    explicit PreviewWindow(PrintedReport report, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int pageCount() const;
    int currentPage() const;

public slots:
    // The buttons' work; exportPdf(path) and printOn(printer) skip the
    // dialogs (tests, callers that already know where to).
    void printWithDialog();
    void exportWithDialog();
    void exportPdf(const QString& path);
    void printOn(QPrinter& printer);

private:
    void updatePageLabel();

    PrintedReport report_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

} // namespace tds::report
