/*
 * Exercises a queue of pending value changes, which holds one request per pair of keys and adds
 * each new value to the request already there. Sums are limited by an optional cap and by the int
 * range. Requests stay until flushAll; they are looked up by queryReq, which returns null for an
 * unknown pair, or by getReq, which creates it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Utils/SaveQueue.h"

namespace {

TEST(SaveQueueTest, AddedValuesAccumulateUpToTheCap) {
    SaveQueue queue;
    int cap = 50;
    queue.addValue(5, 30, &cap);
    SaveQueue::Request* r = queue.addValue(5, 30, &cap);
    ASSERT_NE(r, nullptr);
    // 30 + 30 is 60, lowered to the cap of 50.
    EXPECT_EQ(r->value, 50);
    EXPECT_FALSE(r->fresh);

    queue.addValue(6, 30, nullptr);
    EXPECT_EQ(queue.addValue(6, 30, nullptr)->value, 60);

    // A cap only lowers a sum above it.
    int high = 1000;
    EXPECT_EQ(queue.addValue(6, 5, &high)->value, 65);
    int low = 10;
    // 65 - 70 is -5, already below the cap of 10.
    EXPECT_EQ(queue.addValue(6, -70, &low)->value, -5);
    EXPECT_EQ(queue.size(), 2u);
}

TEST(SaveQueueTest, SumsBeyondTheIntRangeStopAtItsEnds) {
    SaveQueue queue;
    queue.addValue(1, INT_MAX, nullptr);
    EXPECT_EQ(queue.addValue(1, 1, nullptr)->value, INT_MAX);
    queue.addValue(2, INT_MIN, nullptr);
    EXPECT_EQ(queue.addValue(2, -1, nullptr)->value, INT_MIN);
}

TEST(SaveQueueTest, RequestsAreKeptPerKeyPair) {
    SaveQueue queue;
    EXPECT_EQ(queue.queryReq(5, 6), nullptr);
    SaveQueue::Request* pair = queue.getReq(5, 6);
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->fresh);
    EXPECT_EQ(pair->value, 0);
    EXPECT_EQ(queue.queryReq(5, 6), pair);
    EXPECT_EQ(queue.getReq(5, 6), pair);

    // The one-key forms are the pair (key, 0).
    EXPECT_EQ(queue.queryReq(5), nullptr);
    SaveQueue::Request* single = queue.getReq(5);
    EXPECT_NE(single, pair);
    EXPECT_EQ(single->key2, 0);
    EXPECT_EQ(queue.queryReq(5, 0), single);
    // Only the request for (5, 6) changes; the one for (5, 0) shares its first key and stays at 0.
    queue.addValue(5, 6, 3, nullptr);
    EXPECT_EQ(single->value, 0);
    EXPECT_EQ(pair->value, 3);
    EXPECT_EQ(queue.size(), 2u);
}

TEST(SaveQueueTest, FlushAllEmptiesTheQueueAndFlushNextKeepsIt) {
    SaveQueue queue;
    queue.addValue(1, 1, nullptr);
    queue.addValue(2, 3, 1, nullptr);
    queue.flushNext();
    EXPECT_EQ(queue.size(), 2u);
    queue.flushAll();
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(queue.queryReq(1), nullptr);
    EXPECT_TRUE(queue.getReq(1)->fresh);
}

} // namespace
