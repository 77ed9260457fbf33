/*
 * Checks that a URL query string is parsed into settings, with unknown parameters ignored and
 * unusable values leaving the defaults.
 */
#include <gtest/gtest.h>

#include "platform/web/PageSettings.h"

using web::PageSettings;

TEST(PageSettingsTest, ReadsTheKnownParametersAmongOthers) {
    const PageSettings s = PageSettings::FromQuery("?utm=x&seed=7&matchSeconds=12.5&software=1&a");
    EXPECT_EQ(s.seed, 7u);
    // Stops the test here when empty, since the next line dereferences it.
    ASSERT_TRUE(s.matchSeconds);
    EXPECT_FLOAT_EQ(*s.matchSeconds, 12.5f);
    EXPECT_TRUE(s.software);
}

TEST(PageSettingsTest, BadValuesKeepTheDefaults) {
    // Trailing text rejects the whole number: "7x" leaves seed at 1, not 7.
    for (const char* query : {"", "?", "?seed=", "?seed=-1", "?seed=7x", "?matchSeconds=0",
                              "?matchSeconds=-3", "?matchSeconds=inf", "?matchSeconds=nan",
                              "?matchSeconds=5s", "?matchSeconds=99999", "?software=0", "?&&="}) {
        SCOPED_TRACE(query);
        const PageSettings s = PageSettings::FromQuery(query);
        EXPECT_EQ(s.seed, 1u);
        EXPECT_FALSE(s.matchSeconds);
        EXPECT_FALSE(s.software);
    }
}
