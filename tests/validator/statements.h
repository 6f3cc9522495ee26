#pragma once
// Valid records of the six older statement types, field by field as the
// formats list them; tests change single fields to make faults.
#include <string>
#include <vector>
#include "retcheck_support.h"

namespace rc {

inline std::vector<W> repeat(W w, int times) { return std::vector<W>(std::size_t(times), w); }
inline std::vector<W> cat(std::initializer_list<std::vector<W>> parts) {
    std::vector<W> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// ---- Common file header ----------------------------------------------------
inline Record fileHeader(const std::string& type, int batches = 1, const std::string& tanOrAgent = "") {
    Record r{n(9), t(2), t(3), t(1), t(8), n(9), t(10), n(9)};
    r.set(2, "FH").set(3, type).set(4, "R").set(5, "15042005").set(6, 1).set(7, tanOrAgent).set(8, batches);
    return r;
}

// ---- NS3 / PN3 / NS1 -------------------------------------------------------
// PN3 uses the same columns; NS1 is the NS3 batch header without its last field.
inline Record nsBatch(bool paper = false, bool older = false, int batchNo = 1, int challans = 1, int deductees = 1) {
    std::vector<W> w = cat({{n(9), t(2), n(9), n(9), n(9), t(4), t(8), t(10), t(10), n(6), n(6), t(75)},
                            repeat(t(25), 5),
                            {n(2), n(6), t(1), t(1), t(2), t(75), t(20), n(14), n(14), t(14), t(10), t(14)}});
    if (!older) w.push_back(n(14));
    Record r(w);
    r.set(2, "BH").set(3, batchNo).set(4, challans).set(5, deductees).set(6, "26").set(8, paper ? "DELA12345E" : "DELA12345B");
    r.set(9, "AAACA1234A").set(10, "200506").set(11, "200405").set(12, "ACME TRADERS").set(13, "1 MALL ROAD");
    r.set(18, "07").set(19, "110001").set(20, "N").set(21, "C").set(22, "Y").set(23, "RAM KUMAR").set(24, "MANAGER");
    r.set(25, 100000).set(26, 100000);
    if (paper) r.set(7, "01052004").set(27, "00000000000000").set(29, "01001010000001");
    else r.set(29, "00000000000000");
    return r;
}
inline Record nsChallan(bool paper = false, int no = 1) {
    Record r(cat({{n(9), t(2), n(9), n(9), t(5)}, repeat(n(14), 7), {t(7), t(8), t(9), t(1), t(1)}}));
    (void)paper;
    r.set(2, "CD").set(3, 1).set(4, no).set(5, "194C").set(6, 90000).set(7, 10000).set(11, 100000);
    r.set(13, "0510001").set(14, "07052004").set(15, "12345").set(16, "N");
    return r;
}
inline Record nsDeductee(bool paper = false, int no = 1) {
    std::vector<W> w = cat({{n(9), t(2), n(9), n(9), t(5), t(2), t(10), t(75)}, repeat(t(25), 5),
                            {n(2), n(6), n(14), n(14), t(8), t(1), n(4), t(1), n(14), t(8), t(7), t(8), t(9), t(8), t(1)}});
    if (!paper) w.push_back(n(14));
    Record r(w);
    r.set(2, "DD").set(3, 1).set(4, no).set(5, "194C").set(6, "01").set(7, "ABCDE1234F").set(8, "SHYAM LAL");
    r.set(14, "07").set(15, "110002").set(17, 5000000).set(18, "01052004").set(19, "B").set(20, "0200");
    r.set(22, 100000).set(23, "01052004").set(24, "0510001").set(25, "07052004").set(26, "12345").set(27, "01062004");
    return r;
}
inline Record ns1Challan(int no = 1) {
    Record r{n(9), t(2), n(9), n(9), t(5), n(14), t(9), t(8), t(7)};
    r.set(2, "CD").set(3, 1).set(4, no).set(5, "194C").set(6, 100000).set(7, "12345").set(8, "07052004").set(9, "0510001");
    return r;
}
inline Record ns1Deductee(int no = 1) {
    Record r(cat({{n(9), t(2), n(9), n(9), t(5), t(2), t(10), t(75)}, repeat(t(25), 5),
                  {n(2), n(6), n(14), t(8), n(4), t(1), n(14), t(8), t(8), t(7), t(9), t(8), t(1), n(14)}}));
    r.set(2, "DD").set(3, 1).set(4, no).set(5, "194C").set(6, "01").set(7, "ABCDE1234F").set(8, "SHYAM LAL");
    r.set(14, "07").set(15, "110002").set(16, 5000000).set(17, "01052004").set(18, "0200").set(20, 100000);
    r.set(21, "01052004").set(22, "07052004").set(23, "0510001").set(24, "12345").set(25, "01062004");
    return r;
}

// ---- SL3 / PS3 / SL1 -------------------------------------------------------
inline Record slBatch(bool paper = false, bool older = false, int batchNo = 1, int challans = 1, int deductees = 1,
                      int perks = 1) {
    std::vector<W> w = {n(9), t(2), n(9), n(9), n(9), n(9), t(8), t(10), t(10), n(6), n(6), t(75)};
    if (!older) w.push_back(t(10));
    w = cat({w, repeat(t(25), 5), {n(2), n(6), t(1), t(75), t(20)}, repeat(t(25), 5),
             {n(2), n(6), t(1), n(14), n(14), t(14), t(10), t(14)}});
    if (!older) w.push_back(n(14));
    Record r(w);
    const int k = older ? -1 : 0;   // fields after the employer type sit one place earlier
    r.set(2, "BH").set(3, batchNo).set(4, challans).set(5, deductees).set(6, perks);
    r.set(8, paper ? "DELA12345E" : "DELA12345B").set(9, "AAACA1234A").set(10, "200506").set(11, "200405");
    r.set(12, "ACME TRADERS");
    if (!older) r.set(13, "0000000001");
    r.set(14 + k, "1 MALL ROAD").set(19 + k, "07").set(20 + k, "110001").set(21 + k, "N").set(22 + k, "RAM KUMAR");
    r.set(23 + k, "MANAGER").set(29 + k, "07").set(30 + k, "110001").set(31 + k, "N").set(32 + k, 2000000);
    r.set(33 + k, 2000000);
    if (paper) r.set(7, "01052004").set(34, "00000000000000").set(36, "01001010000001");
    else r.set(36 + k, "00000000000000");
    return r;
}
inline Record slChallan(bool older = false, int no = 1) {
    if (older) {
        Record r{n(9), t(2), n(9), n(9), n(14), t(9), t(8), t(7)};
        r.set(2, "CD").set(3, 1).set(4, no).set(5, 2000000).set(6, "12345").set(7, "07052004").set(8, "0510001");
        return r;
    }
    Record r(cat({{n(9), t(2), n(9), n(9)}, repeat(n(14), 7), {t(7), t(8), t(9), t(1)}}));
    r.set(2, "CD").set(3, 1).set(4, no).set(5, 1900000).set(7, 100000).set(10, 2000000);
    r.set(12, "0510001").set(13, "07052004").set(14, "12345").set(15, "N");
    return r;
}
// Salary 3 lakh, tax 20000 deducted in full: nothing payable.
inline Record slDeductee(bool older = false, int no = 1) {
    const int extra = older ? 15 : 17;
    Record r(cat({{n(9), t(2), n(9), n(9), n(9), t(10), t(75), t(8), t(8)}, repeat(n(14), 7), {t(1), n(13), n(14)},
                  repeat(n(14), extra), {t(1), n(13), t(75)}}));
    r.set(2, "DD").set(3, 1).set(4, no).set(5, no).set(6, "ABCDE1234F").set(7, "SHYAM LAL");
    r.set(8, "01042004").set(9, "31032005").set(10, 30000000).set(14, 30000000).set(16, 30000000).set(17, "N");
    r.set(19, 30000000).set(24, 30000000).set(25, 2000000);
    if (older) r.set(29, 2000000).set(31, 2000000).set(32, 2000000).set(34, 2000000).set(35, "P");
    else r.set(30, 2000000).set(32, 2000000).set(33, 2000000).set(36, 2000000).set(37, "P");
    return r;
}
inline Record slPerk(int no = 1) {
    Record r(cat({{n(9), t(2), n(9), n(9), t(75), n(9)}, repeat(n(14), 14)}));
    r.set(2, "PD").set(3, 1).set(4, no).set(5, "SHYAM LAL").set(6, 1).set(13, 500000).set(14, 100000).set(20, 600000);
    return r;
}

// ---- Whole files -----------------------------------------------------------
inline File ns3File() {
    File f;
    f.add(fileHeader("NS3")).add(nsBatch()).add(nsChallan()).add(nsDeductee());
    return f;
}
inline File pn3File() {
    File f;
    f.add(fileHeader("PN3", 1, "AGENT01")).add(nsBatch(true)).add(nsChallan(true)).add(nsDeductee(true));
    return f;
}
inline File ns1File() {
    File f;
    f.add(fileHeader("NS1")).add(nsBatch(false, true)).add(ns1Challan()).add(ns1Deductee());
    return f;
}
inline File sl3File() {
    File f;
    f.add(fileHeader("SL3")).add(slBatch()).add(slChallan()).add(slDeductee()).add(slPerk());
    return f;
}
inline File ps3File() {
    File f;
    f.add(fileHeader("PS3", 1, "AGENT01")).add(slBatch(true)).add(slChallan()).add(slDeductee()).add(slPerk());
    return f;
}
inline File sl1File() {
    File f;
    f.add(fileHeader("SL1")).add(slBatch(false, true)).add(slChallan(true)).add(slDeductee(true)).add(slPerk());
    return f;
}

} // namespace rc
