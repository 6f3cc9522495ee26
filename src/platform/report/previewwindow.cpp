#include "platform/report/previewwindow.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include "platform/core/product.h"
#include "platform/report/reporthost.h"

namespace tds::report {

namespace {
QPushButton* button(QWidget* parent, QLayout* into, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    into->addWidget(b);
    return b;
}
} // namespace

PreviewWindow::PreviewWindow(PrintedReport report, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(report_.title);
    setObjectName(QStringLiteral("reportPreview"));
    printer_->setPageLayout(report_.pageLayout);
    printer_->setDocName(report_.title);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    outer->addLayout(bar);
    QPushButton* print = button(this, bar, QStringLiteral("cmdPrint"), tr("&Print..."));
    QPushButton* pdf = button(this, bar, QStringLiteral("cmdExport"), tr("Export &PDF..."));
    bar->addSpacing(16);
    QPushButton* first = button(this, bar, QStringLiteral("cmdFirst"), QStringLiteral("|<"));
    QPushButton* prev = button(this, bar, QStringLiteral("cmdPrevious"), QStringLiteral("<"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    bar->addWidget(pageLabel_);
    QPushButton* next = button(this, bar, QStringLiteral("cmdNext"), QStringLiteral(">"));
    QPushButton* last = button(this, bar, QStringLiteral("cmdLast"), QStringLiteral(">|"));
    bar->addSpacing(16);
    QPushButton* zoomIn = button(this, bar, QStringLiteral("cmdZoomIn"), QStringLiteral("+"));
    QPushButton* zoomOut = button(this, bar, QStringLiteral("cmdZoomOut"), QStringLiteral("-"));
    QPushButton* fit = button(this, bar, QStringLiteral("cmdFitWidth"), tr("Fit &width"));
    bar->addStretch(1);
    QPushButton* close = button(this, bar, QStringLiteral("cmdClose"), tr("&Close"));

    view_ = new QPrintPreviewWidget(printer_.get(), this);
    view_->setObjectName(QStringLiteral("preview"));
    outer->addWidget(view_, 1);
    connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        try {
            printReport(report_, *p);
        } catch (const ReportError&) {
            // The preview shows what was drawn; a printer that did not
            // start has nothing to show.
        }
    });
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::updatePageLabel);

    connect(print, &QPushButton::clicked, this, &PreviewWindow::printWithDialog);
    connect(pdf, &QPushButton::clicked, this, &PreviewWindow::exportWithDialog);
    connect(first, &QPushButton::clicked, this, [this] { view_->setCurrentPage(1); updatePageLabel(); });
    connect(prev, &QPushButton::clicked, this, [this] { view_->setCurrentPage(view_->currentPage() - 1); updatePageLabel(); });
    connect(next, &QPushButton::clicked, this, [this] { view_->setCurrentPage(view_->currentPage() + 1); updatePageLabel(); });
    connect(last, &QPushButton::clicked, this, [this] { view_->setCurrentPage(view_->pageCount()); updatePageLabel(); });
    connect(zoomIn, &QPushButton::clicked, view_, [this] { view_->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, view_, [this] { view_->zoomOut(); });
    connect(fit, &QPushButton::clicked, view_, &QPrintPreviewWidget::fitToWidth);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    view_->updatePreview();
    updatePageLabel();
}

PreviewWindow::~PreviewWindow() {
    // The view paints with the printer: it goes first.
    delete view_;
    view_ = nullptr;
}

int PreviewWindow::pageCount() const { return view_->pageCount(); }
int PreviewWindow::currentPage() const { return view_->currentPage(); }

void PreviewWindow::updatePageLabel() {
    if (view_) pageLabel_->setText(tr("Page %1 of %2").arg(view_->currentPage()).arg(view_->pageCount()));
}

void PreviewWindow::printWithDialog() {
    QPrintDialog dlg(printer_.get(), this);
    dlg.setWindowTitle(windowTitle());
    if (dlg.exec() == QDialog::Accepted) printOn(*printer_);
}

void PreviewWindow::printOn(QPrinter& printer) { printReport(report_, printer); }

void PreviewWindow::exportWithDialog() {
    QString path = QFileDialog::getSaveFileName(this, tr("Export PDF"), QString(), tr("PDF files (*.pdf)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    try {
        exportPdf(path);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, kProductName, e.message());
    }
}

void PreviewWindow::exportPdf(const QString& path) { writeReportPdf(report_, path); }

} // namespace tds::report
