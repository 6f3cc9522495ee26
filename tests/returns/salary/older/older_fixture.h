#pragma once
// A clean program folder with its databases, year end 2024, scripted
// dialogs, two deductors and the older 24Q editor (Frm24_Q) with the pages
// the program installs.
#include "returns/salary/salary_fixture.h"

namespace oldertest {

using salarytest::failOnUnexpected;
using tds::db::Value;
using tds::salary::Frm24_Q_NewLatest;
using tds::salary::Frm24Edition;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

class OlderEditorTest : public salarytest::EditorTestBase {
protected:
    OlderEditorTest() : EditorTestBase(Frm24Edition::Older) {}
    // The pages the program plugs in (installed once per test binary).
    static void installPages();

    void SetUp() override {
        openSession();
        DIZO_Main::FromSalaryReturn = false;
        installPages();
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD2, ADD3, ADD4, ADD5, PIN, STATE, PHONE, "
            "FAX, EMAIL, STDCode, DedType, GCODE, ACKNO) VALUES "
            "(1, 'Acme Salaries Ltd', 'DELA12345B', 'AAACA1234F', '12 Ring Road', 'Acme House', 'Ring Road', "
            "'Lajpat Nagar', 'New Delhi', '110024', '9', '26431234', '26431235', 'tax@acme.example', '011', 9, 3, "
            "NULL), "
            "(2, 'Plain Traders', 'TANAPPLIED', 'AAFFP4321K', 'Shop 4', '', '', '', 'Mumbai', '400001', NULL, "
            "'22001100', '', '', '022', NULL, NULL, 'ACK778899')"));
        window_ = newWindow();
    }
};

} // namespace oldertest
