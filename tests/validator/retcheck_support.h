#pragma once
// Statement files of the older fixed-width formats built in the tests from
// the formats' field lists, and the response, PAN report and upload texts a
// run must write, built from their row formats.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>
#include <QDate>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "validator/CValidationSession.h"

namespace rc {

// A field: its width and whether it is numeric (zero-filled) or text.
struct W {
    int width;
    bool number = false;
};
inline W n(int w) { return {w, true}; }
inline W t(int w) { return {w, false}; }

// One record of a layout given as its field widths; fields numbered from 1.
class Record {
public:
    Record(std::initializer_list<W> fields) : fields_(fields) {
        for (const W& f : fields_) {
            starts_.push_back(int(text_.size()));
            text_.append(std::size_t(f.width), f.number ? '0' : ' ');
        }
    }
    Record(std::vector<W> fields) : fields_(std::move(fields)) {
        for (const W& f : fields_) {
            starts_.push_back(int(text_.size()));
            text_.append(std::size_t(f.width), f.number ? '0' : ' ');
        }
    }
    // Numbers right-aligned and zero-filled, texts left-aligned; a value
    // wider than the field is a fault of the test.
    Record& set(int field, const std::string& value) {
        const W& f = fields_.at(std::size_t(field - 1));
        EXPECT_LE(int(value.size()), f.width) << "field " << field << " value " << value;
        std::string v = value;
        if (int(v.size()) < f.width) {
            if (f.number) v.insert(0, std::size_t(f.width) - v.size(), '0');
            else v.append(std::size_t(f.width) - v.size(), ' ');
        }
        text_.replace(std::size_t(starts_[std::size_t(field - 1)]), std::size_t(f.width), v.substr(0, std::size_t(f.width)));
        return *this;
    }
    Record& set(int field, long long value) { return set(field, std::to_string(value)); }
    int column(int field) const { return starts_.at(std::size_t(field - 1)) + 1; }
    const std::string& text() const { return text_; }
    std::size_t size() const { return text_.size(); }

private:
    std::vector<W> fields_;
    std::vector<int> starts_;
    std::string text_;
};

// Lines of a statement file, numbered 1, 2, ... in columns 1-9 as added.
class File {
public:
    File& add(const Record& r) { return addRaw(r.text()); }
    // A line as it stands, but for its line number.
    File& addRaw(std::string line) {
        char num[16];
        std::snprintf(num, sizeof num, "%09d", int(lines.size()) + 1);
        if (line.size() >= 9) line.replace(0, 9, num);
        lines.push_back(line);
        return *this;
    }
    std::string text() const {
        std::string s;
        for (const std::string& l : lines) s += l + "\r\n";
        return s;
    }
    std::vector<std::string> lines;
};

// ---- Response file texts -------------------------------------------------

inline std::string padLeft(const std::string& s, std::size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}
inline const char* kDash = "|-----------------------|-----------|-------------|------------------------------------------";
inline std::string responseHead() {
    return std::string(kDash) + "\r\n" + "|    Record             |   Line    |   Error     |\tError Description\t\t\t\r\n" +
           "|    Type               |   No      |   Code      |\t\t\t\t\r\n" + kDash + "\r\n";
}
inline std::string row(const std::string& name, const std::string& line, int code, const std::string& message) {
    return "|" + name + "\t|" + padLeft(line, 11) + "|" + padLeft(std::to_string(code), 13) + "|" +
           padLeft(message, 30) + "   \r\n";
}
inline std::string errorResponse(const std::string& rows) { return responseHead() + rows + kDash + "\r\n"; }

inline const std::string FH = "FILE HEADER     ";
inline const std::string BH = "BATCH HEADER    ";
inline const std::string CD = "CHALLAN DETAILS ";
inline const std::string DD = "DEDUCTEE DETAILS";
inline const std::string PD = "PERK DETAILS    ";
inline const std::string UR = "UNKNOWN RECORD  ";

inline std::string lineNo(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%09d", n);
    return b;
}

// The response file of a refused file type: its head and the one block.
inline std::string invalidTypeResponse() {
    return responseHead() + "|" + std::string(96, ' ') + "\r\n|" + std::string(18, ' ') + "Invalid File Type" +
           std::string(60, ' ') + "\r\n|-----------------------|-----------|-----------------------------------------------------------\r\n";
}
// Its box names the types the run checks on its day.
inline QString invalidTypeMessage(QDate today) {
    const QString types = today < QDate(2005, 5, 1) ? "NS3, SL3, PN3, PS3, NS1 and SL1" : "NS3, SL3, PN3 and PS3";
    return "Invalid File Type\n\nRetcheck checks statement files of the older fixed-width layouts only, of the file "
           "types " + types + ", named in columns 12 to 14 of the first line. A statement file of the current layout "
           "is not checked here.";
}

// ---- PAN report ----------------------------------------------------------

inline const char* kPanDash = "|-----------|---------------------|--------------------------|";
inline std::string panReport(const std::vector<std::string>& rows) {
    std::string s = std::string(kPanDash) + "\r\n|LINE NUMBER|DEDUCTEE RECORD NO.  |ERROR DESCRIPTION         |\r\n" +
                    kPanDash + "\r\n";
    for (const std::string& r : rows) s += r + "\r\n" + kPanDash + "\r\n";
    return s;
}
inline std::string panRow(int line, int deductee) {
    return "|" + lineNo(line) + "  |" + std::to_string(deductee) + "                    |MISSING/INCORRECT PAN     |";
}
inline const char* kNoPan = "No Missing/Incorrect Pan Present in the file";

// ---- Summary -------------------------------------------------------------

struct Summary {
    std::string name, tan, pan, fy, ay, form;
    double paid = 0, tds = 0, challans = 0;
    long long deductees = 0, challanCount = 0;
};
inline std::string summaryText(const Summary& s) {
    std::string t = "\r\nName of the Deductor  :  " + s.name + "\r\nTAN of the Deductor   :  " + s.tan +
                    "\r\nPAN of the Deductor   :  " + s.pan + "\r\nFinancial Year        :  " + s.fy +
                    "\r\nAssessment Year       :  " + s.ay + "\r\n\r\nSummary Information" +
                    "\r\n|----------|-----------------|-----------------|-----------|-----------|-----------------|" +
                    "\r\n|  Form    |  Total          |  Total          |No Of Ded  |No Of      |Total Amt.of     |" +
                    "\r\n|  Type    |  Amount Paid    |    TDS          |Records    |Challans   |Challans (Rs.)   |" +
                    "\r\n|          |    (Rs.)        |  (Rs.)          |           |           |                 |" +
                    "\r\n|----------|---------------- |-----------------|-----------|-----------|-----------------|";
    char b[256];
    std::snprintf(b, sizeof b, "\r\n|%10s  %14.2f  %14.2f %9lld %9lld        %14.2f", s.form.c_str(), s.paid / 100,
                  s.tds / 100, s.deductees, s.challanCount, s.challans / 100);
    t += b;
    t += "\r\n|----------|-----------------|-----------------|---------- |-----------|-----------------|";
    return t;
}

// ---- Upload file: the documented value functions -------------------------

// Sum of signed byte times column number over the columns not left out,
// as a wrapping 32-bit integer.
inline std::int64_t value(const std::string& s, std::vector<std::pair<int, int>> out = {}) {
    std::uint32_t sum = 0;
    for (int c = 1; c <= int(s.size()); ++c) {
        bool skip = false;
        for (auto [a, b] : out) skip = skip || (c >= a && c <= b);
        if (!skip) sum += std::uint32_t(int(static_cast<signed char>(s[std::size_t(c - 1)])) * c);
    }
    return std::int32_t(sum);
}
inline std::string fmt(std::int64_t v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 20 ? 20 - s.size() : 0, '0') + s;
}
inline const std::string kStamp = "V2.0490000000000";

// The upload text of a valid file: `bhOut` are the batch header's columns
// left out of its own value; `fhOut` the file header's.
inline std::string uploadText(const std::vector<std::string>& lines, std::vector<std::pair<int, int>> fhOut,
                              std::vector<std::pair<int, int>> bhOut) {
    struct Batch {
        std::size_t line;
        std::int64_t a, sum, pos;
        std::string suffix;
    };
    std::vector<Batch> batches;
    std::vector<std::string> out(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int64_t pos = std::int64_t(i) + 1;   // the position weight: the line number
        const std::string& l = lines[i];
        if (i == 0) {
            out[i] = l + "H" + fmt(value(l, fhOut));
        } else if (l.substr(9, 2) == "BH") {
            batches.push_back({i, value(l, bhOut) * pos, 0, pos, l + kStamp});
        } else {
            const std::int64_t v = value(l);
            out[i] = l + "H" + fmt(v);
            batches.back().a += v * pos;
            batches.back().sum += v * pos;
        }
    }
    for (Batch& b : batches) {
        const std::string suffix = b.suffix + "HR" + fmt(b.a);
        const std::int64_t bv = value(suffix);
        out[b.line] = lines[b.line] + kStamp + "HR" + fmt(b.a) + "H" + fmt(bv) + "HF" + fmt(bv * b.pos + b.sum);
    }
    std::string s;
    for (const std::string& l : out) s += l + "\r\n";
    return s;
}

// ---- Running a validation ------------------------------------------------

inline std::string readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}
inline void writeAll(const QString& path, const std::string& s) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(s.data(), qint64(s.size()));
}

struct Outcome {
    int result = 0;
    QStringList messages;
    std::string response, pan, upload;
    bool uploadExists = false, panExists = false, workExists = false;
    // The refusals told while an upload or work file of the run was there.
    QStringList toldBesideFiles;
};

// Runs one validation of `text` in `dir` on the local date `today`.
inline Outcome run(const QTemporaryDir& dir, const std::string& text, QDate today = QDate(2005, 4, 20),
                   const QString& inName = "in.txt") {
    const QString in = dir.filePath(inName), resp = dir.filePath("resp.txt"), up = dir.filePath("up.txt");
    writeAll(in, text);
    Outcome o;
    tds::validator::CValidationSession s(
        [&](const QString& m, tds::validator::CValidationSession::MessageKind kind) {
            o.messages << m;
            if (kind == tds::validator::CValidationSession::MessageKind::Error &&
                (QFile::exists(up) || QFile::exists(dir.filePath("up_t.txt"))))
                o.toldBesideFiles << m;
        },
        [today] { return today; });
    s.SetInputPath(in);
    s.SetResponsePath(resp);
    s.SetUploadPath(up);
    o.result = s.Run();
    o.response = readAll(resp);
    o.pan = readAll(dir.filePath("resp_pan.txt"));
    o.upload = readAll(up);
    o.uploadExists = QFile::exists(up);
    o.panExists = QFile::exists(dir.filePath("resp_pan.txt"));
    o.workExists = QFile::exists(dir.filePath("up_t.txt"));
    return o;
}

} // namespace rc
