// The one table of deductee category codes and their words.
#include "masters/DeducteeCategories.h"

#include <array>

namespace tds::masters {

namespace {

struct Category {
    const char* code;
    const char* master;      // nullptr: not in the master's list (an older code)
    const char* salary;
    const char* corrSalary;
    char letter;             // the statement's W, S or G; the deduction grids' words follow it
    CategoryFlags flags;
};

// In the deductee master's list order; "S" is the older files' senior
// citizen, read but no longer offered.
constexpr std::array<Category, 7> kCategories{{
    {"W", "Woman", "Woman", "Woman", 'W', {true, false, false, true}},
    {"WS", "Woman & Senior Citizen", "Woman Senior", "Woman Senior", 'S', {false, true, false, true}},
    {"M", "Male", "Male", "Male", 'G', {false, false, false, true}},
    {"MS", "Male & Senior Citizen", "Male Senior", "Male Senior", 'S', {false, true, false, true}},
    {"ABV80", "Age Above 80 Years", "Age Above 80 Years", "Above 80", 'G', {false, false, true, false}},
    {"G", "Others", "Others", "Others", 'G', {}},
    {"S", nullptr, "Senior Citizen", "Senior Citizen", 'S', {false, true, false, true}},
}};

const Category& others() { return kCategories[5]; }

const Category& byCode(const QString& stored) {
    const QString c = stored.trimmed();
    for (const Category& k : kCategories)
        if (c.compare(QLatin1String(k.code), Qt::CaseInsensitive) == 0) return k;
    return others();
}

QString deductionWords(char letter) {
    switch (letter) {
    case 'W': return QStringLiteral("Woman");
    case 'S': return QStringLiteral("Senior Citizen");
    default: return QStringLiteral("Others");
    }
}

QString wordsOf(const Category& k, CategoryWords words) {
    switch (words) {
    case CategoryWords::Master: return QString::fromLatin1(k.master ? k.master : k.salary);
    case CategoryWords::Salary: return QString::fromLatin1(k.salary);
    case CategoryWords::CorrSalary: return QString::fromLatin1(k.corrSalary);
    case CategoryWords::Deduction: return deductionWords(k.letter);
    }
    return QString();
}

const Category* byWords(const QString& words) {
    const QString w = words.trimmed();
    if (w.isEmpty()) return nullptr;
    for (const Category& k : kCategories)
        for (CategoryWords kind : {CategoryWords::Salary, CategoryWords::CorrSalary, CategoryWords::Master})
            if (w.compare(wordsOf(k, kind), Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

} // namespace

QString categoryCodeOf(const QString& stored) { return QString::fromLatin1(byCode(stored).code); }

QString categoryWords(const QString& stored, CategoryWords words) { return wordsOf(byCode(stored), words); }

QString categoryCodeOfWords(const QString& words) {
    const Category* k = byWords(words);
    return QString::fromLatin1(k ? k->code : others().code);
}

CategoryFlags categoryFlagsOfWords(const QString& words) {
    const Category* k = byWords(words);
    return k ? k->flags : CategoryFlags{};
}

QString categoryLetter(const QString& stored) { return QString(QLatin1Char(byCode(stored).letter)); }

const QStringList& masterCategoryNames() {
    static const QStringList t = [] {
        QStringList l;
        for (const Category& k : kCategories)
            if (k.master) l << QString::fromLatin1(k.master);
        return l;
    }();
    return t;
}

const QStringList& masterCategoryCodes() {
    static const QStringList t = [] {
        QStringList l;
        for (const Category& k : kCategories)
            if (k.master) l << QString::fromLatin1(k.code);
        return l;
    }();
    return t;
}

} // namespace tds::masters
