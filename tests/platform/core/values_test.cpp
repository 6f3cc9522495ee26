#include <gtest/gtest.h>
#include <cmath>
#include "platform/core/values.h"

using namespace tds;
using namespace tds::values;

TEST(NumericValue, TakesTheLeadingNumber) {
    struct Case { const char* text; const char* expect; } cases[] = {
        {"12abc", "12.00"}, {"12,500", "12.00"}, {"  42", "42.00"}, {"1 2", "12.00"},
        {"", "0.00"}, {"abc", "0.00"}, {"-3.5x", "-3.50"}, {"3.25.7", "3.25"},
        {".5", "0.50"}, {"-", "0.00"}, {"1234567.895", "1234567.90"}, {"+7", "7.00"},
        {"1e5", "1.00"}, {"--5", "0.00"}, {"5-", "5.00"}, {"99999999999999999999", "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatAmount(numericValue(QString::fromUtf8(c.text))), QString::fromUtf8(c.expect)) << c.text;
}

TEST(NumericValue, KeepsFourDecimalsRoundingTheFifth) {
    EXPECT_EQ(formatRate(numericValue("  - 12.345678")), "-12.3457");
    EXPECT_EQ(formatRate(numericValue("0.00004")), "0.0000");
    EXPECT_EQ(formatRate(numericValue("0.00005")), "0.0001");
    EXPECT_EQ(numericValue("12.10").units(), 121000);
}

TEST(NumericValue, PlainCellsReadAsTheWholeReadingDoes) {
    // Plain digits with up to four decimals are read on a short path; its
    // edges must give what the whole reading gives.
    struct Case { const char* text; std::int64_t units; } cases[] = {
        {"0", 0}, {"007.50", 75000}, {"5.", 50000}, {"12.3456", 123456}, {"12.34565", 123457},
        {"99999999999999", 999999999999990000}, {"92233720368547", 922337203685470000},
        {"922337203685470", 9223372036854700000}, {"9223372036854700", 0}, {"1.5 ", 15000}, {"3.2.1", 32000}, {"12a", 120000},
    };
    for (const auto& c : cases) EXPECT_EQ(numericValue(QString::fromUtf8(c.text)).units(), c.units) << c.text;
}

TEST(Formats, AmountsAndRates) {
    EXPECT_EQ(formatAmount(Decimal(0)), "0.00");
    EXPECT_EQ(formatAmount(*Decimal::parse("2.345")), "2.35");
    EXPECT_EQ(formatAmount(*Decimal::parse("-2.345")), "-2.35");
    EXPECT_EQ(formatAmount(*Decimal::parse("-0.001")), "0.00");
    EXPECT_EQ(formatRate(*Decimal::parse("10")), "10.0000");
    EXPECT_EQ(formatRate(QStringLiteral("0.125abc")), "0.1250");
    EXPECT_EQ(formatAmount(QStringLiteral("1000000000.10")), "1000000000.10");
}

TEST(WholeRupees, CutAndRoundHalfEven) {
    struct Case { const char* in; const char* cut; const char* round; } cases[] = {
        {"1234.5", "1234", "1234"}, {"1235.5", "1235", "1236"}, {"1234.51", "1234", "1235"},
        {"1234.49", "1234", "1234"}, {"0.5", "0", "0"}, {"1.5", "1", "2"}, {"99.99", "99", "100"},
        {"-1.5", "-2", "-2"}, {"7", "7", "7"},
    };
    for (const auto& c : cases) {
        Decimal d = *Decimal::parse(QString::fromUtf8(c.in));
        EXPECT_EQ(cutRupees(d).toShortString(), QString::fromUtf8(c.cut)) << c.in;
        EXPECT_EQ(roundRupees(d).toShortString(), QString::fromUtf8(c.round)) << c.in;
    }
}

TEST(Decimal, SumsOfPaiseDoNotDrift) {
    Decimal sum;
    double dsum = 0;
    for (int i = 0; i < 100000; ++i) { sum += *Decimal::parse("0.10"); dsum += 0.10; }
    EXPECT_EQ(formatAmount(sum), "10000.00");
    EXPECT_NE(dsum, 10000.0);   // what binary floating point would have given
    EXPECT_EQ((*Decimal::parse("1000.00") * *Decimal::parse("0.1")).toString(2), "100.00");
    EXPECT_EQ((Decimal(10) / Decimal(3)).toString(4), "3.3333");
    EXPECT_EQ((Decimal(1) / Decimal(0)).toString(2), "0.00");
    EXPECT_EQ(Decimal::fromDouble(12.1).toString(4), "12.1000");
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(2), "0.30");
    // Whole numbers read as their digits, up to the largest a decimal holds.
    for (const double v : {0.0, -0.0, 1.0, -1.0, 10000.0, 123456789012345.0, -899999999999999.0, 900000000000000.0,
                           922337203685477.0})
        EXPECT_EQ(Decimal::fromDouble(v), *Decimal::parse(QString::number(v, 'f', 0))) << v;
    EXPECT_FALSE(Decimal::parse("12a").has_value());
    EXPECT_FALSE(Decimal::parse("").has_value());
}

// A number beyond what a decimal holds is never read as another number
// (12345678901234567 once read as -567041950362119.13, 1e308 as
// -922337203685477.58): the strict readings give none, the conversions
// throw, the lenient reading gives no number.
TEST(Decimal, ANumberBeyondItsRangeIsNeverAnotherNumber) {
    for (const double v : {1e308, -1e308, 12345678901234567.0, -12345678901234567.0, 922337203685478.0, 1e15,
                           HUGE_VAL, std::nan("")}) {
        EXPECT_FALSE(Decimal::tryFromDouble(v).has_value()) << v;
        if (std::isfinite(v)) EXPECT_THROW(Decimal::fromDouble(v), DecimalOverflow) << v;
    }
    EXPECT_EQ(Decimal::tryFromDouble(922337203685477.0), *Decimal::parse("922337203685477"));
    EXPECT_EQ(Decimal::tryFromDouble(-0.25), *Decimal::parse("-0.25"));
    for (const char* text : {"922337203685477.9999", "922337203685477.99995", "-922337203685477.9", "1e300", "-1e19",
                             "922337203685478"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(text)).has_value()) << text;
    EXPECT_EQ(Decimal::parse("922337203685477.5807")->units(), INT64_MAX);
    EXPECT_EQ(Decimal::parse("1e5")->toShortString(), "100000");
    for (const char* text : {"922337203685478", "922337203685479", "-922337203685479", "922337203685477.9999"})
        EXPECT_EQ(numericValue(QString::fromLatin1(text)), Decimal()) << text;
    EXPECT_EQ(Decimal::fromWhole(922337203685477), Decimal(922337203685477LL));
    EXPECT_FALSE(Decimal::fromWhole(12345678901234567).has_value());
    EXPECT_THROW(Decimal(12345678901234567LL), DecimalOverflow);
}

// Stored dates as shown: real days turned round, anything else empty, and
// a longer text read by its first ten characters.
TEST(Dates, StoredDatesShownAsDayMonthYear) {
    const std::pair<const char*, const char*> cases[] = {
        {"2024-06-15", "15/06/2024"}, {"2024-02-29", "29/02/2024"}, {"2023-02-29", ""},
        {"2000-02-29", "29/02/2000"}, {"1900-02-29", ""},           {"2024-04-31", ""},
        {"2024-12-31", "31/12/2024"}, {"2024-13-01", ""},           {"2024-00-10", ""},
        {"2024-01-00", ""},           {"0000-01-01", ""},           {"0001-01-01", "01/01/0001"},
        {"9999-12-31", "31/12/9999"}, {"2024-6-15", ""},            {"2024/06/15", ""},
        {"20a4-06-15", ""},           {"", ""},                     {"2024-06-15 10:30", "15/06/2024"},
        {" 2024-06-15", "15/06/2024"}, {"15/06/2024", ""},
    };
    for (const auto& [iso, shown] : cases) EXPECT_EQ(isoToDmy(QString::fromLatin1(iso)), QString::fromLatin1(shown)) << iso;
}

TEST(Dates, TypedShownAndStored) {
    EXPECT_EQ(formatDmy(*parseDmy("31/03/2024")), "31/03/2024");
    EXPECT_FALSE(parseDmy("29/02/2023").has_value());
    EXPECT_TRUE(parseDmy("29/02/2024").has_value());
    EXPECT_FALSE(parseDmy("1/3/2024").has_value());
    EXPECT_FALSE(parseDmy("3a/03/2024").has_value());
    EXPECT_FALSE(parseDmy("31/04/2024").has_value());
    EXPECT_EQ(dmyToIso("05/11/2023"), "2023-11-05");
    EXPECT_EQ(isoToDmy("2023-11-05"), "05/11/2023");
    EXPECT_EQ(isoToDmy("2023-11-05T00:00:00"), "05/11/2023");
    EXPECT_EQ(isoToDmy(""), "");
    EXPECT_EQ(dmyToIso("99/99/9999"), "");
    // Stored dates are ISO text as Qt writes them, for every year.
    for (const QDate d : {QDate(2023, 11, 5), QDate(1, 1, 1), QDate(999, 12, 31), QDate(2000, 2, 29), QDate(9999, 12, 31),
                          QDate(10000, 1, 1), QDate(-5, 3, 4)})
        EXPECT_EQ(toIso(d), d.toString(Qt::ISODate)) << d.toString().toStdString();
    EXPECT_EQ(toIso(QDate()), "");
}
