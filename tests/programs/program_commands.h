#pragma once
// The windows of every subsystem registered with the dispatcher, as the
// program does at start.
#include "certgen/CertgenCommands.h"
#include "certificates/CertificateCommands.h"
#include "masters/MasterCommands.h"
#include "masters/deductee/DeducteeCommands.h"
#include "returns/nonsalary/EFileCommand.h"
#include "returns/nonsalary/NonSalaryCommands.h"
#include "returns/salary/SalaryCommands.h"
#include "revised/RevisedCommands.h"
#include "transfer/TransferCommands.h"
#include "transfer/frmFVUImport.h"

namespace programtest {

inline void registerEveryCommand() {
    tds::masters::RegisterMasterCommands();
    tds::masters::deductee::RegisterDeducteeCommands();
    RegisterNonSalaryCommands();
    tds::nonsalary::RegisterEFileCommands();
    tds::salary::RegisterSalaryCommands();
    tds::certificates::RegisterCertificateCommands();
    tds::revised::RegisterRevisedCommands();
    tds::certgen::RegisterCertgenCommands();
    tds::transfer::RegisterFVUImportCommands();
    tds::transfer::RegisterTransferCommands();
}

} // namespace programtest
