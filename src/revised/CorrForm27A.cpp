#include "revised/CorrForm27A.h"

#include "returns/common/StatementPrints.h"

namespace tds::revised {

namespace {

QString quoted(const QString& text) {
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

void batch(QStringList& out, const char* name, const CorrBatchFigures& b) {
    const QString n = QString::fromLatin1(name);
    out << n + QStringLiteral("_TotAmtPaid= ") + b.paid.toString(2) << n + QStringLiteral("_TotTDS= ") + b.tax.toString(2)
        << n + QStringLiteral("_NOP=%1").arg(b.count) << n + QStringLiteral("_TotChlAmt = %1").arg(b.challans);
}

} // namespace

QStringList CorrForm27AFormulas(const CorrForm27AFigures& f) {
    const tds::returns::QuarterPeriod q = tds::returns::quarterPeriod(f.yearEnd, f.quarterIndex);
    const QString fy = QStringLiteral("%1-%2").arg(f.yearEnd - 1).arg(QString::number(f.yearEnd).right(2));
    QStringList out{QStringLiteral("FMName= ") + quoted(f.formTag)};
    batch(out, "C2", f.c2);
    out << QStringLiteral("DrCode= %1").arg(f.drCode) << QStringLiteral("PrYr= ") + quoted(f.prevYear)
        << QStringLiteral("Qrtr= ") + quoted(f.quarterText) << QStringLiteral("FYear= ") + quoted(fy)
        << QStringLiteral("DtFrom = ") + quoted(q.from) << QStringLiteral("DtTo = ") + quoted(q.to)
        << QStringLiteral("FQuarter = %1").arg(q.quarter) << QStringLiteral("FRMNAME = ") + quoted(f.formTag + QLatin1Char('Q'));
    batch(out, "C3", f.c3);
    if (f.c4) batch(out, "C4", *f.c4);
    batch(out, "C5", f.c5);
    batch(out, "C9", f.c9);
    out << QStringLiteral("C2_Cap = 'C2'") << QStringLiteral("C3_Cap = 'C3'");
    if (f.c4) out << QStringLiteral("C4_Cap = 'C4'");
    out << QStringLiteral("C5_Cap = 'C5'") << QStringLiteral("C9_Cap = 'C9'");
    return out;
}

} // namespace tds::revised
