// The words of the parties as each start of the program shows them: started
// for collectors ("/tcs") the windows every form shares name the seller and
// the buyer beside the deductor and the deductee, and the Form 27EQ
// correction speaks of sellers and buyers in either start; the plain start
// keeps the deductor's words. Every window is opened from the ribbon with
// the mouse.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "platform/ui/dialogs.h"
#include "platform/ui/ribbon.h"
#include "revised/Frm2627CorrWindow.h"
#include "shell/DIZO_Main.h"
#include "shell/frmMain.h"
#include "support/program_session.h"
#include "program_commands.h"

using tds::ui::DialogScript;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Variant {
    bool tcs;
    const char* deductorMaster;
    const char* deductorLabel;   // a label of the deductor master
    const char* deducteeMaster;
    const char* deducteeLabel;
    const char* certificateButton;
    const char* certificateTip;
    const char* certificateLabel;   // of the certificate-number window
};

const Variant kVariants[] = {
    {false, "Deductor Master", "TAN of Deductor", "Deductee Master", "Deductee Type  :", "Form 16&A Certificate",
     "TDS Certificate", "Deductor Name "},
    {true, "Deductor/Seller Master", "TAN of Deductor/Seller", "Deductee/Buyer Master", "Deductee/Buyer Type  :",
     "Form 16&A/27D Certificate", "TDS/TCS Certificate", "Deductor/Seller Name "},
};

class PartyWords : public ::testing::TestWithParam<Variant> {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2024"), [](const QString&) {});
        DIZO_Main::TCSEnabled = GetParam().tcs;
        programtest::registerEveryCommand();
        main_ = frmMain::instance();
        main_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main_ && w->isVisible()) w->close();
        frmMain::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DIZO_Main::TCSEnabled = false;
        session_.reset();
    }

    // The tab by its caption, then the button of the command, by the mouse.
    QAbstractButton* press(const char* tab, int command) {
        tds::ui::Ribbon* ribbon = main_->RibbonBar();
        auto* tabs = ribbon->findChild<QTabBar*>();
        for (int t = 0; tabs && t < tabs->count(); ++t)
            if (tabs->tabText(t).remove(u'&') == QLatin1String(tab))
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(t).center());
        QAbstractButton* b = ribbon->button(command);
        if (!b || !b->isVisible()) {
            ADD_FAILURE() << "no button " << command << " on " << tab;
            return nullptr;
        }
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
        return b;
    }
    static QWidget* shown(const char* name) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(name)) return w;
        return nullptr;
    }
    static QStringList labels(QWidget* w) {
        QStringList out;
        for (QLabel* l : w->findChildren<QLabel*>()) out << l->text();
        return out;
    }

    std::unique_ptr<tds::test::ProgramSession> session_;
    QPointer<frmMain> main_;
};

} // namespace

TEST_P(PartyWords, TheSharedWindowsNameThePartiesOfTheStart) {
    const Variant& v = GetParam();

    ASSERT_TRUE(press("Masters", 4016));
    QWidget* deductors = shown("FrmDedtr");
    ASSERT_NE(deductors, nullptr);
    EXPECT_EQ(deductors->window()->windowTitle(), QString::fromLatin1(v.deductorMaster));
    EXPECT_TRUE(labels(deductors).contains(QString::fromLatin1(v.deductorLabel))) << labels(deductors).join(u'|').toStdString();
    deductors->window()->close();

    ASSERT_TRUE(press("Masters", 4017));
    QWidget* deductees = shown("FrmDedtee");
    ASSERT_NE(deductees, nullptr);
    EXPECT_EQ(deductees->windowTitle(), QString::fromLatin1(v.deducteeMaster));
    EXPECT_TRUE(labels(deductees).contains(QString::fromLatin1(v.deducteeLabel))) << labels(deductees).join(u'|').toStdString();
    deductees->close();

    QAbstractButton* certificates = press("Print", 4020);
    ASSERT_NE(certificates, nullptr);
    EXPECT_EQ(certificates->text(), QString::fromLatin1(v.certificateButton));
    EXPECT_TRUE(certificates->toolTip().contains(QString::fromLatin1(v.certificateTip))) << certificates->toolTip().toStdString();
    QWidget* numbers = shown("frmCertNo");
    ASSERT_NE(numbers, nullptr);
    EXPECT_TRUE(labels(numbers).contains(QString::fromLatin1(v.certificateLabel))) << labels(numbers).join(u'|').toStdString();
}

// The correction of a collection statement speaks of the seller and the
// buyer, that of a deduction statement of the deductor and the deductee.
TEST_P(PartyWords, TheCorrectionWindowSpeaksTheWordsOfItsForm) {
    struct Form {
        int command;
        const char* next;
        const char* deductorButton;
        const char* status;
        const char* responsible;
    } forms[] = {
        {5002, "&Deductee", "D&eductor", "Status of Deductor ", "Name of the Person responsible for deduction "},
        {5010, "&Buyer", "S&eller", "Status of Seller ", "Name of the Person responsible for collection "},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.command);
        bool seen = false;
        DialogScript::answerModal([&](QDialog& d) {
            auto* w = dynamic_cast<tds::revised::Frm2627_Q_NewLatest*>(&d);
            ASSERT_NE(w, nullptr) << d.windowTitle().toStdString();
            seen = true;
            EXPECT_EQ(w->CmdNext->text(), QString::fromLatin1(f.next));
            EXPECT_EQ(w->cmdDeductorDet->text(), QString::fromLatin1(f.deductorButton));
            const QStringList captions = labels(w);
            EXPECT_TRUE(captions.contains(QString::fromLatin1(f.status))) << captions.join(u'|').toStdString();
            EXPECT_TRUE(captions.contains(QString::fromLatin1(f.responsible))) << captions.join(u'|').toStdString();
            QTest::mouseClick(w->CmdDone, Qt::LeftButton);
        });
        press("Forms", f.command);
        EXPECT_TRUE(seen);
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, PartyWords, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& i) {
                             return std::string(i.param.tcs ? "Collectors" : "Plain");
                         });
