#include "shell/UnsavedChanges.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/core/product.h"

namespace DIZO_Main {

namespace {

bool insideCombo(const QWidget* w, const QWidget* page) {
    for (const QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p)) return true;
    return false;
}

const tds::ui::FlexGrid* gridAround(const QWidget* w, const QWidget* page) {
    for (const QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
        if (auto* g = qobject_cast<const tds::ui::FlexGrid*>(p)) return g;
    return nullptr;
}

} // namespace

QStringList PageContent(const QWidget* page) {
    QStringList out;
    if (!page) return out;
    for (const QWidget* w : page->findChildren<const QWidget*>()) {
        if (auto* g = qobject_cast<const tds::ui::FlexGrid*>(w)) {
            out << QStringLiteral("grid %1 %2x%3").arg(g->objectName()).arg(g->Rows()).arg(g->Cols());
            for (int r = 0; r < g->Rows(); ++r)
                for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(r, c);
            continue;
        }
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            if (insideCombo(e, page)) continue;
            // A grid's cell editor counts while it is open over a cell.
            if (gridAround(e, page) && !e->isVisibleTo(page)) continue;
            out << e->text();
        } else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            out << p->toPlainText();
        } else if (auto* t = qobject_cast<const QTextEdit*>(w)) {
            out << t->toPlainText();
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            out << QString::number(c->currentIndex()) + u'|' + c->currentText();
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) {
            out << QString::number(int(b->isChecked()));
        }
    }
    return out;
}

void KeptPage::keep(const QWidget* page) {
    page_ = page;
    content_ = PageContent(page);
}

void KeptPage::forget() {
    page_ = nullptr;
    content_.clear();
}

bool KeptPage::changed(const QWidget* page) const {
    if (!page || page_.data() != page) return false;
    return PageContent(page) != content_;
}

UnsavedAnswer AskToSaveChanges(QWidget* parent, const QString& pageName) {
    using tds::ui::MsgResult;
    const MsgResult r = tds::ui::msgBox(
        QStringLiteral("The %1 page holds changes not saved yet.\nDo you want to save them?").arg(pageName),
        tds::ui::MsgButtons::YesNoCancel, tds::ui::MsgIcon::Question, tds::kProductName, parent, MsgResult::Yes);
    if (r == MsgResult::Yes) return UnsavedAnswer::Save;
    if (r == MsgResult::No) return UnsavedAnswer::Discard;
    return UnsavedAnswer::Stay;
}

} // namespace DIZO_Main
