// The years of Form No. 16AA.
#include "certificates/Form16AAYears.h"

#include "platform/core/values.h"
#include "platform/ui/dialogs.h"

namespace tds::certificates {

bool Form16AAInForce(const QString& yearEnd) {
    return tds::values::numericValueDouble(yearEnd) <= kForm16AALastYearEnd;
}

QString Form16AANotInForceText(const QString& yearEnd) {
    const int year = int(tds::values::numericValueDouble(yearEnd));
    return QStringLiteral("Form No. 16AA is not printed for the year %1-%2: the form was omitted from the Income-tax "
                          "Rules from 1 April 2010, when rule 31 was substituted to name Form No. 16 alone for "
                          "salaries (the year ending 31/03/%3 is the last it is printed for).\n\nPlease print Form "
                          "No. 16 for this year.")
        .arg(year - 1)
        .arg(QString::number(year).right(2))
        .arg(kForm16AALastYearEnd);
}

bool OfferForm16AA(const QString& yearEnd) {
    if (Form16AAInForce(yearEnd)) return true;
    tds::ui::msgBox(Form16AANotInForceText(yearEnd), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information);
    return false;
}

} // namespace tds::certificates
