#include "validator/RecordLayout.h"

#include <initializer_list>
#include <vector>

namespace tds::validator {

namespace {

// Address lines and designations accept these besides letters and digits.
const char* const kAddressChars = "-#/().,";

struct Spec {
    int kind;
    int length;
    int mandatory;
    bool address;   // carries kAddressChars
    int code;
};

// Short forms for the tables below: kind, width, mandatory (1/0), code.
constexpr Spec N(int len, int req, int code) { return {FK_NUMBER, len, req, false, code}; }
constexpr Spec T(int len, int req, int code) { return {FK_TEXT, len, req, false, code}; }
constexpr Spec A(int len, int req, int code) { return {FK_AMOUNT, len, req, false, code}; }
constexpr Spec D(int req, int code) { return {FK_DATE, 8, req, false, code}; }
constexpr Spec PIN(int code) { return {FK_PIN_CODE, 6, 0, false, code}; }
constexpr Spec ST(int code) { return {FK_STATE_CODE, 2, 0, false, code}; }
constexpr Spec TAN(int req, int code) { return {FK_TAN, 10, req, false, code}; }
constexpr Spec PAN(int code) { return {FK_PAN, 10, 0, false, code}; }
constexpr Spec F(int len, int req, int code) { return {FK_FREE_TEXT, len, req, false, code}; }
constexpr Spec FA(int len, int req, int code) { return {FK_FREE_TEXT, len, req, true, code}; }
constexpr Spec YP(int code) { return {FK_YEAR_PAIR, 6, 1, false, code}; }
constexpr Spec RRR(int code) { return {FK_RRR_NUMBER, 14, 1, false, code}; }
constexpr Spec BL(int len, int code) { return {FK_BLANK, len, 0, false, code}; }

using Specs = std::vector<Spec>;

void add(Specs& s, std::initializer_list<Spec> more) { s.insert(s.end(), more); }

RecordLayout build(const char* name, const Specs& specs) {
    RecordLayout l;
    l.recordName = name;
    int position = 1;
    for (const Spec& s : specs) {
        l.fields.push_back({s.kind, s.length, position, s.mandatory, s.address ? kAddressChars : "", s.code});
        if (s.mandatory && l.fields.size() <= 64) l.mandatoryBits |= std::uint64_t(1) << (l.fields.size() - 1);
        position += s.length;
    }
    l.fieldCount = int(l.fields.size());
    l.recordLength = position - 1;
    return l;
}

// What sets one file type's layouts apart from the others of its family,
// one row a type. The first layouts (NS1, SL1) have one challan amount and
// neither the previous RRR number nor the later amounts: their codes are 0.
struct TypeRow {
    bool salary;
    int b;              // the type's series: its codes count from b + 1
    int req;            // 1 on the electronic types, which require what a paper return may leave empty
    int batchTail[4];   // the batch header's last fields: filler/sequence number, filler/AO code,
                        // TAN acknowledgement/RRR number, previous RRR number
    int employerType;   // salary batch header: type of employer
    int challanAmounts; // the first of the challan's seven amounts, its book entry flag after them
    int deducteeExtra;  // non-salary: total purchase value and book entry flag; salary: rebate 88D and cess
};

// In file-type order, NS1 to NS3.
const TypeRow kTypes[6] = {
    {false, 2000, 1, {2059, 2068, 2069, 0}, 0, 0, 0},               // NS1
    {false, 4000, 0, {4070, 4069, 4068, 4112}, 0, 4101, 4110},      // PN3
    {true, 3000, 1, {3096, 3098, 3099, 0}, 0, 0, 0},                // SL1
    {true, 5000, 0, {6000, 5099, 5098, 5118}, 5117, 5119, 5127},    // PS3
    {true, 3000, 1, {3096, 3098, 3099, 3127}, 3128, 3117, 3125},    // SL3
    {false, 2000, 1, {2059, 2068, 2069, 2111}, 0, 2100, 2109},      // NS3
};

// The file header of every type; `b` is the first code of the type's series.
RecordLayout fileHeader(int b) {
    return build(kFileHeaderName, {N(9, 1, b), T(2, 1, b + 1), T(3, 1, b + 2), T(1, 1, b + 3), D(1, b + 4),
                                   N(9, 1, b + 5), F(10, 1, b + 6), N(9, 1, b + 7)});
}

// Line number, record type and batch number: the start of every other record.
Specs recordStart(int b) { return {N(9, 1, b + 1), T(2, 1, b + 2), N(9, 1, b + 9)}; }

// Three address lines, two more lines, state and PIN code.
void address(Specs& s, int line1, int line4) {
    add(s, {FA(25, 0, line1), FA(25, 0, line1 + 1), FA(25, 0, line1 + 2), FA(25, 0, line4), FA(25, 0, line4 + 1),
            ST(line1 + 3), PIN(line1 + 4)});
}

// Amounts of 14 columns, optional, coded first to last.
void amounts(Specs& s, int first, int last) {
    for (int code = first; code <= last; ++code) s.push_back(A(14, 0, code));
}

// The batch header's RRR date and RRR number start as a date and a number,
// both required, and the TAN as required; the electronic types' validators
// relax them once they meet the file header.
void batchTail(Specs& s, const TypeRow& t) {
    const int* c = t.batchTail;
    if (t.req) add(s, {N(14, 1, c[0]), BL(10, c[1]), T(14, 0, c[2])});
    else add(s, {N(14, 0, c[0]), FA(10, 0, c[1]), RRR(c[2])});
    if (c[3]) s.push_back(N(14, 0, c[3]));
}

RecordLayout nonSalaryBatchHeader(const TypeRow& t) {
    const int b = t.b;
    Specs s = recordStart(b);
    add(s, {N(9, 0, b + 10), N(9, 0, b + 11), T(4, 1, b + 12), D(1, b + 60), TAN(1, b + 13), F(10, 0, b + 14),
            YP(b + 15), YP(b + 63), F(75, t.req, b + 16)});
    address(s, b + 17, b + 65);
    add(s, {T(1, 1, b + 22), T(1, 0, b + 23), T(2, 1, b + 25), F(75, t.req, b + 26), FA(20, t.req, b + 27),
            A(14, 1, b + 67), A(14, 0, b + 29)});
    batchTail(s, t);
    return build(kBatchHeaderName, s);
}

RecordLayout nonSalaryDeductee(const TypeRow& t) {
    const int b = t.b, req = t.req, x = t.deducteeExtra;
    Specs s = recordStart(b);
    add(s, {N(9, 1, b + 37), T(5, req, b + 38), T(2, req, b + 39), PAN(b + 40), F(75, req, b + 41)});
    address(s, b + 42, b + 61);
    if (x) s.push_back(A(14, 0, x));
    add(s, {A(14, 0, b + 48), D(req, b + 49)});
    if (x) s.push_back(T(1, 0, x + 1));
    add(s, {A(4, 0, b + 50), T(1, 0, b + 51), A(14, 0, b + 52), D(1, b + 53)});
    if (x) add(s, {F(7, 0, b + 55), D(0, b + 54)});
    else add(s, {D(1, b + 54), F(7, 0, b + 55)});
    add(s, {F(9, 0, b + 56), D(1, b + 57), T(1, 0, b + 58)});
    if (req) s.push_back(A(14, 0, b + 47));
    return build(kDeducteeName, s);
}

RecordLayout salaryBatchHeader(const TypeRow& t) {
    const int b = t.b;
    Specs s = recordStart(b);
    add(s, {N(9, 0, b + 10), N(9, 0, b + 11), N(9, 0, b + 12), D(1, b + 97), TAN(1, b + 13), F(10, 0, b + 15),
            YP(b + 16), YP(b + 91), F(75, t.req, b + 17)});
    if (t.employerType) s.push_back(T(10, 1, t.employerType));
    address(s, b + 18, b + 92);
    add(s, {T(1, 1, b + 23), F(75, t.req, b + 24), FA(20, t.req, b + 25)});
    address(s, b + 26, b + 94);
    add(s, {T(1, 1, b + 31), A(14, 1, b + 32), A(14, 0, b + 33)});
    batchTail(s, t);
    return build(kBatchHeaderName, s);
}

// The challan of both families. Its record number is coded `record`, the
// single amount of the first layouts, challan number and date after it;
// the non-salary types add a section code and, after the book entry flag,
// a collection code.
RecordLayout challan(const TypeRow& t, int record, int branch, bool nonSalary) {
    const int c = t.challanAmounts;
    Specs s = recordStart(t.b);
    s.push_back(N(9, 1, record));
    if (nonSalary) s.push_back(T(5, t.req, t.b + 38));
    if (c) {
        amounts(s, c, c + 6);
        add(s, {F(7, 0, branch), D(t.req, record + 3), F(9, 0, record + 2), T(1, 1, c + 7)});
        if (nonSalary) s.push_back(T(1, 0, c + 8));
    } else {
        add(s, {A(14, 1, record + 1), F(9, 0, record + 2), D(1, record + 3), F(7, 0, branch)});
    }
    return build(kChallanName, s);
}

RecordLayout salaryDeductee(const TypeRow& t) {
    const int b = t.b, req = t.req, x = t.deducteeExtra;
    Specs s = recordStart(b);
    add(s, {N(9, 1, b + 41), N(9, 1, b + 74), PAN(b + 42), F(75, req, b + 43), D(req, b + 44), D(req, b + 45)});
    amounts(s, b + 46, b + 52);
    add(s, {T(1, 1, b + 90), A(13, 0, b + 53)});
    amounts(s, b + 54, b + 63);
    if (x) s.push_back(A(14, 0, x));
    amounts(s, b + 64, b + 68);
    if (x) s.push_back(A(14, 0, x + 1));
    add(s, {A(14, 0, b + 69), T(1, 1, b + 89), A(13, 0, b + 70), F(75, 0, b + 71)});
    return build(kDeducteeName, s);
}

RecordLayout salaryPerk(const TypeRow& t) {
    const int b = t.b;
    Specs s = recordStart(b);
    add(s, {N(9, 1, b + 72), F(75, 0, b + 43), N(9, 1, b + 74)});
    amounts(s, b + 75, b + 88);
    return build(kPerkName, s);
}

LayoutSet layouts(const TypeRow& t) {
    LayoutSet l;
    l.fileHeader = fileHeader(t.b + 1);
    if (t.salary) {
        l.batchHeader = salaryBatchHeader(t);
        l.challan = challan(t, t.b + 34, t.b + 38, false);
        l.deductee = salaryDeductee(t);
        l.perk = salaryPerk(t);
    } else {
        l.batchHeader = nonSalaryBatchHeader(t);
        l.challan = challan(t, t.b + 30, t.b + 55, true);
        l.deductee = nonSalaryDeductee(t);
    }
    return l;
}

} // namespace

bool isSalary(FileType t) { return t == FileType::SL1 || t == FileType::SL3 || t == FileType::PS3; }
bool isPaper(FileType t) { return t == FileType::PN3 || t == FileType::PS3; }

const char* fileTypeCode(FileType t) {
    switch (t) {
    case FileType::NS1: return "NS1";
    case FileType::PN3: return "PN3";
    case FileType::SL1: return "SL1";
    case FileType::PS3: return "PS3";
    case FileType::SL3: return "SL3";
    case FileType::NS3: return "NS3";
    }
    return "";
}

LayoutSet startingLayouts(FileType type) {
    // Built once; each caller gets its own copy to adjust.
    static const LayoutSet tables[6] = {layouts(kTypes[0]), layouts(kTypes[1]), layouts(kTypes[2]),
                                         layouts(kTypes[3]), layouts(kTypes[4]), layouts(kTypes[5])};
    return tables[int(type) - int(FileType::NS1)];
}

} // namespace tds::validator
