#pragma once
// A deductee's category: the codes the deductee master stores in
// DEDUCTEE_MASTER.Ded_Category and the words each window shows for them.
// This is the one table of both. The master's list, the 24Q grids, the
// salary import, the tax of a salary row and the statement writer all ask
// it, so a code reads the same in every window and a window's words always
// lead back to the same code.
//
// Codes are compared trimmed and without regard to case, as the deductee
// master reads them; a code the table does not know reads as "G"
// (others).
#include <QString>
#include <QStringList>

namespace tds::masters {

// Which window's words.
enum class CategoryWords {
    Master,        // the deductee master's list: "Woman & Senior Citizen"
    Salary,        // the 24Q salary grid: "Woman Senior", "Age Above 80 Years"
    CorrSalary,    // the 24Q correction's salary grid: as Salary, "Above 80"
    Deduction,     // the 24Q deduction grids: "Woman", "Senior Citizen", "Others"
};

// What the tax of a salary row takes from the category.
struct CategoryFlags {
    bool woman = false, senior = false, above80 = false;
    // Whether the program works a salary row's tax out for the category
    // unasked (the others and those above 80 wait for an entry).
    bool autoTax = false;
};

// The stored code, trimmed and in capitals; "G" for an empty or unknown one.
QString categoryCodeOf(const QString& stored);
// The words of a stored code in a window.
QString categoryWords(const QString& stored, CategoryWords words);
// The code of a window's words, any window's, case ignored; "G" for words
// the table does not know.
QString categoryCodeOfWords(const QString& words);
// The flags of a window's words, case ignored (none for unknown words).
CategoryFlags categoryFlagsOfWords(const QString& words);
// The statement file's category letter of a stored code: "W" woman, "S"
// senior citizen, "G" any other.
QString categoryLetter(const QString& stored);

// The deductee master's list: its words and codes in list order.
const QStringList& masterCategoryNames();
const QStringList& masterCategoryCodes();

} // namespace tds::masters
