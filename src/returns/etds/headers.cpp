#include "returns/etds/headers.h"

#include "returns/etds/fields.h"
#include "returns/etds/forms.h"

namespace tds::etds {

namespace F = fields;

Record buildFileHeader(const FileHeader& h) {
    Record r(QStringLiteral("FH"), kFileHeaderFields);
    r.setSource(QStringLiteral("The file header"));
    r.set(F::fh::FileType, h.fileType);
    r.set(F::fh::UploadType, h.uploadType);
    r.set(F::fh::Created, dateField(h.created));
    r.set(F::fh::Sequence, QStringLiteral("1"));
    r.set(F::fh::Uploader, QStringLiteral("D"));
    r.set(F::fh::Tan, h.tan, QStringLiteral("TAN of the deductor"));
    r.set(F::fh::BatchCount, QString::number(h.batchCount));
    r.set(F::fh::Utility, h.utility);
    r.set(F::fh::ConsolidatedHash, h.consolidatedHash, QStringLiteral("Hash of the consolidated statement file"));
    return r;
}

Record buildCorrectionBatchHeader(const BatchHeader& h, const CorrectionBatchFields& c, const BatchHeaderStyle& style) {
    BatchHeader regular = h;
    regular.filedEarlier = false;
    Record r = buildBatchHeader(regular, style);
    r.set(6, c.correctionType);
    r.set(7, c.detailsChanged);
    r.set(8, c.originalToken, QStringLiteral("Token No of Original Statement"));
    r.set(9, c.previousToken, QStringLiteral("Token No of Previous Accepted Statement"));
    r.set(12, c.lastTan.toUpper(), QStringLiteral("Last TAN"));
    r.set(13, c.lastTan.toUpper(), QStringLiteral("Last TAN"));
    r.set(52, QString());
    r.set(53, c.lastDeductorType, QStringLiteral("Last deductor type"));
    return r;
}

Record buildBatchHeader(const BatchHeader& h, const BatchHeaderStyle& style) {
    const DeductorMaster& m = h.master;
    const ResponsiblePerson& p = h.responsible;
    const bool government = isGovernmentType(h.typeCode);
    const bool from2014 = h.yearEnd >= 2014;

    Record r(QStringLiteral("BH"), kBatchHeaderFields);
    r.setSource(QStringLiteral("The deductor details (batch header)"));
    r.set(F::bh::BatchNumber, h.batchNumber);
    r.set(F::bh::ChallanCount, h.challanCount);
    r.set(F::bh::FormNumber, h.formNumber);
    if (h.filedEarlier) r.set(F::bh::PreviousToken, h.previousToken, QStringLiteral("Token no. of previous regular statement"));
    r.set(F::bh::Tan, h.tan, QStringLiteral("TAN of the deductor"));
    r.set(F::bh::Pan, style.panUpper ? m.pan.toUpper() : m.pan, QStringLiteral("PAN of the deductor"));
    const QString ay = assessmentYearField(h.assessmentYear);
    r.set(F::bh::AssessmentYear, ay, QStringLiteral("Assessment Year"));
    r.set(F::bh::FinancialYear, financialYearField(ay), QStringLiteral("Assessment Year"));
    r.set(F::bh::Period, quarterField(h.quarterIndex, style.quarterEmptyWhenNone));
    r.set(F::bh::DeductorName, leftCut(h.deductorName, style.deductorNameMax), QStringLiteral("Name of the deductor"));
    r.set(F::bh::Branch, style.branchUpper ? h.branch.toUpper() : h.branch, QStringLiteral("Branch / Division"));
    for (int i = 0; i < 5; ++i)
        r.set(F::bh::Address1 + i, m.address[std::size_t(i)], QStringLiteral("Address %1 of the deductor master").arg(i + 1));
    // Both states in the two digits of the format's list, both STD codes
    // as numbers.
    r.set(F::bh::State, twoDigitField(m.state), QStringLiteral("State of the deductor master"));
    r.set(F::bh::Pin, m.pin, QStringLiteral("PIN of the deductor master"));
    r.set(F::bh::Email, m.email.toLower(), QStringLiteral("e-Mail of the deductor master"));
    r.set(F::bh::StdCode, stdCodeField(m.stdCode), QStringLiteral("STD code of the deductor master"));
    r.set(F::bh::Phone, m.phone, QStringLiteral("Telephone of the deductor master"));
    r.set(F::bh::AddressChanged, firstLetterField(h.deductorAddressChanged));
    r.set(F::bh::TypeCode, h.typeCode, QStringLiteral("Deductor type"));
    r.set(F::bh::ResponsibleName, leftCut(p.name, style.responsibleNameMax), QStringLiteral("Name of the person responsible"));
    r.set(F::bh::Designation, leftCut(p.designation, style.designationMax), QStringLiteral("Designation of the person responsible"));
    for (int i = 0; i < 5; ++i)
        r.set(F::bh::ResponsibleAddress1 + i, leftCut(p.address[std::size_t(i)], style.addressMax),
              QStringLiteral("Address %1 of the person responsible").arg(i + 1));
    r.set(F::bh::ResponsibleState, twoDigitField(p.stateCode), QStringLiteral("State of the person responsible"));
    r.set(F::bh::ResponsiblePin, p.pin, QStringLiteral("PIN of the person responsible"));
    r.set(F::bh::ResponsibleEmail, p.email.toLower(), QStringLiteral("e-Mail of the person responsible"));
    if (h.yearEnd >= style.mobileFromYear)
        r.set(F::bh::ResponsibleMobile, p.mobile, QStringLiteral("Mobile of the person responsible"));
    r.set(F::bh::ResponsibleStdCode, stdCodeField(p.stdCode), QStringLiteral("STD code of the person responsible"));
    r.set(F::bh::ResponsiblePhone, p.phone, QStringLiteral("Telephone of the person responsible"));
    r.set(F::bh::ResponsibleAddressChanged, firstLetterField(p.addressChanged));
    r.set(F::bh::DepositTotal, h.depositTotal);
    r.set(F::bh::AoApproval, QStringLiteral("N"));
    r.set(F::bh::FiledEarlier, h.filedEarlier ? QStringLiteral("Y") : QStringLiteral("N"));
    if (isStateGovernmentType(h.typeCode)) r.set(F::bh::StateCode, twoDigitField(m.stCode), QStringLiteral("State Name"));
    if (government) {
        r.set(F::bh::PaoCode, m.paoCode, QStringLiteral("PAO Code"));
        r.set(F::bh::DdoCode, m.ddoCode, QStringLiteral("DDO Code"));
        r.set(F::bh::PaoRegistration, m.paoReg, QStringLiteral("PAO Registration No"));
        r.set(F::bh::DdoRegistration, m.ddoReg, QStringLiteral("DDO Registration No"));
    }
    if (isMinistryType(h.typeCode)) {
        r.set(F::bh::Ministry, m.ministryCode, QStringLiteral("Ministry / Dept Name"));
        if (m.ministryCode == QLatin1String("99"))
            r.set(F::bh::MinistryOther, m.ministryOther, QStringLiteral("Other Ministry / Dept Name"));
    }
    r.set(F::bh::ResponsiblePan, p.pan, QStringLiteral("Responsible Person PAN"));
    if (from2014) {
        r.set(F::bh::AltStdCode, m.altStdCode, QStringLiteral("Alternate STD code of the deductor master"));
        r.set(F::bh::AltPhone, m.altPhone, QStringLiteral("Alternate telephone of the deductor master"));
        r.set(F::bh::AltEmail, m.altEmail, QStringLiteral("Alternate e-Mail ID"));
        r.set(F::bh::ResponsibleAltStdCode, p.altStdCode, QStringLiteral("Alternate STD code of the person responsible"));
        r.set(F::bh::ResponsibleAltPhone, p.altPhone, QStringLiteral("Alternate telephone of the person responsible"));
        r.set(F::bh::ResponsibleAltEmail, p.altEmail, QStringLiteral("Alternate e-Mail of the person responsible"));
        if (government) r.set(F::bh::Ain, m.ain, QStringLiteral("AIN of PAO/TO/CDDO"));
        r.set(F::bh::Gstn, m.gstn, QStringLiteral("GST No"));
    }
    return r;
}

} // namespace tds::etds
