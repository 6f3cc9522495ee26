#include "masters/SectionLists.h"

#include "platform/db/connection.h"
#include "shell/DIZO_Main.h"

namespace tds::masters {

const QStringList& sectionsOfForm(const QString& form) {
    static const QStringList s26 = {"193",   "194",    "194A",  "194B",  "194BB",  "194C",   "194D",  "194EE", "194F",
                                    "194T",  "194G",   "194H",  "194I",  "194J",   "194JA",  "194JB", "194LA",
                                    "194LBA", "194DA", "194IA", "194IB", "194LBC", "194LBB", "194IC", "194N",
                                    "194K",  "194O",   "194Q",  "194NF", "194R",   "194RP",  "194S",  "194SP", "194B-P",
                                    "192A",  "194BA",  "194BA-P"};
    // 196A: income in respect of units of a non-resident (section 196A of
    // the Income-tax Act, 1961), code 96A of the section codes of Form 27Q
    // in the e-TDS statement file formats. 194LBB serves 26Q and 27Q (File
    // Validation Utility 4.7, from 2015-16); 192A, 194LBC and 194NF are 27Q
    // sections as well (File Validation Utility 7.2 names them among the
    // 27Q section codes its remark J leaves out).
    static const QStringList s27 = {"194E",  "195",    "196A",   "196B",   "196C", "196D",  "194LB", "194LC",
                                    "194LBA", "194N",  "192A",   "194LBB", "194LBC", "194NF"};
    static const QStringList none;
    return form == QLatin1String("26") ? s26 : form == QLatin1String("27") ? s27 : none;
}

QString inForceCondition(const QString& yearEnd, tds::db::Params& params) {
    bool isYear = false;
    const int year = yearEnd.size() == 4 ? yearEnd.toInt(&isYear) : 0;
    if (!isYear) return QStringLiteral("1 = 1");
    params.push_back(tds::db::Value(year));
    params.push_back(tds::db::Value(year));
    return QStringLiteral("(First_Year IS NULL OR CAST(First_Year AS INTEGER) <= ?) AND "
                          "(Last_Year IS NULL OR CAST(Last_Year AS INTEGER) >= ?)");
}

QStringList sectionsListed(const QString& form, const QString& yearEnd) {
    const QStringList& all = sectionsOfForm(form);
    if (all.isEmpty()) return {};
    try {
        QStringList marks;
        tds::db::Params p;
        for (const QString& s : all) {
            marks << QStringLiteral("?");
            p.push_back(tds::db::Value(s));
        }
        const QString inForce = inForceCondition(yearEnd, p);
        QStringList out;
        tds::db::Recordset rs = DIZO_Main::Connection().query(
            QStringLiteral("SELECT DISTINCT m_Section FROM NTR_PAY_Master WHERE m_Section IN (%1) AND %2 ORDER BY m_Section")
                .arg(marks.join(u','), inForce),
            p);
        for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("m_Section"));
        return out;
    } catch (const std::exception&) {
        QStringList sorted = all;
        sorted.sort();
        return sorted;
    }
}

QString sectionHint(const QString& heading, const QString& form, const QString& yearEnd) {
    const QStringList listed = sectionsListed(form, yearEnd);
    if (listed.isEmpty()) return QString();
    constexpr int kPerLine = 6;
    QStringList lines{heading, QString()};
    for (int i = 0; i < listed.size(); i += kPerLine) lines << listed.mid(i, kPerLine).join(QStringLiteral(" / "));
    return lines.join(u'\n');
}

} // namespace tds::masters
