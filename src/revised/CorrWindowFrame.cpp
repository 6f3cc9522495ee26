#include "revised/CorrWindowFrame.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>

#include "platform/ui/units.h"
#include "revised/CorrHeader.h"

namespace tds::revised {

CorrWindowFrame::CorrWindowFrame(QWidget* parent, std::span<QLineEdit* const> text1, BoxKeys keys, NameKeys nameKeys)
    : QDialog(parent), text1_(text1), keys_(keys), nameKeys_(nameKeys) {}

void CorrWindowFrame::Text1_KeyDown(int index, int key) {
    if (index != 0) return;
    DeductorBoxKey(this, text1_[0], key, [this](const QString& code) { ChooseDeductor(code); },
                   objectName() + QStringLiteral(" - Text1_KeyDown"), nameKeys_ == NameKeys::DeleteEmpties);
}

void CorrWindowFrame::InitProgress(const QString& status, int maximum) { progress().start(status, maximum); }

void CorrWindowFrame::EndProgress() { progress().end(); }

QString CorrWindowFrame::Text1Tag(int index) const { return text1_[size_t(index)]->property("Tag").toString(); }

void CorrWindowFrame::setText1Tag(int index, const QString& tag) { text1_[size_t(index)]->setProperty("Tag", tag); }

QVBoxLayout* CorrWindowFrame::startFrame() {
    resize(tds::ui::pixelsFromTwips(11730, this, Qt::Horizontal), tds::ui::pixelsFromTwips(8730, this, Qt::Vertical));
    return new QVBoxLayout(this);
}

std::vector<QLabel*> CorrWindowFrame::addTabs(QVBoxLayout* outer, std::span<QWidget*> frames,
                                              std::initializer_list<const char*> headings, bool headedPages,
                                              const std::function<std::vector<QWidget*>()>& buildPages) {
    SSTab = new QTabWidget(this);
    SSTab->tabBar()->hide();
    const std::vector<QWidget*> pages = buildPages();
    std::vector<QLabel*> headingLabels;
    auto heading = headings.begin();
    for (size_t i = 0; i < pages.size(); ++i, ++heading) {
        frames[i] = pages[i];
        pages[i]->setObjectName(QStringLiteral("Frame%1").arg(i));
        const QString title = QString::fromLatin1(*heading);
        if (headedPages) {
            QLabel* label = nullptr;
            if (auto* l = qobject_cast<QBoxLayout*>(pages[i]->layout())) {
                label = new QLabel(title, pages[i]);
                l->insertWidget(0, label);
            }
            headingLabels.push_back(label);
        }
        SSTab->addTab(pages[i], title);
    }
    outer->addWidget(SSTab, 1);
    return headingLabels;
}

void CorrWindowFrame::addStatusLine(QVBoxLayout* outer, QWidget* hint) {
    const corrwin::ProgressLine line = corrwin::AddStatusLine(this, outer, hint);
    lblStat = line.label;
    pbr = line.bar;
}

void CorrWindowFrame::addMoveButtons(QVBoxLayout* outer, const QString& previous, const QString& next,
                                     bool autoDefault, std::initializer_list<FrameButton> leading,
                                     std::initializer_list<FrameButton> trailing) {
    std::vector<FrameButton> all(leading);
    all.push_back({&CmdPrevious, previous, [this] { CmdPrevious_Click(); }});
    all.push_back({&CmdNext, next, [this] { CmdNext_Click(); }});
    all.insert(all.end(), trailing);
    all.push_back({&CmdDone, QStringLiteral("&Close"), [this] { CmdDone_Click(); }});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const FrameButton& b : all) {
        *b.slot = corrwin::button(this, b.caption, autoDefault);
        buttons->addWidget(*b.slot);
    }
    outer->addLayout(buttons);
    for (const FrameButton& b : all) connect(*b.slot, &QPushButton::clicked, this, b.click);
}

void CorrWindowFrame::keyPressEvent(QKeyEvent* e) {
    if (keys_ == BoxKeys::NextBox) {
        switch (corrwin::DialogKeyOf(e, gridParts())) {
        case corrwin::CorrDialogKey::NextBox: focusNextChild(); [[fallthrough]];
        case corrwin::CorrDialogKey::Taken: e->accept(); return;
        case corrwin::CorrDialogKey::Pass: break;
        }
    }
    QDialog::keyPressEvent(e);
}

} // namespace tds::revised
