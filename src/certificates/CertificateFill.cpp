#include "certificates/CertificateFill.h"

#include <map>

#include <QObject>
#include <tuple>

#include "masters/CollectionCodes.h"
#include "masters/SectionNames.h"
#include "platform/core/values.h"
#include "platform/ui/grid.h"
#include "shell/DIZO_Main.h"
#include "shell/ModInWords.h"
#include "shell/PartyWords.h"

namespace tds::certificates {

using tds::db::Value;
using tds::ui::FlexGrid;

void LayOutCertificateGrid(FlexGrid* g, const QString& form) {
    const tds::shell::PartyWords& words = tds::shell::wordsOfForm(form);
    g->clear();
    g->setCols(8);
    g->setRows(1);
    g->setFixedRows(1);
    g->setHeaderWordWrap(true);
    g->setRowHeight(0, 700);
    const std::tuple<const char*, int, Qt::Alignment> cols[] = {
        {"", 0, Qt::AlignLeft},
        {"Deductee Name", 2800, Qt::AlignLeft | Qt::AlignVCenter},
        {"Section", 1500, Qt::AlignCenter},
        {"Tax Ded. Certificate Furnishing Date", 1500, Qt::AlignCenter},
        {"Certificate No.", 1500, Qt::AlignLeft | Qt::AlignVCenter},
        {"Select to Print", 1500, Qt::AlignCenter},
        {"", 0, Qt::AlignLeft},
        {"", 0, Qt::AlignLeft}};
    for (int c = 0; c < 8; ++c) {
        g->setTextMatrix(0, c, words.reword(QString::fromUtf8(std::get<0>(cols[c]))));
        g->setColWidth(c, std::get<1>(cols[c]));
        g->setColAlignment(c, std::get<2>(cols[c]));
    }
    g->setColCheckBox(CertColSelect, true);
    g->fitWidthToColumns();
}

void SetCertificateSection(FlexGrid* g, int row, const QString& form, const QString& section, const QStringList& codes) {
    g->setTextMatrix(row, CertColStoredSection, section);
    g->setTextMatrix(row, CertColSection,
                     form == QLatin1String("27E") ? tds::masters::collectionNatures(section, codes) : section);
}

QString CertificateSection(const FlexGrid* g, int row) { return g->TextMatrix(row, CertColStoredSection); }

bool CertificateRowNamed(const FlexGrid* g, int row) { return !g->TextMatrix(row, CertColName).trimmed().isEmpty(); }

bool CertificateRowTicked(const FlexGrid* g, int row) {
    return g->TextMatrix(row, CertColSelect).compare(u"True", Qt::CaseInsensitive) == 0;
}

void SelectAllCertificates(FlexGrid* g, bool on) {
    for (int r = 1; r < g->Rows(); ++r)
        if (CertificateRowNamed(g, r)) g->setTextMatrix(r, CertColSelect, on ? QStringLiteral("True") : QStringLiteral("False"));
}

void WireCertificateGridKeys(QObject* owner, FlexGrid* g, std::function<bool()> loading) {
    QObject::connect(g, &FlexGrid::cellChanged, owner, [g, loading](int r, int c) {
        if (c == CertColCertNo && r >= 1 && !loading()) {
            const QString up = g->TextMatrix(r, c).toUpper();
            if (up != g->TextMatrix(r, c)) g->setTextMatrix(r, c, up);
        }
    });
    QObject::connect(g, &FlexGrid::keyDown, owner, [g](int key, Qt::KeyboardModifiers) {
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || g->Col() != CertColSelect) return;
        const int r = g->Row() + 1 < g->Rows() ? g->Row() + 1 : g->Row();
        g->select(r, CertColCertNo);
        g->cancelKey();
    });
}

std::vector<CertificateGroup> TickedCertificates(const FlexGrid* g) {
    std::vector<CertificateGroup> out;
    for (int r = 1; r < g->Rows(); ++r)
        if (CertificateRowNamed(g, r) && CertificateRowTicked(g, r))
            out.push_back({g->TextMatrix(r, CertColDeCode).toLongLong(), CertificateSection(g, r),
                           g->TextMatrix(r, CertColStoredDate)});
    return out;
}

long long FillCertificateWorkTable(const CertificateFill& f, const std::vector<CertificateGroup>& groups) {
    tds::db::Connection& db = DIZO_Main::Connection();
    tds::db::Transaction t(db);
    const long long written = FillCertificateWorkTableIn(db, f, groups);
    t.commit();
    return written;
}

long long FillCertificateWorkTableIn(tds::db::Connection& db, const CertificateFill& f,
                                     const std::vector<CertificateGroup>& groups) {
    const QString suffix = f.revised ? QStringLiteral("_CORR") : QString();
    const QString deductees = QStringLiteral("Deductee_Trans") + suffix;
    const QString statements = QStringLiteral("DEDUCTOR_TRANS") + suffix;
    const QString challans = QStringLiteral("CHALLAN_TRANS") + suffix;

    db.execute(QStringLiteral("DELETE FROM Z_16A"));
    // The receipt numbers depend only on deductor, year and form.
    QString ack[4];
    {
        tds::db::Recordset a = db.query(
            QStringLiteral("SELECT FQuarter, QtrAckNo FROM %1 WHERE DrCode = ? AND Prev_Year = ? AND FMNo = ?").arg(statements),
            {Value(f.drCode), Value(f.year), Value(f.form)});
        for (; !a.eof(); a.moveNext()) {
            const int q = a.field(QStringLiteral("FQuarter")).toInt();
            if (q >= 1 && q <= 4) ack[q - 1] = a.text(QStringLiteral("QtrAckNo"));
        }
    }
    // A certificate's rows are found by the deductee's index: the unary +
    // keeps the statement's key from the statement's index, which would
    // walk every row of the statement for each certificate.
    QString rowsSql = QStringLiteral("SELECT * FROM %1 WHERE +DrCode = ? AND +Prev_Year = ? AND +FMNo = ? AND SecCode = ? AND "
                                     "DeCode = ? AND IFNULL(DtTaxCert, '') = ?")
                          .arg(deductees);
    if (f.byQuarterText) rowsSql += QStringLiteral(" AND +Quarter = ? AND +FQuarter = ?");
    else if (f.fQuarter != 0) rowsSql += QStringLiteral(" AND +FQuarter = ?");
    rowsSql += QStringLiteral(" ORDER BY DEDSRNO, SRNO");
    const QString statementSql =
        QStringLiteral("SELECT PerName, Desig, FName, Place, CITAddr, CITCity, CITPin FROM %1 WHERE DrCode = ? AND "
                       "Prev_Year = ? AND FMNo = ? AND Quarter = ? AND FQuarter = ?")
            .arg(statements);
    const QString challanSql = QStringLiteral("SELECT ChqNo, RecNo24G, DDOSeqNo, BBC, ChNo, DtTrans FROM %1 WHERE DrCode = ? "
                                              "AND Prev_Year = ? AND FMNo = ? AND Quarter = ? AND FQuarter = ? AND ChSrNo = ?")
                                   .arg(challans);
    const QString insertSql = QStringLiteral(
        "INSERT INTO Z_16A (Srno, DrCode, Prev_Year, Quarter, SecCode, DeductCode, DeCode, AmtPay, DtAmtPaid, TaxDed, GInd, "
        "AmtDed, DtTaxDed, DtTaxPaid, BBC, ChNo, DtTaxCert, NLDed, FMNo, Sec_Id, BookEntry, FQuarter, CertNo, TDS_Circle, "
        "From_Period, To_Period, ChDtTaxDepo, ChTotTDS, ChInterest, ChOthers, ChTotal, DedSrNo, DedSChg, DedCess, "
        "DedTotTaxDepo, PerName, Desig, Fname, Place, CITAddr, CITCity, CITPin, Dedchqno, RecNo24G, DDOSeqNo, AckQ1, AckQ2, "
        "AckQ3, AckQ4, CollCode, Nature) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    long long srno = 0;
    int done = 0;
    std::map<QString, tds::db::Recordset> statementsRead, challansRead;
    for (const CertificateGroup& g : groups) {
        tds::db::Params p{Value(f.drCode), Value(f.year), Value(f.form), Value(g.section), Value(g.deCode),
                          Value(g.storedDate)};
        if (f.byQuarterText) {
            p.push_back(Value(f.quarterText));
            p.push_back(Value(f.fQuarter));
        } else if (f.fQuarter != 0) {
            p.push_back(Value(f.fQuarter));
        }
        tds::db::Recordset rows = db.query(rowsSql, p);
        Decimal total;
        const long long first = srno + 1;
        for (; !rows.eof(); rows.moveNext()) {
            auto txt = [&rows](const char* c) { return Value(rows.text(QLatin1String(c))); };
            auto kept = [&](const char* c) {
                const QString v = rows.text(QLatin1String(c));
                return Value(f.trimTexts ? v.trimmed() : v);
            };
            auto num = [&rows](const char* c) { return Value(tds::values::numericValue(rows.text(QLatin1String(c)))); };
            auto copied = [&](const char* c, bool number) {
                if (!f.copyChallanColumns) return Value();
                return number ? num(c) : txt(c);
            };
            total += tds::values::numericValue(rows.text(QStringLiteral("DEDTOTTAXDEPO")));
            // A collection is printed under the sub-section of 206C its code
            // falls under, in the words its window lists it with; a payment
            // under its section as the Act names it (196D(1A), 194J(b)).
            const Value nature = rows.text(QStringLiteral("FMNo")) == QLatin1String("27E")
                                     ? Value(tds::masters::collectionNature(rows.text(QStringLiteral("SecCode")),
                                                                            rows.text(QStringLiteral("COLLCODE"))))
                                     : Value(tds::masters::sectionNameOfRow(db, rows.field(QStringLiteral("Sec_Id")),
                                                                            rows.text(QStringLiteral("SecCode"))));
            ++srno;
            Value secId = rows.field(QStringLiteral("Sec_Id"));
            if (f.lookUpSectionId) {
                const Value id = db.scalar(QStringLiteral("SELECT SEC_ID FROM NTR_PAY_Master WHERE m_section = ?"),
                                           {Value(rows.text(QStringLiteral("SecCode")).toUpper())});
                secId = Value(qint64(tds::values::numericValueDouble(id.toText())));
            }
            const Value quarter = txt("Quarter");
            const Value fq = rows.field(QStringLiteral("FQuarter"));
            // A statement's particulars and its challans are read once each
            // for all the certificates (thousands of rows share them).
            const Value chSrNo(tds::values::numericValue(rows.text(QStringLiteral("ChSrNo"))));
            const QString stKey = txt("FMNo").toText() + QChar(1) + quarter.toText() + QChar(1) + fq.toText();
            auto stAt = statementsRead.find(stKey);
            if (stAt == statementsRead.end())
                stAt = statementsRead.emplace(stKey, db.query(statementSql, {Value(f.drCode), Value(f.year), txt("FMNo"), quarter, fq}))
                           .first;
            const tds::db::Recordset& st = stAt->second;
            const QString chKey = stKey + QChar(1) + chSrNo.toText();
            auto chAt = challansRead.find(chKey);
            if (chAt == challansRead.end())
                chAt = challansRead.emplace(chKey, db.query(challanSql, {Value(f.drCode), Value(f.year), txt("FMNo"), quarter, fq, chSrNo}))
                           .first;
            const tds::db::Recordset& ch = chAt->second;
            auto stv = [&st](const char* c) { return st.eof() ? Value() : Value(st.text(QLatin1String(c))); };
            auto chv = [&ch](const char* c) { return ch.eof() ? Value() : Value(ch.text(QLatin1String(c))); };
            // A row that does not repeat its challan's BSR code, number or
            // deposit date (an imported statement keeps them on the challan)
            // prints the challan's.
            auto orChallan = [&](const Value& own, const char* c) {
                if (!own.toText().trimmed().isEmpty() || ch.eof()) return own;
                const QString v = ch.text(QLatin1String(c));
                return Value(f.trimTexts ? v.trimmed() : v);
            };
            db.execute(insertSql,
                       {Value(srno), rows.field(QStringLiteral("DrCode")), txt("Prev_Year"), quarter, txt("SecCode"),
                        txt("DeductCode"), rows.field(QStringLiteral("DeCode")), txt("AmtPay"), txt("DtAmtPaid"),
                        txt("TaxDed"), kept("GInd"), txt("AmtDed"), txt("DtTaxDed"),
                        orChallan(txt("DtTaxPaid"), "DtTrans"), orChallan(kept("BBC"), "BBC"),
                        orChallan(kept("ChNo"), "ChNo"), txt("DtTaxCert"), kept("NLDed"), txt("FMNo"), secId,
                        txt("BookEntry"), fq,
                        kept("CertNo"), Value(f.circle), f.periodFrom, f.periodTo, copied("ChDtTaxDepo", false),
                        copied("ChTotTDS", true), copied("ChInterest", true), copied("ChOthers", true),
                        copied("ChTotal", true), copied("DedSrNo", true), num("DedSChg"), num("DedCess"),
                        num("DedTotTaxDepo"), stv("PerName"), stv("Desig"), stv("FName"), stv("Place"), stv("CITAddr"),
                        stv("CITCity"), stv("CITPin"), chv("ChqNo"), chv("RecNo24G"), chv("DDOSeqNo"), Value(ack[0]),
                        Value(ack[1]), Value(ack[2]), Value(ack[3]), kept("COLLCODE"), nature});
        }
        // The words of this certificate's own total reach its own rows.
        if (srno >= first)
            db.execute(QStringLiteral("UPDATE Z_16A SET AmtInwords = ? WHERE Srno BETWEEN ? AND ?"),
                       {Value(ModInWords::AmountInWords(tds::values::formatAmount(total))), Value(first), Value(srno)});
        ++done;
        if (f.progress) f.progress(done, int(groups.size()));
    }
    return srno;
}

} // namespace tds::certificates
