#pragma once
// Banks and branches of the bank-code database (BANKMASTER, BSR): the
// checks of a new branch's BSR code and the inserts of the new-BSR-code
// dialog. Each takes the dialog's own connection on the bank database.
#include <QString>
#include "platform/db/connection.h"

namespace tds::masters {

// True for exactly seven digits 0-9.
bool IsBsrCodeFormat(QStringView code);

struct BsrCheck {
    QString message;   // "" when the code may be stored
    QString title;     // of the warning box ("" for the box without a title of its own)
};
// The code's checks, on its trimmed text: seven digits, not yet stored.
BsrCheck CheckBsrCode(tds::db::Connection& bank, const QString& code);

// The code for a new bank: largest + 1, 1 for the first.
int NextBankCode(tds::db::Connection& bank);

// Adds a bank (name trimmed) under a fresh code, in one transaction: a
// failure leaves the table as it was and is thrown. Returns the code.
int AddBank(tds::db::Connection& bank, const QString& name);

// Adds a branch of a bank: the BSR code as typed (trimmed), the branch name
// trimmed and in upper case. Returns the rows added.
int AddBranch(tds::db::Connection& bank, int bankCode, const QString& bsrCode, const QString& branchName);

// Deletes a branch by its BSR code; returns the rows deleted.
int DeleteBranch(tds::db::Connection& bank, const QString& bsrCode);

} // namespace tds::masters
