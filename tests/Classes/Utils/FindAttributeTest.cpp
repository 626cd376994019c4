/*
 * Checks attribute lookup by exact name in a flat array that alternates names and values and ends
 * with a null pointer, with a null array and an empty one giving null as well.
 */
#include <gtest/gtest.h>

#include "Utils/FindAttribute.h"

namespace {

TEST(FindAttributeTest, FindsTheValueByExactName) {
    const char* attributes[] = {"name", "a", "id", "7", "name", "second", nullptr};
    EXPECT_STREQ("7", findAttribute("id", attributes));
    EXPECT_STREQ("a", findAttribute("name", attributes));   // the first of two
    EXPECT_EQ(nullptr, findAttribute("ID", attributes));
    EXPECT_EQ(nullptr, findAttribute("a", attributes));     // values are not names
    EXPECT_EQ(nullptr, findAttribute("missing", attributes));
    EXPECT_EQ(nullptr, findAttribute("id", nullptr));
    const char* empty[] = {nullptr};
    EXPECT_EQ(nullptr, findAttribute("id", empty));
}

} // namespace
