/*
 * Sorts small arrays of nodes by their distance to a point and compares the order, the log lines
 * and the reference counts. Each node carries its input index as a tag, so the tags read back
 * after the sort show where it went.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/MiddleAngle.h"
#include "Utils/SortUnits.h"
#include "engine/base/Log.h"

namespace {

// Nodes named by their place in the input, at the given positions.
eng::RefArray<eng::Node> nodesAt(const std::vector<eng::Vec2>& positions) {
    eng::RefArray<eng::Node> nodes;
    for (size_t i = 0; i < positions.size(); ++i) {
        eng::Node* node = new eng::Node();
        node->setPosition(positions[i]);
        node->setTag(static_cast<int>(i));
        nodes.push(node);
        // The array keeps its own reference, so the one from new is given back; each node is left
        // with a count of 1.
        node->release();
    }
    return nodes;
}

std::vector<int> tags(const eng::RefArray<eng::Node>& nodes) {
    std::vector<int> out;
    for (eng::Node* n : nodes) out.push_back(n->tag());
    return out;
}

TEST(SortUnitsTest, NearestFirstAndEqualDistancesKeepTheirOrder) {
    const eng::Vec2 point(10, 10);
    // Squared distances 5, 1, 5, 0.
    eng::RefArray<eng::Node> nodes = nodesAt({{12, 11}, {11, 10}, {9, 12}, {10, 10}});
    eng::LogCapture log;
    sortUnits(nodes, point);
    // Node 3 lies on the point and node 1 is next; nodes 0 and 2 tie at 5 and keep their order.
    EXPECT_EQ(std::vector<int>({3, 1, 0, 2}), tags(nodes));
    EXPECT_EQ(std::vector<std::string>({"Sort Result: ", "0.000000", "1.000000", "5.000000", "5.000000",
                                        "Sort Ok."}),
              log.lines());
    // Moving nodes about must neither leak nor drop a reference.
    for (eng::Node* n : nodes) EXPECT_EQ(1u, n->refCount());
}

TEST(SortUnitsTest, SmallArrays) {
    const struct {
        std::vector<eng::Vec2> positions;
        std::vector<int> order;
    } cases[] = {
        {{}, {}},
        {{{5, 5}}, {0}},
        {{{3, 0}, {1, 0}}, {1, 0}},   // the first is strictly farther: swapped
        {{{0, 2}, {2, 0}}, {0, 1}},   // equal: kept
        {{{1, 0}, {3, 0}}, {0, 1}},
    };
    for (const auto& c : cases) {
        eng::RefArray<eng::Node> nodes = nodesAt(c.positions);
        eng::LogCapture log;
        sortUnits(nodes, eng::Vec2(0, 0));
        EXPECT_EQ(c.order, tags(nodes));
        // These arrays of at most two nodes are put in order without the log lines.
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(MiddleAngleTest, IsAlwaysZero) {
    EXPECT_EQ(0, getMiddleAngle(0, 90));
    EXPECT_EQ(0, getMiddleAngle(350, 10));
    EXPECT_EQ(0, getMiddleAngle(-45, 720));
}

} // namespace
