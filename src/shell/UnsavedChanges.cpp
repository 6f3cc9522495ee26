#include "shell/UnsavedChanges.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCryptographicHash>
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

QByteArray PageDigest(const QWidget* page) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each text with its length, so that no two pages give the same stream.
    auto add = [&hash](const QString& text) {
        const qsizetype n = text.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.constData()), n * qsizetype(sizeof(QChar))));
    };
    if (!page) return hash.result();
    for (const QWidget* w : page->findChildren<const QWidget*>()) {
        if (auto* g = qobject_cast<const tds::ui::FlexGrid*>(w)) {
            add(QStringLiteral("grid %1 %2x%3").arg(g->objectName()).arg(g->Rows()).arg(g->Cols()));
            for (int r = 0; r < g->Rows(); ++r)
                for (int c = 0; c < g->Cols(); ++c) add(g->TextMatrix(r, c));
            continue;
        }
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            if (insideCombo(e, page)) continue;
            // A grid's cell editor counts while it is open over a cell.
            if (gridAround(e, page) && !e->isVisibleTo(page)) continue;
            add(e->text());
        } else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            add(p->toPlainText());
        } else if (auto* t = qobject_cast<const QTextEdit*>(w)) {
            add(t->toPlainText());
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            add(QString::number(c->currentIndex()) + u'|' + c->currentText());
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) {
            add(QString::number(int(b->isChecked())));
        }
    }
    return hash.result();
}

void KeptPage::keep(const QWidget* page) {
    page_ = page;
    digest_ = PageDigest(page);
}

void KeptPage::forget() {
    page_ = nullptr;
    digest_.clear();
}

bool KeptPage::changed(const QWidget* page) const {
    if (!page || page_.data() != page) return false;
    return PageDigest(page) != digest_;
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
