// The text helpers: trimming and thousands separators.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "mesin/text.h"

TEST(Text, ThousandsPutsACommaBeforeEveryGroupOfThree) {
    struct Case {
        int64_t n;
        const char* text;
    };
    // The smallest int64_t has no positive counterpart in that type, so plain negation would
    // overflow. 999 and 100000 check that no comma is put in front of a full first group.
    const Case cases[] = {
        {0, "0"},           {999, "999"},          {1000, "1,000"},
        {1234567, "1,234,567"}, {100000, "100,000"}, {-1234, "-1,234"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(mesin::thousands(c.n), c.text) << c.n;
}

TEST(Text, TrimDropsWhiteSpaceAtBothEndsOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""}, {" \t\r\n", ""}, {"a", "a"}, {"  1.2.3\r\n", "1.2.3"}, {"\tkata dua  ", "kata dua"},
    };
    // The quotes make white space visible in a failure message.
    for (const Case& c : cases) EXPECT_EQ(mesin::trim(c.in), c.out) << '"' << c.in << '"';
}
