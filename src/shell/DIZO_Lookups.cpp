#include "shell/DIZO_Lookups.h"

#include <QComboBox>
#include "platform/ui/grid.h"
#include "platform/core/settings.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "shell/DIZO_Main.h"
#include "shell/PartyWords.h"
#include "shell/modError.h"
#include "shell/modetds.h"

namespace DIZO_Main {

QString DeductorTypeCode;
QString DeductorCategory;
int IsOtherDeductor = 0;

namespace {

using tds::db::DbError;
using tds::db::Value;

void logFailure(const DbError& e, const QString& place) {
    modError::LogError(QString::number(e.code()) + QStringLiteral("  ") + e.message(), place, 0);
}

// The first column of the single-row query, "" without a row or for NULL.
QString lookUp(const QString& sql, const Value& key, const QString& place) {
    try {
        tds::db::Recordset rs = Connection().query(sql, {key});
        if (rs.eof()) return QString();
        return rs.field(0).toText();
    } catch (const DbError& e) {
        logFailure(e, place);
        return QString();
    }
}

qint64 numberOf(const QString& text) { return qint64(tds::values::numericValueDouble(text)); }

bool sameText(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// Item text of `textField`, data of `codeField` (read as a whole number).
void fill(QComboBox* combo, const QString& sql, const QString& textField, const QString& codeField,
          int skipCode = -1) {
    combo->clear();
    OpenRecordset(sql);
    for (tds::db::Recordset& rs = Recordset(); !rs.eof(); rs.moveNext()) {
        const int code = int(numberOf(rs.text(codeField)));
        if (skipCode >= 0 && code == skipCode) continue;
        combo->addItem(rs.text(textField), code);
    }
    // No entry stands chosen until the user or a stored row chooses one: the
    // first of a list is no one's answer.
    combo->setCurrentIndex(-1);
}

const QString kPayable = QStringLiteral("TDS/TCS Payable by Taxpayer");
const QString kRegular = QStringLiteral("TDS/TCS Regular Assessment");
const QString kCompany = QStringLiteral("Company Deductees");
const QString kNonCompany = QStringLiteral("Non Company Deductees");

} // namespace

QString ProperCase(const QString& text) {
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter()) c = c.toUpper();
        // A word in brackets begins its own word: "(Other Than ...)".
        start = c.isSpace() || c == u'(';
    }
    return out;
}

void FillStateCombo(QComboBox* combo, int skipCode99) {
    fill(combo, QStringLiteral("SELECT STCODE, STNAME FROM MASTER_STATE ORDER BY STNAME"), QStringLiteral("STNAME"),
         QStringLiteral("STCODE"), skipCode99 ? 99 : -1);
}

void FillDeductorTypeCombo(QComboBox* combo) {
    fill(combo, QStringLiteral("SELECT Srno, [Desc] FROM DeductorType_Master ORDER BY rowid"), QStringLiteral("Desc"),
         QStringLiteral("Srno"));
}

void FillMinistryCombo(QComboBox* combo) {
    fill(combo, QStringLiteral("SELECT Srno, [Desc] FROM DeductorMinistry_Master ORDER BY rowid"),
         QStringLiteral("Desc"), QStringLiteral("Srno"));
}

void FillCountryCombo(QComboBox* combo) {
    const QString place = QStringLiteral("Funtn : FillCountryCombo");
    try {
        combo->clear();
        OpenRecordset(QStringLiteral("SELECT ctryCode, ctryName FROM Master_Country ORDER BY ctryName"));
        for (tds::db::Recordset& rs = Recordset(); !rs.eof(); rs.moveNext()) {
            const QString codeText = rs.text(QStringLiteral("ctryCode")).trimmed();
            bool ok = false;
            const int code = codeText.toInt(&ok);
            if (!ok) {
                modError::LogError(QStringLiteral("13  Country code is not a number: \"") + codeText + u'"', place, 0);
                return;
            }
            combo->addItem(ProperCase(rs.text(QStringLiteral("ctryName"))), code);
        }
    } catch (const DbError& e) {
        logFailure(e, place);
    }
}

QString GetDedTypeCode(const QString& srno) {
    return lookUp(QStringLiteral("SELECT dtypCode FROM DeductorType_Master WHERE Srno = ?"), Value(numberOf(srno)),
                  QStringLiteral("Funtn : GetDedTypeCode"));
}

QString GetDedMinistryCode(const QString& srno) {
    return lookUp(QStringLiteral("SELECT mnstCode FROM DeductorMinistry_Master WHERE Srno = ?"),
                  Value(numberOf(srno)), QStringLiteral("Funtn : GetDedMinistryCode"));
}

QString GetDedTypeNo(const QString& typeCode) {
    try {
        // dtypCode is text without regard to case in the schema; the code
        // is compared exactly.
        const tds::db::Recordset rs = Connection().query(
            QStringLiteral("SELECT Srno FROM DeductorType_Master WHERE dtypCode = ? COLLATE BINARY"), {Value(typeCode)});
        if (rs.eof()) return QStringLiteral("-1");
        const Value& v = rs.field(0);
        return v.isNull() ? QStringLiteral("0") : v.toText();
    } catch (const DbError& e) {
        logFailure(e, QStringLiteral("Funtn : GetDedTypeNo"));
        return QStringLiteral("-1");
    }
}

int GetDeductorDedType(int drCode) {
    const QString t = lookUp(QStringLiteral("SELECT DedType FROM DEDUCTOR_MASTER WHERE DrCode = ?"), Value(drCode),
                             QStringLiteral("Funtn : GetDeductorDedType"));
    return int(numberOf(t));
}

QString GetCountryName(const QString& ctryCode) {
    return ProperCase(lookUp(QStringLiteral("SELECT ctryName FROM Master_Country WHERE ctryCode = ?"), Value(ctryCode),
                             QStringLiteral("Funtn : GetCountryName")));
}

QString GetRemittanceName(const QString& remitCode) {
    return ProperCase(lookUp(QStringLiteral("SELECT remitName FROM NTR_REMITTANCES_Master WHERE remitCode = ?"),
                             Value(numberOf(remitCode)), QStringLiteral("Funtn : GetRemittanceName")));
}

bool IsXLNotImported(const QString& stamp, int part) {
    const QString flag = part == 1 ? QStringLiteral("DeductiImprted") : QStringLiteral("ChallanImprted");
    const tds::db::Recordset rs =
        Connection().query(QStringLiteral("SELECT rValue FROM XLInfo WHERE rValue = ? AND ") + flag + QStringLiteral(" = '1'"),
                           {Value(stamp)});
    return rs.eof();
}

QString GetTypeOfPaymentCode(const QString& text) {
    if (sameText(text, kPayable)) return QStringLiteral("200");
    if (sameText(text, kRegular)) return QStringLiteral("400");
    return QString();
}

void SetMinorHeadList(tds::ui::FlexGrid& grid, int col) {
    grid.setColComboList(col, kPayable + QLatin1Char('|') + kRegular,
                         GetTypeOfPaymentCode(kPayable) + QLatin1Char('|') + GetTypeOfPaymentCode(kRegular));
}

void DefaultMinorHead(tds::ui::FlexGrid& grid, int row, int headCol, int codeCol) {
    if (headCol < 0 || row < grid.FixedRows() || row >= grid.Rows()) return;
    if (!grid.TextMatrix(row, headCol).trimmed().isEmpty()) return;
    if (codeCol >= 0 && !grid.TextMatrix(row, codeCol).trimmed().isEmpty()) return;
    grid.setTextMatrix(row, headCol, kPayable);
    if (codeCol >= 0) grid.setTextMatrix(row, codeCol, GetTypeOfPaymentCode(kPayable));
}

QString GetTypeOfPaymentName(int code) {
    if (code == 200) return kPayable;
    if (code == 400) return kRegular;
    return QString();
}

QString GetTaxApplicableCode(const QString& text) {
    const QString stored = TaxApplicableStored(text);
    if (sameText(stored, kCompany)) return QStringLiteral("1");
    if (sameText(stored, kNonCompany)) return QStringLiteral("2");
    return QStringLiteral("3");
}

namespace {
// "Company Deductees" in the deductor's words, "Company Buyers" in the
// collector's: the parties in the plural.
QString taxApplicableText(int code, const tds::shell::PartyWords& words) {
    return (code == 1 ? QStringLiteral("Company %1s") : QStringLiteral("Non Company %1s")).arg(words.deductee);
}
} // namespace

QString TaxApplicableShown(const QString& stored, const tds::shell::PartyWords& words) {
    for (int code : {1, 2})
        if (sameText(stored, GetTaxApplicableName(code))) return taxApplicableText(code, words);
    return stored;
}

QString TaxApplicableStored(const QString& shown) {
    for (int code : {1, 2})
        for (const QString& form : {QStringLiteral("26"), QStringLiteral("27E")})
            if (sameText(shown, taxApplicableText(code, tds::shell::wordsOfForm(form)))) return GetTaxApplicableName(code);
    return shown;
}

QString TaxApplicableList(const tds::shell::PartyWords& words) {
    return taxApplicableText(1, words) + QLatin1Char('|') + taxApplicableText(2, words);
}

QString GetTaxApplicableName(int code) {
    if (code == 1) return kCompany;
    if (code == 2) return kNonCompany;
    return QString();
}

QString GetCorrTypeText(const QString& code) {
    static const std::pair<const char*, const char*> texts[] = {
        {"C1", "C1 - Correction in Deductor Details"},
        {"C2", "C2 - Correction in Challan and Deductor Details"},
        {"C3", "C3 - Correction in Challan and Deductee and Deductor Details"},
        {"C5", "C5 - Correction in PAN of Deductee"},
        {"C9", "C9 - Correction Return, Add New Challan entry"},
        {"Y", "Cancellation of a Statement"},
    };
    for (const auto& [c, text] : texts)
        if (code == QLatin1String(c)) return QString::fromLatin1(text);
    return QString();
}

void SetDeductorCategory(int drCode) {
    const int type = GetDeductorDedType(drCode);
    // A deductor without a type must not inherit the previous deductor's
    // category: it is written into its statement files.
    const QString code = type == 0 ? QString() : GetDedTypeCode(QString::number(type));
    const bool government = code == QLatin1String("S") || code == QLatin1String("A");
    IsOtherDeductor = government ? 0 : 1;
    DeductorCategory = government ? QStringLiteral("C") : QStringLiteral("O");
    DeductorTypeCode = code;
}

void UpdateDeducteeReferenceNumberAndCertNoIssued(const QString& deCode, const QString& refNo,
                                                   const QString& certNoIssued) {
    const QString place = QStringLiteral("Main-Function : UpdateDeducteeReferenceNumberAndCertNoIssued");
    tds::db::Connection& c = Connection();
    const Value key(numberOf(deCode));
    try {
        QString storedRef, storedFlag;
        const tds::db::Recordset rs =
            c.query(QStringLiteral("SELECT DEREFNO, CERTNOISSUED FROM DEDUCTEE_MASTER WHERE DECODE = ?"), {key});
        if (!rs.eof()) {
            storedRef = rs.text(QStringLiteral("DEREFNO"));
            storedFlag = rs.text(QStringLiteral("CERTNOISSUED"));
        }
        const bool refDiffers = !sameText(storedRef, refNo);
        const bool flagDiffers = !sameText(storedFlag, certNoIssued);
        if (!refDiffers && !flagDiffers) return;

        QString sql;
        tds::db::Params params;
        if (refDiffers && flagDiffers) {
            sql = QStringLiteral("UPDATE DEDUCTEE_MASTER SET DEREFNO = ?, CERTNOISSUED = ? WHERE DECODE = ?");
            params = {Value(refNo), Value(certNoIssued), key};
        } else if (refDiffers) {
            sql = QStringLiteral("UPDATE DEDUCTEE_MASTER SET DEREFNO = ? WHERE DECODE = ?");
            params = {Value(refNo), key};
        } else {
            sql = QStringLiteral("UPDATE DEDUCTEE_MASTER SET CERTNOISSUED = ? WHERE DECODE = ?");
            params = {Value(certNoIssued), key};
        }
        if (c.inTransaction()) {
            // Inside a caller's save: a savepoint of our own, so a failure
            // undoes this update alone and leaves the caller's work to it.
            c.execute(QStringLiteral("SAVEPOINT deductee_ref"));
            try {
                c.execute(sql, params);
                c.execute(QStringLiteral("RELEASE deductee_ref"));
            } catch (...) {
                try {
                    c.execute(QStringLiteral("ROLLBACK TO deductee_ref"));
                    c.execute(QStringLiteral("RELEASE deductee_ref"));
                } catch (...) {}
                throw;
            }
        } else {
            tds::db::Transaction t(c);   // rolled back unless committed
            c.execute(sql, params);
            t.commit();
        }
    } catch (const DbError& e) {
        logFailure(e, place);
    }
}

void OpenJurisdictionPage() {
    modetds::ShellOpen(tds::settings::installationValue(QStringLiteral("JurisdictionURL")), 10, QString(), QString(),
                       QStringLiteral("open"), nullptr);
}

} // namespace DIZO_Main
