#include "certificates/AnnualForm16.h"

#include "certificates/Form16Sources.h"
#include "platform/core/settings.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/report/previewwindow.h"
#include "platform/report/reporthost.h"
#include "shell/ModInWords.h"

namespace tds::certificates::annual {

using tds::db::Value;

namespace {

// How a worksheet column reaches the work table: as stored, as text (NULL
// becomes ""), or as an amount (NULL becomes 0).
enum class Copy { AsStored, Text, Zero };
struct Column {
    const char* name;
    Copy copy;
};

// The work table's columns taken from the worksheet row, in the order of
// the table.
constexpr Column kWorksheetColumns[] = {
    {"TDSCIRC", Copy::Text}, {"PERFROM", Copy::Text}, {"PERTO", Copy::Text},
    {"f1a", Copy::AsStored}, {"f1b", Copy::AsStored}, {"f1c", Copy::AsStored},
    {"PrevEmplyrReprtdTaxAmtSal", Copy::AsStored}, {"TrvlConcSec10_5", Copy::AsStored},
    {"GratuitySec10_10", Copy::AsStored}, {"ComutdPensnSec10_10A", Copy::AsStored},
    {"LeaveSalEncashmntSec10_10AA", Copy::AsStored}, {"HouseRentAllowSec10_13A", Copy::AsStored},
    {"AnyOthrExemptAllowance", Copy::AsStored}, {"f2C", Copy::AsStored}, {"Ded16_4_ia", Copy::AsStored},
    {"f4B", Copy::AsStored}, {"f4C", Copy::AsStored}, {"f7A", Copy::AsStored}, {"f7B", Copy::AsStored},
    {"f7C", Copy::AsStored},
    {"f80C", Copy::Text}, {"f80CCC", Copy::Text}, {"f80CCD", Copy::Text}, {"f80Other", Copy::Text},
    {"f80C1", Copy::AsStored}, {"f80C2", Copy::AsStored}, {"f80C3", Copy::AsStored},
    {"f80CCC1", Copy::AsStored}, {"f80CCC2", Copy::AsStored}, {"f80CCC3", Copy::AsStored},
    {"f80CCD1", Copy::AsStored}, {"f80CCD2", Copy::AsStored}, {"f80CCD3", Copy::AsStored},
    {"f80Other1", Copy::AsStored}, {"f80Other2", Copy::AsStored}, {"f80Other3", Copy::AsStored},
    {"Ded_80CCD_1B_Gross", Copy::Zero}, {"Ded_80CCD_1B_Dedctble", Copy::AsStored},
    {"Ded_80CCD_2_Gross", Copy::Zero}, {"Ded_80CCD_2_Dedctble", Copy::AsStored},
    {"f80CCF", Copy::Text}, {"f80CCF1", Copy::AsStored}, {"f80CCF2", Copy::AsStored}, {"f80CCF3", Copy::AsStored},
    {"Ded_80CCG_Gross", Copy::Zero}, {"Ded_80CCG_Dedctble", Copy::AsStored},
    {"Ded_80D_Gross", Copy::Zero}, {"Ded_80D_Dedctble", Copy::AsStored},
    {"Ded_80E_Gross", Copy::Zero}, {"Ded_80E_Dedctble", Copy::AsStored},
    {"Ded_80G_Gross", Copy::Zero}, {"Ded_80G_Qualfy", Copy::Zero}, {"Ded_80G_Dedctble", Copy::AsStored},
    {"Ded_80TTA_Gross", Copy::Zero}, {"Ded_80TTA_Qualfy", Copy::Zero}, {"Ded_80TTA_Dedctble", Copy::AsStored},
    {"TotalDedChaptrVIA", Copy::Zero}, {"TotalTaxableIncome", Copy::Zero}, {"f12", Copy::AsStored},
    {"RebateSec_87A", Copy::Zero}, {"f16", Copy::AsStored}, {"f18a", Copy::AsStored}, {"f18b", Copy::AsStored},
    {"Surchrg", Copy::AsStored}, {"f2Desc2", Copy::Text}, {"f7Desc2", Copy::Text},
    {"IncSChg", Copy::AsStored}, {"IncEdCess", Copy::AsStored}, {"TDSEdCess", Copy::AsStored},
    {"FQUARTER", Copy::AsStored}, {"WhthrOptTx_1115BAC", Copy::AsStored},
};

// The statement's columns: the person responsible, place, date and the
// CIT (TDS) address.
constexpr const char* kStatementColumns[] = {"PerName", "Desig", "Fname", "PLACE", "RDate", "AstYr",
                                             "CITAddr", "CITCity", "CITPin"};

// The work table's further columns: the amount paid or credited in each
// quarter.
constexpr const char* kPaidColumns[] = {"PaidQ1", "PaidQ2", "PaidQ3", "PaidQ4"};

// One statement that copies the worksheet row of `source` (a FORM_16_Annual
// row, or a row of bound values, named f) and takes the rest as bound
// values (the total's words, the total, the statement columns, the receipt
// numbers, the amounts paid, the TDS circle).
QString insertSql(const QString& source) {
    QStringList cols{QStringLiteral("SRNO"), QStringLiteral("prev_year"), QStringLiteral("drcode"),
                     QStringLiteral("dEcode")};
    QStringList vals{QStringLiteral("f.SRNO"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    for (const Column& c : kWorksheetColumns) {
        const QString n = QString::fromLatin1(c.name);
        cols << n;
        switch (c.copy) {
        case Copy::AsStored: vals << QStringLiteral("f.") + n; break;
        case Copy::Text: vals << QStringLiteral("IFNULL(f.%1, '')").arg(n); break;
        case Copy::Zero: vals << QStringLiteral("IFNULL(f.%1, 0)").arg(n); break;
        }
    }
    cols << QStringLiteral("AmtInwords") << QStringLiteral("RecNo24G") << QStringLiteral("EmpSrNo");
    vals << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("IFNULL(f.EmpSrNo, '')");
    for (const char* c : kStatementColumns) {
        cols << QString::fromLatin1(c);
        vals << QStringLiteral("?");
    }
    for (int q = 1; q <= 4; ++q) {
        cols << QStringLiteral("AckQ%1").arg(q);
        vals << QStringLiteral("?");
    }
    for (const char* c : kPaidColumns) {
        cols << QString::fromLatin1(c);
        vals << QStringLiteral("?");
    }
    cols << QStringLiteral("TDSCircle");
    vals << QStringLiteral("?");
    return QStringLiteral("INSERT INTO Z_16_Annual (%1) SELECT %2 FROM %3")
        .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")), source);
}

// The columns a given certificate's row of bound values carries.
QStringList givenColumns() {
    QStringList cols{QStringLiteral("SRNO")};
    for (const Column& c : kWorksheetColumns) cols << QString::fromLatin1(c.name);
    cols << QStringLiteral("EmpSrNo");
    return cols;
}

// What the deductor's 24Q statements of the year give every employee: the
// fourth quarter's person, place and CIT address (NULL without that
// statement) and the four receipt numbers (the last row of a quarter read
// sets it), as bound values in the order of insertSql.
tds::db::Params statementParams(tds::db::Connection& db, int drCode, const QString& year) {
    tds::db::Params statement(std::size(kStatementColumns));
    const tds::db::Recordset st = db.query(
        QStringLiteral("SELECT * FROM DEDUCTOR_TRANS WHERE DrCode = ? AND Prev_Year = ? AND FMNO = '24' AND Quarter = 'Y' "
                       "AND FQUARTER = 4 ORDER BY SRNO LIMIT 1"),
        {Value(drCode), Value(year)});
    // A particular left blank is stored as none (NULL), so that the layout
    // prints a line to fill in by hand instead of half a sentence.
    if (!st.eof())
        for (std::size_t i = 0; i < std::size(kStatementColumns); ++i) {
            const QString v = st.text(QString::fromLatin1(kStatementColumns[i]));
            if (!v.trimmed().isEmpty()) statement[i] = Value(v);
        }
    QString ack[4];
    db.forEachRow(QStringLiteral("SELECT FQUARTER, QtrAckNo FROM DEDUCTOR_TRANS WHERE DrCode = ? AND Prev_Year = ? "
                                 "AND FMNO = '24' ORDER BY SRNO"),
                  {Value(drCode), Value(year)}, [&ack](const tds::db::RowView& r) {
                      const long long q = r.value(0).toInt64();
                      if (q >= 1 && q <= 4) ack[q - 1] = r.text(1);
                  });
    for (const QString& a : ack) statement.push_back(Value(a));
    return statement;
}

// The bound values of one employee's work-table row ahead of its source's
// own: the key, the total deposited and its words; then the statement's,
// then the amounts paid.
tds::db::Params rowParams(int drCode, const QString& year, long long deCode, Decimal total,
                          const tds::db::Params& statement, const std::array<Decimal, 4>& paid) {
    tds::db::Params p{Value(year), Value(drCode), Value(deCode),
                      // The words of the total with its two decimals: the
                      // shortest form would read 1250.5 as fifty paise but
                      // drop "Only" from a whole amount.
                      Value(ModInWords::AmountInWords(tds::values::formatAmount(total))),
                      // The column carries the total itself, in its shortest form.
                      Value(total.toShortString())};
    p.insert(p.end(), statement.begin(), statement.end());
    for (const Decimal& d : paid) p.push_back(Value(d));
    return p;
}

// The TDS circle of an employee's certificate as the Form 16 worksheet of
// the year last stored it (its latest quarter that names one): the annual
// row keeps none, its TDSCIRC being the certificate number.
Value storedCircle(tds::db::Connection& db, int drCode, const QString& year, long long deCode) {
    const Value v = db.scalar(QStringLiteral("SELECT TRIM(TDSCIRC) FROM FORM_16 WHERE drcode = ? AND prev_year = ? AND "
                                             "dEcode = ? AND TRIM(IFNULL(TDSCIRC, '')) <> '' "
                                             "ORDER BY fquarter DESC, SRNO DESC LIMIT 1"),
                              {Value(drCode), Value(year), Value(deCode)});
    return v.isNull() ? Value(QString()) : v;
}

const QString kDepositColumns = QStringLiteral(
    "SRNO, PREV_YEAR, DRCODE, DECODE, Fquarter, M_AMOUNT, SChg, EdCess, TotTaxDepo, M_DATE, BBC, ChqNo, ChalNo, "
    "RecNo24G, DDOSeqNo");

} // namespace

Decimal TotalTaxDeposited(tds::db::Connection& db, int drCode, const QString& year, long long deCode) {
    Decimal total;
    db.forEachRow(QStringLiteral("SELECT TotTaxDepo FROM F16_GRD1_ANNUAL WHERE DRCODE = ? AND PREV_YEAR = ? AND DECODE = ?"),
                  {Value(drCode), Value(year), Value(deCode)},
                  [&total](const tds::db::RowView& r) { total += r.value(0).toDecimal(); });
    return total;
}

std::vector<PartAGap> PartAGaps(tds::db::Connection& db, int drCode, const QString& year) {
    bool filed[4] = {false, false, false, false};
    db.forEachRow(QStringLiteral("SELECT DISTINCT FQUARTER FROM DEDUCTOR_TRANS WHERE DrCode = ? AND Prev_Year = ? AND "
                                 "FMNO = '24'"),
                  {Value(drCode), Value(year)}, [&filed](const tds::db::RowView& r) {
                      const long long q = r.value(0).toInt64();
                      if (q >= 1 && q <= 4) filed[q - 1] = true;
                  });
    std::vector<int> missing;
    for (int q = 1; q <= 4; ++q)
        if (!filed[q - 1]) missing.push_back(q);
    // The particulars Part A and its verification print, in the order they
    // stand on the form.
    const std::pair<const char*, const char*> particulars[] = {
        {"RDate", "the date (\"Last updated on\" and the verification's date)"},
        {"CITAddr", "the CIT (TDS) address"},
        {"PerName", "the responsible person's name"},
        {"Fname", "the responsible person's father's name"},
        {"Desig", "the responsible person's designation"},
        {"PLACE", "the place"}};
    QString cols;
    for (const auto& [col, words] : particulars) cols += QStringLiteral(", TRIM(IFNULL(%1, '')) = ''").arg(QLatin1String(col));
    std::vector<PartAGap> out;
    db.forEachRow(QStringLiteral("SELECT dEcode%1 FROM Z_16_Annual WHERE drcode = ? AND prev_year = ? ORDER BY SRNO").arg(cols),
                  {Value(drCode), Value(year)}, [&](const tds::db::RowView& r) {
                      PartAGap g;
                      g.deCode = r.value(0).toInt64();
                      g.missingQuarters = missing;
                      for (std::size_t i = 0; i < std::size(particulars); ++i)
                          if (r.value(int(i) + 1).toInt64() != 0) g.blankParticulars << QString::fromUtf8(particulars[i].second);
                      if (!g.empty()) out.push_back(std::move(g));
                  });
    return out;
}

int FillAnnualWorkTable(tds::db::Connection& db, const AnnualFill& f) {
    tds::db::Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM Z_16_Annual"));
    db.execute(QStringLiteral("DELETE FROM Z_16_Annual_Dep"));
    const tds::db::Params statement = statementParams(db, f.drCode, f.year);

    const QString insert = insertSql(QStringLiteral("FORM_16_Annual f WHERE f.SRNO = ?"));
    int written = 0;
    int done = 0;
    const int all = int(f.deCodes.size());
    for (const long long deCode : f.deCodes) {
        if (deCode != 0) {
            const Value srno = db.scalar(QStringLiteral("SELECT SRNO FROM FORM_16_Annual WHERE drcode = ? AND prev_year = ? "
                                                        "AND dEcode = ? ORDER BY SRNO LIMIT 1"),
                                         {Value(f.drCode), Value(f.year), Value(deCode)});
            if (!srno.isNull()) {
                // A certificate number given for the print is the row's from now on.
                const auto no = f.certNos.find(deCode);
                if (no != f.certNos.end())
                    db.execute(QStringLiteral("UPDATE FORM_16_Annual SET TDSCIRC = ? WHERE SRNO = ?"),
                               {Value(no->second.trimmed()), srno});
                tds::db::Params p = rowParams(f.drCode, f.year, deCode, TotalTaxDeposited(db, f.drCode, f.year, deCode),
                                              statement, AmountsPaid(db, f.drCode, f.year, deCode));
                p.push_back(storedCircle(db, f.drCode, f.year, deCode));
                p.push_back(srno);
                written += db.execute(insert, p);
                db.execute(QStringLiteral("INSERT INTO Z_16_Annual_Dep (%1) SELECT %1 FROM F16_GRD1_ANNUAL "
                                          "WHERE DRCODE = ? AND PREV_YEAR = ? AND DECODE = ?")
                               .arg(kDepositColumns),
                           {Value(f.drCode), Value(f.year), Value(deCode)});
            }
        }
        ++done;
        if (f.progress) f.progress(done, all);
    }
    t.commit();
    return written;
}

int FillGivenWorkTable(tds::db::Connection& db, const GivenCertificate& c) {
    tds::db::Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM Z_16_Annual"));
    db.execute(QStringLiteral("DELETE FROM Z_16_Annual_Dep"));
    Decimal total;
    long long srNo = 0;
    for (const StatementDeposit& d : c.deposits) {
        const Decimal sum = d.tax.value_or(Decimal()) + d.surcharge.value_or(Decimal()) + d.cess.value_or(Decimal());
        const Decimal deposited = d.total.value_or(sum);
        total += deposited;
        auto amount = [](const std::optional<Decimal>& v) { return v ? Value(*v) : Value(); };
        db.execute(QStringLiteral("INSERT INTO Z_16_Annual_Dep (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(kDepositColumns),
                   {Value(++srNo), Value(c.year), Value(c.drCode), Value(c.deCode), Value(d.quarter), amount(d.tax),
                    amount(d.surcharge), amount(d.cess), Value(deposited), Value(d.date), Value(d.bsrCode),
                    Value(d.chqNo), Value(d.chalNo), Value(d.recNo24G), Value(d.ddoSeqNo)});
    }
    // The row of bound values, named as the annual row's columns; the
    // certificate number is the employee's annual row's, where it has one.
    const QStringList cols = givenColumns();
    QStringList named;
    tds::db::Params values;
    for (const QString& col : cols) {
        named << QStringLiteral("? AS ") + col;
        Value v;
        if (col == QLatin1String("SRNO")) v = Value(1);
        for (const auto& [name, value] : c.columns)
            if (name.compare(col, Qt::CaseInsensitive) == 0) v = value;
        if (col == QLatin1String("TDSCIRC"))
            v = Value(db.scalar(QStringLiteral("SELECT TDSCIRC FROM FORM_16_Annual WHERE drcode = ? AND prev_year = ? "
                                               "AND dEcode = ? ORDER BY SRNO LIMIT 1"),
                                {Value(c.drCode), Value(c.year), Value(c.deCode)})
                          .toText());
        values.push_back(v);
    }
    tds::db::Params p = rowParams(c.drCode, c.year, c.deCode, total, statementParams(db, c.drCode, c.year), c.paid);
    p.push_back(c.circle ? Value(c.circle->trimmed()) : storedCircle(db, c.drCode, c.year, c.deCode));
    // The sub-select's values come last in the statement's text.
    tds::db::Params all = p;
    all.insert(all.end(), values.begin(), values.end());
    const int written = db.execute(insertSql(QStringLiteral("(SELECT %1) f").arg(named.join(QStringLiteral(", ")))), all);
    t.commit();
    return written;
}

// The annual Form 16AA of the worksheet's one employee and of the
// generator's ticked employees.
const QString kForm16AAReportFile = QStringLiteral("\\Report\\f16AA_Q_Annual.rpt");

QString ReportFileFor(int yearEnd, LayoutOwner layouts) {
    if (yearEnd >= 2019) return QStringLiteral("\\Report\\f16_Q_Annual_2019_Onward.rpt");
    if (layouts == LayoutOwner::Generator) return QStringLiteral("\\Report\\f16_Q_Annual_New.rpt");
    if (yearEnd < 2011) return QStringLiteral("\\Report\\f16_Q_Annual.rpt");
    return QStringLiteral("\\Report\\f16Q_Annual_New.rpt");
}

QStringList AnnualFormulas(const AnnualPrint& p) {
    auto quoted = [](const QString& name, QString v) {
        return name + QStringLiteral("='") + v.replace(u'\'', QStringLiteral("''")) + u'\'';
    };
    const QString ack = QStringLiteral("showAck=") + (p.showAck ? u'1' : u'0');
    if (!p.deCode)
        return {QStringLiteral("DrCode=%1").arg(p.drCode), quoted(QStringLiteral("Prev_Year"), p.year),
                QStringLiteral("FQUARTER=0"), ack, quoted(QStringLiteral("FrmName"), p.formName)};
    const QString amount = tds::values::formatAmount(p.total);
    return {QStringLiteral("DrCode=%1").arg(p.drCode),
            quoted(QStringLiteral("Prev_Year"), p.year),
            quoted(QStringLiteral("Amount"), amount),
            quoted(QStringLiteral("AmtInWords"), ModInWords::AmountInWords(amount)),
            QStringLiteral("DeCode=%1").arg(*p.deCode),
            QStringLiteral("FQUARTER=0"),
            ack,
            quoted(QStringLiteral("FrmName"), p.formName)};
}

QWidget* PrintAnnualForm16(tds::db::Connection& db, const AnnualPrint& p, const tds::returns::ReportOutput& output,
                           QWidget* parent, std::function<void(int, int)> progress) {
    tds::report::ReportRequest r;
    // Form 16AA prints on its own layout, the form as the rules had it in
    // its years (Form16AAYears.h): the particulars of the employee's return
    // and the bank accounts for a refund, which Form 16 has not.
    const bool aa = p.formName == QLatin1String("16AA");
    r.reportFile = aa ? kForm16AAReportFile : ReportFileFor(int(tds::values::numericValueDouble(p.year)), p.layouts);
    r.title = aa ? QStringLiteral("Form No. 16AA") : QStringLiteral("Form No. 16");
    for (const QString& f : AnnualFormulas(p)) r.setFormula(f);
    r.destination = output.destination;
    r.pdfPath = output.pdfPath;
    r.progress = std::move(progress);
    const tds::report::ReportHost host(db, tds::settings::programDir());
    return host.run(r, parent);
}

bool PrintCurrentForm16(form16::Worksheet& w, const form16::PrintFigures& f) {
    // The form with Part A and Part B stands from the year ending 2010.
    constexpr int kCurrentFormFrom = 2010;
    const std::optional<form16::EmployeeEntry> entry = w.chosenEntry();
    if (w.yearEnd() < kCurrentFormFrom || !entry || !entry->fillCertificate) {
        w.PrintWorksheetLayout(f);
        return true;
    }
    // Part A states the TDS circle as the window's box holds it now.
    tds::db::Connection* db = entry->fillCertificate(w.Text1[0]->text());
    if (!db) return false;
    AnnualPrint p;
    p.drCode = f.key.drCode;
    p.year = f.key.prevYear;
    p.formName = w.params().formNo;
    p.deCode = f.deCode;
    p.total = f.amount;
    p.layouts = LayoutOwner::Generator;
    PrintAnnualForm16(*db, p, w.ReportTarget, &w);
    return true;
}

} // namespace tds::certificates::annual
