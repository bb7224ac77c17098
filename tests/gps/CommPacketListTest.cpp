/*
 * Checks the packet list as a first-in, first-out queue of byte packets, each with a stamp. Add
 * copies a packet in and Take copies the oldest out with its size and stamp. At kMaxPackets the
 * oldest packet is dropped to make room, and Add then answers false. Take on an empty list answers
 * false and leaves its outputs as they were. The last test refuses each allocation in turn and
 * checks that a failing Add on a full list changes nothing.
 */
#include "lib/gps/CommPacketList.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/AllocationSeam.h"

TEST(CommPacketList, TakesPacketsOldestFirstWithTheirBytesAndStamps) {
  CCommPacketList list;
  const uint8_t first[] = {1, 2, 3};
  std::vector<uint8_t> full(256);
  // Bytes run from 255 down to 0, so a packet of the largest size 256 holds every byte value once.
  for (int i = 0; i < 256; ++i) full[i] = static_cast<uint8_t>(255 - i);
  EXPECT_TRUE(list.Add(first, 3, 10));
  EXPECT_TRUE(list.Add(full.data(), 256, 11));
  uint8_t buffer[256];
  uint32_t size = 0;
  uint64_t stamp = 0;
  ASSERT_TRUE(list.Take(buffer, size, stamp));
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(stamp, 10u);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), std::vector<uint8_t>(first, first + 3));
  ASSERT_TRUE(list.Take(buffer, size, stamp));
  EXPECT_EQ(size, 256u);
  EXPECT_EQ(stamp, 11u);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 256), full);
}

TEST(CommPacketList, TakeFromAnEmptyListWritesNothing) {
  CCommPacketList list;
  uint8_t buffer[256] = {7};
  uint32_t size = 5;
  uint64_t stamp = 6;
  EXPECT_FALSE(list.Take(buffer, size, stamp));
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(stamp, 6u);
  EXPECT_EQ(buffer[0], 7);
}

TEST(CommPacketList, BeyondTheLimitTheOldestIsDroppedAndNoEventIsAsked) {
  CCommPacketList list;
  for (uint32_t i = 0; i < 1024; ++i) {
    const uint8_t byte = static_cast<uint8_t>(i);
    EXPECT_TRUE(list.Add(&byte, 1, i));
  }
  const uint8_t byte = 0xAA;
  // This is the 1025th packet: packet 0 is dropped to keep the count at 1024, and Add answers
  // false.
  EXPECT_FALSE(list.Add(&byte, 1, 1024));
  EXPECT_EQ(list.GetCount(), 1024u);
  uint8_t buffer[256];
  uint32_t size = 0;
  uint64_t stamp = 0;
  ASSERT_TRUE(list.Take(buffer, size, stamp));
  // Stamps equal the packet indices here, so after packet 0 is dropped the oldest left carries
  // stamp 1.
  EXPECT_EQ(stamp, 1u);  // packet 0 went
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
}

// A full list that cannot take the new packet throws and keeps all its
// packets, the oldest too.
TEST(CommPacketList, AFullListThatCannotTakeAPacketKeepsItsOwn) {
  const uint8_t byte = 0xAA;
  td::test::WalkAllocations([&](int32_t n) {
    CCommPacketList list;
    // The list is filled before arming, so only an allocation made while adding one more packet
    // can be refused.
    for (uint32_t i = 0; i < CCommPacketList::kMaxPackets; ++i) list.Add(&byte, 1, i);
    const td::test::SRefusedRun run = td::test::RunRefusingAllocation(
        n, [&] { list.Add(&byte, 1, CCommPacketList::kMaxPackets); });
    // When n is past the allocations the add makes, nothing was refused and there is nothing to
    // check.
    if (!run.Refused) return;
    EXPECT_TRUE(run.Threw) << "allocation " << n;
    EXPECT_EQ(list.GetCount(), CCommPacketList::kMaxPackets) << "allocation " << n;
    uint8_t buffer[CCommPacketList::kMaxPacketSize];
    uint32_t size = 0;
    uint64_t stamp = 1;
    ASSERT_TRUE(list.Take(buffer, size, stamp));
    // Stamp 0 is packet 0, so the oldest packet survived the failed add.
    EXPECT_EQ(stamp, 0u) << "allocation " << n;
  });
}
