#include "returns/etds/headers.h"

#include "returns/etds/forms.h"

namespace tds::etds {

Record buildFileHeader(const FileHeader& h) {
    Record r(QStringLiteral("FH"), kFileHeaderFields);
    r.setSource(QStringLiteral("The file header"));
    r.set(3, h.fileType);
    r.set(4, h.uploadType);
    r.set(5, dateField(h.created));
    r.set(6, QStringLiteral("1"));
    r.set(7, QStringLiteral("D"));
    r.set(8, h.tan, QStringLiteral("TAN of the deductor"));
    r.set(9, QString::number(h.batchCount));
    r.set(10, h.utility);
    r.set(18, h.consolidatedHash, QStringLiteral("Hash of the consolidated statement file"));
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
    r.set(3, h.batchNumber);
    r.set(4, h.challanCount);
    r.set(5, h.formNumber);
    if (h.filedEarlier) r.set(9, h.previousToken, QStringLiteral("Token no. of previous regular statement"));
    r.set(13, h.tan, QStringLiteral("TAN of the deductor"));
    r.set(15, style.panUpper ? m.pan.toUpper() : m.pan, QStringLiteral("PAN of the deductor"));
    const QString ay = assessmentYearField(h.assessmentYear);
    r.set(16, ay, QStringLiteral("Assessment Year"));
    r.set(17, financialYearField(ay), QStringLiteral("Assessment Year"));
    r.set(18, quarterField(h.quarterIndex, style.quarterEmptyWhenNone));
    r.set(19, leftCut(h.deductorName, style.deductorNameMax), QStringLiteral("Name of the deductor"));
    r.set(20, style.branchUpper ? h.branch.toUpper() : h.branch, QStringLiteral("Branch / Division"));
    for (int i = 0; i < 5; ++i)
        r.set(21 + i, m.address[std::size_t(i)], QStringLiteral("Address %1 of the deductor master").arg(i + 1));
    r.set(26, m.state, QStringLiteral("State of the deductor master"));
    r.set(27, m.pin, QStringLiteral("PIN of the deductor master"));
    r.set(28, m.email.toLower(), QStringLiteral("e-Mail of the deductor master"));
    r.set(29, m.stdCode, QStringLiteral("STD code of the deductor master"));
    r.set(30, m.phone, QStringLiteral("Telephone of the deductor master"));
    r.set(31, firstLetterField(h.deductorAddressChanged));
    r.set(32, h.typeCode, QStringLiteral("Deductor type"));
    r.set(33, leftCut(p.name, style.responsibleNameMax), QStringLiteral("Name of the person responsible"));
    r.set(34, leftCut(p.designation, style.designationMax), QStringLiteral("Designation of the person responsible"));
    for (int i = 0; i < 5; ++i)
        r.set(35 + i, leftCut(p.address[std::size_t(i)], style.addressMax),
              QStringLiteral("Address %1 of the person responsible").arg(i + 1));
    r.set(40, twoDigitField(p.stateCode), QStringLiteral("State of the person responsible"));
    r.set(41, p.pin, QStringLiteral("PIN of the person responsible"));
    r.set(42, p.email.toLower(), QStringLiteral("e-Mail of the person responsible"));
    if (h.yearEnd >= style.mobileFromYear)
        r.set(43, p.mobile, QStringLiteral("Mobile of the person responsible"));
    r.set(44, p.stdCode, QStringLiteral("STD code of the person responsible"));
    r.set(45, p.phone, QStringLiteral("Telephone of the person responsible"));
    r.set(46, firstLetterField(p.addressChanged));
    r.set(47, h.depositTotal);
    r.set(51, QStringLiteral("N"));
    r.set(52, h.filedEarlier ? QStringLiteral("Y") : QStringLiteral("N"));
    if (isStateGovernmentType(h.typeCode)) r.set(54, twoDigitField(m.stCode), QStringLiteral("State Name"));
    if (government) {
        r.set(55, m.paoCode, QStringLiteral("PAO Code"));
        r.set(56, m.ddoCode, QStringLiteral("DDO Code"));
        r.set(60, m.paoReg, QStringLiteral("PAO Registration No"));
        r.set(61, m.ddoReg, QStringLiteral("DDO Registration No"));
    }
    if (isMinistryType(h.typeCode)) {
        r.set(57, m.ministryCode, QStringLiteral("Ministry / Dept Name"));
        if (m.ministryCode == QLatin1String("99"))
            r.set(58, m.ministryOther, QStringLiteral("Other Ministry / Dept Name"));
    }
    r.set(59, p.pan, QStringLiteral("Responsible Person PAN"));
    if (from2014) {
        r.set(62, m.altStdCode, QStringLiteral("Alternate STD code of the deductor master"));
        r.set(63, m.altPhone, QStringLiteral("Alternate telephone of the deductor master"));
        r.set(64, m.altEmail, QStringLiteral("Alternate e-Mail ID"));
        r.set(65, p.altStdCode, QStringLiteral("Alternate STD code of the person responsible"));
        r.set(66, p.altPhone, QStringLiteral("Alternate telephone of the person responsible"));
        r.set(67, p.altEmail, QStringLiteral("Alternate e-Mail of the person responsible"));
        if (government) r.set(68, m.ain, QStringLiteral("AIN of PAO/TO/CDDO"));
        r.set(69, m.gstn, QStringLiteral("GST No"));
    }
    return r;
}

} // namespace tds::etds
