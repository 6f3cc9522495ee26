#include "masters/BankRecord.h"

namespace tds::masters {

bool IsBsrCodeFormat(QStringView code) {
    if (code.size() != 7) return false;
    for (QChar ch : code)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

BsrCheck CheckBsrCode(tds::db::Connection& bank, const QString& code) {
    const QString c = code.trimmed();
    if (!IsBsrCodeFormat(c))
        return {QStringLiteral("Invalid BSR Code.\nBSR Code must be 7 digits"), QStringLiteral("BSR Code Entry")};
    if (!bank.query(QStringLiteral("SELECT BSRCODE FROM BSR WHERE BSRCODE = ?"), {c}).eof())
        return {QStringLiteral("BSR Code already exists."), QString()};
    return {};
}

int NextBankCode(tds::db::Connection& bank) {
    const tds::db::Value max = bank.scalar(QStringLiteral("select max(bcode) from bankmaster"));
    return max.isNull() ? 1 : max.toInt() + 1;
}

int AddBank(tds::db::Connection& bank, const QString& name) {
    tds::db::Transaction t(bank);
    const int code = NextBankCode(bank);
    bank.execute(QStringLiteral("INSERT INTO BANKMASTER (BCODE,BANKNAME) VALUES (?,?)"), {code, name.trimmed()});
    t.commit();
    return code;
}

int AddBranch(tds::db::Connection& bank, int bankCode, const QString& bsrCode, const QString& branchName) {
    return bank.execute(QStringLiteral("INSERT INTO BSR(BCODE,BSRCODE,BRADD) VALUES (?,?,?)"),
                        {bankCode, bsrCode.trimmed(), branchName.toUpper().trimmed()});
}

int DeleteBranch(tds::db::Connection& bank, const QString& bsrCode) {
    return bank.execute(QStringLiteral("DELETE FROM BSR WHERE BSRCODE = ?"), {bsrCode});
}

} // namespace tds::masters
