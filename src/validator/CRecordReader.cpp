/*
 * Checks the fixed-width records of a return file line by line and writes a row to the response
 * file for each error that has a message. A line is stored as a view, its fields are tested by the
 * rule of their kind, and failures go through fail(), which sets the error state. CheckFields has
 * two ways to the same verdict: a quick one, which tests the whole line against a plan cached per
 * record layout, and a field-by-field one, which finds the failing fields and their codes. The
 * plan and kindRule must therefore agree on each kind. WriteSummary prints the totals.
 */
#include "validator/CRecordReader.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include "validator/ByteScan.h"
#include "validator/ErrorCodeTable.h"

namespace tds::validator {

namespace {

// Twelve codes of three letters; a code's place divided by three is the file type index, so "SAL"
// at offset 3 is type 1. The order must stay.
const char* const kFileTypeCodes = "TDSSALENSESAXSAXNSNS1PN3SL1PS3SL3NS3";
// Codes of three letters run together; the search steps by three until the end of the string, so
// the length must stay a multiple of three.
const char* const kCityCodes =
    "AGRAHMALDAMRBBNBLRBPLBRDCALCHECHNCMBDELHYDJBPJDHJLDJPRKLPKNPLKNMRIMRTMUMNGPNSKPNEPTLPTNRCHRKTRTKSHLSRTTVDVPN";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// A control character (NUL to unit separator, and DEL): no text field holds one.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
char toUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// The result is a view into the caller's text, not a copy.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A ddmmyyyy text as the number yyyymmdd; 0 unless all digits, no part
// zero and a real calendar date.
int dateKey(std::string_view d) {
    if (d.size() != 8) return 0;
    int day, month, year;
    if constexpr (std::endian::native == std::endian::little) {
        // The eight digits at once (as CRecordReader::GetFieldInt tells them).
        std::uint64_t w;
        // Copied rather than read through a cast pointer, as the text may start at any address.
        std::memcpy(&w, d.data(), 8);
        constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0u, zeros = 0x3030303030303030u;
        // A digit is 0x30 to 0x39: its high half is 3 and stays 3 when 6 is added. "9" becomes
        // 0x3F, but ":" (0x3A) becomes 0x40 and is refused. After the first test no byte can carry
        // into the next.
        if ((w & high) != zeros || ((w + 0x0606060606060606u) & high) != zeros) return 0;
        const std::uint64_t v = w - zeros;   // the first digit in the lowest byte
        auto digit = [v](int i) { return int((v >> (8 * i)) & 0xFF); };
        day = digit(0) * 10 + digit(1);
        month = digit(2) * 10 + digit(3);
        year = digit(4) * 1000 + digit(5) * 100 + digit(6) * 10 + digit(7);
    } else {
        for (char c : d)
            if (!isDigit(c)) return 0;
        day = (d[0] - '0') * 10 + (d[1] - '0');
        month = (d[2] - '0') * 10 + (d[3] - '0');
        year = (d[4] - '0') * 1000 + (d[5] - '0') * 100 + (d[6] - '0') * 10 + (d[7] - '0');
    }
    // The month must be known to be 1 to 12 before it indexes the table of days below.
    if (day == 0 || month == 0 || month > 12 || year == 0) return 0;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = month == 2 && leap ? 29 : days[month - 1];
    if (day > last) return 0;
    // Keys compare as the dates do: "31032006" gives 20060331. No real date gives 0, so 0 can
    // stand for a bad one.
    return year * 10000 + month * 100 + day;
}

// For parts known to be a real date; nothing is checked here.
int dateKey(int day, int month, int year) { return year * 10000 + month * 100 + day; }

// True when every character is white space (the trimmed text is empty).
bool allBlank(std::string_view s) {
    for (char c : s)
        if (!isSpace(c)) return false;
    return true;
}

// Text already as wide as the column or wider is kept whole, never cut.
std::string padLeft(std::string_view text, std::size_t width) {
    std::string s;
    if (text.size() < width) s.assign(width - text.size(), ' ');
    s.append(text);
    return s;
}

} // namespace

// An invalid date gives the key 0; every date that is not blank then counts as later than today.
CRecordReader::CRecordReader(QDate today)
    : today_(today), todayKey_(today.isValid() ? dateKey(today.day(), today.month(), today.year()) : 0) {}

CRecordReader::~CRecordReader() { responseFile.close(); }

// Compares columns 12 to 14 whatever their case. The result 12, one past the last index, means no
// known type or a line too short to tell.
int CRecordReader::fileTypeIndexOf(std::string_view firstLine) {
    if (firstLine.size() < 14) return 12;
    char code[3] = {toUpper(firstLine[11]), toUpper(firstLine[12]), toUpper(firstLine[13])};
    for (int i = 0; i < 12; ++i)
        if (std::memcmp(kFileTypeCodes + 3 * i, code, 3) == 0) return i;
    return 12;
}

// Returns 1 for a known type. For an unknown one it sets error 998 and returns 0, but writes no
// row and leaves errorFlag alone.
int CRecordReader::ParseFileHeader(std::string_view firstLine) {
    fileTypeIndex = fileTypeIndexOf(firstLine);
    if (fileTypeIndex == 12) {
        errorCode = 998;
        return 0;
    }
    return 1;
}

// Keeps a view only: the caller's buffer must stay unchanged while the fields of this line are
// read.
int CRecordReader::ValidateLine(std::string_view line) {
    line_ = line;
    lineLength = int(line.size());
    return errorFlag;
}

// Marks the record's failure even when the code has no message and no row is written.
void CRecordReader::fail(std::string_view recordName, int code) {
    errorCode = errorCodeCopy = code;
    ReportError(recordName, code);
    errorFlag = 1;
}

// As fail(), but the row names the line by the given text instead of the current line's first nine
// columns.
void CRecordReader::failAt(std::string_view recordName, int code, std::string_view lineText) {
    errorCode = errorCodeCopy = code;
    ReportError(recordName, code, lineText);
    errorFlag = 1;
}

const char* CRecordReader::recordNameOf(std::string_view) const { return kUnknownName; }

void CRecordReader::RejectOverlongLine(std::string_view line) {
    line_ = line;
    lineLength = int(line.size());
    // Takes the line's own number as the last one seen, so that the record after it is not
    // reported as out of sequence as well.
    lineNumber = num(1, 9);
    previousLineNumber = lineNumber;
    fail(recordNameOf(col(10, 2)), 990);
}

void CRecordReader::RejectUnreadLines() {
    char next[24];
    std::snprintf(next, sizeof next, "%09lld", static_cast<long long>(previousLineNumber + 1));
    failAt(kUnknownName, 999, next);
}

// The rules of the field kinds with what they depend on besides the field.
namespace {
// Handed to kindRule so that the rule needs no reader: CheckField fills it from the current state,
// a plan keeps the one it was built with.
struct KindContext {
    bool olderFormat = false;
    bool paper = false;
    int todayKey = 0;
    int todayYear = 0;
};
} // namespace

namespace {

// The first three letters must be a listed city code, in either case. On paper returns the five
// digits from column 5 also decide the tenth character: the number modulo 7, counted from "A".
// 12345 leaves 4, so "E" is due.
bool tanPasses(std::string_view text, bool paper) {
    if (text.size() < 10) return false;
    const char city[3] = {toUpper(text[0]), toUpper(text[1]), toUpper(text[2])};
    bool listed = false;
    for (const char* p = kCityCodes; *p && !listed; p += 3) listed = std::memcmp(p, city, 3) == 0;
    if (!listed) return false;
    if (!paper) return true;
    const std::string_view serial = text.substr(4, 5);
    if (!CRecordReader::IsDigits(serial)) return false;
    const char check = char('A' + CRecordReader::GetFieldInt(serial) % 7);
    return toUpper(text[9]) == check;
}

// 0 when the field passes its kind's rule, else the descriptor's code;
// `badPan` is set for a PAN of the wrong shape (which passes).
int kindRule(std::string_view f, const FieldDescriptor& d, const KindContext& c, bool* badPan = nullptr) {
    const int error = d.errorCode;
    // Depends on the order of the kinds' numbers: in the older format the kinds after FK_YEAR_PAIR
    // have no rule. planFor skips the same ones.
    if (c.olderFormat && d.kind > FK_YEAR_PAIR) return 0;
    switch (d.kind) {
    case FK_NUMBER:
    case FK_AMOUNT:
    case FK_PIN_CODE: {
        // Runs through the whole field without an early exit. The subtraction is unsigned, so a
        // character below "0" wraps to a large value and one comparison catches both sides. A
        // mandatory field of only zeros, or an empty one, fails.
        unsigned bad = 0, nonZero = 0;
        for (char c : f) {
            const unsigned v = unsigned(static_cast<unsigned char>(c)) - unsigned('0');
            bad |= unsigned(v > 9);
            nonZero |= v;
        }
        if (bad) return error;
        return (d.mandatory && nonZero == 0) ? error : 0;
    }
    case FK_TEXT:
        if (!CRecordReader::IsAllowedText(f, d.allowedChars)) return error;
        return (d.mandatory && allBlank(f)) ? error : 0;
    case FK_DATE:
        // Only a blank date may pass without being real; a mandatory one may not be blank.
        if (allBlank(f)) return d.mandatory ? error : 0;
        {
            const int key = dateKey(f);
            return key != 0 && key <= c.todayKey ? 0 : error;
        }
    case FK_STATE_CODE:
        return CRecordReader::IsDigits(f) ? 0 : error;
    case FK_CODE: {
        if (!CRecordReader::IsAllowedText(f, d.allowedChars)) return error;
        // One word is wanted: blanks around it are fine, a blank inside it fails. " AB " passes,
        // "A B" does not.
        const std::string_view t = trimmed(f);
        if (t.empty()) return d.mandatory ? error : 0;
        return t.find(' ') == std::string_view::npos ? 0 : error;
    }
    case FK_TAN:
        if (allBlank(f)) return d.mandatory ? error : 0;
        return tanPasses(f, c.paper) ? 0 : error;
    case FK_PAN:
        // A wrong shape is not an error here but is told through `badPan`, and CheckField counts
        // it. A blank field that is not mandatory counts as such too.
        if (d.mandatory && allBlank(f)) return error;
        if (!CRecordReader::CheckPANFormat(f) && badPan) *badPan = true;
        return 0;
    case FK_FREE_TEXT: {
        // One pass that the compiler can widen: any control character, any
        // byte above 127, any byte that is not a plain blank.
        unsigned control = 0, high = 0, notBlank = 0;
        for (char c : f) {
            const unsigned char u = static_cast<unsigned char>(c);
            control |= unsigned(u < 0x20u) | unsigned(u == 0x7Fu);
            high |= u & 0x80u;
            notBlank |= u ^ static_cast<unsigned char>(' ');
        }
        // The older format lets bytes above 127 through, but never control characters. Tabs are
        // control characters, so only plain blanks can make a field blank.
        if (control || (!c.olderFormat && high)) return error;
        return notBlank == 0 && d.mandatory ? error : 0;
    }
    case FK_YEAR_PAIR: {
        const std::string_view t = trimmed(f);
        if (t.empty() && d.mandatory) return error;
        if (!CRecordReader::CheckAssessmentYear(t)) return error;
        // CheckAssessmentYear has made sure of six digits, so the first four can be read as a
        // number. 2005 passes whatever today's year is.
        const std::int64_t y = CRecordReader::GetFieldInt(t.substr(0, 4));
        if (y == 2005) return 0;
        return y > c.todayYear ? error : 0;
    }
    case FK_RRR_NUMBER:
        if (!c.paper) return 0;
        if (f.size() != 14 || !CRecordReader::IsDigits(f)) return error;
        // Digits 1-2, 3-5 and 8-14 must each be other than zero; digits 6-7 may be zero.
        if (CRecordReader::GetFieldInt(f.substr(0, 2)) == 0 || CRecordReader::GetFieldInt(f.substr(2, 3)) == 0 ||
            CRecordReader::GetFieldInt(f.substr(7, 7)) == 0)
            return error;
        return 0;
    case FK_BLANK:
        return allBlank(f) ? 0 : error;
    default:
        return 0;
    }
}

} // namespace

// What planFor works out once per layout so that Prechecked can test a line mostly without looking
// at single fields. Whether a field is mandatory is left out: CheckFields takes that from the
// layout at the time of the check, so changing it needs no new plan.
struct CRecordReader::CheckPlan {
    // What the plan was made from; a layout whose kinds change gets a new one.
    const RecordLayout* layout = nullptr;
    std::vector<int> kinds;
    std::vector<const char*> allowed;
    KindContext context;
    int recordLength = 0;
    std::vector<FieldDescriptor> fields;   // as they stood (mandatory flags aside)
    // Per group of 16 columns: the columns that must hold a digit, a text
    // character (letter, digit, white space), a byte below 128, white space.
    std::vector<scan::Wants> groups;
    // The same as a byte of class bits per column, 32 columns a step, when
    // no column is asked two classes and the processor checks 32 at a time.
    std::vector<unsigned char> columnWants;
    bool byColumns = false;
    // Fields (indexes) with a rule beyond their columns' classes.
    std::vector<int> nonZeroWhenMandatory;   // digits only: not all "0"
    std::vector<int> notBlankWhenMandatory;  // not all white space
    // The columns of a field no wider than 64 as bits of the line's class
    // bitmaps (64 columns a word): all "0" (or all white space) when the
    // class covers them. Wider fields are looked at byte by byte.
    struct FieldBits {
        int index;
        // Where the field's first column lies. Position 60 with length 10 starts at column 59 from
        // 0: word 0, shift 59, mask 0x3FF. Its last five columns are in word 1.
        std::uint32_t word, shift;
        std::uint64_t mask;
    };
    std::vector<FieldBits> nonZeroBits, notBlankBits;
    std::vector<int> nonZeroWide, notBlankWide;
    std::vector<int> whole;                  // checked by their kind's rule
    std::vector<int> amounts;                // where the validators add rules
    bool usable = true;                      // at most 64 fields

    // The layout's revision when the plan was made. madeFor compares this and not the kinds one by
    // one, so a change of kinds must change the layout's revision.
    int kindRevision = 0;

    bool madeFor(const RecordLayout& l, bool older) const {
        return layout == &l && kindRevision == l.kindRevision && context.olderFormat == older &&
               kinds.size() == l.fields.size() && recordLength == l.recordLength;
    }
};

// Finds or builds the plan for a layout: first the one used last, then a search by the layout's
// address. A layout has one slot, rebuilt when the plan no longer fits it. The reference returned
// points into plans_ and is good only until a later call adds or replaces a plan.
const CRecordReader::Plan& CRecordReader::planFor(const RecordLayout& layout) {
    // Records of one type mostly follow each other.
    if (lastPlan_ < plans_.size() && plans_[lastPlan_]->madeFor(layout, olderFormat_)) return plans_[lastPlan_];
    Plan* slot = nullptr;
    for (Plan& p : plans_)
        if (p->layout == &layout) {
            lastPlan_ = std::size_t(&p - plans_.data());
            if (p->madeFor(layout, olderFormat_)) return p;
            slot = &p;
            break;
        }
    auto plan = std::make_shared<CheckPlan>();
    plan->layout = &layout;
    plan->context = {olderFormat_, paperReturn != 0, todayKey_, today_.year()};
    plan->recordLength = layout.recordLength;
    plan->kindRevision = layout.kindRevision;
    plan->fields = layout.fields;
    plan->usable = layout.fields.size() <= 64;
    // Rounded up to whole groups: 100 columns make 7 groups, that is 112 columns, and the last 12
    // are asked nothing.
    plan->groups.assign(std::size_t(std::max(0, layout.recordLength) + 15) / 16, {});
    // Positions count from 1. Columns outside the record are dropped here, and such a field makes
    // the plan unusable below.
    auto mark = [&](const FieldDescriptor& d, unsigned char (scan::Wants::*cls)[16]) {
        for (int c = d.position - 1; c < d.position - 1 + d.length; ++c)
            if (c >= 0 && std::size_t(c / 16) < plan->groups.size())
                (plan->groups[std::size_t(c / 16)].*cls)[c % 16] = 0xFF;
    };
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldDescriptor& d = layout.fields[i];
        plan->kinds.push_back(d.kind);
        plan->allowed.push_back(d.allowedChars);
        const int index = int(i);
        // Prechecked reads fields straight from the line, so one reaching outside the record rules
        // the quick way out.
        if (d.position < 1 || d.position - 1 + d.length > layout.recordLength) plan->usable = false;
        if (d.kind == FK_AMOUNT) plan->amounts.push_back(index);
        if (olderFormat_ && d.kind > FK_YEAR_PAIR) continue;
        switch (d.kind) {
        case FK_NUMBER:
        case FK_AMOUNT:
        case FK_PIN_CODE:
            mark(d, &scan::Wants::digit);
            plan->nonZeroWhenMandatory.push_back(index);
            break;
        case FK_STATE_CODE: mark(d, &scan::Wants::digit); break;
        case FK_TEXT:
            // Extra allowed characters cannot be told by the column classes, so such a text is
            // checked on its own.
            if (d.allowedChars && *d.allowedChars) {
                plan->whole.push_back(index);
            } else {
                mark(d, &scan::Wants::text);
                plan->notBlankWhenMandatory.push_back(index);
            }
            break;
        case FK_FREE_TEXT:
            if (olderFormat_) {
                // Any byte but a control character: left to its kind's rule.
                plan->whole.push_back(index);
            } else {
                // Printable means no control character and nothing above 127, which is kindRule's
                // test for this kind outside the older format.
                mark(d, &scan::Wants::printable);
                plan->notBlankWhenMandatory.push_back(index);
            }
            break;
        case FK_BLANK: mark(d, &scan::Wants::space); break;
        case FK_DATE:
        case FK_CODE:
        case FK_TAN:
        case FK_PAN:
        case FK_YEAR_PAIR:
        case FK_RRR_NUMBER: plan->whole.push_back(index); break;
        default: break;   // no rule
        }
    }
    auto bitsOf = [&](const std::vector<int>& indexes, std::vector<CheckPlan::FieldBits>& bits,
                      std::vector<int>& wide) {
        for (int i : indexes) {
            const FieldDescriptor& d = layout.fields[std::size_t(i)];
            if (d.length < 1 || d.length > 64) {
                wide.push_back(i);
                continue;
            }
            const std::uint32_t first = std::uint32_t(d.position - 1);
            // Shifting a 64-bit value by 64 is undefined, so the full width has its own case.
            const std::uint64_t mask = d.length == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << d.length) - 1;
            bits.push_back({i, first / 64, first % 64, mask});
        }
    };
    if (scan::haveColumnChecks()) {
        // Rounded up to an even number of groups, as checkColumns takes 32 columns a step: 7
        // groups give 128 bytes. The padding stays 0 and asks nothing.
        plan->columnWants.assign((plan->groups.size() + 1) / 2 * 32, 0);
        plan->byColumns = true;
        for (std::size_t c = 0; c < plan->groups.size() * 16; ++c) {
            const scan::Wants& g = plan->groups[c / 16];
            const std::size_t i = c % 16;
            const unsigned char asked[] = {g.digit[i], g.text[i], g.printable[i], g.space[i]};
            const unsigned char wants[] = {scan::bits::wantDigit, scan::bits::wantText, scan::bits::wantPrintable,
                                           scan::bits::wantSpace};
            int classes = 0;
            for (int k = 0; k < 4; ++k)
                if (asked[k]) {
                    plan->columnWants[c] = wants[k];
                    ++classes;
                }
            // checkColumns accepts a column that has any of the bits asked, so it cannot demand
            // two classes at once. Where fields overlap with different classes, checkGroups is
            // used instead.
            if (classes > 1) plan->byColumns = false;
        }
    }
    if (plan->usable) {
        bitsOf(plan->nonZeroWhenMandatory, plan->nonZeroBits, plan->nonZeroWide);
        bitsOf(plan->notBlankWhenMandatory, plan->notBlankBits, plan->notBlankWide);
    }
    // A replaced plan lives on for whoever still holds its shared pointer, and CheckFields
    // recognises it as outdated by its address.
    if (slot) *slot = std::move(plan);
    else slot = &plans_.emplace_back(std::move(plan));
    lastPlan_ = std::size_t(slot - plans_.data());
    return *slot;
}

// Null for a type without a layout. The shared pointer is returned by value, so it stays good when
// plans_ changes.
CRecordReader::Plan CRecordReader::PlanForRecordType(std::string_view type) {
    const RecordLayout* layout = LayoutOf(type);
    if (!layout) return nullptr;
    return planFor(*layout);
}

// Tests a line against a plan using nothing but the two. An early return means "not settled", and
// CheckFields then goes field by field; only reaching the end clears `fails`. Bit i of
// failsIfMandatory says that field i is blank or zero, which matters only if it is mandatory.
CRecordReader::Precheck CRecordReader::Prechecked(const CheckPlan& plan, std::string_view line) {
    Precheck r;
    r.plan = &plan;
    r.line = line.data();
    if (!plan.usable || line.size() != std::size_t(plan.recordLength)) return r;
    const char* text = line.data();
    const std::size_t size = line.size();
    // The zero and white-space columns of the line, 64 a word (one word
    // more, empty, for fields that end in the last), for the fields' rules
    // below.
    constexpr std::size_t kWordsHeld = 20;
    const std::size_t groups = plan.groups.size();
    // 76 groups fill 19 words, which leaves the twentieth for the empty word added below.
    if (groups > 4 * (kWordsHeld - 1)) return r;   // longer than any layout: left to the field-by-field check
    std::uint64_t zero[kWordsHeld], space[kWordsHeld];
    if (plan.byColumns ? !scan::checkColumns(text, size, plan.columnWants.data(), plan.columnWants.size(), zero, space)
                       : !scan::checkGroups(text, size, plan.groups.data(), groups, zero, space))
        return r;
    // covered() also reads the word after a field's first one; without this it would read an unset
    // value for a field that starts in the last word.
    zero[(groups + 3) / 4] = space[(groups + 3) / 4] = 0;
    auto field = [&](const FieldDescriptor& d) {
        return std::string_view(text + (d.position - 1), std::size_t(d.length));
    };
    auto bit = [](int i) { return std::uint64_t(1) << i; };
    auto covered = [](const CheckPlan::FieldBits& f, const std::uint64_t* cls) {
        std::uint64_t b = cls[f.word] >> f.shift;
        // With shift 0 the word holds the whole field, and a shift by 64 would be undefined.
        if (f.shift) b |= cls[f.word + 1] << (64 - f.shift);
        return (b & f.mask) == f.mask;
    };
    for (const CheckPlan::FieldBits& f : plan.nonZeroBits) r.failsIfMandatory |= std::uint64_t(covered(f, zero)) << f.index;
    for (const CheckPlan::FieldBits& f : plan.notBlankBits) r.failsIfMandatory |= std::uint64_t(covered(f, space)) << f.index;
    for (int i : plan.nonZeroWide)
        if (field(plan.fields[std::size_t(i)]).find_first_not_of('0') == std::string_view::npos)
            r.failsIfMandatory |= bit(i);
    for (int i : plan.notBlankWide)
        if (allBlank(field(plan.fields[std::size_t(i)]))) r.failsIfMandatory |= bit(i);
    for (int i : plan.whole) {
        // A copy, because its mandatory flag is changed below.
        FieldDescriptor d = plan.fields[std::size_t(i)];
        const std::string_view f = field(d);
        if (d.kind == FK_PAN) {
            // The PAN rule passes a bad shape but counts it: left to the
            // field-by-field check. A PAN of the right shape is not blank.
            if (!CheckPANFormat(f)) return r;
            continue;
        }
        if (d.kind == FK_DATE) {
            // A blank date fails only when mandatory; any other must be a
            // real date not after today.
            if (allBlank(f)) r.failsIfMandatory |= bit(i);
            else if (const int key = dateKey(f); key == 0 || key > plan.context.todayKey) return r;
            continue;
        }
        if (d.kind == FK_TEXT) {
            // A text with special characters: its characters once, then
            // whether it is blank.
            if (!IsAllowedText(f, d.allowedChars)) return r;
            if (allBlank(f)) r.failsIfMandatory |= bit(i);
            continue;
        }
        d.mandatory = 0;
        // Run twice: a failure with the flag off is a failure in any case, one only with the flag
        // on goes into the bits.
        if (kindRule(f, d, plan.context) != 0) return r;
        d.mandatory = 1;
        if (kindRule(f, d, plan.context) != 0) r.failsIfMandatory |= bit(i);
    }
    r.fails = false;
    return r;
}

// Checks the current record and returns errorFlag. One record can yield several errors: a wrong
// number in the sequence, then each failing field in order.
int CRecordReader::CheckFields(const RecordLayout& layout) {
    const std::string_view name = layout.recordName;
    const Precheck* given = precheck_;
    // A precheck serves one record. It is cleared before any return, so that it cannot be applied
    // to the next.
    precheck_ = nullptr;
    if (lineNumber != previousLineNumber + 1) fail(name, 1000);
    previousLineNumber = lineNumber;
    // Fields are cut by position without further bounds checks, so a line of another length is not
    // looked into.
    if (lineLength != layout.recordLength) {
        fail(name, 990);
        return errorFlag;
    }
    if (quickChecks) {
        const Plan& plan = planFor(layout);
        Precheck here;
        const Precheck* p = given;
        // A precheck made elsewhere counts only for this very plan and this very text; otherwise
        // the line is prechecked here.
        if (!p || p->plan != plan.get() || p->line != line_.data()) {
            here = Prechecked(*plan, line_);
            p = &here;
        }
        // A usable plan has no more than 64 fields.
        if (!p->fails && (p->failsIfMandatory & layout.mandatoryBits) == 0) {
            // Every field passes its kind's rule: only the validators' own
            // rules on amounts are left, in the order of the fields.
            if (!HasAmountRules()) return errorFlag;
            for (int i : plan->amounts) {
                const FieldDescriptor& d = layout.fields[std::size_t(i)];
                // Counts from 1 while a field is checked; 0 means that none is.
                fieldIndex_ = i + 1;
                if (CheckField(std::string_view(line_.data() + (d.position - 1), std::size_t(d.length)), d) != 0)
                    fail(name, d.errorCode);
            }
            fieldIndex_ = 0;
            return errorFlag;
        }
    }
    // The full check, also reached when the quick one could not settle the line. It finds which
    // fields fail, and counts the PANs of wrong shape that Prechecked leaves to it.
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldDescriptor& d = layout.fields[i];
        fieldIndex_ = int(i) + 1;
        const std::string_view f(line_.data() + (d.position - 1), std::size_t(d.length));
        // Only amounts carry rules of the validators; every other kind is
        // checked here directly.
        const int result = d.kind == FK_AMOUNT ? CheckField(f, d) : CRecordReader::CheckField(f, d);
        if (result != 0) fail(name, d.errorCode);
    }
    fieldIndex_ = 0;
    return errorFlag;
}

// The base rule for a field: 0 or the descriptor's error code. Besides the result it keeps the
// count of badly shaped PANs, so calling it twice for one field counts twice.
int CRecordReader::CheckField(std::string_view f, const FieldDescriptor& d) {
    bool badPan = false;
    const int result = kindRule(f, d, {olderFormat_, paperReturn != 0, todayKey_, today_.year()}, &badPan);
    if (badPan) {
        missingPanFlag = 1;
        ++missingPanCount;
    }
    return result;
}

bool CRecordReader::ReportError(std::string_view recordName, int code) {
    // The current line's first nine columns name it.
    return ReportError(recordName, code, line_.substr(0, std::min<std::size_t>(9, line_.size())));
}

// Writes no row and returns false when the code has no message.
bool CRecordReader::ReportError(std::string_view recordName, int code, std::string_view detail) {
    const char* message = errorMessage(code);
    if (!message) return false;
    WriteErrorRow(recordName, detail, std::to_string(code), message);
    return true;
}

void CRecordReader::WriteErrorRow(std::string_view recordName, std::string_view lineText, std::string_view codeText,
                                  std::string_view message) {
    std::string row;
    row.reserve(96 + message.size());
    row += '|';
    row += recordName;
    row += "\t|";
    // Padded on the left to fixed widths so that the columns line up; longer text pushes the rest
    // to the right.
    row += padLeft(lineText, 11);
    row += '|';
    row += padLeft(codeText, 13);
    row += '|';
    row += padLeft(message, 30);
    row += "   ";
    responseFile.writeLine(row);
}

// True for an empty text; callers for whom the length matters test it themselves.
bool CRecordReader::IsDigits(std::string_view text) {
    for (char c : text)
        if (!isDigit(c)) return false;
    return true;
}

bool CRecordReader::IsAllowedText(std::string_view text, const char* allowed) {
    for (char c : text) {
        if (isLetter(c) || isDigit(c) || c == ' ') continue;
        // Control characters are refused before strchr is asked: for a NUL it would find the end
        // of the allowed string and accept it.
        if (!isControl(c) && allowed && std::strchr(allowed, c)) continue;
        return false;
    }
    return true;
}

bool CRecordReader::IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > 127) return false;
    return true;
}

bool CRecordReader::CheckTAN(std::string_view text) const { return tanPasses(text, paperReturn != 0); }

bool CRecordReader::CheckPANFormat(std::string_view text) {
    if (text.size() < 10) return false;
    for (int i = 0; i < 4; ++i)
        if (!isLetter(text[std::size_t(i)])) return false;
    for (int i = 5; i < 9; ++i)
        if (!isDigit(text[std::size_t(i)])) return false;
    return true;
}

// Unlike the rule for date fields, a blank date fails here.
bool CRecordReader::CheckDate(std::string_view date) const {
    const int d = dateKey(date);
    return d != 0 && d <= todayKey_;
}

bool CRecordReader::CheckAssessmentYear(std::string_view text) {
    if (text.size() != 6 || !IsDigits(text)) return false;
    const std::int64_t a = GetFieldInt(text.substr(2, 2));
    const std::int64_t b = GetFieldInt(text.substr(4, 2));
    // Digits 3-4 and 5-6 must follow each other, also over the century: "200506" passes, and so
    // does "199900".
    return (b != 0 && b == a + 1) || (b == 0 && a == 99);
}

// Compares the first four digits only: "200506" and "200607" are one year apart.
bool CRecordReader::CheckFinancialYear(std::string_view first, std::string_view second) {
    return GetFieldInt(second.substr(0, 4)) - GetFieldInt(first.substr(0, 4)) == 1;
}

// Gives the first and last day as keys, both included. For "200506", Q1 is 20050401 to 20050630.
// Forms 24, 26 and 27E cover the whole year to 20060331, whatever the periodicity. Any periodicity
// but Q1 to Q3 is taken as the last quarter, which lies in the following calendar year.
void CRecordReader::PeriodOf(std::string_view periodicity, std::string_view form, std::string_view year, int& from,
                            int& to) {
    const int a = int(GetFieldInt(year.substr(0, 4)));
    const std::string_view f = trimmed(form);
    if (f == "24" || f == "26" || f == "27E") {
        from = dateKey(1, 4, a);
        to = dateKey(31, 3, a + 1);
    } else if (periodicity == "Q1") {
        from = dateKey(1, 4, a);
        to = dateKey(30, 6, a);
    } else if (periodicity == "Q2") {
        from = dateKey(1, 7, a);
        to = dateKey(30, 9, a);
    } else if (periodicity == "Q3") {
        from = dateKey(1, 10, a);
        to = dateKey(31, 12, a);
    } else {
        from = dateKey(1, 1, a + 1);
        to = dateKey(31, 3, a + 1);
    }
}

int CRecordReader::DateKey(std::string_view ddmmyyyy) { return dateKey(ddmmyyyy); }

bool CRecordReader::CheckDateInPeriod(std::string_view date, std::string_view periodicity, std::string_view form,
                                      std::string_view year) {
    int from, to;
    PeriodOf(periodicity, form, year, from, to);
    const int d = dateKey(date);
    // A bad date has the key 0 and is never in the period.
    return d != 0 && from <= d && d <= to;
}

bool CRecordReader::IsDateInRange(std::string_view date, std::string_view from, std::string_view to) {
    const int d = dateKey(date), f = dateKey(from), t = dateKey(to);
    // Both ends count as inside. A bad date at either end makes the answer false rather than
    // leaving the range open.
    return d != 0 && f != 0 && t != 0 && f <= d && d <= t;
}

// Writes the totals as they stand, so it belongs after the last record. The amounts are held in
// hundredths and divided by 100 for the columns in rupees.
void CRecordReader::WriteSummary() {
    std::string s;
    auto line = [&](const char* label, const std::string& value) {
        s += label;
        s += value;
    };
    line("\nName of the Deductor  :  ", deductorName);
    line("\nTAN of the Deductor   :  ", tan);
    line("\nPAN of the Deductor   :  ", deductorPan);
    line("\nFinancial Year        :  ", financialYear);
    line("\nAssessment Year       :  ", assessmentYear);
    s += "\n\nSummary Information";
    s += "\n|----------|-----------------|-----------------|-----------|-----------|-----------------|";
    s += "\n|  Form    |  Total          |  Total          |No Of Ded  |No Of      |Total Amt.of     |";
    s += "\n|  Type    |  Amount Paid    |    TDS          |Records    |Challans   |Challans (Rs.)   |";
    s += "\n|          |    (Rs.)        |  (Rs.)          |           |           |                 |";
    s += "\n|----------|---------------- |-----------------|-----------|-----------|-----------------|";
    std::string row(256 + formType.size(), '\0');
    const int n = std::snprintf(row.data(), row.size(), "\n|%10s  %14.2f  %14.2f %9lld %9lld        %14.2f",
                                formType.c_str(), totalAmountPaid / 100, totalTds / 100,
                                static_cast<long long>(deducteeRecords), static_cast<long long>(challanRecords),
                                totalChallanAmount / 100);
    // Cuts off the unused rest of the buffer; a failed format gives an empty row.
    row.resize(std::size_t(std::max(0, n)));
    s += row;
    s += "\n|----------|-----------------|-----------------|---------- |-----------|-----------------|";
    responseFile.writeText(s);
}

} // namespace tds::validator
