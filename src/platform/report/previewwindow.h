#pragma once
// The report preview: the pages of a rendered report with buttons to print,
// export to PDF, zoom and move between pages. A window of its own (not
// modal), deleted when closed.
#include <memory>
#include <vector>
#include <QWidget>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QTextDocument;

namespace tds::report {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    PreviewWindow(std::unique_ptr<QTextDocument> doc, const QString& title, QWidget* parent = nullptr);
    // The documents of one report, shown and printed one after the other.
    PreviewWindow(std::vector<std::unique_ptr<QTextDocument>> docs, const QString& title, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int pageCount() const;
    int currentPage() const;
    const QTextDocument& document() const { return *docs_.front(); }

public slots:
    // The buttons' work; exportPdf(path) and printOn(printer) skip the
    // dialogs (tests, callers that already know where to).
    void printWithDialog();
    void exportWithDialog();
    void exportPdf(const QString& path);
    void printOn(QPrinter& printer);

private:
    void updatePageLabel();

    std::vector<std::unique_ptr<QTextDocument>> docs_;
    std::vector<const QTextDocument*> pages() const;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

} // namespace tds::report
