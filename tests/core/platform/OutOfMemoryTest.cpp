#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/OutOfMemory.h"

namespace folivra {
namespace {

TEST(OutOfMemory, AFailedAllocationStopsTheWorkAndIsAnswered) {
  std::vector<std::string> done;
  EXPECT_TRUE(RanWithinMemory([&] { done.push_back("whole"); }));

  // What the standard library throws when memory runs out, and when a size is past any allocation.
  EXPECT_FALSE(RanWithinMemory([&] {
    done.push_back("first");
    throw std::bad_alloc();
    done.push_back("never");
  }));
  EXPECT_FALSE(RanWithinMemory([&] {
    std::vector<int> v;
    v.reserve(v.max_size() + 1);
    done.push_back("never");
  }));
  EXPECT_FALSE(RanWithinMemory([] {
    std::string s;
    s.resize(s.max_size() + 1);
  }));
  EXPECT_EQ(done, (std::vector<std::string>{"whole", "first"})) << "the work got as far as it got";
}

}  // namespace
}  // namespace folivra
