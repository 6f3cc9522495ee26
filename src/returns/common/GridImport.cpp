#include "returns/common/GridImport.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/core/settings.h"
#include "platform/core/values.h"
#include "platform/process/process.h"
#include "returns/common/GridTransfer.h"
#include "returns/etds/challan.h"
#include "returns/common/StatementPrints.h"
#include "returns/common/StatementRows.h"
#include "platform/files/importbounds.h"
#include "platform/files/workbook.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "shell/DIZO_Main.h"
#include "shell/DIZO_Validators.h"
#include "shell/WindowHelpers.h"

namespace tds::returns {

using tds::db::Value;

namespace {

// Paints what waits to be painted; clicks and keys wait until the work is
// done.
void repaintWindows() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

// What is wrong with a number or date cell that no column of an import
// takes, or "": a workbook holds no NaN or infinity (a damaged or made-up
// file does), no amount or code reaches 10^15 (beyond the fifteen digits a
// workbook keeps and the amounts hold), and no date lies before 1900 or
// after 9999.
QString unfitCell(const tds::files::Cell& cell) {
    using Type = tds::files::Cell::Type;
    // A formula's error, or a formula without its result, is no value: read
    // as empty it would drop an amount without a word.
    if (cell.type() == Type::Error)
        return cell.errorText().isEmpty()
                   ? QStringLiteral("holds a formula whose result the workbook does not keep: open the workbook in its "
                                    "spreadsheet, let it compute and save it again")
                   : QStringLiteral("holds the error %1 of a formula where a value belongs").arg(cell.errorText());
    if (cell.type() != Type::Number && cell.type() != Type::Date) return QString();
    const double v = cell.toNumber();
    if (std::isnan(v)) return QStringLiteral("holds NaN, which is not a number");
    if (std::isinf(v)) return QStringLiteral("holds an infinite number");
    if (cell.type() == Type::Date) {
        if (v < 0) return QStringLiteral("holds the date serial %1, a day before 1900").arg(v, 0, 'g', 15);
        if (v > 2958465) return QStringLiteral("holds the date serial %1, a day after 9999").arg(v, 0, 'g', 15);
        return QString();
    }
    if (std::fabs(v) >= 1e15 || !Decimal::tryFromDouble(v))
        return QStringLiteral("holds %1, more digits than any column takes").arg(v, 0, 'g', 15);
    return QString();
}

// An amount's decimals beyond the paise, as the statement files refuse
// them: "" or the refusal.
QString beyondPaise(std::optional<Decimal> amount, const QString& shown) {
    if (!amount || amount->units() % (Decimal::kUnit / 100) == 0) return QString();
    return QStringLiteral("holds %1, an amount with more than two decimals").arg(shown);
}

// What is wrong with a text holding a control character (a tab, a line
// break, U+0001, DEL or one of the C1 block), or "".
QString controlCharacter(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return QStringLiteral("holds the control character U+%1, which no column takes")
                .arg(QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper());
    }
    return QString();
}

// Letters and digits alone, in capitals: how headings are compared.
QString headingKey(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c.isLetterOrNumber()) out += c.toUpper();
    return out;
}

// A PAN cell as the imports take it: its trimmed capitals.
QString panOf(const QString& text) { return text.trimmed().toUpper(); }

// A whole number of a number cell, not below `least`.
bool wholeNumber(double v, double least) { return v >= least && v == std::floor(v); }

// Digits alone (a serial number may keep its leading zeros).
bool digitsOnly(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// A code: letters and digits, perhaps joined by - / ( ) inside, no blank.
bool codeText(const QString& text) {
    if (text.isEmpty() || !text.front().isLetterOrNumber()) return false;
    for (const QChar c : text)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'/' && c != u'(' && c != u')') return false;
    return true;
}

// A text amount as people write it, without its digit grouping: commas
// between groups of three ("518,724.18") or the Indian lakhs and crores
// ("5,18,724.18"). Any other text stays as it is (a comma out of place is no
// grouping, and the amount is refused as written).
QString ungrouped(const QString& text) {
    static const QRegularExpression grouped(
        QStringLiteral("^([+-]?)([0-9]{1,3}(?:,[0-9]{3})+|[0-9]{1,2}(?:,[0-9]{2})*,[0-9]{3})([.][0-9]*)?$"));
    const QRegularExpressionMatch m = grouped.match(text);
    if (!m.hasMatch()) return text;
    return m.captured(1) + m.captured(2).remove(u',') + m.captured(3);
}

// A text date as people write it, day first: dd/mm/yyyy, dd-mm-yyyy or
// dd.mm.yyyy (a day or month of one digit too), of a real day.
std::optional<QDate> textDate(const QString& text) {
    static const QRegularExpression dmy(QStringLiteral("^([0-9]{1,2})([/.-])([0-9]{1,2})\\2([0-9]{4})$"));
    const QRegularExpressionMatch m = dmy.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

// The number a cell holds: a number cell's own, or a text that is a plain
// number (digits, perhaps a point and decimals, perhaps grouped by commas)
// with perhaps a sign.
std::optional<double> numberOf(const tds::files::Cell& cell) {
    using Type = tds::files::Cell::Type;
    if (cell.type() == Type::Number) return cell.toNumber();
    if (cell.type() != Type::Text) return std::nullopt;
    QString text = ungrouped(cell.toText().trimmed());
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    Decimal d;
    if (!tds::values::plainNumberValue(text, d)) return std::nullopt;
    const double v = tds::values::numericValueDouble(text);
    return negative ? -v : v;
}

// The amount of a cell that holds a number (numberOf), exactly as written
// where it is a text; nullopt where the decimals cannot hold it.
std::optional<Decimal> amountOf(const tds::files::Cell& cell) {
    if (cell.type() == tds::files::Cell::Type::Number) return Decimal::tryFromDouble(cell.toNumber());
    return Decimal::parse(ungrouped(cell.toText().trimmed()));
}

// What is wrong with a cell of a column of `rule`, or "".
QString brokenRule(const tds::files::Cell& cell, CellRule rule) {
    using Type = tds::files::Cell::Type;
    const QString text = cell.toText().trimmed();
    if (rule == CellRule::Name) return text.isEmpty() ? QStringLiteral("holds no name") : QString();
    // Every other kind may be left empty.
    if (text.isEmpty()) return QString();
    const QString shown = cell.type() == Type::Text ? QStringLiteral("\"%1\"").arg(text) : text;
    const std::optional<double> number = numberOf(cell);
    switch (rule) {
    case CellRule::Text:
    case CellRule::Name: return QString();
    case CellRule::Amount:
        if (number && *number < 0) return QStringLiteral("holds %1, an amount below zero").arg(text);
        if (number) return beyondPaise(amountOf(cell), text);
        return QStringLiteral("holds %1, which is no amount: an amount is a number not below zero").arg(shown);
    case CellRule::SignedAmount:
        if (number) return beyondPaise(amountOf(cell), text);
        return QStringLiteral("holds %1, which is no amount").arg(shown);
    case CellRule::Date:
        if (cell.type() == Type::Date || (cell.type() == Type::Text && textDate(text))) return QString();
        return QStringLiteral("holds %1, which is no date: a date is a date cell or a day, month and year "
                              "(dd/mm/yyyy, dd-mm-yyyy or dd.mm.yyyy)")
            .arg(shown);
    case CellRule::WholeRupees:
        if (number && *number < 0) return QStringLiteral("holds %1, an amount below zero").arg(text);
        if (!number) return QStringLiteral("holds %1, which is no amount: an amount is a number not below zero").arg(shown);
        if (const std::optional<Decimal> a = amountOf(cell); a && a->units() % Decimal::kUnit != 0)
            return QStringLiteral("holds %1, an amount with paise where a challan holds whole rupees (a bank "
                                  "challan and the statement file carry its amounts in rupees): write the rupees "
                                  "the challan shows")
                .arg(text);
        return QString();
    case CellRule::Rate:
        if (number && *number >= 0 && *number <= 100) return QString();
        return QStringLiteral("holds %1, which is no rate: a rate is a percentage from 0 to 100").arg(shown);
    case CellRule::Serial:
        if (cell.type() == Type::Number ? wholeNumber(cell.toNumber(), 1)
                                        : cell.type() == Type::Text && digitsOnly(text) &&
                                              tds::values::numericValue(text) >= Decimal(1))
            return QString();
        return QStringLiteral("holds %1, which is no serial number: a serial number is a whole number from 1")
            .arg(shown);
    case CellRule::Code:
        if (cell.type() == Type::Number ? wholeNumber(cell.toNumber(), 0)
                                        : cell.type() == Type::Text && codeText(text))
            return QString();
        return QStringLiteral("holds %1, which is no code: a code is letters and digits, without a sign or blank")
            .arg(shown);
    case CellRule::Flag: {
        const QString f = text.toUpper();
        if (cell.type() == Type::Text &&
            (f == QLatin1String("Y") || f == QLatin1String("N") || f == QLatin1String("YES") || f == QLatin1String("NO")))
            return QString();
        return QStringLiteral("holds %1, which is no Yes or No: the column takes Y, N, Yes or No").arg(shown);
    }
    case CellRule::Pan: {
        // The fourth letter's holder status is left to the statement's
        // checks: the master holds PANs of every fourth letter.
        const QString pan = panOf(text);
        if (cell.type() == Type::Text &&
            (DIZO_Main::IsValidPAN(pan) || DIZO_Main::IsPanForm(pan, DIZO_Main::PanRule::Component)))
            return QString();
        return QStringLiteral("holds %1, which is no PAN: a PAN is five letters, four digits and a letter "
                              "(XXXXX9999X), or one of PANNOTAVBL, PANAPPLIED, PANINVALID")
            .arg(shown);
    }
    case CellRule::Pin:
        if (DIZO_Main::IsValidPIN(text)) return QString();
        return QStringLiteral("holds %1, which is no PIN code: a PIN code is six digits").arg(shown);
    }
    return QString();
}

} // namespace

SheetColumn sheetColumn(int column, const char* heading, const char* words, CellRule rule) {
    SheetColumn c;
    c.column = column;
    c.heading = QString::fromUtf8(heading);
    for (const QString& w : QString::fromUtf8(words).split(u'|', Qt::SkipEmptyParts)) c.words << headingKey(w);
    c.rule = rule;
    return c;
}

std::vector<SheetColumn> addressSheetColumns(int first) {
    // Templates word them as the address lines' own names.
    const char* words = "ADD|FLAT|DOOR|BLOCK|PREMISES|BUILDING|ROAD|STREET|LANE|AREA|LOCALITY|TOWN|CITY|DISTRICT";
    std::vector<SheetColumn> out;
    for (int i = 0; i < 5; ++i)
        out.push_back(sheetColumn(first + i, QStringLiteral("Address line %1").arg(i + 1).toUtf8().constData(), words));
    return out;
}

const std::vector<SheetColumn>& challanSheetColumns() {
    using R = CellRule;
    using tds::etds::ChallanPart;
    // A bank challan is paid in rupees, and the statement file's challan
    // record carries its tax, surcharge, cess, interest and others in
    // rupees: a figure in paise there would show in the window as one
    // figure and reach the file as another. The fee, and so the total, it
    // carries to the paisa.
    auto part = [](ChallanPart p) { return tds::etds::challanPartInRupees(p) ? R::WholeRupees : R::Amount; };
    static const SheetColumn total = [&] {
        SheetColumn c = sheetColumn(8, "Total Tax Deposit", "TOTAL|DEPOSIT", part(ChallanPart::Total));
        c.sumOf = {2, 3, 4, 5, 6, 7};
        return c;
    }();
    static const std::vector<SheetColumn> columns = {
        sheetColumn(0, "Sr. No.", "SR|SERIAL|SL|CHALLAN", R::Serial),
        sheetColumn(1, "Section Code", "SECTION|COLLECTION|CODE|NATURE", R::Code),
        sheetColumn(2, "TDS", "TDS|TCS|TAX", part(ChallanPart::Tax)),
        sheetColumn(3, "Surcharge", "SURCHARGE", part(ChallanPart::Surcharge)),
        sheetColumn(4, "Education Cess", "CESS", part(ChallanPart::Cess)),
        sheetColumn(5, "Interest", "INTEREST", part(ChallanPart::Interest)),
        sheetColumn(6, "Fee", "FEE", part(ChallanPart::Fee)),
        sheetColumn(7, "Others", "OTHER", part(ChallanPart::Others)),
        total,
        sheetColumn(9, "Cheque / DD No.", "CHEQUE|CHQ|DD", R::Code),
        sheetColumn(10, "BSR Code", "BSR|BRANCH|BANK", R::Code),
        sheetColumn(11, "Date on which Tax Deposited", "DATE", R::Date),
        sheetColumn(12, "Challan No.", "CHALLAN|VOUCHER|SERIAL", R::Code),
        sheetColumn(13, "TDS deposited by Book Entry", "BOOK", R::Flag),
        sheetColumn(14, "Receipt No of 24G", "24G|RECEIPT|BAMS", R::Code),
        sheetColumn(15, "DDO Sequence No", "DDO|SEQUENCE", R::Code),
        sheetColumn(16, "Minor Head of Challan", "MINOR|HEAD", R::Code),
        sheetColumn(17, "Remarks", "REMARK"),
        sheetColumn(18, "Bank Cheque Date", "DATE", R::Date),
        sheetColumn(19, "Bank Name", "BANK"),
        sheetColumn(20, "Type of Tax Applicable", "TYPE|APPLICABLE|TAX", R::Code),
    };
    return columns;
}

QString sheetPan(const tds::files::Sheet& sheet, int row, int col) { return panOf(sheetText(sheet, row, col)).left(10); }

std::vector<SheetColumn> kindColumns(int from, int to, const std::function<CellRule(int column)>& kindOf) {
    std::vector<SheetColumn> out;
    for (int c = from; c < to; ++c) {
        SheetColumn col;
        col.column = c;
        col.heading = tds::files::columnLetters(c);
        col.rule = kindOf(c);
        out.push_back(std::move(col));
    }
    return out;
}

QString sheetText(const tds::files::Sheet& sheet, int row, int col, int length) {
    const QString t = sheet.cell(row, col).toText().trimmed();
    return length < 0 ? t : t.left(length);
}

int firstEmptyRow(const tds::ui::FlexGrid* grid, const std::vector<int>& keyColumns) {
    for (int r = 1; r < grid->Rows(); ++r) {
        bool empty = true;
        for (int c : keyColumns)
            if (!grid->TextMatrix(r, c).trimmed().isEmpty()) { empty = false; break; }
        if (empty) return r;
    }
    return grid->Rows();
}

void insertRows(tds::ui::FlexGrid* grid, int at, const std::vector<QStringList>& rows, bool keepBlankRow) {
    const bool hadEmptyRow = at < grid->Rows();
    const int cols = grid->Cols();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = at + int(i);
        grid->addItem(QString(), r);
        for (int c = 0; c < cols && c < rows[i].size(); ++c)
            if (!rows[i][c].isEmpty()) grid->setTextMatrix(r, c, rows[i][c]);
    }
    if (keepBlankRow && !hadEmptyRow && !rows.empty()) grid->addItem(QString());
}

int rowsHeld(const tds::ui::FlexGrid* grid, const std::vector<int>& keyColumns) {
    int held = 0;
    for (int r = 1; r < grid->Rows(); ++r)
        for (int c : keyColumns)
            if (!grid->TextMatrix(r, c).trimmed().isEmpty()) {
                ++held;
                break;
            }
    return held;
}

namespace {

// Whether a cell fills its row: a value, or a formula without one. A zero
// number does not (a template's formulas leave zeros in the rows it has not
// used yet), so a row of zeros and blanks is a blank row.
bool filled(const tds::files::Cell& cell) {
    using Type = tds::files::Cell::Type;
    if (cell.type() == Type::Error) return true;
    if (cell.type() == Type::Number && cell.toNumber() == 0) return false;
    return !cell.toText().trimmed().isEmpty();
}

// How many of the layout's headed columns row `r` heads as the layout
// does, counted from the left up to the first it does not.
int headingsMatched(const tds::files::Sheet& sheet, int r, const std::vector<SheetColumn>& layout) {
    int matched = 0;
    for (const SheetColumn& col : layout) {
        if (col.words.isEmpty()) continue;
        const QString key = headingKey(sheet.cell(r, col.column).toText());
        if (!std::any_of(col.words.begin(), col.words.end(), [&key](const QString& w) { return key.contains(w); }))
            return matched;
        ++matched;
    }
    return matched;
}

// How many of the sheet's first rows may stand above its headings (a
// title, the client's name, a blank row).
constexpr int kHeadingRowsSought = 10;

// The rows of a sheet to be read, checked whole: the heading row is found
// among the sheet's first rows and held against the layout, every row
// below it to the sheet's last is read (a wholly blank row passed over, a
// row filled in part refused), and every cell is checked against its
// column's kind. Throws naming the file, the sheet, the row and the column.
// An amount cell reaches the grid as a typed amount shows, "#0.00"
// ("10000", "+10000" and "10,000" all 10000.00), a text date as dd/mm/yyyy:
// `taken` receives the sheet with them so written.
SheetRows checkedRows(const tds::files::Sheet& read, const SheetImport& import, const QString& file,
                      std::optional<tds::files::Sheet>& taken) {
    auto refuse = [&](const QString& where) {
        QString text = file.isEmpty()
                           ? QStringLiteral("The workbook cannot be imported: %1. Nothing has been imported.").arg(where)
                           : QStringLiteral("The workbook %1 cannot be imported: %2. Nothing has been imported.")
                                 .arg(QDir::toNativeSeparators(file), where);
        return std::runtime_error(text.toStdString());
    };
    auto cellName = [&read](int r, int c) {
        return QStringLiteral("the sheet \"%1\", row %2, column %3 (%4)")
            .arg(read.name, QString::number(r + 1), QString::number(c + 1),
                 tds::files::columnLetters(c) + QString::number(r + 1));
    };

    // A sheet of another layout is refused at its heading row, at its first
    // column of another heading: its rows would land in the wrong columns.
    std::vector<SheetColumn> layout = import.columns;
    if (import.sheetColumns)
        for (SheetColumn& c : import.sheetColumns(read)) layout.push_back(std::move(c));
    std::sort(layout.begin(), layout.end(), [](const SheetColumn& a, const SheetColumn& b) { return a.column < b.column; });
    std::vector<const SheetColumn*> headed;
    for (const SheetColumn& c : layout)
        if (!c.words.isEmpty()) headed.push_back(&c);

    // The heading row: the first of the sheet's first rows that heads every
    // column as the layout does; else the one that heads the most, whose
    // first column of another heading is named.
    SheetRows found;
    {
        int best = 0, bestMatched = -1;
        const int sought = std::min(read.rowCount(), kHeadingRowsSought);
        for (int r = 0; r < sought; ++r) {
            const int matched = headingsMatched(read, r, layout);
            if (matched > bestMatched) {
                best = r;
                bestMatched = matched;
            }
            if (matched == int(headed.size())) break;
        }
        found.headingRow = best;
        if (bestMatched >= 0 && bestMatched < int(headed.size())) {
            const SheetColumn& col = *headed[size_t(bestMatched)];
            const int h = best;
            const QString head = read.cell(h, col.column).toText().trimmed();
            const QString letters = tds::files::columnLetters(col.column);
            const QString at = letters + QString::number(h + 1);
            // A column left out moves the ones after it to the left: the
            // heading found is then the next column's.
            // Told so when the next two headings both stand one column to
            // the left of their place.
            auto headsAs = [&](size_t i, int column) {
                if (i >= headed.size()) return true;
                const SheetColumn& other = *headed[i];
                const QString key = headingKey(read.cell(h, column).toText());
                return other.column == column + 1 && !key.isEmpty() &&
                       std::any_of(other.words.begin(), other.words.end(),
                                   [&key](const QString& w) { return key.contains(w); });
            };
            const size_t i = size_t(bestMatched);
            const bool nextHere = i + 1 < headed.size() && headsAs(i + 1, col.column) &&
                                  (i + 2 >= headed.size() || headed[i + 2]->column != col.column + 2 ||
                                   headsAs(i + 2, col.column + 1));
            QString why;
            if (nextHere)
                why = QStringLiteral("the sheet \"%1\" lacks the column \"%2\" (column %3 of the layout): %4 is headed "
                                     "\"%5\", the layout's next column")
                          .arg(read.name, col.heading, letters, at, head);
            else
                why = QStringLiteral("the sheet \"%1\" is not in the layout this import reads: column %2 (%3) %4 where "
                                     "the layout has \"%5\"")
                          .arg(read.name, letters, at,
                               head.isEmpty() ? QStringLiteral("has no heading")
                                              : QStringLiteral("is headed \"%1\"").arg(head),
                               col.heading);
            throw refuse(import.layoutCommand ? why + QStringLiteral(". ") + layoutWorkbookAdvice().chopped(1) : why);
        }
    }

    // Every row below the headings to the sheet's last: a wholly blank row
    // is passed over; a row with cells filled but none in the column every
    // row fills is refused naming its cells.
    for (int r = found.headingRow + 1; r < read.rowCount(); ++r) {
        ++found.held;
        const std::vector<tds::files::Cell>& cells = read.rows[size_t(r)];
        std::vector<int> held;
        for (size_t c = 0; c < cells.size(); ++c)
            if (filled(cells[c])) held.push_back(int(c));
        if (held.empty()) {
            ++found.blank;
            continue;
        }
        if (!filled(read.cell(r, import.rowKey))) {
            QStringList names;
            for (size_t i = 0; i < held.size() && i < 6; ++i)
                names << tds::files::columnLetters(held[i]) + QString::number(r + 1);
            QString list = names.join(QStringLiteral(", "));
            if (held.size() > size_t(names.size())) list += QStringLiteral(" and %1 more").arg(held.size() - size_t(names.size()));
            const QString key = tds::files::columnLetters(import.rowKey);
            throw refuse(QStringLiteral("the sheet \"%1\", row %2 is filled in part: it holds %3 but nothing in column %4 "
                                        "(%4%2), which every row fills; fill in column %4 or clear the row")
                             .arg(read.name, QString::number(r + 1), list, key));
        }
        found.rows.push_back(r);
    }

    auto take = [&](int r, size_t c, const tds::files::Cell& cell) {
        if (!taken) taken = read;
        taken->rows[size_t(r)][c] = cell;
    };
    auto at = [&](int r, int c) -> const tds::files::Cell& { return (taken ? *taken : read).cell(r, c); };
    // A text the grid export wrote after an apostrophe (one a spreadsheet
    // would take for a formula) is taken without it, and checked so.
    for (int r : found.rows)
        for (size_t c = 0; c < read.rows[size_t(r)].size(); ++c) {
            const tds::files::Cell& cell = read.rows[size_t(r)][c];
            if (cell.type() != tds::files::Cell::Type::Text) continue;
            const QString text = cell.toText();
            const QString imported = importedCell(text);
            if (imported.size() != text.size()) take(r, c, tds::files::Cell::text(imported));
        }

    // Every cell of the rows to be read is checked before the first of them
    // is built.
    for (int r : found.rows) {
        const size_t width = read.rows[size_t(r)].size();
        for (size_t c = 0; c < width; ++c) {
            const tds::files::Cell& cell = at(r, int(c));
            QString why = unfitCell(cell);
            if (why.isEmpty() && cell.type() == tds::files::Cell::Type::Text) why = controlCharacter(cell.toText());
            if (!why.isEmpty()) throw refuse(cellName(r, int(c)) + QLatin1Char(' ') + why);
        }
        for (const SheetColumn& col : layout) {
            const tds::files::Cell cell = at(r, col.column);
            const QString why = brokenRule(cell, col.rule);
            if (!why.isEmpty()) throw refuse(cellName(r, col.column) + QLatin1Char(' ') + why);
            if (cell.toText().trimmed().isEmpty()) continue;
            if (col.rule == CellRule::Date && cell.type() == tds::files::Cell::Type::Text) {
                if (const std::optional<QDate> d = textDate(cell.toText()))
                    take(r, size_t(col.column), tds::files::Cell::text(tds::values::formatDmy(*d)));
                continue;
            }
            if (col.rule != CellRule::Amount && col.rule != CellRule::SignedAmount && col.rule != CellRule::WholeRupees)
                continue;
            const std::optional<Decimal> amount = amountOf(cell);
            if (!amount) continue;
            take(r, size_t(col.column), tds::files::Cell::text(tds::values::formatAmount(*amount)));
        }
        // A total is its parts' sum: the windows and the statement file
        // show the sum, so a total of another figure would be changed.
        for (const SheetColumn& col : layout) {
            if (col.sumOf.empty() || at(r, col.column).toText().trimmed().isEmpty()) continue;
            Decimal sum;
            QStringList parts;
            for (int part : col.sumOf) {
                sum += tds::values::numericValue(at(r, part).toText());
                parts << tds::files::columnLetters(part) + QString::number(r + 1);
            }
            const Decimal total = tds::values::numericValue(at(r, col.column).toText());
            if (total == sum) continue;
            throw refuse(cellName(r, col.column) +
                         QStringLiteral(" holds %1, but its parts (%2) add up to %3, the figure the statement shows: "
                                        "write their sum or mend the parts")
                             .arg(tds::values::formatAmount(total), parts.join(QStringLiteral(", ")),
                                  tds::values::formatAmount(sum)));
        }
    }
    return found;
}

// The grid rows of the checked rows, built inside one transaction.
std::vector<QStringList> builtRows(tds::db::Connection& conn, const tds::files::Sheet& sheet, const SheetRows& found,
                                   const SheetImport& import,
                                   const std::function<QStringList(const tds::files::Sheet&, int)>& buildRow) {
    const int total = int(found.rows.size());
    std::vector<QStringList> rows;
    rows.reserve(size_t(total));
    tds::db::Transaction t(conn);
    QElapsedTimer painted;
    painted.start();
    for (int r : found.rows) {
        rows.push_back(buildRow(sheet, r));
        if (import.progress) import.progress(int(rows.size()), total);
        if (painted.elapsed() >= 100) {
            repaintWindows();
            painted.restart();
        }
    }
    t.commit();
    return rows;
}

// "1 row", "12 rows".
QString plainRows(qsizetype n) { return QStringLiteral("%1 row%2").arg(n).arg(QLatin1String(n == 1 ? "" : "s")); }

// The day of a date cell, or of a text date as the check has written it.
std::optional<QDate> dayOf(const tds::files::Cell& cell) {
    if (cell.type() == tds::files::Cell::Type::Date) return cell.toDate();
    if (cell.type() == tds::files::Cell::Type::Text) return tds::values::parseDmy(cell.toText());
    return std::nullopt;
}

// The question before rows dated outside the statement's period are added,
// or "" when none is.
QString outsidePeriodQuestion(const tds::files::Sheet& sheet, const SheetRows& found, const SheetImport& import) {
    const SheetImport::Period& p = import.period;
    if (p.columns.empty() || !p.from.isValid() || !p.to.isValid()) return QString();
    QStringList named;
    int outside = 0;
    for (int r : found.rows)
        for (int c : p.columns) {
            const std::optional<QDate> d = dayOf(sheet.cell(r, c));
            if (!d || (*d >= p.from && *d <= p.to)) continue;
            if (++outside <= 10)
                named << QStringLiteral("row %1 (%2%1: %3)")
                             .arg(QString::number(r + 1), tds::files::columnLetters(c), tds::values::formatDmy(*d));
            break;
        }
    if (outside == 0) return QString();
    QString list = named.join(QStringLiteral(", "));
    if (outside > named.size()) list += QStringLiteral(" and %1 more").arg(outside - named.size());
    return QStringLiteral("%1 of the sheet \"%2\" %3 dated outside %4 (%5 to %6): %7.\r\n\r\n"
                          "Do you want to import them into this statement all the same?")
        .arg(plainRows(outside), sheet.name, outside == 1 ? QStringLiteral("is") : QStringLiteral("are"), p.called,
             tds::values::formatDmy(p.from), tds::values::formatDmy(p.to), list);
}

} // namespace

QString importedText(const SheetRows& found, const QString& rowsCalled, const QString& fileName) {
    QString text = QStringLiteral("%1 imported from %2.")
                       .arg(rowsText(qsizetype(found.rows.size()), rowsCalled.isEmpty() ? QStringLiteral("sheet") : rowsCalled),
                            fileName);
    if (found.blank > 0)
        text += QStringLiteral(" The sheet held %1 below its headings: %2 taken, %3 wholly blank passed over.")
                    .arg(plainRows(found.held), QString::number(found.rows.size()),
                         QString::number(found.blank));
    return text;
}

SheetImport::Period statementPeriod(int yearEnd, int quarterNo, std::vector<int> columns, bool deposits) {
    SheetImport::Period p;
    const QuarterPeriod q = quarterPeriod(yearEnd, quarterNo - 1);
    const std::optional<QDate> from = tds::values::parseDmy(q.from), to = tds::values::parseDmy(q.to);
    if (!from || !to) return p;
    p.from = *from;
    p.to = deposits ? to->addMonths(1).addDays(1 - to->addMonths(1).day()).addMonths(1).addDays(-1) : *to;
    p.called = QStringLiteral("the %1 of %2").arg(quarterCaption(quarterNo), financialYearText(yearEnd));
    p.columns = std::move(columns);
    return p;
}

int importSheetRows(QWidget* parent, tds::ui::FlexGrid* grid, const SheetImport& import,
                    const std::function<QStringList(const tds::files::Sheet&, int)>& buildRow) {
    BusyPointer busy;
    // The filter names the old format; the reader takes both by content.
    const QString path = tds::ui::openFileDialog(QStringLiteral("Open"), QStringLiteral("Excel Files|*.xls;*.xlsx"),
                                                 QString(), QString(), parent)
                             .trimmed();
    if (path.isEmpty()) return -1;
    if (import.reading) import.reading();
    // The window under the file dialog is painted again before the work.
    repaintWindows();
    const tds::files::Workbook book = tds::files::Workbook::read(path);
    if (import.layoutCommand && !book.sheet(import.sheetName)) {
        try {
            (void)book.requireSheet(import.sheetName);
        } catch (const std::exception& e) {
            throw std::runtime_error((QString::fromUtf8(e.what()) + QLatin1Char(' ') + layoutWorkbookAdvice()).toStdString());
        }
    }
    const tds::files::Sheet& read = book.requireSheet(import.sheetName);
    std::optional<tds::files::Sheet> taken;
    const SheetRows found = checkedRows(read, import, path, taken);
    const tds::files::Sheet& sheet = taken ? *taken : read;
    auto ask = [&](const QString& question) {
        QApplication::restoreOverrideCursor();
        const tds::ui::MsgResult answer = tds::ui::msgBox(question, tds::ui::MsgButtons::YesNo, tds::ui::MsgIcon::Question,
                                                          QString(), parent, tds::ui::MsgResult::No);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        return answer == tds::ui::MsgResult::Yes;
    };
    // Rows dated outside the statement's period are added only when the
    // user says so, as they are named.
    if (const QString q = outsidePeriodQuestion(sheet, found, import); !q.isEmpty() && !ask(q)) return -1;
    // Rows the statement holds already are added to only when the user says
    // so: a workbook imported twice would double the statement.
    const int held = rowsHeld(grid, import.keyColumns);
    if (import.statement && held > 0 && !found.rows.empty() &&
        !ask(addRowsQuestion(*import.statement, import.rowsCalled, held, qsizetype(found.rows.size()))))
        return -1;
    if (import.beforeAdding && !import.beforeAdding()) return -1;
    const std::vector<QStringList> rows = builtRows(DIZO_Main::Connection(), sheet, found, import, buildRow);
    insertRows(grid, firstEmptyRow(grid, import.keyColumns), rows, import.keepBlankRow);
    DIZO_Main::TellDone(importedText(found, import.rowsCalled, QFileInfo(path).fileName()));
    return int(rows.size());
}

std::vector<QStringList> buildSheetRows(tds::db::Connection& conn, const tds::files::Sheet& sheet,
                                        const SheetImport& import,
                                        const std::function<QStringList(const tds::files::Sheet&, int)>& buildRow,
                                        const QString& file) {
    std::optional<tds::files::Sheet> taken;
    const SheetRows found = checkedRows(sheet, import, file, taken);
    return builtRows(conn, taken ? *taken : sheet, found, import, buildRow);
}

tds::files::Cell exportedSheetCell(const QString& textIn, CellRule rule) {
    const QString text = textIn.trimmed();
    if (text.isEmpty()) return tds::files::Cell();
    // A cell's own tabs and line breaks become blanks, as the import takes
    // no control character.
    QString plain = textIn;
    for (QChar& ch : plain)
        if (ch == u'\t' || ch == u'\r' || ch == u'\n') ch = u' ';
    if (rule == CellRule::Amount || rule == CellRule::SignedAmount || rule == CellRule::WholeRupees) {
        if (const std::optional<Decimal> d = Decimal::parse(text)) return tds::files::Cell::number(d->toDouble());
    }
    if (rule == CellRule::Date)
        if (const std::optional<QDate> d = tds::values::parseDmy(text)) return tds::files::Cell::date(*d);
    return tds::files::Cell::text(exportedCell(plain));
}

CellRule ruleOf(const std::vector<SheetColumn>& columns, int column) {
    for (const SheetColumn& c : columns)
        if (c.column == column) return c.rule;
    return CellRule::Text;
}

std::vector<tds::files::Cell> layoutHeadingRow(const SheetImport& import, int width) {
    std::vector<tds::files::Cell> row;
    for (int c = 0; c < width; ++c) {
        QString heading = tds::files::columnLetters(c);
        for (const SheetColumn& col : import.columns)
            if (col.column == c && !col.heading.isEmpty()) heading = col.heading;
        row.push_back(tds::files::Cell::text(heading));
    }
    return row;
}

tds::files::Sheet gridSheet(const tds::ui::FlexGrid& grid, const SheetImport& import, const GridSheetPlan& plan) {
    const int width = plan.width;
    std::function<CellRule(int)> ruleAt = plan.ruleAt;
    if (!ruleAt) {
        // The layout's kinds, and those of the columns the import settles by
        // the sheet (as wide as the one written, under its headings).
        std::vector<SheetColumn> columns = import.columns;
        if (import.sheetColumns) {
            tds::files::Sheet shape;
            shape.rows.push_back(layoutHeadingRow(import, width));
            for (SheetColumn& c : import.sheetColumns(shape)) columns.push_back(std::move(c));
        }
        ruleAt = [columns = std::move(columns)](int s) { return ruleOf(columns, s); };
    }
    tds::files::Sheet sheet;
    sheet.name = import.sheetName;
    std::vector<tds::files::Cell> head;
    if (!plan.headings.empty()) {
        for (int s = 0; s < width; ++s)
            head.push_back(tds::files::Cell::text(s < int(plan.headings.size()) ? plan.headings[size_t(s)] : QString()));
    } else {
        head = layoutHeadingRow(import, width);
        // Columns the layout does not head are headed by their grid column.
        for (const auto& [s, c] : plan.placed)
            if (s >= 0 && s < width && head[size_t(s)].toText() == tds::files::columnLetters(s))
                head[size_t(s)] = tds::files::Cell::text(grid.TextMatrix(0, c).simplified());
    }
    sheet.rows.push_back(std::move(head));
    for (int r = 1; r < grid.Rows(); ++r) {
        bool held = false;
        for (int c : import.keyColumns) held = held || !grid.TextMatrix(r, c).trimmed().isEmpty();
        if (!held) continue;
        std::vector<tds::files::Cell> row(static_cast<size_t>(width));
        auto put = [&](int s, const QString& text) {
            if (s >= 0 && s < width) row[size_t(s)] = exportedSheetCell(text, ruleAt(s));
        };
        for (const auto& [s, c] : plan.placed) put(s, grid.TextMatrix(r, c));
        if (plan.more) plan.more(r, put);
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

namespace {

// A row as a workbook reader gives it back: empty texts are empty cells,
// and the empty cells at its end are not there.
std::vector<tds::files::Cell> asRead(std::vector<tds::files::Cell> row) {
    for (tds::files::Cell& c : row)
        if (c.type() == tds::files::Cell::Type::Text && c.toText().isEmpty()) c = tds::files::Cell();
    while (!row.empty() && row.back().isEmpty()) row.pop_back();
    return row;
}

bool sameCell(const tds::files::Cell& a, const tds::files::Cell& b) {
    using Type = tds::files::Cell::Type;
    if (a.type() != b.type()) return false;
    if (a.type() == Type::Number || a.type() == Type::Date)
        return Decimal::tryFromDouble(a.toNumber()) == Decimal::tryFromDouble(b.toNumber());
    return a.toText() == b.toText();
}

} // namespace

QString exportSheet(QWidget* parent, const QString& defaultName, const tds::files::Sheet& sheetIn, const SheetImport& import,
                    const QString& doneText) {
    const QString dir = tds::settings::programDir();
    const QString chosen = tds::ui::saveFileDialog(QStringLiteral("Export Excel"), QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx"),
                                                   dir + QLatin1Char('/') + defaultName, dir, parent);
    if (chosen.trimmed().isEmpty()) return QString();
    const QString path = withEnding(chosen, QStringLiteral("xlsx"));
    if (path != chosen) {
        // The dialog asked about the name typed; a file under the name
        // written is replaced only when the user says so.
        if (QFileInfo::exists(path) &&
            tds::ui::msgBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path)),
                            tds::ui::MsgButtons::YesNo, tds::ui::MsgIcon::Exclamation, QStringLiteral("Export Excel"),
                            parent, tds::ui::MsgResult::No) != tds::ui::MsgResult::Yes)
            return QString();
    }
    tds::files::Sheet sheet = sheetIn;
    sheet.name = import.sheetName;
    auto fail = [&](const QString& why) {
        tds::ui::msgBox(QStringLiteral("The grid could not be exported to %1.\n%2").arg(QDir::toNativeSeparators(path), why),
                        tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, QString(), parent);
        return QString();
    };
    bool written = false;
    try {
        // What the import would refuse is not written: the file is to come
        // back in.
        std::optional<tds::files::Sheet> taken;
        checkedRows(sheet, import, QString(), taken);
        tds::files::writeXlsx(path, {sheet});
        written = true;
        const tds::files::Workbook back = tds::files::Workbook::read(path);
        const tds::files::Sheet& read = back.requireSheet(sheet.name);
        bool same = read.rowCount() <= sheet.rowCount();
        for (int r = 0; same && r < sheet.rowCount(); ++r) {
            const std::vector<tds::files::Cell> want = asRead(sheet.rows[size_t(r)]);
            const std::vector<tds::files::Cell> got = r < read.rowCount() ? asRead(read.rows[size_t(r)]) : std::vector<tds::files::Cell>{};
            same = want.size() == got.size() && std::equal(want.begin(), want.end(), got.begin(), sameCell);
        }
        if (!same) {
            QFile::remove(path);
            return fail(QStringLiteral("The workbook written did not read back as the grid: no file has been kept."));
        }
    } catch (const std::exception& e) {
        // A workbook that could not be read back is not kept.
        if (written) QFile::remove(path);
        return fail(QString::fromUtf8(e.what()) + (written ? QStringLiteral(" No file has been kept.") : QString()));
    }
    DIZO_Main::TellDone((doneText.isEmpty() ? QStringLiteral("The grid was written to %1.") : doneText)
                            .arg(QDir::toNativeSeparators(path)));
    tds::process::openDocument(path);
    return path;
}

QString layoutWorkbookCommand() { return QStringLiteral("Empty Workbook"); }

QString layoutWorkbookAdvice() {
    return QStringLiteral("The command \"%1\" beside the import writes a workbook of the layout it reads (its sheet, "
                          "the headings in row 1 and an example row) to fill in.")
        .arg(layoutWorkbookCommand());
}

namespace {
// The example text of a column of `rule`, the date given.
QString exampleText(CellRule rule, const QDate& date) {
    switch (rule) {
    case CellRule::Text: return QStringLiteral("Example");
    case CellRule::Name: return QStringLiteral("Example Name");
    case CellRule::Amount:
    case CellRule::SignedAmount:
    case CellRule::WholeRupees: return QStringLiteral("1000.00");
    case CellRule::Date: return date.toString(QStringLiteral("dd/MM/yyyy"));
    case CellRule::Rate: return QStringLiteral("10");
    case CellRule::Serial: return QStringLiteral("1");
    case CellRule::Code: return QStringLiteral("1");
    case CellRule::Flag: return QStringLiteral("N");
    case CellRule::Pan: return QStringLiteral("ABCPK1234Q");
    case CellRule::Pin: return QStringLiteral("400001");
    }
    return QString();
}
} // namespace

tds::files::Sheet layoutSheet(const SheetImport& import, const LayoutWorkbook& layout) {
    const int width = layout.width;
    tds::files::Sheet sheet;
    sheet.name = import.sheetName;
    std::vector<tds::files::Cell> head = layoutHeadingRow(import, width);
    for (const auto& [column, heading] : layout.headings)
        if (column >= 0 && column < width && head[size_t(column)].toText() == tds::files::columnLetters(column))
            head[size_t(column)] = tds::files::Cell::text(heading);
    sheet.rows.push_back(std::move(head));
    // The columns the import reads from a sheet of these headings: its
    // layout's and those the sheet settles.
    std::vector<SheetColumn> columns = import.columns;
    if (import.sheetColumns)
        for (SheetColumn& c : import.sheetColumns(sheet)) columns.push_back(std::move(c));
    const QDate date = layout.date.isValid()           ? layout.date
                       : import.period.from.isValid() ? import.period.from
                                                       : QDate::currentDate();
    std::map<int, QString> text;
    for (const SheetColumn& c : columns)
        if (c.column < width && c.sumOf.empty()) text[c.column] = exampleText(c.rule, date);
    for (const auto& [column, value] : layout.example) text[column] = value;
    // A total is the sum of its parts as given.
    for (const SheetColumn& c : columns) {
        if (c.sumOf.empty() || layout.example.count(c.column)) continue;
        Decimal sum;
        for (int part : c.sumOf) sum += tds::values::numericValue(text[part]);
        text[c.column] = tds::values::formatAmount(sum);
    }
    std::vector<tds::files::Cell> row(static_cast<size_t>(width));
    for (const auto& [column, value] : text)
        if (column >= 0 && column < width) row[size_t(column)] = exportedSheetCell(value, ruleOf(columns, column));
    sheet.rows.push_back(std::move(row));
    return sheet;
}

QString writeLayoutWorkbook(QWidget* parent, const SheetImport& import, const LayoutWorkbook& layout) {
    return exportSheet(parent, layout.fileName, layoutSheet(import, layout), import,
                       QStringLiteral("A workbook of the import's layout (the sheet \"%1\", its headings and an "
                                      "example row) was written to %2.")
                           .arg(import.sheetName, QStringLiteral("%1")));
}

namespace {

// A PAN of the ten-character form: one person. A status word
// (PANNOTAVBL, PANAPPLIED, ...) stands for many who have none, and names
// nobody by itself.
bool namesOnePerson(const QString& pan) {
    if (pan.size() != 10) return false;
    for (int i = 0; i < 10; ++i) {
        const QChar c = pan[i];
        const bool letter = i < 5 || i == 9;
        if (letter ? !(c >= u'A' && c <= u'Z') : !(c >= u'0' && c <= u'9')) return false;
    }
    return true;
}

// SQLite's UPPER and TRIM: ASCII letters only, blanks only.
QString sqlUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return out;
}
QString sqlTrim(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ') ++from;
    while (to > from && text[to - 1] == u' ') --to;
    return text.mid(from, to - from);
}

} // namespace

DeducteeIndex::DeducteeIndex(tds::db::Connection& conn, int drCode, int groupCode, bool includeGroup)
    : drCode_(drCode), groupCode_(groupCode), includeGroup_(includeGroup && groupCode != 0) {
    QString sql = QStringLiteral("SELECT DeCode, PAN, DName, Ded_Category, DrCode FROM DEDUCTEE_MASTER WHERE ");
    tds::db::Params p{Value(drCode)};
    if (includeGroup_) {
        sql += QStringLiteral("(DrCode = ? OR GCODE = ?)");
        p.push_back(Value(groupCode));
    } else {
        sql += QStringLiteral("DrCode = ?");
    }
    conn.forEachRow(sql, p, [&](const tds::db::RowView& row) {
        if (row.isNull(1)) return;
        add(row.text(1), {row.toInt64(0), sqlUpper(sqlTrim(row.text(2))), !row.isNull(4) && row.toDecimal(4) == Decimal(drCode_),
                          row.text(3)});
    });
}

void DeducteeIndex::add(const QString& pan, Entry e) {
    byCode_[e.code] = entries_.size();
    byPan_[sqlUpper(pan)].push_back(entries_.size());
    entries_.push_back(std::move(e));
}

FoundDeductee DeducteeIndex::find(const DeducteeMatch& m) const {
    const QString pan = m.pan.trimmed().toUpper();
    if (pan.isEmpty() || (!m.byName && !namesOnePerson(pan))) return {};
    auto it = byPan_.find(pan);
    if (it == byPan_.end()) return {};
    const QString name = m.name.trimmed().toUpper();
    const Entry* best = nullptr;
    for (std::size_t i : it->second) {
        const Entry& e = entries_[i];
        if (m.byName && e.name != name) continue;
        if (!includeGroup_ && !e.own) continue;
        // The deductor's own deductee before one of another member, then
        // the lowest code.
        if (!best || (includeGroup_ && e.own != best->own ? e.own : e.code < best->code)) best = &e;
    }
    return best ? FoundDeductee{best->code, best->category} : FoundDeductee{};
}

void DeducteeIndex::added(long long code, const QString& pan, const QString& name, int drCode, int groupCode,
                          const QString& category) {
    if (drCode != drCode_ && !(includeGroup_ && groupCode == groupCode_)) return;
    add(pan, {code, sqlUpper(sqlTrim(name)), drCode == drCode_, category});
}

void DeducteeIndex::setCategory(long long code, const QString& category) {
    auto it = byCode_.find(code);
    if (it != byCode_.end()) entries_[it->second].category = category;
}

FoundDeductee findDeductee(tds::db::Connection& conn, const DeducteeMatch& m) {
    const QString pan = m.pan.trimmed().toUpper();
    if (pan.isEmpty() || (!m.byName && !namesOnePerson(pan))) return {};
    QString sql = QStringLiteral("SELECT DeCode, Ded_Category FROM DEDUCTEE_MASTER WHERE UPPER(PAN) = ?");
    tds::db::Params p{Value(pan)};
    if (m.byName) {
        sql += QStringLiteral(" AND UPPER(TRIM(DName)) = ?");
        p.push_back(Value(m.name.trimmed().toUpper()));
    }
    if (m.includeGroup && m.groupCode != 0) {
        sql += QStringLiteral(" AND (DrCode = ? OR GCODE = ?)");
        p.push_back(Value(m.drCode));
        p.push_back(Value(m.groupCode));
        // The deductor's own deductee before one of another member.
        sql += QStringLiteral(" ORDER BY CASE WHEN DrCode = ? THEN 0 ELSE 1 END, DeCode LIMIT 1");
        p.push_back(Value(m.drCode));
    } else {
        sql += QStringLiteral(" AND DrCode = ? ORDER BY DeCode LIMIT 1");
        p.push_back(Value(m.drCode));
    }
    const tds::db::Recordset rs = conn.query(sql, p);
    if (rs.eof()) return {};
    return {rs.field(QStringLiteral("DeCode")).toInt64(), rs.text(QStringLiteral("Ded_Category"))};
}

long long addDeductee(tds::db::Connection& conn, const std::vector<std::pair<QString, Value>>& columns) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const Decimal next = tds::values::numericValue(DIZO_Main::GetNextNo(QStringLiteral("DeCode"),
                                                                        QStringLiteral("DEDUCTEE_MASTER")));
    const long long code = next.truncate().units() / Decimal::kUnit;
    QStringList names{QStringLiteral("DeCode")};
    QStringList marks{QStringLiteral("?")};
    tds::db::Params p{Value(code)};
    for (const auto& [column, value] : columns) {
        // The column names are the callers' own, never a sheet's.
        Q_ASSERT(name.match(column).hasMatch());
        names << column;
        marks << QStringLiteral("?");
        p.push_back(value);
    }
    conn.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (%1) VALUES (%2)")
                     .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 p);
    return code;
}

} // namespace tds::returns
