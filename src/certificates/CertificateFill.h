#pragma once
// The work table Z_16A that the Form 16A and Form 27D layouts print: one
// row per transaction row of every ticked certificate, completed with the
// statement's person and place, the CIT(TDS) address, the challan's cheque
// and book-entry numbers, the year's four receipt numbers and each
// certificate's total in words. Both certificate windows fill it through
// FillCertificateWorkTable; what differs between them is a setting below.
#include <functional>
#include <vector>
#include <QString>
#include <QStringList>

#include "platform/db/connection.h"

class QObject;
namespace tds::ui { class FlexGrid; }

namespace tds::certificates {

// The certificate grid of both windows: 0 the deductee code (hidden),
// 1 "Deductee Name", 2 "Section" (as the certificate names it), 3 "Tax
// Ded. Certificate Furnishing Date", 4 "Certificate No.", 5 "Select to
// Print" (a check box), and, hidden, 6 the furnishing date as loaded and 7
// the section as stored, so that what is written reaches exactly the rows
// of that row's own certificate.
enum CertificateCol { CertColDeCode = 0, CertColName, CertColSection, CertColDate, CertColCertNo, CertColSelect,
                      CertColStoredDate, CertColStoredSection };
// The headings are in the words of the statement's form ("26", "27",
// "27E"): a 27EQ's certificates are of buyers and of tax collected.
void LayOutCertificateGrid(tds::ui::FlexGrid* g, const QString& form);
// Puts a certificate's section in `row`: as stored, and as its certificate
// names it: a collection certificate of form "27E" names the sub-section of
// 206C of each collection code among its rows (`codes`) and the code.
void SetCertificateSection(tds::ui::FlexGrid* g, int row, const QString& form, const QString& section,
                           const QStringList& codes);
// The section of a row as stored.
QString CertificateSection(const tds::ui::FlexGrid* g, int row);
bool CertificateRowNamed(const tds::ui::FlexGrid* g, int row);
bool CertificateRowTicked(const tds::ui::FlexGrid* g, int row);
// Ticks or clears every named row (also those below a row without a name).
void SelectAllCertificates(tds::ui::FlexGrid* g, bool on);
// Typed certificate numbers in capitals (not while `loading`), and Enter
// in the Select to Print column moves to the next row's number.
void WireCertificateGridKeys(QObject* owner, tds::ui::FlexGrid* g, std::function<bool()> loading);

// One ticked certificate: deductee, section and furnishing date as stored
// (empty text also matches a row without a date).
struct CertificateGroup {
    long long deCode = 0;
    QString section;
    QString storedDate;
};

struct CertificateFill {
    int drCode = 0;
    QString year;               // four digits
    QString form;               // "26", "27", "27E"
    int fQuarter = 0;           // 0: every quarter of the year
    // The editor's own statement: rows of its quarter text too.
    bool byQuarterText = false;
    QString quarterText;
    bool revised = false;       // the correction tables
    bool lookUpSectionId = false;   // Sec_Id from the section master, not the row
    bool copyChallanColumns = true; // ChDtTaxDepo .. DedSrNo
    bool trimTexts = true;      // GInd, BBC, ChNo, NLDed and CertNo without outer blanks
    QString circle;
    tds::db::Value periodFrom;
    tds::db::Value periodTo;
    // Told after each certificate: certificates done, certificates in all.
    std::function<void(int, int)> progress;
};

// Empties Z_16A and fills it with the given certificates in one
// transaction; a failure throws and leaves the table as it was. Returns
// the number of rows written.
long long FillCertificateWorkTable(const CertificateFill& fill, const std::vector<CertificateGroup>& groups);
// The same on `db`, within the caller's transaction (a work run aside on a
// connection of its own: CertificateWork.h).
long long FillCertificateWorkTableIn(tds::db::Connection& db, const CertificateFill& fill,
                                     const std::vector<CertificateGroup>& groups);
// The named and ticked rows of a certificate grid, top to bottom.
std::vector<CertificateGroup> TickedCertificates(const tds::ui::FlexGrid* g);

} // namespace tds::certificates
