#pragma once
// The record reader: what the six validators of the older fixed-width
// statement formats share. It holds the current line, the error state, the
// response file and the summary figures; checks a record field by field
// against its layout; knows the rules of the field kinds and the checks of
// identifiers, dates and year pairs; and writes the summary of a valid file.
//
// A fault in the data is never an exception: it becomes one row of the
// response file, the error flag goes to 1 for the rest of the run, and
// checking goes on to the end of the file.
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <QDate>
#include <QString>
#include "validator/RecordLayout.h"
#include "validator/TextFiles.h"

namespace tds::validator {

// Longest line the validator takes as a record; a longer one is one 990 row.
inline constexpr int kMaxLineLength = 4095;

class CRecordReader {
public:
    // `today` is the local date of the run: dates may not lie after it, and
    // year pairs may not begin after its year.
    explicit CRecordReader(QDate today);
    virtual ~CRecordReader();
    CRecordReader(const CRecordReader&) = delete;
    CRecordReader& operator=(const CRecordReader&) = delete;

    // Columns 12-14 of the first line, upper-cased, looked up in the list
    // "TDS", "SAL", "ENS", "ESA", "XSA", "XNS", "NS1", "PN3", "SL1", "PS3",
    // "SL3", "NS3": its position, 12 when it is not there.
    static int fileTypeIndexOf(std::string_view firstLine);
    // Sets fileTypeIndex; 1 when the type is listed, else 0 (error code 998).
    int ParseFileHeader(std::string_view firstLine);

    void SetResponseFile(const QString& path) { responsePath_ = path; }
    const QString& responsePath() const { return responsePath_; }
    TextWriter responseFile;

    // Nonzero when the current line's record type is one the validator
    // knows; otherwise the validator reports 998 itself.
    virtual int CheckRecordType() { return 0; }
    // Checks one line (without its line end); returns the error flag.
    virtual int ValidateLine(std::string_view line);
    // 0 when the field passes, else nonzero (the descriptor's code). The
    // validators add their rules to amount fields only.
    virtual int CheckField(std::string_view field, const FieldDescriptor& d);
    // A line too long to be any record: one 990 row under the record's name.
    void RejectOverlongLine(std::string_view line);
    // The lines after the last one checked could not be read (memory ran
    // out, a read failed): one 999 row on the line that was to come next.
    void RejectUnreadLines();

    // Line number sequence, record length, then every field in table order.
    int CheckFields(const RecordLayout& layout);

    // What a layout's fields ask of each column, made from their kinds so
    // that a record is checked 16 columns at a time. A plan does not change
    // once made (a layout whose kinds change gets a new one), so any thread
    // may use it.
    struct CheckPlan;
    using Plan = std::shared_ptr<const CheckPlan>;
    // A record checked against a plan: whether some field fails its kind's
    // rule whatever its mandatory flag, and which fail only when mandatory.
    struct Precheck {
        const CheckPlan* plan = nullptr;   // made with this plan; none: not made
        const char* line = nullptr;        // of this line
        std::uint64_t failsIfMandatory = 0;   // bit i: field i + 1
        bool fails = true;
    };
    static Precheck Prechecked(const CheckPlan& plan, std::string_view line);
    // The plan the records of `type` ("CD", "DD", "PD") are checked with as
    // the layouts stand; none for other types.
    Plan PlanForRecordType(std::string_view type);
    // A precheck made elsewhere for the next line CheckFields checks; used
    // only when it was made of that line with the plan in force.
    void UsePrecheck(const Precheck* precheck) { precheck_ = precheck; }

    // One response row; false (and nothing written) for a code that is not
    // in the error table. The caller sets the error state.
    bool ReportError(std::string_view recordName, int code);
    bool ReportError(std::string_view recordName, int code, std::string_view detail);
    void WriteErrorRow(std::string_view recordName, std::string_view lineText, std::string_view codeText,
                       std::string_view message);

    // Checks, each true when the text passes.
    static bool IsDigits(std::string_view text);
    static bool IsAllowedText(std::string_view text, const char* allowed);
    static bool IsAscii(std::string_view text);
    bool CheckTAN(std::string_view text) const;
    static bool CheckPANFormat(std::string_view text);
    bool CheckDate(std::string_view date) const;
    static bool CheckAssessmentYear(std::string_view text);
    static bool CheckFinancialYear(std::string_view first, std::string_view second);
    static bool CheckDateInPeriod(std::string_view date, std::string_view periodicity, std::string_view form,
                                  std::string_view year);
    static bool IsDateInRange(std::string_view date, std::string_view from, std::string_view to);
    // The first and last day (yyyymmdd) CheckDateInPeriod accepts.
    static void PeriodOf(std::string_view periodicity, std::string_view form, std::string_view year, int& from,
                         int& to);
    // A ddmmyyyy text as the number yyyymmdd; 0 unless it is a real date.
    static int DateKey(std::string_view ddmmyyyy);
    // The digits read as a number (other characters count as 0).
    static std::int64_t GetFieldInt(std::string_view text) {
        std::int64_t v = 0;
        const char* p = text.data();
        std::size_t n = text.size();
        // Eight digits at a time where they are all digits: the same value as
        // the loop below gives them.
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0u, zeros = 0x3030303030303030u;
            // A digit byte is 0x30-0x39: its high half 3, and still 3 after adding 6.
            const bool digits = (w & high) == zeros && ((w + 0x0606060606060606u) & high) == zeros;
            if (!digits || std::endian::native != std::endian::little) {
                for (int i = 0; i < 8; ++i) v = v * 10 + digitValue(p[i]);
                continue;
            }
            std::uint64_t d = w - zeros;   // the first digit in the lowest byte
            d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFu;
            d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFu;
            d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFu;
            v = v * 100000000 + std::int64_t(d);
        }
        for (; n; ++p, --n) v = v * 10 + digitValue(*p);
        return v;
    }

    void WriteSummary();

    // The run's view of the state.
    int fileTypeIndex = 12;
    int errorCode = 0;
    int errorCodeCopy = 0;
    int errorFlag = 0;
    int singleBatch = 0;
    int paperReturn = 0;
    std::int64_t lineNumber = 0;
    std::int64_t previousLineNumber = 0;
    int lineLength = 0;
    // Records are first checked 16 columns at a time, field by field only
    // when something fails there; off, every field is visited (the tests
    // compare the two).
    bool quickChecks = true;
    // Set when a PAN field of the current line fails its shape test; the
    // run clears it before every line and counts nothing itself.
    int missingPanFlag = 0;
    int missingPanCount = 0;

protected:
    static int digitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }
    // Columns `position`.. of the current line (shorter near its end).
    std::string_view col(int position, int length) const {
        const std::size_t from = std::size_t(position - 1);
        if (from >= line_.size()) return {};
        return line_.substr(from, std::size_t(length));
    }
    std::int64_t num(int position, int length) const { return GetFieldInt(col(position, length)); }
    char upperAt(int position) const {
        const std::string_view c = col(position, 1);
        return c.empty() ? '\0' : (c[0] >= 'a' && c[0] <= 'z') ? char(c[0] - 'a' + 'A') : c[0];
    }
    // One reported fault of the current line.
    void fail(std::string_view recordName, int code);
    void failAt(std::string_view recordName, int code, std::string_view lineText);
    // Record name of a record type code ("FH" ...) for the overlong-line row.
    virtual const char* recordNameOf(std::string_view type) const;
    // The layout records of `type` are checked with; none when unknown.
    virtual const RecordLayout* LayoutOf(std::string_view type) const {
        (void)type;
        return nullptr;
    }
    // Whether CheckField adds rules of the validator to the amounts of the
    // current record beyond their kind's rule; when not, a record whose
    // fields all pass their kinds' rules needs no field-by-field visit.
    virtual bool HasAmountRules() const { return true; }

    QDate today_;
    int todayKey_;                 // yyyymmdd of today_
    std::string_view line_;
    int fieldIndex_ = 0;           // field being checked, from 1
    // The older types' kind rules: free text of any bytes, kinds above 10 pass.
    bool olderFormat_ = false;

    // Summary figures (texts as they stand in the file).
    std::string deductorName, tan, deductorPan, financialYear, assessmentYear, formType;
    double totalAmountPaid = 0, totalTds = 0, totalChallanAmount = 0;   // hundredths of a rupee
    std::int64_t deducteeRecords = 0, challanRecords = 0;

private:
    const Plan& planFor(const RecordLayout& layout);

    QString responsePath_;
    std::vector<Plan> plans_;
    std::size_t lastPlan_ = 0;   // the one planFor gave last
    const Precheck* precheck_ = nullptr;
};

} // namespace tds::validator
