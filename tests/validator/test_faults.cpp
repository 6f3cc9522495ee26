// Files with faults: the response file lists every fault as a row built from
// the row format and the error table's message; no upload file or PAN
// report is left.
#include <functional>
#include <gtest/gtest.h>
#include "statements.h"

using namespace rc;

namespace {

struct FaultCase {
    const char* what;
    std::function<File()> file;
    std::string rows;
};

void setNumber(File& f, std::size_t index, int number) { f.lines[index].replace(0, 9, lineNo(number)); }

// The file with one field of one record changed.
File ns3With(int line, int field, const std::string& value) {
    File f;
    Record records[] = {fileHeader("NS3"), nsBatch(), nsChallan(), nsDeductee()};
    records[line - 1].set(field, value);
    for (const Record& r : records) f.add(r);
    return f;
}
File pn3With(int line, int field, const std::string& value) {
    File f;
    Record records[] = {fileHeader("PN3", 1, "AGENT01"), nsBatch(true), nsChallan(true), nsDeductee(true)};
    records[line - 1].set(field, value);
    for (const Record& r : records) f.add(r);
    return f;
}
File sl3With(int line, int field, const std::string& value) {
    File f;
    Record records[] = {fileHeader("SL3"), slBatch(), slChallan(), slDeductee(), slPerk()};
    records[line - 1].set(field, value);
    for (const Record& r : records) f.add(r);
    return f;
}

void expectFaults(const std::vector<FaultCase>& cases) {
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const Outcome o = run(dir, c.file().text());
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.response, errorResponse(c.rows));
        EXPECT_FALSE(o.uploadExists);
        EXPECT_FALSE(o.panExists);
        EXPECT_FALSE(o.workExists);
        ASSERT_EQ(o.messages.size(), 2);
        EXPECT_EQ(o.messages[0], "Invalid File");
        EXPECT_EQ(o.messages[1], "Please Check " + dir.filePath("resp.txt") + " for Error file details");
    }
}

const std::string L2 = lineNo(2), L3 = lineNo(3), L4 = lineNo(4), L5 = lineNo(5);

TEST(RetcheckFaults, LineSequenceAndRecordLength) {
    expectFaults({
        {"1, 2, 4, 5: one row on the third line",
         [] {
             File f = ns3File();
             setNumber(f, 2, 4);
             setNumber(f, 3, 5);
             return f;
         },
         row(CD, L4, 1000, "Line Number not in Sequence")},
        {"a record one character short: 990 and none of its fields",
         [] {
             File f = ns3File();
             f.lines[3].pop_back();
             return f;
         },
         row(DD, L4, 990, "ERROR_INVALID_RECORD_LENGTH")},
        {"one character long, with a wrong line number first",
         [] {
             File f = ns3File();
             f.lines[2] += "X";
             setNumber(f, 2, 7);
             setNumber(f, 3, 8);
             return f;
         },
         row(CD, lineNo(7), 1000, "Line Number not in Sequence") + row(CD, lineNo(7), 990, "ERROR_INVALID_RECORD_LENGTH")},
        {"a PN3 deductee of the NS3 length",
         [] {
             File f = pn3File();
             f.lines[3] += "00000000000000";
             return f;
         },
         row(DD, L4, 990, "ERROR_INVALID_RECORD_LENGTH")},
    });
}

TEST(RetcheckFaults, FieldKinds) {
    expectFaults({
        {"number with a blank, optional", [] { return ns3With(2, 5, "        1"); },
         row(BH, L2, 2011, "Invalid Count Of Deductee")},
        {"mandatory number of zeros", [] { return ns3With(3, 4, "0"); },
         row(CD, L3, 2030, "Invalid Challan Detail Record Number") +
             row(CD, L3, 2089, "Challan Number not in Sequence")},
        {"text with a special character", [] { return ns3With(2, 21, "#"); },
         row(BH, L2, 2023, "Invalid Status of Deductor") + row(BH, L2, 2023, "Invalid Status of Deductor")},
        {"mandatory text of blanks", [] { return ns3With(3, 5, ""); },
         row(CD, L3, 2038, "Invalid Section Code/Unprintable Character Present") +
             row(CD, L3, 2038, "Invalid Section Code/Unprintable Character Present")},
        {"amount with a letter", [] { return ns3With(4, 17, "5000A00"); },
         row(DD, L4, 2048, "Invalid Amount of Payment")},
        {"date that is no date", [] { return ns3With(4, 18, "31022004"); },
         row(DD, L4, 2049, "Invalid format of Date of Payment/Out of Financial Year") +
             row(DD, L4, 2049, "Invalid format of Date of Payment/Out of Financial Year")},
        {"date after today", [] { return ns3With(3, 14, "21042005"); },
         row(CD, L3, 2033, "Invalid Date of Challan")},
        {"PIN code with a letter", [] { return ns3With(2, 19, "11000A"); }, row(BH, L2, 2021, "Invalid PIN Code")},
        {"state code of blanks", [] { return ns3With(2, 18, "  "); }, row(BH, L2, 2020, "Invalid State")},
        {"TAN of an unknown city", [] { return ns3With(2, 8, "XYZA12345B"); }, row(BH, L2, 2013, "Invalid TAN")},
        {"paper TAN with a wrong check letter", [] { return pn3With(2, 8, "DELA12345A"); },
         row(BH, L2, 4013, "Invalid TAN")},
        {"free text above 127", [] { return ns3With(4, 8, "JOS\xC9"); },
         row(DD, L4, 2041, "Deductee Name Missing/Unprintable Character Present")},
        {"year pair whose halves do not follow", [] { return ns3With(2, 10, "200507"); },
         row(BH, L2, 2015, "Invalid Assessment Year/Cannot be future dated")},
        {"year pair of a later year", [] { return ns3With(2, 10, "200607"); },
         row(BH, L2, 2015, "Invalid Assessment Year/Cannot be future dated") +
             row(BH, L2, 2063, "Invalid FY/Future Dated/should be 1 less than AY")},
        {"filler that must be blank", [] { return ns3With(2, 28, "X"); },
         row(BH, L2, 2068, "Invalid Filler3 (Value Should be 10 Spaces)/Unprintable Character Present")},
        {"paper RRR number with a zero group", [] { return pn3With(2, 29, "00001010000001"); },
         row(BH, L2, 4068, "Invalid RRR No")},
        {"upload type other than R or C", [] { return ns3With(1, 4, "X"); },
         row(FH, lineNo(1), 2004, "Invalid Upload Type")},
        {"acknowledgement number other than zeros", [] { return ns3With(2, 29, "00000000000001"); },
         row(BH, L2, 2069, "Invalid TAN Ack No")},
    });
}

TEST(RetcheckFaults, YearsPeriodsAndValueLists) {
    expectFaults({
        {"financial year not one less than the assessment year", [] { return ns3With(2, 11, "200304"); },
         row(BH, L2, 2063, "Invalid FY/Future Dated/should be 1 less than AY") +
             row(DD, L4, 2049, "Invalid format of Date of Payment/Out of Financial Year")},
        {"financial year not below the assessment year", [] { return ns3With(2, 11, "200506"); },
         row(BH, L2, 2063, "Invalid FY/Future Dated/should be 1 less than AY") +
             row(BH, L2, 2063, "Invalid FY/Future Dated/should be 1 less than AY") +
             row(DD, L4, 2049, "Invalid format of Date of Payment/Out of Financial Year")},
        {"form 27, Q3: 1 January is out of the quarter",
         [] {
             File f;
             f.add(fileHeader("NS3")).add(nsBatch().set(6, "27").set(22, "Q3")).add(nsChallan().set(5, "195"));
             f.add(nsDeductee().set(5, "195").set(18, "01012005").set(19, " ").set(21, "N"));
             return f;
         },
         row(DD, L4, 2049, "Invalid format of Date of Payment/Out of Financial Year")},
        {"form 26 with a quarterly periodicity", [] { return ns3With(2, 22, "Q1"); },
         row(BH, L2, 2025, "Invalid Return Periodicity/Unprintable Character Present")},
        {"section code of another form", [] { return ns3With(3, 5, "195"); },
         row(CD, L3, 2038, "Invalid Section Code/Unprintable Character Present")},
        {"deductee code other than 01 or 02", [] { return ns3With(4, 6, "03"); },
         row(DD, L4, 2039, "Invalid Deductee Code")},
        {"upload R with a previous RRR number", [] { return ns3With(2, 30, "1"); },
         row(BH, L2, 2111, "Invalid Previous RRR No")},
        {"upload C without a previous RRR number", [] { return ns3With(1, 4, "C"); },
         row(BH, L2, 2111, "Invalid Previous RRR No")},
        {"a tax deducted needs the date of deduction", [] { return ns3With(4, 23, ""); },
         row(DD, L4, 2053, "Invalid Date - Tax Deducted")},
        {"salary: employment from after to",
         [] {
             File f;
             f.add(fileHeader("SL3")).add(slBatch()).add(slChallan());
             f.add(slDeductee().set(8, "01052004").set(9, "30042004")).add(slPerk());
             return f;
         },
         row(DD, L4, 3044, "Invalid employement Period - From Date")},
    });
}

TEST(RetcheckFaults, ArithmeticAndTolerances) {
    expectFaults({
        {"NS3 challan total one paisa off", [] { return ns3With(3, 11, "100001"); },
         row(CD, L3, 2105, "Invalid Total Tax Deposited")},
        {"SL3 challan total one paisa off", [] { return sl3With(3, 10, "2000001"); },
         row(CD, L3, 3122, "Invalid Tax Deposited")},
        {"SL3 total salary 1001 paise off",
         [] {
             File f;
             f.add(fileHeader("SL3")).add(slBatch()).add(slChallan());
             f.add(slDeductee().set(14, 30001001).set(16, 30001001).set(19, 30001001).set(24, 30001001)).add(slPerk());
             return f;
         },
         row(DD, L4, 3050, "Invalid Total Of Col. 205,206 and 207/Format Error")},
        {"SL3 income chargeable when the deduction exceeds the salary",
         [] {
             File f;
             f.add(fileHeader("SL3")).add(slBatch()).add(slChallan());
             f.add(slDeductee().set(15, 40000000)).add(slPerk());
             return f;
         },
         row(DD, L4, 3052, "Invalid Income Tax Chargeble under the head Salaries/not equal to Col. 209-210")},
        {"SL3 other income without its flag",
         [] {
             File f;
             f.add(fileHeader("SL3")).add(slBatch()).add(slChallan());
             f.add(slDeductee().set(18, 500)).add(slPerk());
             return f;
         },
         row(DD, L4, 3090, "Invalid Flag For Other Income")},
        {"SL3 payable flag N with nothing to refund",
         [] {
             File f;
             f.add(fileHeader("SL3")).add(slBatch()).add(slChallan());
             f.add(slDeductee().set(37, "N")).add(slPerk());
             return f;
         },
         row(DD, L4, 3089, "Invalid Flag For Tax Payable/Refundable")},
        {"SL3 refund of 500 rupees shown as 400",
         [] {
             File f;
             f.add(fileHeader("SL3")).add(slBatch().set(33, 2050000)).add(slChallan());
             f.add(slDeductee().set(33, 2050000).set(36, 2050000).set(37, "N").set(38, 40000)).add(slPerk());
             return f;
         },
         row(DD, L4, 3070, "Invalid Tax Payable or Refundable/Not equal to Col. 226-230")},
        {"SL3 perquisite total 1001 paise off", [] { return sl3With(5, 20, "601001"); },
         row(PD, L5, 3088, "Invalid Total of Col. 253-259 /total not matching with amount")},
        {"batch with challans and a zero challan total", [] { return ns3With(2, 25, "0"); },
         row(BH, L2, 2067, "Invalid Gross Challan Amount")},
    });
}

TEST(RetcheckFaults, RecordOrderAndCountsAtTheEnd) {
    expectFaults({
        {"NS3 challan after a deductee",
         [] {
             File f;
             f.add(fileHeader("NS3")).add(nsBatch(false, false, 1, 2, 1)).add(nsChallan()).add(nsDeductee());
             f.add(nsChallan(false, 2));
             return f;
         },
         row(CD, L5, 2075, "Challan Detail Without Batch Header")},
        {"SL3 challan after a deductee",
         [] {
             File f;
             f.add(fileHeader("SL3")).add(slBatch(false, false, 1, 2, 1, 0)).add(slChallan()).add(slDeductee());
             f.add(slChallan(false, 2));
             return f;
         },
         row(CD, L5, 3104, "Challan Detail after Deductee Detail\t")},
        {"SL3 deductee after a perquisite record",
         [] {
             File f;
             f.add(fileHeader("SL3")).add(slBatch(false, false, 1, 1, 2, 1)).add(slChallan()).add(slDeductee());
             f.add(slPerk()).add(slDeductee(false, 2));
             return f;
         },
         row(DD, lineNo(6), 3106, "Deductee Detail without Challan Detail")},
        {"duplicate file header",
         [] {
             File f = ns3File();
             f.lines.insert(f.lines.begin() + 1, f.lines[0]);
             for (std::size_t i = 0; i < f.lines.size(); ++i) setNumber(f, i, int(i) + 1);
             return f;
         },
         row(FH, L2, 2077, "Duplicate File Header")},
        {"unknown and lower-case record types, PD in a non-salary file",
         [] {
             File f = ns3File();
             f.addRaw(std::string(9, '0') + "XX" + std::string(20, ' '));
             f.addRaw(std::string(9, '0') + "dd" + std::string(20, ' '));
             f.addRaw(std::string(9, '0') + "PD" + std::string(20, ' '));
             return f;
         },
         row(UR, L5, 998, "Unknown Record") + row(UR, lineNo(6), 998, "Unknown Record") +
             row(UR, lineNo(7), 998, "Unknown Record")},
        {"declared counts not met at the end",
         [] {
             File f;
             f.add(fileHeader("NS3", 2)).add(nsBatch(false, false, 1, 2, 1)).add(nsChallan()).add(nsDeductee());
             return f;
         },
         row(BH, L2, 2072, "Challan No. Count Mismatch") + row(FH, lineNo(1), 2071, "Batch No. Count Mismatch")},
        {"SL3 counts of the last batch and of batches",
         [] {
             File f;
             f.add(fileHeader("SL3", 3)).add(slBatch(false, false, 1, 1, 1, 2)).add(slChallan()).add(slDeductee());
             f.add(slPerk());
             return f;
         },
         row(BH, L2, 3102, "Perk Count mismatch") + row(FH, lineNo(1), 3114, "Batch Count Mismatch")},
        {"counts of an earlier batch, at the next batch header; batch numbers",
         [] {
             File f;
             f.add(fileHeader("NS3", 2)).add(nsBatch(false, false, 1, 1, 2)).add(nsChallan()).add(nsDeductee());
             f.add(nsBatch(false, false, 3, 0, 0));
             return f;
         },
         row(BH, L5, 2073, "Deductee No. Count Mismatch") + row(BH, L5, 2088, "Batch Number not in Sequence")},
    });
}

} // namespace
