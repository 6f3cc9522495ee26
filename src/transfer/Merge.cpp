#include "transfer/Merge.h"

#include <cmath>
#include <set>
#include <sys/stat.h>
#include <QFileInfo>
#include "masters/DeductorRecord.h"
#include "platform/db/dbutil.h"

namespace tds::transfer {

using db::Connection;
using db::DbError;
using db::Recordset;
using db::Value;

bool SameFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    const QString ca = QFileInfo(a).absoluteFilePath(), cb = QFileInfo(b).absoluteFilePath();
    return ca.compare(cb, Qt::CaseInsensitive) == 0;
}

const std::vector<CountRow>& CountRows() {
    static const std::vector<CountRow> rows = {
        {QStringLiteral("Group"), QStringLiteral("GroupMaster")},
        {QStringLiteral("Deductor"), QStringLiteral("DEDUCTOR_MASTER")},
        {QStringLiteral("      Form 16A"), QStringLiteral("Form_16A")},
        {QStringLiteral("      Challan"), QStringLiteral("CHALLAN_TRANS")},
        {QStringLiteral("      Deductor Tran"), QStringLiteral("DEDUCTOR_TRANS")},
        {QStringLiteral("Deductee"), QStringLiteral("DEDUCTEE_MASTER")},
        {QStringLiteral("      F16"), QStringLiteral("F16_GRD1")},
        {QStringLiteral("      Deductee Trans"), QStringLiteral("Deductee_Trans")},
        {QStringLiteral("      24 Deductee Trans"), QStringLiteral("24_DEDUCTEE_TRANS")},
        {QStringLiteral("      Form 16"), QStringLiteral("FORM_16")},
        {QStringLiteral("      Form_16_Rebate"), QStringLiteral("FORM_16_REB")},
        {QStringLiteral("      F16AA"), QStringLiteral("F16AA_Grd")},
        {QStringLiteral("      24 Perq Trans"), QStringLiteral("24_PERQ_TRANS")},
        {QStringLiteral("      Form 12BA"), QStringLiteral("Form_12BA")},
        {QStringLiteral("      Form 12BA Grid"), QStringLiteral("F12BA_GRD")},
    };
    return rows;
}

namespace {

// A deductor's identity in the lists: its name and PAN, case ignored.
QString pairKey(const QString& name, const QString& pan) { return name.toCaseFolded() + QChar(0x1f) + pan.toCaseFolded(); }

long long nextCode(Connection& c, const QString& column, const QString& table) {
    return static_cast<long long>(std::floor(db::getNextNo(c, column, QStringLiteral("main.") + table).toDouble()));
}

const QStringList kHeaderTrimmed = {
    QStringLiteral("PerName"), QStringLiteral("Desig"), QStringLiteral("DIZOAss"), QStringLiteral("ACode"),
    QStringLiteral("Place"), QStringLiteral("RespAdd1"), QStringLiteral("RespAdd2"), QStringLiteral("RespAdd3"),
    QStringLiteral("RespAdd4"), QStringLiteral("RespAdd5"), QStringLiteral("RespState"), QStringLiteral("RespPIN"),
    QStringLiteral("RespPh"), QStringLiteral("RespFax"), QStringLiteral("Fname"), QStringLiteral("ACKNO"),
    QStringLiteral("PrevYrRecNo"), QStringLiteral("BranchDiv"), QStringLiteral("EMail"), QStringLiteral("OthInfo"),
    QStringLiteral("STDCODE"), QStringLiteral("ChResAddr"), QStringLiteral("QtrAckNo"), QStringLiteral("DrPan")};

const QStringList kDeductorTrimmed = {
    QStringLiteral("DName"), QStringLiteral("TAN"), QStringLiteral("PAN"), QStringLiteral("Add1"), QStringLiteral("Add2"),
    QStringLiteral("Add3"), QStringLiteral("Add4"), QStringLiteral("Add5"), QStringLiteral("PIN"), QStringLiteral("State"),
    QStringLiteral("Phone"), QStringLiteral("Fax"), QStringLiteral("AckNo"), QStringLiteral("EMail"), QStringLiteral("STDCode"),
    QStringLiteral("stCode"), QStringLiteral("PAOCD"), QStringLiteral("DDOCD"), QStringLiteral("MnstryOther"),
    QStringLiteral("PAOReg"), QStringLiteral("DDOReg")};

// The deductee's columns a matched deductee takes from the source; the
// first ten trimmed.
const QStringList kDeducteeTrimmed = {
    QStringLiteral("DName"), QStringLiteral("PAN"), QStringLiteral("Add1"), QStringLiteral("Add2"), QStringLiteral("Add3"),
    QStringLiteral("Add4"), QStringLiteral("Add5"), QStringLiteral("PIN"), QStringLiteral("State"), QStringLiteral("FHName")};
const QStringList kDeducteeAsRead = {QStringLiteral("Designation"), QStringLiteral("DeducteeType"), QStringLiteral("Ded_Category")};

} // namespace

const std::vector<MergeMember>& DeductorMembers() {
    using S = MergeMember::Scope;
    static const std::vector<MergeMember> members = [] {
        const QString challans = QStringLiteral("Importing Challan Details...");
        const QString headers = QStringLiteral("Importing Deductor Details...");
        const QString srNo = QStringLiteral("SrNo");
        const QStringList ints = {QStringLiteral("ChSrNo")};
        QStringList corrTrimmed = kHeaderTrimmed;
        corrTrimmed << QStringLiteral("LastTan") << QStringLiteral("LastRRRNum") << QStringLiteral("LastPAN")
                    << QStringLiteral("ChDedrResDet") << QStringLiteral("LastDedType");
        return std::vector<MergeMember>{
            {QStringLiteral("CHALLAN_TRANS"), S::Deductor, challans, QStringLiteral("s.SrNo"), srNo, {QStringLiteral("ChqNo")}, ints, {}, {}, {}, {}},
            {QStringLiteral("CHALLAN_TRANS_CORR"), S::Deductor, challans, QStringLiteral("s.SrNo"), srNo,
             {QStringLiteral("ChqNo"), QStringLiteral("LastTrChNo")}, ints, {}, {}, {}, {}},
            {QStringLiteral("DEDUCTOR_TRANS"), S::Deductor, headers, {}, srNo, kHeaderTrimmed, {QStringLiteral("NoMedia")}, {}, {}, {}, {}},
            {QStringLiteral("DEDUCTOR_TRANS_CORR"), S::Deductor, headers, {}, srNo, corrTrimmed, {QStringLiteral("NoMedia")}, {}, {}, {}, {}},
            {QStringLiteral("DEDUCTOR_TRANS_ANNUAL"), S::Deductor, headers, {}, srNo, kHeaderTrimmed, {QStringLiteral("NoMedia")}, {}, {}, {}, {}},
        };
    }();
    return members;
}

const std::vector<MergeMember>& DeducteeMembers() {
    static const std::vector<MergeMember> members;
    return members;
}

DeductorLists BuildDeductorLists(Connection& current, Connection& source) {
    std::set<QString> held;
    for (Recordset rs = current.query(QStringLiteral("SELECT DName, PAN FROM DEDUCTOR_MASTER")); !rs.eof(); rs.moveNext())
        held.insert(pairKey(rs.text(QStringLiteral("DName")), rs.text(QStringLiteral("PAN"))));
    DeductorLists out;
    for (Recordset rs = source.query(QStringLiteral("SELECT DrCode, DName, PAN FROM DEDUCTOR_MASTER")); !rs.eof(); rs.moveNext()) {
        SourceDeductor d{rs.field(QStringLiteral("DrCode")).toInt(), rs.text(QStringLiteral("DName")), rs.text(QStringLiteral("PAN"))};
        (held.count(pairKey(d.name, d.pan)) ? out.duplicates : out.fresh).push_back(d);
    }
    return out;
}

Merge::Merge(Connection& current, QString sourcePath, QString sourceKey, Hooks hooks)
    : db_(current), path_(std::move(sourcePath)), key_(std::move(sourceKey)), hooks_(std::move(hooks)) {}

void Merge::status(const QString& s) {
    if (hooks_.status) hooks_.status(s);
    if (hooks_.yield) hooks_.yield();
}

Merge::Outcome Merge::run(const std::vector<TickedDeductor>& ticked) {
    Outcome out;
    std::set<QString> wanted, duplicates;
    for (const TickedDeductor& t : ticked) {
        wanted.insert(pairKey(t.name, t.pan));
        if (t.duplicate) duplicates.insert(pairKey(t.name, t.pan));
    }
    if (wanted.empty()) return out;

    CopySession s(db_, path_, key_);
    struct Source {
        int drCode, gCode;
        QString name;
    };
    std::vector<Source> bring;
    try {
        for (Recordset rs = db_.query(QStringLiteral("SELECT DrCode, DName, PAN, GCode FROM %1 ORDER BY rowid").arg(s.sourceTable(QStringLiteral("DEDUCTOR_MASTER"))));
             !rs.eof(); rs.moveNext())
            if (wanted.count(pairKey(rs.text(QStringLiteral("DName")), rs.text(QStringLiteral("PAN")))))
                bring.push_back({rs.field(QStringLiteral("DrCode")).toInt(), rs.field(QStringLiteral("GCode")).toInt(), rs.text(QStringLiteral("DName"))});
    } catch (const DbError&) {
        return out;   // the deductors cannot be read: nothing is changed
    }
    if (bring.empty()) return out;

    db::Transaction t(db_);
    try {
        // The ticked duplicates go with every row under their codes, so a
        // code given out again inherits nothing.
        deductor_.clear();
        table_ = QStringLiteral("DEDUCTOR_MASTER");
        std::vector<int> gone;
        for (Recordset rs = db_.query(QStringLiteral("SELECT DrCode, DName, PAN FROM main.DEDUCTOR_MASTER")); !rs.eof(); rs.moveNext())
            if (duplicates.count(pairKey(rs.text(QStringLiteral("DName")), rs.text(QStringLiteral("PAN"))))) {
                gone.push_back(rs.field(QStringLiteral("DrCode")).toInt());
                deductor_ = rs.text(QStringLiteral("DName"));
            }
        for (int code : gone) {
            db_.execute(QStringLiteral("DELETE FROM main.DEDUCTOR_MASTER WHERE DrCode = ?"), {code});
            tds::masters::DeleteDeductorRows(db_, code);
        }

        int done = 0;
        for (const Source& src : bring) {
            if (hooks_.progress) hooks_.progress(++done, int(bring.size()));
            deductor_ = src.name;
            Brought d;
            d.sourceCode = src.drCode;
            d.name = src.name;
            table_ = QStringLiteral("DEDUCTOR_MASTER");
            d.newCode = int(nextCode(db_, QStringLiteral("DrCode"), QStringLiteral("DEDUCTOR_MASTER")));
            // Rows left under the code by a deductor removed earlier go
            // before anything is copied under it.
            tds::masters::DeleteDeductorRows(db_, d.newCode);

            table_ = QStringLiteral("GroupMaster");
            const auto [sourceGroup, newGroup] = groupLookUp(s, src.drCode);
            d.newGroup = newGroup;
            if (sourceGroup != 0 && s.sourceHasTable(table_) &&
                db_.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE GCode = ?").arg(s.sourceTable(table_)), {sourceGroup}).toInt() > 0) {
                status(QStringLiteral("Importing Group Master Details..."));
                s.clear(table_, {{QStringLiteral("GCode"), newGroup}});
                CopySpec g;
                g.table = table_;
                g.where = {{QStringLiteral("GCode"), sourceGroup}};
                g.fixed = {{QStringLiteral("GCode"), newGroup}};
                g.nullDefaults = true;
                s.copy(g);
                status(QStringLiteral("Processing Data..."));
            }

            status(QStringLiteral("Importing Deductor Master..."));
            table_ = QStringLiteral("DEDUCTOR_MASTER");
            CopySpec m;
            m.table = table_;
            m.where = {{QStringLiteral("DrCode"), src.drCode}};
            m.fixed = {{QStringLiteral("DrCode"), d.newCode}, {QStringLiteral("GCode"), d.newGroup}};
            m.trimmed = kDeductorTrimmed;
            // The portal login is protected with the other installation's
            // key: it cannot be read here.
            m.dropped = {QStringLiteral("UID"), QStringLiteral("UPass")};
            m.nullDefaults = true;
            if (s.copy(m) != 1) throw DbError(QStringLiteral("the deductor's row could not be copied."));
            status(QStringLiteral("Processing Data..."));

            for (const MergeMember& member : DeductorMembers()) runMember(s, member, d, 0, 0);
            bringDeductees(s, d, sourceGroup);
            out.deductors.push_back(d);
        }
        t.commit();
        out.result = Outcome::Result::Merged;
    } catch (const std::exception& e) {
        t.rollback();
        out.deductors.clear();
        out.result = Outcome::Result::Failed;
        const QString why = dynamic_cast<const DbError*>(&e) ? static_cast<const DbError&>(e).message() : QString::fromUtf8(e.what());
        out.error = QStringLiteral("The merge was undone: nothing has been changed.\nDeductor: %1\nTable: %2\n%3")
                        .arg(deductor_.isEmpty() ? QStringLiteral("-") : deductor_, table_, why);
    }
    status(QStringLiteral("Processing Data..."));
    return out;
}

std::pair<int, int> Merge::groupLookUp(CopySession& s, int sourceDr) {
    // A group that cannot be read leaves the deductor without one, never
    // with another deductor's group.
    try {
        const int sourceGroup = db_.scalar(QStringLiteral("SELECT GCode FROM %1 WHERE DrCode = ?").arg(s.sourceTable(QStringLiteral("DEDUCTOR_MASTER"))),
                                           {sourceDr}).toInt();
        if (sourceGroup == 0) return {0, 0};
        const QString name = db_.scalar(QStringLiteral("SELECT GName FROM %1 WHERE GCode = ?").arg(s.sourceTable(QStringLiteral("GroupMaster"))),
                                        {sourceGroup}).toText();
        const Value found = db_.scalar(QStringLiteral("SELECT GCode FROM main.GroupMaster WHERE upper(GName) = upper(?) ORDER BY rowid"), {name});
        if (!found.isNull()) return {sourceGroup, found.toInt()};
        return {sourceGroup, int(nextCode(db_, QStringLiteral("GCode"), QStringLiteral("GroupMaster")))};
    } catch (const DbError&) {
        return {0, 0};
    }
}

void Merge::bringDeductees(CopySession& s, const Brought& d, int sourceGroup) {
    const QString table = QStringLiteral("DEDUCTEE_MASTER");
    if (!s.sourceHasTable(table)) return;
    table_ = table;
    // A grouped deductor's deductees are its group's.
    const bool byGroup = d.newGroup != 0;
    const Recordset rows = db_.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid")
                                         .arg(s.sourceTable(table), byGroup ? QStringLiteral("GCode") : QStringLiteral("DrCode")),
                                     {byGroup ? sourceGroup : d.sourceCode});
    Recordset walk = rows;
    for (walk.moveFirst(); !walk.eof(); walk.moveNext()) {
        table_ = table;
        const int sourceDe = walk.field(QStringLiteral("DeCode")).toInt();
        const int newDe = bringDeductee(s, d, sourceGroup, walk);
        for (const MergeMember& member : DeducteeMembers()) runMember(s, member, d, sourceDe, newDe);
    }
}

int Merge::bringDeductee(CopySession& s, const Brought& d, int sourceGroup, const Recordset& row) {
    status(QStringLiteral("Importing Deductee Master..."));
    const QString table = QStringLiteral("DEDUCTEE_MASTER");
    const QString name = row.text(QStringLiteral("DName")), pan = row.text(QStringLiteral("PAN"));
    const int sourceDe = row.field(QStringLiteral("DeCode")).toInt();
    // Matched only among the deductees of this deductor (or its group):
    // another deductor's deductee never moves to this one.
    const bool byGroup = d.newGroup != 0;
    const Value match = db_.scalar(QStringLiteral("SELECT DeCode FROM main.DEDUCTEE_MASTER WHERE %1 = ? AND upper(DName) = upper(?) "
                                                  "AND upper(PAN) = upper(?) ORDER BY rowid")
                                       .arg(byGroup ? QStringLiteral("GCode") : QStringLiteral("DrCode")),
                                   {byGroup ? d.newGroup : d.newCode, name, pan});
    int newDe = 0;
    if (match.isNull()) {
        newDe = int(nextCode(db_, QStringLiteral("DeCode"), table));
        CopySpec c;
        c.table = table;
        c.where = {{QStringLiteral("DeCode"), sourceDe}, {byGroup ? QStringLiteral("GCode") : QStringLiteral("DrCode"), byGroup ? sourceGroup : d.sourceCode}};
        c.fixed = {{QStringLiteral("DeCode"), newDe}, {QStringLiteral("DrCode"), d.newCode}, {QStringLiteral("GCode"), d.newGroup}};
        c.trimmed = kDeducteeTrimmed;
        c.nullDefaults = true;
        s.copy(c);
    } else {
        newDe = match.toInt();
        QStringList sets;
        db::Params p;
        const QStringList targetCols = s.targetColumns(table);
        auto add = [&](const QString& col, Value v) {
            if (!targetCols.contains(col, Qt::CaseInsensitive)) return;
            sets << db::quoteName(col) + QStringLiteral(" = ?");
            p.push_back(std::move(v));
        };
        for (const QString& col : kDeducteeTrimmed) add(col, row.hasField(col) ? row.text(col).trimmed() : QString());
        for (const QString& col : kDeducteeAsRead) add(col, row.hasField(col) ? row.text(col) : QString());
        add(QStringLiteral("DrCode"), d.newCode);
        add(QStringLiteral("GCode"), d.newGroup);
        p.push_back(newDe);
        db_.execute(QStringLiteral("UPDATE main.DEDUCTEE_MASTER SET %1 WHERE DeCode = ?").arg(sets.join(QStringLiteral(", "))), p);
    }
    status(QStringLiteral("Processing Data..."));
    return newDe;
}

void Merge::runMember(CopySession& s, const MergeMember& m, const Brought& d, int sourceDe, int newDe) {
    table_ = m.table;
    // A table of an older layout that one file lacks is not copied.
    if (!s.sourceHasTable(m.table) || !s.targetHasTable(m.table)) return;
    status(m.status);
    CopySpec c;
    c.table = m.table;
    c.where = {{QStringLiteral("DrCode"), d.sourceCode}};
    c.fixed = {{QStringLiteral("DrCode"), d.newCode}};
    if (m.scope == MergeMember::Scope::Deductee) {
        c.where.push_back({QStringLiteral("DeCode"), sourceDe});
        c.fixed.push_back({QStringLiteral("DeCode"), newDe});
    }
    c.order = m.order;
    c.serial = m.serial;
    c.trimmed = m.trimmed;
    c.rounded = m.rounded;
    c.dropped = m.dropped;
    c.keepSerialsAs = m.keepSerialsAs;
    c.parentColumn = m.parentColumn;
    c.parentSerials = m.parentSerials;
    c.nullDefaults = true;
    s.copy(c);
    status(QStringLiteral("Processing Data..."));
}

} // namespace tds::transfer
