#include <gtest/gtest.h>
#include "shell/ModInWords.h"

namespace {

struct Case {
    const char* amount;
    const char* words;
};

TEST(AmountInWords, WholeAmountsInIndianGroups) {
    const Case cases[] = {
        {"0", "Zero"},
        {"7", "Seven"},
        {"15", "Fifteen"},
        {"21", "Twenty One"},
        {"30", "Thirty"},
        {"40", "Forty"},
        {"99", "Ninety Nine"},
        {"100", "One Hundred"},
        {"105", "One Hundred Five"},
        {"999", "Nine Hundred Ninety Nine"},
        {"1001", "One Thousand One"},
        {"1015", "One Thousand Fifteen"},
        {"1020", "One Thousand Twenty"},
        {"1234", "One Thousand Two Hundred Thirty Four"},
        {"1250", "One Thousand Two Hundred Fifty"},
        {"10005", "Ten Thousand Five"},
        {"150000", "One Lac Fifty Thousand"},
        {"200000", "Two Lac"},
        {"1500000", "Fifteen Lac"},
        {"2500000", "Twenty Five Lac"},
        {"10000000", "One Crore"},
        {"10000100", "One Crore One Hundred"},
        {"100000005", "Ten Crore Five"},
        {"123456789", "Twelve Crore Thirty Four Lac Fifty Six Thousand Seven Hundred Eighty Nine"},
        {"1234567890",
         "One Hundred Twenty Three Crore Forty Five Lac Sixty Seven Thousand Eight Hundred Ninety"},
        {"9999999999",
         "Nine Hundred Ninety Nine Crore Ninety Nine Lac Ninety Nine Thousand Nine Hundred Ninety Nine"},
        {"10000000000", ""},   // eleven digits: no rupee words
        {"0040", "Forty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModInWords::AmountInWords(QString::fromLatin1(c.amount)), QString::fromLatin1(c.words)) << c.amount;
}

TEST(AmountInWords, PaiseAndOnly) {
    const Case cases[] = {
        {"100.00", "One Hundred Only"},
        {"1250.00", "One Thousand Two Hundred Fifty Only"},
        {"100.5", "One Hundred And Fifty Paise Only"},
        {"1250.05", "One Thousand Two Hundred Fifty And Five Paise Only"},
        {"1234.75", "One Thousand Two Hundred Thirty Four And Seventy Five Paise Only"},
        {"0.5", "Zero And Fifty Paise Only"},
        {"0.25", "Zero And Twenty Five Paise Only"},
        {"7.19", "Seven And Nineteen Paise Only"},
        {"40.40", "Forty And Forty Paise Only"},
        {"10000000000.5", "And Fifty Paise Only"},
        {"10000000000.00", "Only"},
        {"12.345", "Twelve And Thirty Four Paise Only"},   // beyond two places ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModInWords::AmountInWords(QString::fromLatin1(c.amount)), QString::fromLatin1(c.words)) << c.amount;
}

TEST(AmountInWords, TextsThatAreNotAmountsGiveNothing) {
    for (const char* t : {"", "-5", "abc", "12a", "1,250", "1.2.3", "."})
        EXPECT_EQ(ModInWords::AmountInWords(QString::fromLatin1(t)), QString()) << t;
}

} // namespace
