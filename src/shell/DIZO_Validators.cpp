#include "shell/DIZO_Validators.h"

#include <string_view>

#include <QColor>
#include <QStringList>
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "shell/DIZO_Main.h"

namespace DIZO_Main {

namespace {

bool isUpperLetter(QChar c) { return c >= u'A' && c <= u'Z'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool digitsOnly(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!isDigit(c)) return false;
    return true;
}

bool dateFails(const QString& message, int quiet) {
    if (quiet == 0)
        tds::ui::msgBox(message, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::None, QStringLiteral("Date Validation"));
    return false;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

} // namespace

bool IsValidDate(const QString& text, int quiet) {
    const QString invalid = QStringLiteral("Please Enter Valid Date");
    if (text.isEmpty()) return dateFails(QStringLiteral("Please Enter Date"), quiet);
    if (text.size() != 10) return dateFails(invalid, quiet);
    // Positions below count from 0: the first "/" is the 2nd or 3rd
    // character, the second the 4th to 6th, and no third one follows.
    const qsizetype first = text.indexOf(u'/');
    if (first != 1 && first != 2) return dateFails(invalid, quiet);
    const qsizetype second = text.indexOf(u'/', first + 1);
    if (second < 3 || second > 5) return dateFails(invalid, quiet);
    if (text.indexOf(u'/', second + 1) >= 0) return dateFails(invalid, quiet);

    const QString dayText = text.left(first);
    const QString monthText = text.mid(first + 1, second - first - 1);
    const QString yearText = text.mid(second + 1);
    // Letters or signs in a part would otherwise be read past ("1a" as 1).
    if (!digitsOnly(dayText) || !digitsOnly(monthText) || !digitsOnly(yearText)) return dateFails(invalid, quiet);
    const int day = dayText.toInt();
    const int month = monthText.toInt();
    bool ok = false;
    const int year = yearText.toInt(&ok);
    if (!ok || year > 32767) return dateFails(invalid, quiet);

    int last = 0;
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: last = 31; break;
    case 4: case 6: case 9: case 11: last = 30; break;
    case 2: last = isLeap(year) ? 29 : 28; break;
    default: return dateFails(invalid, quiet);
    }
    if (day < 1 || day > last) return dateFails(invalid, quiet);
    return true;
}

bool IsValidPAN(QStringView text, PanRule rule) {
    static const QStringList words = {
        QStringLiteral("PANNOTAVBL"), QStringLiteral("PANAPPLIED"), QStringLiteral("PANINVALID"),
        QStringLiteral("NOTAPPLIED"), QStringLiteral("APPLIEDFOR"), QStringLiteral("PANNOTREQD"),
        QStringLiteral("GOVERNMENT"), QStringLiteral("NONRESDENT"), QStringLiteral("OTHERVALUE")};
    const bool component = rule == PanRule::Component;
    // The component knows the first six words only.
    if (component ? words.mid(0, 6).contains(text) : words.contains(text)) return true;
    return IsPanForm(text, rule);
}

bool IsPanForm(QStringView text, PanRule rule) {
    const bool component = rule == PanRule::Component;
    if (text.size() != 10) return false;
    for (int i = 0; i < 10; ++i) {
        const QChar c = text.at(i);
        const bool letterPlace = i < 5 || i == 9;
        if (letterPlace ? !isUpperLetter(c) : !isDigit(c)) return false;
        if (!component && i == 3 && std::u16string_view(u"CPHFATBLJG").find(c.unicode()) == std::u16string_view::npos)
            return false;
    }
    return true;
}

bool IsValidTAN(QStringView text) {
    static const QStringList words = {QStringLiteral("TANNOTAVBL"), QStringLiteral("TANAPPLIED"),
                                      QStringLiteral("TANINVALID"), QStringLiteral("APPLIEDFOR"),
                                      QStringLiteral("NOTAPPLIED")};
    if (words.contains(text)) return true;
    if (text.size() != 10) return false;
    for (int i = 0; i < 10; ++i) {
        const QChar c = text.at(i);
        const bool letterPlace = i < 4 || i == 9;
        if (letterPlace ? !isUpperLetter(c) : !isDigit(c)) return false;
    }
    return true;
}

bool IsValidPIN(QStringView text) { return text.size() == 6 && digitsOnly(text); }

bool IsValidEmail(const QString& text) {
    if (text.contains(u'.') && text.contains(u'@')) return true;
    tds::ui::msgBox(QStringLiteral("Invalid E-mail ID"), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation);
    return false;
}

bool IsValidYear(const QString& text) {
    if (text.trimmed().isEmpty()) return false;
    if (text.size() < 4) {
        tds::ui::msgBox(QStringLiteral("Invalid Year.\nPlease enter in 'yyyy' Format"), tds::ui::MsgButtons::OK,
                        tds::ui::MsgIcon::Information);
        return false;
    }
    const double year = tds::values::numericValueDouble(text);
    if (year >= kFirstYearEnd && year <= kLastYearEnd) return true;
    tds::ui::msgBox(QStringLiteral("Enter the year between %1 and %2.").arg(kFirstYearEnd).arg(kLastYearEnd), tds::ui::MsgButtons::OK,
                    tds::ui::MsgIcon::Information, ProductName);
    return false;
}

bool CheckForm27ADate(QWidget* window, const QString& text) {
    using tds::ui::MsgButtons;
    using tds::ui::MsgIcon;
    if (text.trimmed().isEmpty()) return true;
    if (text.size() > 10) {
        tds::ui::msgBox(QStringLiteral("Enter Date in dd/mm/yyyy format"), MsgButtons::OK, MsgIcon::Information, QString(),
                        window);
        return false;
    }
    if (!tds::values::parseDmy(text.trimmed())) {
        tds::ui::msgBox(QStringLiteral("Invalid Date"), MsgButtons::OK, MsgIcon::Information, QStringLiteral("Invalid Date"),
                        window);
        return false;
    }
    return true;
}

} // namespace DIZO_Main

namespace MOD_Validator {

bool ValidateGridDates(int mode, int yearEnd, tds::ui::FlexGrid& grid, const QList<int>& columns) {
    if (mode != 1 && mode != 2) return true;
    const int checkCol = mode == 1 ? 2 : 1;
    const QColor red(255, 0, 0);
    const QColor black(0, 0, 0);
    bool result = true;
    for (int row = 1; row < grid.Rows(); ++row) {
        // An empty row is no reason to stop: rows below it may be filled.
        if (grid.TextMatrix(row, checkCol).isEmpty()) continue;
        for (qsizetype i = 0; i + 1 < columns.size(); ++i) {
            const int col = columns.at(i);
            const QString text = grid.TextMatrix(row, col);
            bool bad;
            if (mode == 1) {
                const double year = tds::values::numericValueDouble(text.trimmed().right(4));
                bad = year < yearEnd - 1 || year > yearEnd;
            } else {
                bad = !DIZO_Main::IsValidPAN(text);
            }
            grid.setCellForeColor(row, col, bad ? red : black);
            grid.setCellFontBold(row, col, bad);
            if (bad) result = false;
        }
    }
    return result;
}

} // namespace MOD_Validator
