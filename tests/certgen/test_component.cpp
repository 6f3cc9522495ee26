// The component's way in: the properties, StartF16 opening the generator
// only for the exact form names, the run's own connection and title, and
// the two Print commands of the program.
#include <gtest/gtest.h>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <tuple>

#include "certgen/CertgenCommands.h"
#include "certgen/clsCertgen.h"
#include "certgen/frm_16_Generator.h"
#include "certgen_support.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "support/window_keys.h"

using namespace tds::certgen;
using certgen_test::CertgenTest;
using tds::ui::DialogScript;

namespace {

class Component : public CertgenTest {
protected:
    void prepare(clsCertgen& c, const QString& formName, const QString& year = QStringLiteral("2024")) {
        c.setDataPath(databasePath());
        c.setClientApp(0);
        c.setPrevEnd(year);
        c.setFormName(formName);
        c.setMainBgColor(QStringLiteral("15451044"));
        c.setOSHigherXP(QStringLiteral("False"));
    }
};

} // namespace

// Form 16AA for the last year end the rules have it.
TEST_F(Component, StartF16OpensTheGeneratorForEachFormName) {
    for (const auto& [name, year, shownYear] :
         {std::tuple{"16", "2024", "2023-24"}, std::tuple{"16AA", "2010", "2009-10"}}) {
        SCOPED_TRACE(name);
        const QString form = QString::fromLatin1(name);
        clsCertgen c;
        prepare(c, form, QString::fromLatin1(year));
        bool shown = false;
        DialogScript::answerModal([&](QDialog& d) {
            shown = true;
            auto* w = dynamic_cast<frm_16_Generator*>(&d);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Form No.") + form + QStringLiteral(" Generator"));
            EXPECT_EQ(w->Lbl_head->text(),
                      QStringLiteral("Form No.") + form + QStringLiteral(" Generator for the Year ") +
                          QString::fromLatin1(shownYear));
            EXPECT_EQ(w->cmdCertgen->text(), QStringLiteral("Form &") + form);
            // The run's connection and title behind the shared services.
            EXPECT_EQ(&DIZO_Main::Connection(), &c.run().Connection());
            EXPECT_EQ(tds::ui::applicationTitle(), QStringLiteral("Certgen"));
            tds::test::mousePress(w->CMD_Cancel);
        });
        c.StartF16();
        EXPECT_TRUE(shown);
        EXPECT_EQ(c.prevEnd(), QString::fromLatin1(year));
        // A read leaves the colour as it was.
        EXPECT_EQ(c.mainBgColor(), QStringLiteral("15451044"));
        EXPECT_EQ(c.mainBgColor(), QStringLiteral("15451044"));
    }
    // Any other name opens nothing (an opened window would be an
    // unexpected modal and fail the test).
    for (const char* name : {"16aa", " 16", "", "16A"}) {
        clsCertgen c;
        prepare(c, QString::fromLatin1(name));
        c.StartF16();
    }
}

TEST_F(Component, PropertiesAndADataFileThatCannotBeOpened) {
    clsCertgen c;
    c.setOSHigherXP(QStringLiteral("True"));
    EXPECT_EQ(c.osHigherXP(), QStringLiteral("True"));
    EXPECT_THROW(c.setOSHigherXP(QStringLiteral("maybe")), std::invalid_argument);
    EXPECT_EQ(c.osHigherXP(), QStringLiteral("True"));

    const QString missing = dir_->file(QStringLiteral("Data/none.mdb"));
    EXPECT_THROW(c.setDataPath(missing), tds::db::DbError);
    EXPECT_EQ(c.dataPath(), missing);
    c.setFormName(QStringLiteral("16"));
    // Told once, naming the file; no window.
    DialogScript::answerMessage(tds::ui::MsgResult::OK);
    c.StartF16();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().front().contains(QStringLiteral("none.mdb")));
    EXPECT_EQ(DialogScript::log().back().title, QStringLiteral("Certgen"));
}

TEST_F(Component, ThePrintCommandsOpenTheGenerator) {
    RegisterCertgenCommands();
    DIZO_Main::DatabasePath = databasePath();
    for (const auto& [id, form, year] : {std::tuple{4019, "16", "2024"}, std::tuple{5007, "16AA", "2010"}}) {
        SCOPED_TRACE(id);
        DIZO_Main::PrevEnd = QString::fromLatin1(year);
        QString title;
        DialogScript::answerModal([&](QDialog& d) {
            title = d.windowTitle();
            d.reject();
        });
        tds::shell::Dispatcher::execute(id);
        EXPECT_EQ(title, QStringLiteral("Form No.%1 Generator").arg(QLatin1String(form)));
        EXPECT_EQ(DIZO_Main::PrevEnd, QString::fromLatin1(year));
    }
    tds::shell::Dispatcher::unregisterComponent(tds::shell::Dispatcher::kCertificateGenerator);
}
