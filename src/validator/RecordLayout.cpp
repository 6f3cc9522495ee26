#include "validator/RecordLayout.h"

#include <initializer_list>

namespace tds::validator {

namespace {

// Address lines and designations accept these besides letters and digits.
const char* const kAddressChars = "-#/().,";

struct Spec {
    int kind;
    int length;
    int mandatory;
    bool address;   // carries kAddressChars
    int code;
};

// Short forms for the tables below: kind, width, mandatory (1/0), code.
constexpr Spec N(int len, int req, int code) { return {FK_NUMBER, len, req, false, code}; }
constexpr Spec T(int len, int req, int code) { return {FK_TEXT, len, req, false, code}; }
constexpr Spec A(int len, int req, int code) { return {FK_AMOUNT, len, req, false, code}; }
constexpr Spec D(int req, int code) { return {FK_DATE, 8, req, false, code}; }
constexpr Spec PIN(int code) { return {FK_PIN_CODE, 6, 0, false, code}; }
constexpr Spec ST(int code) { return {FK_STATE_CODE, 2, 0, false, code}; }
constexpr Spec TAN(int req, int code) { return {FK_TAN, 10, req, false, code}; }
constexpr Spec PAN(int code) { return {FK_PAN, 10, 0, false, code}; }
constexpr Spec F(int len, int req, int code) { return {FK_FREE_TEXT, len, req, false, code}; }
constexpr Spec FA(int len, int req, int code) { return {FK_FREE_TEXT, len, req, true, code}; }
constexpr Spec YP(int code) { return {FK_YEAR_PAIR, 6, 1, false, code}; }
constexpr Spec RRR(int code) { return {FK_RRR_NUMBER, 14, 1, false, code}; }
constexpr Spec BL(int len, int code) { return {FK_BLANK, len, 0, false, code}; }

RecordLayout build(const char* name, std::initializer_list<Spec> specs) {
    RecordLayout l;
    l.recordName = name;
    int position = 1;
    for (const Spec& s : specs) {
        l.fields.push_back({s.kind, s.length, position, s.mandatory, s.address ? kAddressChars : "", s.code});
        position += s.length;
    }
    l.fieldCount = int(l.fields.size());
    l.recordLength = position - 1;
    return l;
}

// The file header of every type; `b` is the first code of the type's series.
RecordLayout fileHeader(int b) {
    return build(kFileHeaderName, {N(9, 1, b), T(2, 1, b + 1), T(3, 1, b + 2), T(1, 1, b + 3), D(1, b + 4),
                                   N(9, 1, b + 5), F(10, 1, b + 6), N(9, 1, b + 7)});
}

// The batch header's RRR date and RRR number start as a date and a number,
// both required, and the TAN as required; the electronic types' validators
// relax them once they meet the file header.
RecordLayout ns3BatchHeader(bool withPreviousRrr) {
    RecordLayout l = build(kBatchHeaderName,
        {N(9, 1, 2001), T(2, 1, 2002), N(9, 1, 2009), N(9, 0, 2010), N(9, 0, 2011), T(4, 1, 2012), D(1, 2060),
         TAN(1, 2013), F(10, 0, 2014), YP(2015), YP(2063), F(75, 1, 2016), FA(25, 0, 2017), FA(25, 0, 2018),
         FA(25, 0, 2019), FA(25, 0, 2065), FA(25, 0, 2066), ST(2020), PIN(2021), T(1, 1, 2022), T(1, 0, 2023),
         T(2, 1, 2025), F(75, 1, 2026), FA(20, 1, 2027), A(14, 1, 2067), A(14, 0, 2029), N(14, 1, 2059),
         BL(10, 2068), T(14, 0, 2069), N(14, 0, 2111)});
    if (!withPreviousRrr) {
        l.fields.pop_back();
        l.fieldCount = int(l.fields.size());
        l.recordLength = 455;
    }
    return l;
}

LayoutSet ns3() {
    LayoutSet s;
    s.fileHeader = fileHeader(2001);
    s.batchHeader = ns3BatchHeader(true);
    s.challan = build(kChallanName,
        {N(9, 1, 2001), T(2, 1, 2002), N(9, 1, 2009), N(9, 1, 2030), T(5, 1, 2038), A(14, 0, 2100), A(14, 0, 2101),
         A(14, 0, 2102), A(14, 0, 2103), A(14, 0, 2104), A(14, 0, 2105), A(14, 0, 2106), F(7, 0, 2055), D(1, 2033),
         F(9, 0, 2032), T(1, 1, 2107), T(1, 0, 2108)});
    s.deductee = build(kDeducteeName,
        {N(9, 1, 2001), T(2, 1, 2002), N(9, 1, 2009), N(9, 1, 2037), T(5, 1, 2038), T(2, 1, 2039), PAN(2040),
         F(75, 1, 2041), FA(25, 0, 2042), FA(25, 0, 2043), FA(25, 0, 2044), FA(25, 0, 2061), FA(25, 0, 2062),
         ST(2045), PIN(2046), A(14, 0, 2109), A(14, 0, 2048), D(1, 2049), T(1, 0, 2110), A(4, 0, 2050),
         T(1, 0, 2051), A(14, 0, 2052), D(1, 2053), F(7, 0, 2055), D(0, 2054), F(9, 0, 2056), D(1, 2057),
         T(1, 0, 2058), A(14, 0, 2047)});
    return s;
}

LayoutSet pn3() {
    LayoutSet s;
    s.fileHeader = fileHeader(4001);
    s.batchHeader = build(kBatchHeaderName,
        {N(9, 1, 4001), T(2, 1, 4002), N(9, 1, 4009), N(9, 0, 4010), N(9, 0, 4011), T(4, 1, 4012), D(1, 4060),
         TAN(1, 4013), F(10, 0, 4014), YP(4015), YP(4063), F(75, 0, 4016), FA(25, 0, 4017), FA(25, 0, 4018),
         FA(25, 0, 4019), FA(25, 0, 4065), FA(25, 0, 4066), ST(4020), PIN(4021), T(1, 1, 4022), T(1, 0, 4023),
         T(2, 1, 4025), F(75, 0, 4026), FA(20, 0, 4027), A(14, 1, 4067), A(14, 0, 4029), N(14, 0, 4070),
         FA(10, 0, 4069), RRR(4068), N(14, 0, 4112)});
    s.challan = build(kChallanName,
        {N(9, 1, 4001), T(2, 1, 4002), N(9, 1, 4009), N(9, 1, 4030), T(5, 0, 4038), A(14, 0, 4101), A(14, 0, 4102),
         A(14, 0, 4103), A(14, 0, 4104), A(14, 0, 4105), A(14, 0, 4106), A(14, 0, 4107), F(7, 0, 4055), D(0, 4033),
         F(9, 0, 4032), T(1, 1, 4108), T(1, 0, 4109)});
    s.deductee = build(kDeducteeName,
        {N(9, 1, 4001), T(2, 1, 4002), N(9, 1, 4009), N(9, 1, 4037), T(5, 0, 4038), T(2, 0, 4039), PAN(4040),
         F(75, 0, 4041), FA(25, 0, 4042), FA(25, 0, 4043), FA(25, 0, 4044), FA(25, 0, 4061), FA(25, 0, 4062),
         ST(4045), PIN(4046), A(14, 0, 4110), A(14, 0, 4048), D(0, 4049), T(1, 0, 4111), A(4, 0, 4050),
         T(1, 0, 4051), A(14, 0, 4052), D(1, 4053), F(7, 0, 4055), D(0, 4054), F(9, 0, 4056), D(1, 4057),
         T(1, 0, 4058)});
    return s;
}

LayoutSet ns1() {
    LayoutSet s;
    s.fileHeader = fileHeader(2001);
    s.batchHeader = ns3BatchHeader(false);
    s.challan = build(kChallanName, {N(9, 1, 2001), T(2, 1, 2002), N(9, 1, 2009), N(9, 1, 2030), T(5, 1, 2038),
                                     A(14, 1, 2031), F(9, 0, 2032), D(1, 2033), F(7, 0, 2055)});
    s.deductee = build(kDeducteeName,
        {N(9, 1, 2001), T(2, 1, 2002), N(9, 1, 2009), N(9, 1, 2037), T(5, 1, 2038), T(2, 1, 2039), PAN(2040),
         F(75, 1, 2041), FA(25, 0, 2042), FA(25, 0, 2043), FA(25, 0, 2044), FA(25, 0, 2061), FA(25, 0, 2062),
         ST(2045), PIN(2046), A(14, 0, 2048), D(1, 2049), A(4, 0, 2050), T(1, 0, 2051), A(14, 0, 2052),
         D(1, 2053), D(1, 2054), F(7, 0, 2055), F(9, 0, 2056), D(1, 2057), T(1, 0, 2058), A(14, 0, 2047)});
    return s;
}

// The perk details of the three salary types; `b` is 3000 or 5000.
RecordLayout perk(int b) {
    return build(kPerkName,
        {N(9, 1, b + 1), T(2, 1, b + 2), N(9, 1, b + 9), N(9, 1, b + 72), F(75, 0, b + 43), N(9, 1, b + 74),
         A(14, 0, b + 75), A(14, 0, b + 76), A(14, 0, b + 77), A(14, 0, b + 78), A(14, 0, b + 79), A(14, 0, b + 80),
         A(14, 0, b + 81), A(14, 0, b + 82), A(14, 0, b + 83), A(14, 0, b + 84), A(14, 0, b + 85), A(14, 0, b + 86),
         A(14, 0, b + 87), A(14, 0, b + 88)});
}

LayoutSet sl3() {
    LayoutSet s;
    s.fileHeader = fileHeader(3001);
    s.batchHeader = build(kBatchHeaderName,
        {N(9, 1, 3001), T(2, 1, 3002), N(9, 1, 3009), N(9, 0, 3010), N(9, 0, 3011), N(9, 0, 3012), D(1, 3097),
         TAN(1, 3013), F(10, 0, 3015), YP(3016), YP(3091), F(75, 1, 3017), T(10, 1, 3128), FA(25, 0, 3018),
         FA(25, 0, 3019), FA(25, 0, 3020), FA(25, 0, 3092), FA(25, 0, 3093), ST(3021), PIN(3022), T(1, 1, 3023),
         F(75, 1, 3024), FA(20, 1, 3025), FA(25, 0, 3026), FA(25, 0, 3027), FA(25, 0, 3028), FA(25, 0, 3094),
         FA(25, 0, 3095), ST(3029), PIN(3030), T(1, 1, 3031), A(14, 1, 3032), A(14, 0, 3033), N(14, 1, 3096),
         BL(10, 3098), T(14, 0, 3099), N(14, 0, 3127)});
    s.challan = build(kChallanName,
        {N(9, 1, 3001), T(2, 1, 3002), N(9, 1, 3009), N(9, 1, 3034), A(14, 0, 3117), A(14, 0, 3118), A(14, 0, 3119),
         A(14, 0, 3120), A(14, 0, 3121), A(14, 0, 3122), A(14, 0, 3123), F(7, 0, 3038), D(1, 3037), F(9, 0, 3036),
         T(1, 1, 3124)});
    s.deductee = build(kDeducteeName,
        {N(9, 1, 3001), T(2, 1, 3002), N(9, 1, 3009), N(9, 1, 3041), N(9, 1, 3074), PAN(3042), F(75, 1, 3043),
         D(1, 3044), D(1, 3045), A(14, 0, 3046), A(14, 0, 3047), A(14, 0, 3048), A(14, 0, 3049), A(14, 0, 3050),
         A(14, 0, 3051), A(14, 0, 3052), T(1, 1, 3090), A(13, 0, 3053), A(14, 0, 3054), A(14, 0, 3055),
         A(14, 0, 3056), A(14, 0, 3057), A(14, 0, 3058), A(14, 0, 3059), A(14, 0, 3060), A(14, 0, 3061),
         A(14, 0, 3062), A(14, 0, 3063), A(14, 0, 3125), A(14, 0, 3064), A(14, 0, 3065), A(14, 0, 3066),
         A(14, 0, 3067), A(14, 0, 3068), A(14, 0, 3126), A(14, 0, 3069), T(1, 1, 3089), A(13, 0, 3070),
         F(75, 0, 3071)});
    s.perk = perk(3000);
    return s;
}

LayoutSet ps3() {
    LayoutSet s;
    s.fileHeader = fileHeader(5001);
    s.batchHeader = build(kBatchHeaderName,
        {N(9, 1, 5001), T(2, 1, 5002), N(9, 1, 5009), N(9, 0, 5010), N(9, 0, 5011), N(9, 0, 5012), D(1, 5097),
         TAN(1, 5013), F(10, 0, 5015), YP(5016), YP(5091), F(75, 0, 5017), T(10, 1, 5117), FA(25, 0, 5018),
         FA(25, 0, 5019), FA(25, 0, 5020), FA(25, 0, 5092), FA(25, 0, 5093), ST(5021), PIN(5022), T(1, 1, 5023),
         F(75, 0, 5024), FA(20, 0, 5025), FA(25, 0, 5026), FA(25, 0, 5027), FA(25, 0, 5028), FA(25, 0, 5094),
         FA(25, 0, 5095), ST(5029), PIN(5030), T(1, 1, 5031), A(14, 1, 5032), A(14, 0, 5033), N(14, 0, 6000),
         FA(10, 0, 5099), RRR(5098), N(14, 0, 5118)});
    s.challan = build(kChallanName,
        {N(9, 1, 5001), T(2, 1, 5002), N(9, 1, 5009), N(9, 1, 5034), A(14, 0, 5119), A(14, 0, 5120), A(14, 0, 5121),
         A(14, 0, 5122), A(14, 0, 5123), A(14, 0, 5124), A(14, 0, 5125), F(7, 0, 5038), D(0, 5037), F(9, 0, 5036),
         T(1, 1, 5126)});
    s.deductee = build(kDeducteeName,
        {N(9, 1, 5001), T(2, 1, 5002), N(9, 1, 5009), N(9, 1, 5041), N(9, 1, 5074), PAN(5042), F(75, 0, 5043),
         D(0, 5044), D(0, 5045), A(14, 0, 5046), A(14, 0, 5047), A(14, 0, 5048), A(14, 0, 5049), A(14, 0, 5050),
         A(14, 0, 5051), A(14, 0, 5052), T(1, 1, 5090), A(13, 0, 5053), A(14, 0, 5054), A(14, 0, 5055),
         A(14, 0, 5056), A(14, 0, 5057), A(14, 0, 5058), A(14, 0, 5059), A(14, 0, 5060), A(14, 0, 5061),
         A(14, 0, 5062), A(14, 0, 5063), A(14, 0, 5127), A(14, 0, 5064), A(14, 0, 5065), A(14, 0, 5066),
         A(14, 0, 5067), A(14, 0, 5068), A(14, 0, 5128), A(14, 0, 5069), T(1, 1, 5089), A(13, 0, 5070),
         F(75, 0, 5071)});
    s.perk = perk(5000);
    return s;
}

LayoutSet sl1() {
    LayoutSet s;
    s.fileHeader = fileHeader(3001);
    s.batchHeader = build(kBatchHeaderName,
        {N(9, 1, 3001), T(2, 1, 3002), N(9, 1, 3009), N(9, 0, 3010), N(9, 0, 3011), N(9, 0, 3012), D(1, 3097),
         TAN(1, 3013), F(10, 0, 3015), YP(3016), YP(3091), F(75, 1, 3017), FA(25, 0, 3018), FA(25, 0, 3019),
         FA(25, 0, 3020), FA(25, 0, 3092), FA(25, 0, 3093), ST(3021), PIN(3022), T(1, 1, 3023), F(75, 1, 3024),
         FA(20, 1, 3025), FA(25, 0, 3026), FA(25, 0, 3027), FA(25, 0, 3028), FA(25, 0, 3094), FA(25, 0, 3095),
         ST(3029), PIN(3030), T(1, 1, 3031), A(14, 1, 3032), A(14, 0, 3033), N(14, 1, 3096), BL(10, 3098),
         T(14, 0, 3099)});
    s.challan = build(kChallanName, {N(9, 1, 3001), T(2, 1, 3002), N(9, 1, 3009), N(9, 1, 3034), A(14, 1, 3035),
                                     F(9, 0, 3036), D(1, 3037), F(7, 0, 3038)});
    s.deductee = build(kDeducteeName,
        {N(9, 1, 3001), T(2, 1, 3002), N(9, 1, 3009), N(9, 1, 3041), N(9, 1, 3074), PAN(3042), F(75, 1, 3043),
         D(1, 3044), D(1, 3045), A(14, 0, 3046), A(14, 0, 3047), A(14, 0, 3048), A(14, 0, 3049), A(14, 0, 3050),
         A(14, 0, 3051), A(14, 0, 3052), T(1, 1, 3090), A(13, 0, 3053), A(14, 0, 3054), A(14, 0, 3055),
         A(14, 0, 3056), A(14, 0, 3057), A(14, 0, 3058), A(14, 0, 3059), A(14, 0, 3060), A(14, 0, 3061),
         A(14, 0, 3062), A(14, 0, 3063), A(14, 0, 3064), A(14, 0, 3065), A(14, 0, 3066), A(14, 0, 3067),
         A(14, 0, 3068), A(14, 0, 3069), T(1, 1, 3089), A(13, 0, 3070), F(75, 0, 3071)});
    s.perk = perk(3000);
    return s;
}

} // namespace

bool isSalary(FileType t) { return t == FileType::SL1 || t == FileType::SL3 || t == FileType::PS3; }
bool isPaper(FileType t) { return t == FileType::PN3 || t == FileType::PS3; }

const char* fileTypeCode(FileType t) {
    switch (t) {
    case FileType::NS1: return "NS1";
    case FileType::PN3: return "PN3";
    case FileType::SL1: return "SL1";
    case FileType::PS3: return "PS3";
    case FileType::SL3: return "SL3";
    case FileType::NS3: return "NS3";
    }
    return "";
}

LayoutSet startingLayouts(FileType type) {
    // Built once; each caller gets its own copy to adjust.
    static const LayoutSet tables[6] = {ns1(), pn3(), sl1(), ps3(), sl3(), ns3()};
    return tables[int(type) - int(FileType::NS1)];
}

} // namespace tds::validator
