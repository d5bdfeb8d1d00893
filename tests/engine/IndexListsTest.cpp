#include "IndexLists.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zalvek {
namespace {

std::vector<std::size_t> listOf(const IndexLists& lists, std::size_t i) {
    const std::span<const std::size_t> list = lists[i];
    return {list.begin(), list.end()};
}

// Each list keeps its links' order however the links of different lists interleave; lists
// without links and entries beyond the last are empty.
TEST(IndexLists, ListsKeepTheirLinksOrder) {
    const IndexLists lists(4, {{2, 7}, {0, 5}, {2, 1}, {0, 9}, {2, 7}});
    EXPECT_EQ(lists.size(), 4u);
    const std::vector<std::vector<std::size_t>> expected = {{5, 9}, {}, {7, 1, 7}, {}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listOf(lists, i), expected[i]) << i;
    }
    EXPECT_TRUE(lists[4].empty());
    EXPECT_TRUE(IndexLists()[0].empty());
}

}  // namespace
}  // namespace zalvek
