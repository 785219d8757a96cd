/*
 * Builds small paths through the path functions and compares the stored records and the bounding
 * box with exact expected values. Records and BoxOf copy an RvPath into plain comparable structs,
 * and the stream operators let a failed comparison print them. One table-driven test covers what
 * each operation appends or drops; the other two cover the empty box and the life of the record
 * array through growth, clear and reset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graphics/RvPath.h"

namespace folivra {
namespace {

constexpr int64_t P = kOne;

struct Rec {
  uint32_t kind;
  int64_t x;
  int64_t y;
  bool operator==(const Rec&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rec& r) {
  return os << "{" << r.kind << ", " << r.x << ", " << r.y << "}";
}

std::vector<Rec> Records(const RvPath& path) {
  std::vector<Rec> out;
  // The bound is count, not capacity: slots past count hold no record of the path.
  for (int i = 0; i < path.count; ++i) out.push_back({path.commands[i].kind, path.commands[i].x, path.commands[i].y});
  return out;
}

struct Box {
  int64_t minX, minY, maxX, maxY;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.minX << ", " << b.minY << " .. " << b.maxX << ", " << b.maxY << "]";
}

Box BoxOf(const RvPath& path) { return {path.minX, path.minY, path.maxX, path.maxY}; }

// The min sides hold the large positive limit and the max sides the large negative one, so min
// exceeds max until a first point narrows all four.
const Box kEmptyBox{kPathEmptyMin, kPathEmptyMin, kPathEmptyMax, kPathEmptyMax};

struct BuildCase {
  const char* name;
  std::function<void(RvPath&)> build;
  std::vector<Rec> records;
  Box box;
};

TEST(PathTest, OperationsGiveRecordsAndBox) {
  const std::vector<BuildCase> cases = {
      {"move then move keeps one move with the second point, box has both",
       [](RvPath& p) {
         PathMoveTo(p, 1 * P, 2 * P);
         // The second move overwrites the first record, yet the box still starts at x = 1 and ends
         // at y = 2, both from the dropped point. The box may therefore be larger than the records
         // alone would give.
         PathMoveTo(p, 5 * P, -3 * P);
       },
       {{kPathMove, 5 * P, -3 * P}},
       {1 * P, -3 * P, 5 * P, 2 * P}},
      {"line to the end point adds nothing, box untouched",
       [](RvPath& p) {
         PathMoveTo(p, 0, 0);
         PathLineTo(p, 3, 4);
         PathLineTo(p, 3, 4);
       },
       {{kPathMove, 0, 0}, {kPathLine, 3, 4}},
       {0, 0, 3, 4}},
      {"move to the end point adds no record but widens nothing new",
       [](RvPath& p) {
         PathMoveTo(p, 0, 0);
         PathLineTo(p, 7, 7);
         PathMoveTo(p, 7, 7);
       },
       {{kPathMove, 0, 0}, {kPathLine, 7, 7}},
       {0, 0, 7, 7}},
      {"a close is no end point: a line to (0, 0) after it is kept",
       [](RvPath& p) {
         PathMoveTo(p, 0, 0);
         PathLineTo(p, 9, 0);
         PathClose(p);
         // The close record stores (0, 0) as its coordinates. A duplicate test that looked at
         // coordinates without the kind would take this line for a repeat and lose it.
         PathLineTo(p, 0, 0);
       },
       {{kPathMove, 0, 0}, {kPathLine, 9, 0}, {kPathClose, 0, 0}, {kPathLine, 0, 0}},
       {0, 0, 9, 0}},
      {"a move after a line is appended",
       [](RvPath& p) {
         PathMoveTo(p, 0, 0);
         PathLineTo(p, 1, 1);
         PathMoveTo(p, 2, 2);
       },
       {{kPathMove, 0, 0}, {kPathLine, 1, 1}, {kPathMove, 2, 2}},
       {0, 0, 2, 2}},
      {"close on an empty path and a second close add nothing",
       [](RvPath& p) {
         PathClose(p);
         PathMoveTo(p, 1, 1);
         PathClose(p);
         PathClose(p);
       },
       {{kPathMove, 1, 1}, {kPathClose, 0, 0}},
       {1, 1, 1, 1}},
      {"quadratic and cubic: control points are records and widen the box, no duplicate test",
       [](RvPath& p) {
         PathMoveTo(p, 0, 0);
         // A quadratic takes two records and a cubic three: the control points under the curve's
         // own kind, then the end point as kPathLine. Both curves end at the pen position (0, 0)
         // and are stored all the same.
         PathQuadTo(p, 10, -20, 0, 0);
         PathCubicTo(p, -30, 5, 40, 6, 0, 0);
       },
       {{kPathMove, 0, 0},
        {kPathQuad, 10, -20},
        {kPathLine, 0, 0},
        {kPathCubic, -30, 5},
        {kPathCubic, 40, 6},
        {kPathLine, 0, 0}},
       {-30, -20, 40, 6}},
      {"rectangle: down the left edge, across, up, closed",
       [](RvPath& p) { PathAddRect(p, 1 * P, 2 * P, 4 * P, 3 * P); },
       {{kPathMove, 1 * P, 3 * P},
        {kPathLine, 1 * P, 2 * P},
        {kPathLine, 4 * P, 2 * P},
        {kPathLine, 4 * P, 3 * P},
        {kPathClose, 0, 0}},
       {1 * P, 2 * P, 4 * P, 3 * P}},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    RvPath path;
    c.build(path);
    EXPECT_EQ(Records(path), c.records);
    EXPECT_EQ(BoxOf(path), c.box);
  }
}

TEST(PathTest, EmptyBoxIsInvertedAtTwoBillionPixels) {
  EXPECT_EQ(kPathEmptyMin, int64_t{2147483647} * P);
  EXPECT_EQ(kPathEmptyMax, int64_t{-2147483648LL} * P);
  RvPath path;
  EXPECT_EQ(BoxOf(path), kEmptyBox);
}

TEST(PathTest, GrowsBy256KeepingRecordsAndClearKeepsTheArray) {
  RvPath path;
  PathMoveTo(path, 0, 0);
  // Starting at 1 matters, because a line to (0, 0) would repeat the move and be dropped. With the
  // move there are 301 records, more than one step of 256 holds, hence a capacity of 512.
  for (int i = 1; i <= 300; ++i) PathLineTo(path, i, -i);
  ASSERT_EQ(path.count, 301);
  EXPECT_EQ(path.capacity, 512);
  for (int i = 1; i <= 300; ++i) ASSERT_EQ(Records(path)[i], (Rec{kPathLine, i, -i}));
  EXPECT_EQ(BoxOf(path), (Box{0, -300, 300, 0}));

  const RvPathCmd* array = path.commands.get();
  PathClear(path);
  EXPECT_EQ(path.count, 0);
  EXPECT_EQ(path.capacity, 512);
  EXPECT_EQ(path.commands.get(), array);
  EXPECT_EQ(BoxOf(path), kEmptyBox);

  // A record and a narrowed box are put back first, so that the reset has something to discard
  // besides the array.
  PathMoveTo(path, 1, 1);
  PathReset(path);
  EXPECT_EQ(path.count, 0);
  EXPECT_EQ(path.capacity, 0);
  EXPECT_EQ(path.commands, nullptr);
  EXPECT_EQ(BoxOf(path), kEmptyBox);
}

}  // namespace
}  // namespace folivra
