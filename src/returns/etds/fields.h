#pragma once
// Field numbers of the records of the regular quarterly statement files, as
// the builders of this library place the values and as the import of a
// validated statement reads them back. Numbers count from 1: field 1 is the
// line number, field 2 the record type.
namespace tds::etds::fields {

namespace fh {
inline constexpr int FileType = 3, UploadType = 4, Created = 5, Sequence = 6, Uploader = 7, Tan = 8,
                     BatchCount = 9, Utility = 10, UtilityA = 11, UtilityB = 12, ConsolidatedHash = 18;
}

namespace bh {
inline constexpr int BatchNumber = 3, ChallanCount = 4, FormNumber = 5, CorrectionType = 6, CorrectedToken = 8, PreviousToken = 9,
                     Tan = 13, TanRegistration = 14, Pan = 15, AssessmentYear = 16, FinancialYear = 17, Period = 18,
                     DeductorName = 19, Branch = 20, Address1 = 21, State = 26, Pin = 27, Email = 28, StdCode = 29,
                     Phone = 30, AddressChanged = 31, TypeCode = 32, ResponsibleName = 33, Designation = 34,
                     ResponsibleAddress1 = 35, ResponsibleState = 40, ResponsiblePin = 41, ResponsibleEmail = 42,
                     ResponsibleMobile = 43, ResponsibleStdCode = 44, ResponsiblePhone = 45,
                     ResponsibleAddressChanged = 46, DepositTotal = 47, EmployeeCount = 49, GrossIncomeTotal = 50,
                     AoApproval = 51, FiledEarlier = 52, StateCode = 54, PaoCode = 55, DdoCode = 56, Ministry = 57,
                     MinistryOther = 58, ResponsiblePan = 59, PaoRegistration = 60, DdoRegistration = 61,
                     AltStdCode = 62, AltPhone = 63, AltEmail = 64, ResponsibleAltStdCode = 65,
                     ResponsibleAltPhone = 66, ResponsibleAltEmail = 67, Ain = 68, Gstn = 69, SeniorCount = 70,
                     SeniorGrossTotal = 71;
}

namespace cd {
inline constexpr int BatchNumber = 3, Serial = 4, DeducteeCount = 5, Nil = 6, ChallanNo = 12, DdoSeqNo = 14,
                     BsrCode = 16, DepositDate = 18, SectionCode = 21, Tax = 22, Surcharge = 23, Cess = 24,
                     Interest = 25, Others = 26, Total = 27, AnnexTotal = 29, AnnexTax = 30, AnnexSurcharge = 31,
                     AnnexCess = 32, AnnexSum = 33, AnnexInterest = 34, AnnexOthers = 35, ChequeNo = 36,
                     BookEntry = 37, Remarks = 38, Fee = 39, MinorHead = 40;
}

// DD of the non-salary forms and of 24Q (the salary layout names its own
// fields where they differ).
namespace dd {
inline constexpr int BatchNumber = 3, ChallanSerial = 4, RecordNo = 5, Mode = 6, EmployeeSerial = 7,
                     RefNoSalary = 7, DeducteeCode = 8, Pan = 10, RefNo = 12, Name = 13, Tds = 14, Surcharge = 15,
                     Cess = 16, TotalDeducted = 17, TotalDeposited = 19, Purchases = 21, AmountPaid = 22,
                     PaymentDate = 23, DeductionDate = 24, DepositDate = 25, Rate = 26, GrossingUp = 27,
                     BookEntry = 28, Remark = 30, NonResident = 31, PermanentEstablishment = 32, SectionCode = 33,
                     Cert197 = 34, RateActOrDtaa = 35, Remittance = 36, Ack15CA = 37, Country = 38, Email = 39, Phone = 40, Address = 41, TaxId = 42,
                     CashWithdrawal1 = 43, OptOut115BAC = 49;
}

namespace sd {
inline constexpr int BatchNumber = 3, RecordNo = 4, Mode = 5, Pan = 7, RefNo = 8, Name = 9, Category = 10,
                     From = 11, To = 12, TotalSalary = 13, Section16Count = 15, Section16Total = 16,
                     IncomeSalaries = 17, IncomeOtherHeads = 18, GrossTotal = 19, ChapterVIACount = 21,
                     ChapterVIATotal = 22, TaxableIncome = 23, IncomeTax = 24, Surcharge = 25, Cess = 26,
                     Relief89 = 27, NetTax = 28, TotalTds = 29, Shortfall = 30, Aggregate80C = 31,
                     CurrentEmployerTaxable = 34, PreviousEmployerTaxable = 35, TdsFourQuarters = 36,
                     PreviousEmployerTds = 37, HigherRate = 38, RentAboveLakh = 39, LandlordCount = 40,
                     Landlord1 = 41, LenderInterest = 49, LenderCount = 50, Lender1 = 51, Superannuation = 59,
                     FundName = 60, FundFrom = 61, FundTo = 62, FundRepaid = 63, FundAverageRate = 64, FundTax = 65,
                     GrossWithRepayment = 66, Salary17_1 = 67, Perquisites17_2 = 68, Profits17_3 = 69,
                     Travel10_5 = 70, Gratuity10_10 = 71, Pension10_10A = 72, Leave10_10AA = 73, Hra10_13A = 74,
                     Other10 = 75, Total10 = 76, IncomeOtherSources = 77, Rebate87A = 78, Regime = 79,
                     Special10_14 = 80, LastField = 81;
}

namespace s16 {
inline constexpr int BatchNumber = 3, SdRecordNo = 4, Serial = 5, Section = 6, Amount = 7;
}

namespace c6a {
inline constexpr int BatchNumber = 3, SdRecordNo = 4, Serial = 5, Section = 6, Deductible = 7, Gross = 8,
                     Qualifying = 9;
}

} // namespace tds::etds::fields
