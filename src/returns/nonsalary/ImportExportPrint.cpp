#include "returns/nonsalary/ImportExportPrint.h"
#include "shell/PartyWords.h"

#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/files/workbook.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/common/GridImport.h"
#include "returns/common/GridTransfer.h"
#include "returns/common/StatementPrints.h"
#include "returns/common/StatementReports.h"
#include "returns/nonsalary/DeducteeColumns.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "masters/deductee/DeducteeRecord.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/modError.h"

namespace tds::nonsalary {

using tds::db::Value;
using tds::returns::sheetText;

namespace {

CertificateOpener& certificateOpener() {
    static CertificateOpener opener;
    return opener;
}

tds::db::Connection& conn() { return DIZO_Main::Connection(); }

bool isCollection(const Frm2627_Q_NewLatest& w) { return w.Tag() == QLatin1String("27E"); }

Decimal cellValue(const tds::ui::FlexGrid* g, int row, int col) {
    return tds::values::numericValue(g->TextMatrix(row, col));
}

// The whole number a code cell stands for, rounded.
int codeOf(const QString& text) {
    const double v = tds::values::numericValueDouble(text);
    return v < -32768 || v > 32767 ? 0 : int(std::lround(v));
}

void logFailure(const std::exception& e, const char* place) {
    modError::LogError(QString::fromUtf8(e.what()), Frm2627_Q_NewLatest::kName + QLatin1String(place));
}

// The country of a deductee of the sheet: a PIN beginning with 99 marks a
// deductee abroad, whose country code is the next column's; any other is
// in India ("113").
QString countryOf(const tds::files::Sheet& sheet, int r) {
    const QString pin = sheetText(sheet, r, 12);
    if (tds::values::numericValue(pin.left(2)) == Decimal(99)) return sheetText(sheet, r, 13, 3);
    return QStringLiteral("113");
}

// What one import reads once: the deductor's and its group's deductees
// (at the first row, inside the import's transaction; the rows it adds are
// told to the index) and the section look-ups of NTR_PAY_Master.
struct ImportLookups {
    std::unique_ptr<tds::returns::DeducteeIndex> deductees;
    // The sheet rows (as numbered in the sheet) whose new master row has no
    // type: neither the PAN nor the deductee code settles it.
    QStringList untyped;
    std::map<std::tuple<QString, QString, QString>, QString> sections;

    QString section(Frm2627_Q_NewLatest& w, const QString& value, const QString& column, const QString& field) {
        const auto key = std::make_tuple(value, column, field);
        auto it = sections.find(key);
        if (it == sections.end()) it = sections.emplace(key, w.GetNtrPayField(value, column, field)).first;
        return it->second;
    }
};

// The deductee type of a new master row: what the PAN's fourth letter
// settles, and for a company what the form settles (a 27Q deductee is a
// non-resident, a company of it one other than a domestic company). The
// deductee code of the sheet ("01" a company) must agree; -1 leaves the type
// to the user.
int importedType(const QString& tag, const QString& pan, const QString& partyCode) {
    const int code = int(tds::values::numericValueDouble(partyCode));
    const bool company = pan.size() == 10 && pan.at(3) == u'C';
    if (company) return tag == QLatin1String("27") && (code == 1 || partyCode.trimmed().isEmpty()) ? 0 : -1;
    if (code == 1) return -1;   // a company by its code, not by its PAN
    return tds::masters::deductee::typeOfPan(pan);
}

QStringList deducteeRow(Frm2627_Q_NewLatest& w, ImportLookups& lookups, const tds::files::Sheet& sheet, int r) {
    const DeducteeSheetLayout& layout = deducteeSheetLayout(w.Tag());
    const int cols = w.flx->Cols();
    QStringList cells;
    for (int i = 0; i < cols; ++i) cells << QString();
    auto put = [&cells, cols](int col, const QString& text) {
        if (col >= 0 && col < cols) cells[col] = text;
    };
    auto cell = [&sheet, r](int c, int length = -1) { return sheetText(sheet, r, c, length); };

    put(ColChallanSrNo, cell(0));
    put(ColSrNo, cell(1));
    QString section = cell(2);
    if (section.isEmpty()) section = QStringLiteral("0");
    QString tdsCode;
    if (isCollection(w)) {
        tdsCode = section;
        put(ColSectionCode, lookups.section(w, section, QStringLiteral("tds_code"), QStringLiteral("m_Section")));
    } else {
        put(ColSectionCode, section);
        tdsCode = lookups.section(w, section, QStringLiteral("m_Section"), QStringLiteral("tds_code"));
    }
    put(ColTdsCode, tdsCode);
    put(ColSecId, lookups.section(w, tdsCode, QStringLiteral("tds_code"), QStringLiteral("Sec_Id")));
    put(ColDeducteeCode, cell(3));
    // The master and the grid keep a PAN in capitals.
    const QString pan = tds::returns::sheetPan(sheet, r, 4);
    const QString name = cell(6);
    put(ColPan, pan);
    put(ColDeducteeRefNo, cell(5));
    put(ColDeducteeName, name);

    if (layout.totalValuePurchases >= 0) put(ColTotalValuePurchases, cell(layout.totalValuePurchases));
    const std::vector<int>& run = deducteeRunColumns();
    for (size_t i = 0; i < run.size(); ++i) {
        QString text = cell(layout.amountPaid + int(i));
        if (run[i] == ColGrossingUp && layout.grossingUpFirstCharacter) text = text.left(1);
        if (run[i] == ColRemark) text = text.left(1);
        if (run[i] == ColCertNoIssuedByAO) text = text.left(20);
        put(run[i], text);
    }
    const QString country = countryOf(sheet, r);
    if (layout.remittance) {
        const int after = layout.amountPaid + int(run.size());
        put(ColRateActOrDtaa, cell(after));
        const QString remit = cell(after + 1, 2);
        put(ColRemittanceCode, remit);
        put(ColRemittanceName, DIZO_Main::GetRemittanceName(remit));
        put(ColAck15CA, cell(after + 2));
        put(ColCountryCode, country);
        put(ColCountryName, DIZO_Main::GetCountryName(country));
    }

    // The deductee: one of this deductor's (or its group's) by name and PAN,
    // or a new master row. A deductee abroad has the state "99"; the sheet
    // gives no state for one in India, which stays unset.
    tds::returns::DeducteeMatch m;
    m.drCode = w.CurDrCode;
    m.groupCode = w.CurGCode;
    m.includeGroup = true;
    m.pan = pan;
    m.name = name;
    m.byName = true;
    if (!lookups.deductees)
        lookups.deductees = std::make_unique<tds::returns::DeducteeIndex>(conn(), w.CurDrCode, w.CurGCode, true);
    long long code = lookups.deductees->find(m).code;
    if (code == 0) {
        const bool abroad = country != QLatin1String("113");
        const int type = importedType(w.Tag(), pan, cell(3));
        if (type < 0) lookups.untyped << QString::number(r + 1);
        code = tds::returns::addDeductee(
            conn(), {{QStringLiteral("DName"), Value(name.left(75))},
                     {QStringLiteral("PAN"), Value(pan)},
                     {QStringLiteral("Add1"), Value(cell(7, 25))},
                     {QStringLiteral("Add2"), Value(cell(8, 25))},
                     {QStringLiteral("Add3"), Value(cell(9, 25))},
                     {QStringLiteral("Add4"), Value(cell(10, 25))},
                     {QStringLiteral("Add5"), Value(cell(11, 25))},
                     {QStringLiteral("Pin"), Value(cell(12, 6))},
                     {QStringLiteral("State"), abroad ? Value(QStringLiteral("99")) : Value()},
                     {QStringLiteral("DrCode"), Value(w.CurDrCode)},
                     {QStringLiteral("GCODE"), Value(w.CurGCode)},
                     {QStringLiteral("DeRefNo"), Value(cell(5, 10))},
                     {QStringLiteral("CertNoIssued"), Value(cell(layout.amountPaid + int(run.size()) - 1, 20))},
                     {QStringLiteral("CntryCode"), Value(country)},
                     {QStringLiteral("DeducteeType"),
                      type < 0 ? Value() : Value(tds::masters::deductee::typeValue(type))}});
        lookups.deductees->added(code, pan, name.left(75), w.CurDrCode, w.CurGCode, QString());
    }
    put(ColDeCode, QString::number(code));
    return cells;
}

QStringList challanRow(Frm2627_Q_NewLatest& w, ImportLookups& lookups, const tds::files::Sheet& sheet, int r) {
    const int cols = w.Flx1->Cols();
    QStringList cells;
    for (int i = 0; i < cols; ++i) cells << QString();
    auto put = [&cells, cols](int col, const QString& text) {
        if (col >= 0 && col < cols) cells[col] = text;
    };
    auto cell = [&sheet, r](int c) { return sheetText(sheet, r, c); };
    put(w.ChlColSrNo, cell(0));
    QString section = cell(1);
    if (section.isEmpty()) section = QStringLiteral("0");
    if (isCollection(w)) {
        put(w.ChlColSectionCode, section);
        put(w.ChlColSection, lookups.section(w, section, QStringLiteral("tds_code"), QStringLiteral("m_Section")));
    } else {
        put(w.ChlColSection, section);
        put(w.ChlColSectionCode, lookups.section(w, section, QStringLiteral("m_Section"), QStringLiteral("tds_code")));
    }
    const short inOrder[] = {w.ChlColTax,      w.ChlColSurcharge,  w.ChlColCess,       w.ChlColInterest,
                             w.ChlColFee,      w.ChlColOthers,     w.ChlColTotal,      w.ChlColChequeNo,
                             w.ChlColBSRCode,  w.ChlColChallanDate, w.ChlColChallanNo, w.ChlColBookEntry,
                             w.ChlColReceipt24G, w.ChlColDDOSeqNo};
    int s = 2;
    for (short col : inOrder) put(col, cell(s++));
    const QString minorHead = cell(16);
    put(w.ChlColMinorHeadCode, minorHead);
    put(w.ChlColMinorHead, DIZO_Main::GetTypeOfPaymentName(codeOf(minorHead)));
    put(w.ChlColRemarks, cell(17));
    put(w.ChlColChequeDate, cell(18));
    put(w.ChlColBankName, cell(19));
    put(w.ChlColTaxAppl,
        DIZO_Main::TaxApplicableShown(DIZO_Main::GetTaxApplicableName(codeOf(cell(20))), tds::shell::wordsOfForm(w.Tag())));
    return cells;
}

// The layout of the sheet "DEDUCTEEDETAILS" of a form, as the import holds
// the sheet's headings and cells against it.
std::vector<tds::returns::SheetColumn> deducteeSheetColumns(const DeducteeSheetLayout& layout) {
    using tds::returns::sheetColumn;
    using R = tds::returns::CellRule;
    const bool tcs = layout.tag == QLatin1String("27E");
    std::vector<tds::returns::SheetColumn> c = {
        sheetColumn(0, "Challan SrNo.", "CHALLAN", R::Serial),
        sheetColumn(1, "Sr. No.", "SR|SERIAL|SL", R::Serial),
        tcs ? sheetColumn(2, "TCS Code", "COLLECTION|SECTION|CODE|NATURE", R::Code)
            : sheetColumn(2, "Section Code", "SECTION|CODE|NATURE", R::Code),
        sheetColumn(3, tcs ? "Buyer Code" : "Deductee Code", "CODE|TYPE|STATUS", R::Code),
        sheetColumn(4, "PAN", "PAN", R::Pan),
        sheetColumn(5, tcs ? "Buyer Reference Number" : "Deductee Reference Number", "REF"),
        sheetColumn(6, tcs ? "Buyer Name" : "Deductee Name", "NAME", R::Name),
        sheetColumn(12, "PIN Code", "PIN|POSTAL|ZIP", R::Pin),
        sheetColumn(13, "Country Code", "COUNTRY", R::Code),
    };
    for (tds::returns::SheetColumn& a : tds::returns::addressSheetColumns(7)) c.push_back(std::move(a));
    if (layout.totalValuePurchases >= 0)
        c.push_back(sheetColumn(layout.totalValuePurchases, "Total Value of Purchases", "PURCHASE|VALUE", R::Amount));
    // The run of fifteen columns, in the order of deducteeRunColumns().
    const struct { const char* heading; const char* words; R rule; } run[] = {
        {tcs ? "Amount of Payment/ Debited" : "Amount of Payment/ Credited", "AMOUNT|PAID|PAYMENT|CREDIT|DEBIT|RECEIPT", R::Amount},
        {tcs ? "Date of Receipt/ Debit" : "Date of Payment/ Credit", "DATE", R::Date},
        {"Paid by Book Entry", "BOOK", R::Flag},
        {tcs ? "Rate at which Collected" : "Rate at which deducted", "RATE", R::Rate},
        {"Grossing Up", "GROSS", R::Flag},
        {tcs ? "TCS" : "TDS", "TDS|TCS|TAX", R::Amount},
        {"Surcharge", "SURCHARGE", R::Amount},
        {"Health & Education Cess", "CESS", R::Amount},
        {tcs ? "Total Tax Collected" : "Total Tax Deducted", "TOTAL|DEDUCTED|COLLECTED", R::Amount},
        {"Total tax Deposited", "DEPOSIT", R::Amount},
        {tcs ? "Date of Collection" : "Date of Deduction", "DATE", R::Date},
        {"Tax Deposited Date to Central Govt.", "DATE", R::Date},
        {tcs ? "Tax Coll. Certificate Furnishing Date" : "Tax Ded. Certificate Furnishing Date", "DATE|CERTIFICATE", R::Date},
        {"Remark", "REMARK|REASON", R::Code},
        {"Certificate No. issued by the Assessing Officer u/s 197", "CERTIFICATE|197", R::Code},
    };
    int at = layout.amountPaid;
    for (const auto& r : run) c.push_back(sheetColumn(at++, r.heading, r.words, r.rule));
    if (layout.remittance) {
        c.push_back(sheetColumn(at++, "Whether the TDS rate is as per the Income-tax Act (a) or the DTAA (b)", "DTAA|ACT|RATE", R::Code));
        c.push_back(sheetColumn(at++, "Nature of Remittance Code", "REMITTANCE|NATURE", R::Code));
        c.push_back(sheetColumn(at++, "Unique Acknowledgement of the Form No 15CA", "15CA|ACKNOWLEDGEMENT|ACK", R::Code));
    }
    return c;
}

} // namespace

const std::vector<DeducteeSheetLayout>& deducteeSheetLayouts() {
    static const std::vector<DeducteeSheetLayout> layouts = {
        {QStringLiteral("26"), -1, 14, true, false},
        {QStringLiteral("27"), -1, 15, true, true},
        {QStringLiteral("27E"), 14, 15, false, false},
    };
    return layouts;
}

const DeducteeSheetLayout& deducteeSheetLayout(const QString& tag) {
    for (const DeducteeSheetLayout& l : deducteeSheetLayouts())
        if (l.tag == tag) return l;
    return deducteeSheetLayouts().front();
}

const std::vector<int>& deducteeRunColumns() {
    static const std::vector<int> run = {
        ColAmountPaid,       ColPaymentDate,       ColBookEntry,        ColRate,       ColGrossingUp,
        ColTds,              ColSurcharge,         ColCess,             ColTotalTaxDeducted,
        ColTotalTaxDeposited, ColDeductionDate,    ColTaxDepositedDate, ColCertificateDate, ColRemark,
        ColCertNoIssuedByAO};
    return run;
}

namespace {

// What the user is told of the new deductees whose type is left to him.
QString untypedMessage(const QStringList& rows, bool buyers) {
    const QString party = buyers ? QStringLiteral("buyer") : QStringLiteral("deductee");
    return QStringLiteral("The %1 master rows added for %2 %3 of the sheet have no %1 type: their PAN does not settle "
                          "it (a company, an association of persons, a trust, or no PAN yet). Choose the type of each "
                          "in the %1 master before the statement file is written.")
        .arg(party, rows.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"), rows.join(QStringLiteral(", ")));
}

// The sheet of a kind (1 deductees, 2 challans) as the import reads it and
// the export writes it.
tds::returns::SheetImport sheetImport(Frm2627_Q_NewLatest& w, bool deductees) {
    tds::returns::SheetImport import;
    import.sheetName = deductees ? QStringLiteral("DEDUCTEEDETAILS") : QStringLiteral("CHALLAN");
    import.keyColumns = deductees ? std::vector<int>{ColChallanSrNo, ColBankBranchCode, ColChallanDepositDate}
                                  : std::vector<int>{w.ChlColSrNo};
    import.columns = deductees ? deducteeSheetColumns(deducteeSheetLayout(w.Tag())) : tds::returns::challanSheetColumns();
    // "Empty Workbook" beside each import; its refusals of a layout name it.
    import.layoutCommand = true;
    const int yearEnd = int(tds::values::numericValueDouble(w.CurPrevYear));
    if (deductees) {
        const DeducteeSheetLayout& layout = deducteeSheetLayout(w.Tag());
        // The date of payment or credit and the date of deduction.
        import.period = tds::returns::statementPeriod(yearEnd, w.CurFQuarter,
                                                      {layout.amountPaid + 1, layout.amountPaid + 10}, false);
    } else {
        import.period = tds::returns::statementPeriod(yearEnd, w.CurFQuarter, {11}, true);
    }
    return import;
}

// The empty workbook of a kind's layout: the example values of the columns
// the import looks up or the portal checks (a section of the form, a bank
// branch's BSR code, a challan number, the minor head of a regular payment),
// and a deduction whose figures agree with one another.
tds::returns::LayoutWorkbook layoutWorkbook(Frm2627_Q_NewLatest& w, bool deductees) {
    tds::returns::LayoutWorkbook book;
    const QString section = isCollection(w)                 ? QStringLiteral("6CE")
                            : w.Tag() == QLatin1String("27") ? QStringLiteral("195")
                                                             : QStringLiteral("194C");
    if (!deductees) {
        book.fileName = QStringLiteral("Form%1Challans.xlsx").arg(w.Tag());
        book.width = 21;
        book.example = {
            {1, section},
            {9, QString()},
            {10, QStringLiteral("0510308")},
            {12, QStringLiteral("00123")},
            {13, QStringLiteral("N")},
            {14, QString()},
            {15, QString()},
            {16, QStringLiteral("200")},
            {17, QStringLiteral("Example")},
            {18, QString()},
            {19, QStringLiteral("Example Bank")},
            {20, QString()},
        };
        return book;
    }
    const DeducteeSheetLayout& layout = deducteeSheetLayout(w.Tag());
    const int run = layout.amountPaid;
    book.fileName = QStringLiteral("Form%1%2.xlsx").arg(w.Tag(), isCollection(w) ? QStringLiteral("Buyers")
                                                                                  : QStringLiteral("Deductees"));
    book.width = run + int(deducteeRunColumns().size()) + (layout.remittance ? 3 : 0);
    const bool nonResident = w.Tag() == QLatin1String("27");   // 195: 20% and the cess
    book.example = {
        {2, section},
        {3, QStringLiteral("02")},                   // a party other than a company
        {5, QString()},                              // a reference number only without a PAN
        {13, QString()},                             // the country of one abroad (a PIN of 99...)
        {run, QStringLiteral("100000.00")},          // the amount paid or credited
        {run + 3, nonResident ? QStringLiteral("20") : QStringLiteral("1")},
        {run + 5, nonResident ? QStringLiteral("20000.00") : QStringLiteral("1000.00")},
        {run + 6, QStringLiteral("0.00")},
        {run + 7, nonResident ? QStringLiteral("800.00") : QStringLiteral("0.00")},
        {run + 8, nonResident ? QStringLiteral("20800.00") : QStringLiteral("1000.00")},
        {run + 9, nonResident ? QStringLiteral("20800.00") : QStringLiteral("1000.00")},
        {run + 12, QString()},                       // the certificate, furnished later
        {run + 13, QString()},                       // a remark only for a lower or no deduction
        {run + 14, QString()},
    };
    if (layout.totalValuePurchases >= 0) book.example[layout.totalValuePurchases] = QStringLiteral("100000.00");
    // A column the form's layout keeps empty before the run says so.
    for (int c = 14; c < run; ++c)
        if (c != layout.totalValuePurchases) book.headings[c] = QStringLiteral("(not used)");
    if (layout.remittance) {
        const int after = run + int(deducteeRunColumns().size());
        book.example[after] = QStringLiteral("A");    // the rate of the Act
        book.example[after + 1] = QStringLiteral("27");   // interest
        book.example[after + 2] = QString();
    }
    return book;
}

// A master row's columns by its code.
struct MasterAddress {
    QString add[5], pin, country;
};
MasterAddress masterAddress(long long code) {
    MasterAddress m;
    const tds::db::Recordset rs = conn().query(
        QStringLiteral("SELECT Add1, Add2, Add3, Add4, Add5, Pin, CntryCode FROM DEDUCTEE_MASTER WHERE DeCode = ?"),
        {Value(code)});
    if (rs.eof()) return m;
    for (int i = 0; i < 5; ++i) m.add[i] = rs.field(i).toText().trimmed();
    m.pin = rs.field(5).toText().trimmed();
    m.country = rs.field(6).toText().trimmed();
    return m;
}

// The sheet of a grid in the import's layout: the rows holding entries,
// each cell where the import takes it from.
tds::files::Sheet exportedSheet(Frm2627_Q_NewLatest& w, bool deductees) {
    const tds::returns::SheetImport import = sheetImport(w, deductees);
    tds::ui::FlexGrid* g = deductees ? w.flx : w.Flx1;
    const DeducteeSheetLayout& layout = deducteeSheetLayout(w.Tag());
    const int width = deductees ? layout.amountPaid + int(deducteeRunColumns().size()) + (layout.remittance ? 3 : 0) : 21;
    tds::files::Sheet sheet;
    sheet.name = import.sheetName;
    sheet.rows.push_back(tds::returns::layoutHeadingRow(import, width));
    for (int r = 1; r < g->Rows(); ++r) {
        bool held = false;
        for (int c : import.keyColumns) held = held || !g->TextMatrix(r, c).trimmed().isEmpty();
        if (!held) continue;
        std::vector<tds::files::Cell> row(static_cast<size_t>(width));
        auto put = [&](int s, const QString& text) {
            row[size_t(s)] = tds::returns::exportedSheetCell(text, tds::returns::ruleOf(import.columns, s));
        };
        auto cell = [&](int c) { return g->TextMatrix(r, c); };
        if (deductees) {
            put(0, cell(ColChallanSrNo));
            put(1, cell(ColSrNo));
            put(2, cell(isCollection(w) ? ColTdsCode : ColSectionCode));
            put(3, cell(ColDeducteeCode));
            put(4, cell(ColPan));
            put(5, cell(ColDeducteeRefNo));
            put(6, cell(ColDeducteeName));
            const MasterAddress m = masterAddress(cell(ColDeCode).toLongLong());
            for (int i = 0; i < 5; ++i) put(7 + i, m.add[i]);
            put(12, m.pin);
            // The country of a deductee abroad (a PIN beginning with 99).
            if (tds::values::numericValue(m.pin.left(2)) == Decimal(99)) put(13, m.country);
            if (layout.totalValuePurchases >= 0) put(layout.totalValuePurchases, cell(ColTotalValuePurchases));
            const std::vector<int>& run = deducteeRunColumns();
            for (size_t i = 0; i < run.size(); ++i) put(layout.amountPaid + int(i), cell(run[i]));
            if (layout.remittance) {
                const int after = layout.amountPaid + int(run.size());
                put(after, cell(ColRateActOrDtaa));
                put(after + 1, cell(ColRemittanceCode));
                put(after + 2, cell(ColAck15CA));
            }
        } else {
            put(0, cell(w.ChlColSrNo));
            put(1, cell(isCollection(w) ? w.ChlColSectionCode : w.ChlColSection));
            const short inOrder[] = {w.ChlColTax,      w.ChlColSurcharge,  w.ChlColCess,       w.ChlColInterest,
                                     w.ChlColFee,      w.ChlColOthers,     w.ChlColTotal,      w.ChlColChequeNo,
                                     w.ChlColBSRCode,  w.ChlColChallanDate, w.ChlColChallanNo, w.ChlColBookEntry,
                                     w.ChlColReceipt24G, w.ChlColDDOSeqNo};
            int s = 2;
            for (short col : inOrder) put(s++, cell(col));
            put(16, cell(w.ChlColMinorHeadCode));
            put(17, cell(w.ChlColRemarks));
            put(18, cell(w.ChlColChequeDate));
            put(19, cell(w.ChlColBankName));
            const QString type = DIZO_Main::GetTaxApplicableCode(cell(w.ChlColTaxAppl));
            put(20, type == QLatin1String("3") ? QString() : type);
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

} // namespace

void ImportFromExcel(Frm2627_Q_NewLatest& w, int kind) {
    const bool deductees = kind == 1;
    // The deductee page's typed rows are stored before the sheet's join
    // them, once the user has chosen a workbook and agreed to add its rows.
    if (deductees && !w.deducteeTab().CheckDupDDRecNo()) return;
    tds::returns::SheetImport import = sheetImport(w, deductees);
    import.rowsCalled = deductees ? tds::shell::wordsOfForm(w.Tag()).reword(QStringLiteral("deduction"))
                                  : QStringLiteral("challan");
    if (deductees)
        import.beforeAdding = [&w] {
            // A failed store has been told; the import goes on as it always has.
            w.deducteeTab().SaveDeducteeDetails();
            return true;
        };
    import.progress = [&w](int done, int total) {
        if (done == 1) w.InitProgress(QStringLiteral("Importing..."), total);
        w.StepProgress();
    };
    tds::ui::FlexGrid* grid = deductees ? w.flx : w.Flx1;
    const int yearEnd = int(tds::values::numericValueDouble(w.CurPrevYear));
    try {
        import.statement = tds::returns::statementName(conn(), w.CurDrCode, w.Tag(), w.CurFQuarter, yearEnd);
        ImportLookups lookups;
        const int rows = tds::returns::importSheetRows(&w, grid, import, [&](const tds::files::Sheet& s, int r) {
            return deductees ? deducteeRow(w, lookups, s, r) : challanRow(w, lookups, s, r);
        });
        w.EndProgress();
        if (rows < 0) return;
        if (!lookups.untyped.isEmpty())
            tds::ui::msgBox(untypedMessage(lookups.untyped, isCollection(w)), tds::ui::MsgButtons::OK,
                            tds::ui::MsgIcon::Information, QString(), &w);
        if (deductees) {
            w.deducteeTab().SetTotals_Deductee();
            w.deducteeTab().SetDedChallanDetails();
        } else {
            w.SetTotals_Challan();
            w.deducteeTab().SetChlDedTotals();
        }
        w.SetGrdColor();
    } catch (const std::exception& e) {
        w.EndProgress();
        tds::ui::msgBox(QString::fromUtf8(e.what()), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Critical,
                        QStringLiteral("Error"), &w);
    }
}

void cmdDeducteeImport(Frm2627_Q_NewLatest& w) { ImportFromExcel(w, 1); }

void cmdChallanImport(Frm2627_Q_NewLatest& w) { ImportFromExcel(w, 2); }

void WriteLayoutWorkbook(Frm2627_Q_NewLatest& w, int kind) {
    try {
        const bool deductees = kind == 1;
        tds::returns::writeLayoutWorkbook(&w, sheetImport(w, deductees), layoutWorkbook(w, deductees));
    } catch (const std::exception& e) {
        modError::LogError(QString::fromUtf8(e.what()),
                           Frm2627_Q_NewLatest::kName +
                               (kind == 1 ? QStringLiteral(" - cmdDeducteeLayout_Click") : QStringLiteral(" - cmdChallanLayout_Click")),
                           1);
    }
}

void cmdDeducteeLayout(Frm2627_Q_NewLatest& w) { WriteLayoutWorkbook(w, 1); }

void cmdChallanLayout(Frm2627_Q_NewLatest& w) { WriteLayoutWorkbook(w, 2); }

void cmdExportDeductee(Frm2627_Q_NewLatest& w) {
    try {
        if (!w.saveDeducteePage()) return;
        // The file offered is named after the statement's form and parties.
        const QString name = QStringLiteral("Form%1%2Export.xlsx")
                                 .arg(w.Tag(), w.Tag() == QLatin1String("27E") ? QStringLiteral("Buyer") : QStringLiteral("Ded"));
        // A workbook in the import's layout: the deductee import reads it back.
        tds::returns::exportSheet(&w, name, exportedSheet(w, true), sheetImport(w, true));
    } catch (const std::exception& e) {
        modError::LogError(QString::fromUtf8(e.what()), Frm2627_Q_NewLatest::kName + QStringLiteral(" - cmdExportDeductee_Click"),
                           1);
    }
}

void cmdExportChallan(Frm2627_Q_NewLatest& w) {
    try {
        // A workbook in the import's layout (the row keys stay out of it):
        // the challan import reads it back.
        tds::returns::exportSheet(&w, QStringLiteral("Form26ChExport.xlsx"), exportedSheet(w, false), sheetImport(w, false));
    } catch (const std::exception& e) {
        modError::LogError(QString::fromUtf8(e.what()), Frm2627_Q_NewLatest::kName + QStringLiteral(" - cmdExportChallan_Click"),
                           1);
    }
}

void cmdPrint27A(Frm2627_Q_NewLatest& w) {
    if (w.txtF27[3]) w.txtF27[3]->setFocus();
    w.cmdPrint27A->setEnabled(false);
    try {
        w.Update27ADetails();
        tds::returns::Form27AFigures f;
        f.formTag = w.Tag();
        // The deductee rows up to the first one without a name.
        for (int r = 1; r < w.flx->Rows(); ++r) {
            if (w.flx->TextMatrix(r, ColDeducteeName).trimmed().isEmpty()) break;
            f.amountPaid += cellValue(w.flx, r, ColAmountPaid);
            f.taxDeducted += cellValue(w.flx, r, ColTotalTaxDeducted);
        }
        for (int r = 1; r < w.Flx1->Rows(); ++r) f.challanTotal += cellValue(w.Flx1, r, w.ChlColTotal);
        // The stored rows of the statement are counted, not the grid's.
        f.records = conn()
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans WHERE Prev_Year = ? AND DrCode = ? "
                                               "AND FMNo = ? AND Quarter = ? AND FQuarter = ?"),
                                {Value(w.CurPrevYear), Value(w.CurDrCode), Value(w.Tag()), Value(w.CurQuarterCode),
                                 Value(int(w.CurFQuarter))})
                        .toInt();
        f.drCode = w.CurDrCode;
        f.statementYear = w.CurPrevYear;
        f.quarterText = w.CurQuarterCode;
        f.yearEnd = int(tds::values::numericValueDouble(w.CurPrevYear));
        f.quarterIndex = w.Combo1[3]->currentIndex();
        const bool b = isCollection(w);
        tds::returns::runReport(b ? QStringLiteral("\\Report\\f27B.rpt") : QStringLiteral("\\Report\\f27A.rpt"),
                                b ? QStringLiteral("Form No. 27B ") : QStringLiteral("Form No. 27A "),
                                tds::returns::form27AFormulas(f), true, w.ReportTarget, &w);
    } catch (const std::exception& e) {
        logFailure(e, "- cmdPrint27A_Click");
    }
    w.cmdPrint27A->setEnabled(true);
}

void PrintChallan(Frm2627_Q_NewLatest& w) {
    try {
        if (w.CurDrCode == 0) return;
        const int row = w.Flx1->Row();
        if (row < 1) return;
        auto cell = [&w, row](int col) { return w.Flx1->TextMatrix(row, col); };
        auto amount = [&w, row](int col) { return cellValue(w.Flx1, row, col); };
        const QString year = w.CurPrevYear;

        tds::returns::Itns281Challan c;
        c.srNo = amount(w.ChlColSrNo);
        c.typeOfPay = isCollection(w)
                          ? w.GetNtrPayField(cell(w.ChlColSectionCode), QStringLiteral("tds_code"), QStringLiteral("Tds_Code"))
                          : w.GetNtrPayField(cell(w.ChlColSection), QStringLiteral("m_Section"), QStringLiteral("Tds_Code"));
        if (c.typeOfPay.isEmpty()) c.typeOfPay = cell(w.ChlColSection);
        c.taxApplicable = cell(w.ChlColTaxAppl);
        c.tax = amount(w.ChlColTax);
        c.surcharge = amount(w.ChlColSurcharge);
        c.cess = amount(w.ChlColCess);
        c.interest = amount(w.ChlColInterest);
        c.others = amount(w.ChlColOthers);
        c.fee = amount(w.ChlColFee);
        c.total = amount(w.ChlColTotal);
        // No cheque number, or 0, is a payment in cash.
        c.payMode = amount(w.ChlColChequeNo) == Decimal() ? QStringLiteral("C") : QStringLiteral("Q");
        c.chequeNo = cell(w.ChlColChequeNo);
        c.bankName = cell(w.ChlColBankName);
        c.chequeDate = cell(w.ChlColChequeDate);
        c.depositDate = cell(w.ChlColChallanDate);
        c.minorHeadCode = cell(w.ChlColMinorHeadCode);
        tds::returns::storeItns281(conn(), w.CurDrCode, year, c);
        // A fresh request: no formula of an earlier print narrows this one.
        tds::returns::runReport(QStringLiteral("\\Report\\fitns281N_data.rpt"), QStringLiteral("TDS - Challan"),
                                tds::returns::itns281Formulas(w.CurDrCode, year, c), true, w.ReportTarget, &w);
    } catch (const std::exception& e) {
        logFailure(e, "- PrintChallan");
    }
}

void CmdPrint27(Frm2627_Q_NewLatest& w) {
    if (w.txtF27[3]) w.txtF27[3]->setFocus();
    // A failed store of the page has been told; the stored statement still prints.
    w.Update27ADetails();
    try {
        auto q = [](const QString& t) {
            QString v = t;
            return QLatin1Char('\'') + v.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        };
        QStringList formulas = {QStringLiteral("FMNO= ") + q(w.Tag()),
                                QStringLiteral("DrCode= ") + QString::number(w.CurDrCode),
                                QStringLiteral("Prev_Year= ") + q(w.CurPrevYear),
                                QStringLiteral("Qtr= ") + q(w.CurQuarterCode),
                                QStringLiteral("YrHead= ") + q(w.CurPrevYear)};
        // The statement's sections (its challans' and its rows'), compared
        // exactly as stored: a flag missing would print the statement
        // wrong, so a failed query stops the print.
        const tds::returns::StatementScope scope{w.Tag(), w.CurPrevYear, w.CurDrCode, w.CurQuarterCode, int(w.CurFQuarter)};
        formulas << tds::returns::sectionFlagFormulas(w.Tag(), tds::returns::statementSections(conn(), scope), false,
                                                            w.CurPrevYear);
        formulas << QStringLiteral("FQuarter = ") + QString::number(w.CurFQuarter);
        tds::returns::runReport(QStringLiteral("\\Report\\dos\\f27Q.rpt"), QStringLiteral("Form No. 27"), formulas,
                                true, w.ReportTarget, &w);
    } catch (const std::exception& e) {
        logFailure(e, "- CmdPrint27_Click");
    }
}

void CmdPrint26(Frm2627_Q_NewLatest& w) {
    if (w.txtF27[3]) w.txtF27[3]->setFocus();
    // A failed store of the page has been told; the stored statement still prints.
    w.Update27ADetails();
    try {
        // The quarter's statement as the Print tab's "Form No. 26Q" prints it.
        tds::returns::StatementChoice c;
        c.form = w.Tag();
        c.yearEnd = w.CurPrevYear;
        c.drCode = w.CurDrCode;
        c.quarterIndex = int(w.CurFQuarter) - 1;
        const tds::returns::StatementReport r = tds::returns::BuildStatementReport(conn(), c);
        tds::returns::runReport(r.reportFile, r.title, r.formulas, true, w.ReportTarget, &w);
    } catch (const std::exception& e) {
        logFailure(e, "- CmdPrint26_Click");
    }
}

void cmdPrint16A(Frm2627_Q_NewLatest& w) {
    try {
        if (!w.Update27ADetails()) return;
        const CertificateOpener& open = certificateOpener();
        if (!open) return;
        open(w.CurDrCode, w.CurPrevYear, w.Tag(), w.CurQuarterCode, w.Text1[0]->text(), w.CurFQuarter);
    } catch (const std::exception& e) {
        logFailure(e, "- cmdPrint16A_Click");
    }
}

void SetCertificateOpener(CertificateOpener opener) { certificateOpener() = std::move(opener); }

const CertificateOpener& RegisteredCertificateOpener() { return certificateOpener(); }

void RegisterImportExportPrintCommands() {
    using C = Frm2627_Q_NewLatest::Command;
    Frm2627_Q_NewLatest::SetCommandHandler(C::DeducteeImport, [](Frm2627_Q_NewLatest& w) { cmdDeducteeImport(w); });
    Frm2627_Q_NewLatest::SetCommandHandler(C::ChallanImport, [](Frm2627_Q_NewLatest& w) { cmdChallanImport(w); });
    Frm2627_Q_NewLatest::SetCommandHandler(C::ChallanLayout, [](Frm2627_Q_NewLatest& w) { cmdChallanLayout(w); });
    Frm2627_Q_NewLatest::SetCommandHandler(C::DeducteeLayout, [](Frm2627_Q_NewLatest& w) { cmdDeducteeLayout(w); });
    Frm2627_Q_NewLatest::SetCommandHandler(C::DeducteeExport, [](Frm2627_Q_NewLatest& w) { cmdExportDeductee(w); });
    Frm2627_Q_NewLatest::SetCommandHandler(C::ChallanExport, [](Frm2627_Q_NewLatest& w) { cmdExportChallan(w); });
    Frm2627_Q_NewLatest::SetCommandHandler(C::Print27A, [](Frm2627_Q_NewLatest& w) { cmdPrint27A(w); });
    Frm2627_Q_NewLatest::SetCommandHandler(C::PrintChallan, [](Frm2627_Q_NewLatest& w) { PrintChallan(w); });
    Frm2627_Q_NewLatest::SetCommandHandler(C::Print16A, [](Frm2627_Q_NewLatest& w) { cmdPrint16A(w); });
    // "Print Form 2&6Q" and "Print Form 2&7" share the statement-print
    // slot: the button showing prints its form.
    Frm2627_Q_NewLatest::SetCommandHandler(C::PrintStatement, [](Frm2627_Q_NewLatest& w) {
        if (!w.CmdPrint27->isHidden()) CmdPrint27(w);
        else CmdPrint26(w);
    });
}

} // namespace tds::nonsalary
