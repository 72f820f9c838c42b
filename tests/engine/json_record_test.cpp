/*
 * Checks that records turn into compact JSON text and back through ToJSonString and
 * FromJSonString. Sample holds the supported field types and Counter covers private fields.
 * Reading is tolerant inside a well-formed object, where a missing or bad field keeps its default,
 * but text that is not one valid object makes the call return false with the record untouched. Bad
 * values also leave a warning, which the tests read through LogCapture.
 */
#include "engine/json_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"

namespace hb {
namespace {

struct Prize {
    int kind = 0;
    std::string label = "none";

    // Sample's defaulted comparison depends on this one, because it compares its Prize members
    // with it.
    bool operator==(const Prize&) const = default;
};
HB_RECORD(Prize, kind, label)

// Every supported field type, declared out of alphabetical order so that key order is seen to
// follow the declaration.
struct Sample {
    std::string zone;
    // Nonzero defaults let the tests tell a field that kept its default from one that was reset to
    // zero.
    bool active = true;
    int count = 3;
    float ratio = 1.0f;
    double precise = 0.25;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> names;
    std::array<int, 4> slots{-1, -1, -1, 0};
    Prize prize;
    std::vector<std::array<int, 2>> pairs;
    std::vector<Prize> prizes;

    bool operator==(const Sample&) const = default;
};
HB_RECORD(Sample, zone, active, count, ratio, precise, ints, floats, names, slots, prize, pairs,
          prizes)

void PrintTo(const Sample& sample, std::ostream* out) {
    *out << ToJSonString(sample);
}

// A record that lists its own fields, private ones included.
class Counter {
public:
    int Hits() const { return hits; }
    void Hit() { ++hits; }
    HB_RECORD_FIELDS(hits, label)

private:
    int hits = 0;
    std::string label = "counter";
};

TEST(JsonRecord, WritesCompactTextInDeclarationOrder) {
    Sample sample;
    sample.zone = "a\"b";
    sample.ints = {1, -2};
    // 0.1f must come out as 0.1; widened to double first, it would print as 0.10000000149011612.
    sample.floats = {0.1f, 2.5f};
    sample.pairs = {{0, 100}, {3, 7}};
    EXPECT_EQ(ToJSonString(sample),
              R"({"zone":"a\"b","active":true,"count":3,"ratio":1.0,"precise":0.25,)"
              R"("ints":[1,-2],"floats":[0.1,2.5],"names":[],"slots":[-1,-1,-1,0],)"
              R"("prize":{"kind":0,"label":"none"},"pairs":[[0,100],[3,7]],"prizes":[]})");
    EXPECT_EQ(ToJSonString(Prize{2, "hat"}), R"({"kind":2,"label":"hat"})");
}

TEST(JsonRecord, RoundTripRestoresEveryField) {
    Sample sample;
    sample.zone = "Ünïcode ☃ and \n newline";
    sample.active = false;
    // The lowest int is reached by subtraction because 2147483648 does not fit an int, and the
    // minus sign applies only after the literal has its type.
    sample.count = -2147483647 - 1;
    sample.ratio = 0.1f;
    // One third has no finite decimal form, so the text must carry enough digits to give back the
    // same double.
    sample.precise = 1.0 / 3.0;
    sample.ints = {2147483647, 0, -5};
    sample.floats = {FLT_MIN, FLT_MAX, -0.0f, 1e-7f, 123456.789f};
    // The last string looks like JSON itself; its quotes must be escaped so that it comes back as
    // text and not as an object.
    sample.names = {"", "two", "{\"not\":\"json\"}"};
    sample.slots = {9, 8, 7, 6};
    sample.prize = {3, "skin"};
    sample.pairs = {{2, 11}, {0, 0}};
    sample.prizes = {{0, "money"}, {2, "hat"}};

    Sample back;
    ASSERT_TRUE(FromJSonString(ToJSonString(sample), back));
    ASSERT_EQ(back, sample);
    // -0.0f equals 0.0f, so the comparison above would not notice a lost sign.
    EXPECT_TRUE(std::signbit(back.floats[2]));

    Counter counter;
    counter.Hit();
    counter.Hit();
    Counter counterBack;
    ASSERT_TRUE(FromJSonString(ToJSonString(counter), counterBack));
    EXPECT_EQ(counterBack.Hits(), 2);
    EXPECT_EQ(ToJSonString(counterBack), R"({"hits":2,"label":"counter"})");
}

TEST(JsonRecord, FieldsMissingFromTheTextKeepDefaultsAndUnknownKeysAreIgnored) {
    Sample sample;
    // The nested prize is filled in the same way: label changes, kind stays 0, and kind2 is not
    // taken for kind.
    ASSERT_TRUE(
        FromJSonString(R"({"count":9,"extra":[1,2],"prize":{"label":"x","kind2":1}})", sample));
    Sample expected;
    expected.count = 9;
    expected.prize.label = "x";
    EXPECT_EQ(sample, expected);
}

// Each text holds one bad field next to a good one: the bad field keeps its default, the good
// one is still read, and the bad one is named in a warning.
struct BadFieldCase {
    // One "key":value pair without braces; the test puts it after a good zone field to make a
    // whole object.
    const char* json;
    // The name expected in the warning, written as a dotted path such as prize.label for a field
    // of a nested record.
    const char* field;
};

// GoogleTest picks this up to show the JSON in its messages instead of the raw bytes of the
// struct.
void PrintTo(const BadFieldCase& c, std::ostream* out) {
    *out << c.json;
}

class JsonRecordBadField : public testing::TestWithParam<BadFieldCase> {};

TEST_P(JsonRecordBadField, KeepsItsDefault) {
    const BadFieldCase& c = GetParam();
    LogCapture log;
    Sample sample;
    std::string text = std::string(R"({"zone":"read",)") + c.json + "}";
    ASSERT_TRUE(FromJSonString(text, sample)) << text;
    Sample expected;
    expected.zone = "read";
    // A list with one bad element is refused whole: for slots given [1,2,"3",4], the result is
    // still [-1,-1,-1,0], with no 1 or 2 left behind.
    EXPECT_EQ(ToJSonString(sample), ToJSonString(expected)) << text;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << text;
    // The quotes are part of the search, so the whole path must match: a warning naming only
    // "prize" would fail a prize.label case.
    EXPECT_TRUE(log.Contains(std::string("\"") + c.field + "\"")) << text;
}

// The numeric cases sit where a plain cast would go wrong: 4294967296 is 2^32 and would wrap to 0
// in a 32-bit int, -2147483649 is one below the lowest int, and 3.5e38 fits a double but lies
// above the largest float, about 3.4028235e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRecordBadField,
    testing::Values(
        BadFieldCase{R"("count":"3")", "count"}, BadFieldCase{R"("count":1.5)", "count"},
        BadFieldCase{R"("count":4294967296)", "count"},
        BadFieldCase{R"("count":-2147483649)", "count"}, BadFieldCase{R"("count":true)", "count"},
        BadFieldCase{R"("active":1)", "active"}, BadFieldCase{R"("ratio":"1")", "ratio"},
        BadFieldCase{R"("ratio":1e300)", "ratio"}, BadFieldCase{R"("ratio":3.5e38)", "ratio"},
        BadFieldCase{R"("ratio":null)", "ratio"},
        BadFieldCase{R"("prize":{"label":7})", "prize.label"},
        BadFieldCase{R"("slots":[1,2,3])", "slots"},
        BadFieldCase{R"("slots":[1,2,3,4,5])", "slots"},
        BadFieldCase{R"("slots":[1,2,"3",4])", "slots"},
        BadFieldCase{R"("slots":{"0":1})", "slots"}, BadFieldCase{R"("ints":[1,2.5])", "ints"},
        BadFieldCase{R"("ints":7)", "ints"}, BadFieldCase{R"("names":["a",1])", "names"},
        BadFieldCase{R"("pairs":[[1,2],[3]])", "pairs"},
        BadFieldCase{R"("prize":[0,"x"])", "prize"},
        BadFieldCase{R"("prize":{"kind":"big"})", "prize.kind"},
        BadFieldCase{R"("prizes":[{"kind":1},5])", "prizes"}),
    [](const testing::TestParamInfo<BadFieldCase>& info) {
        // Test names cannot hold a dot, and several cases share a field, so the index keeps names
        // unique: the prize.label case at index 10 becomes prize_label_10.
        std::string field = info.param.field;
        std::replace(field.begin(), field.end(), '.', '_');
        return field + "_" + std::to_string(info.index);
    });

TEST(JsonRecord, NumbersConvertOnlyWhereNothingIsLost) {
    Sample sample;
    // Whole numbers are accepted for float and double fields, and -0 for an int is plain 0, since
    // no part of the value is dropped.
    ASSERT_TRUE(FromJSonString(R"({"ratio":2,"precise":-7,"count":-0,"floats":[1,0.5]})", sample));
    EXPECT_EQ(sample.ratio, 2.0f);
    EXPECT_EQ(sample.precise, -7.0);
    EXPECT_EQ(sample.count, 0);
    EXPECT_EQ(sample.floats, (std::vector<float>{1.0f, 0.5f}));
    // A value that has no JSON form is written as null and so reads back as the default.
    sample.ratio = NAN;
    Sample back;
    ASSERT_TRUE(FromJSonString(ToJSonString(sample), back));
    EXPECT_EQ(back.ratio, 1.0f);
}

TEST(JsonRecord, TextThatIsNotAnObjectLeavesTheRecordAlone) {
    // The last three texts hold a readable count of 1 before the error, so a count still at 3
    // shows that nothing is stored until the whole text has parsed.
    const char* cases[] = {"",
                           "   ",
                           "not json",
                           "[1,2]",
                           "42",
                           "\"text\"",
                           "null",
                           R"({"count":)",
                           R"({"count":1,})",
                           R"({"count":1} trailing)",
                           "{\"count\":1 /* comment */}"};
    for (const char* text : cases) {
        Sample sample;
        EXPECT_FALSE(FromJSonString(text, sample)) << text;
        EXPECT_EQ(sample, Sample()) << text;
    }
}

TEST(JsonRecord, InvalidUtf8IsReplacedRatherThanThrown) {
    // The byte 0xff never occurs in UTF-8. The space after it matters, since a hex escape takes in
    // each hex digit that follows and the b of "byte" is one.
    Prize prize{1, "bad \xff byte"};
    std::string text;
    ASSERT_NO_THROW(text = ToJSonString(prize));
    Prize back;
    ASSERT_TRUE(FromJSonString(text, back));
    EXPECT_EQ(back.kind, 1);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the one bad byte becomes
    // one such character and the text around it survives.
    EXPECT_EQ(back.label, "bad \xEF\xBF\xBD byte");
}

}  // namespace
}  // namespace hb
