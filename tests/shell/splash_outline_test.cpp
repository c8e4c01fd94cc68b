/*
 * Checks RegionFromBitmap, which turns a picture into the rectangles of a window outline, keyed on
 * the colour of the top-left pixel. Each case draws the picture as rows of characters, Picture
 * makes a PixelGrid of it, and Mask paints the returned rectangles back as text, so a case
 * compares two small drawings. Every case also checks the rectangles' order, and a last test
 * covers pictures with no pixels or too few.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "shell/splash_outline.h"

namespace mqt {
namespace {

// Pictures drawn as text: each character is one colour.
PixelGrid Picture(const std::vector<std::string>& rows) {
  // Width comes from the first row only, so every row of a case must be as long as the first;
  // pixels are stored row by row.
  PixelGrid grid;
  grid.height = static_cast<int>(rows.size());
  grid.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  for (const auto& row : rows) {
    // Multiplying by one constant keeps equal characters equal and different ones different, so
    // the character alone decides which pixels share a colour.
    for (char c : row) grid.pixels.push_back(static_cast<std::uint32_t>(c) * 0x010203u);
  }
  return grid;
}

// The region as text: '#' inside, '.' outside.
std::vector<std::string> Mask(const std::vector<RegionRect>& rects, int w, int h) {
  // Rectangles are half-open: a rectangle {left 1, top 1, right 4, bottom 3} marks columns 1 to 3
  // of rows 1 and 2.
  std::vector<std::string> mask(static_cast<std::size_t>(h),
                                std::string(static_cast<std::size_t>(w), '.'));
  for (const auto& r : rects) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        char& c = mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        // No expected drawing contains '!', so any pixel covered twice fails the comparison
        // instead of hiding inside a '#'.
        c = (c == '.') ? '#' : '!';  // '!' marks overlapping rectangles
      }
    }
  }
  return mask;
}

// The expected region has the same size as the picture, because Mask draws it at the picture's
// width and height.
struct RegionCase {
  const char* name;
  std::vector<std::string> picture;
  std::vector<std::string> region;
};

// Test names show the case, not its bytes.
void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

class RegionFromBitmapTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionFromBitmapTest, GivesTheOutlineOfThePicture) {
  const RegionCase& c = GetParam();
  const PixelGrid picture = Picture(c.picture);
  const auto rects = RegionFromBitmap(picture);
  EXPECT_EQ(Mask(rects, picture.width, picture.height), c.region);

  // Rectangles come in y-x bands, as a window region wants them.
  for (std::size_t i = 1; i < rects.size(); ++i) {
    // Neighbours in the list are compared, so the whole list must be sorted for the check to hold.
    const auto& a = rects[i - 1];
    const auto& b = rects[i];
    if (a.top == b.top) {
      EXPECT_EQ(a.bottom, b.bottom);
      // A gap of at least one pixel is required; rectangles where a.right equals b.left should
      // have been one rectangle.
      EXPECT_LT(a.right, b.left) << "touching or unsorted rectangles in one band";
    } else {
      // A new band may start at or below the last one's bottom, so bands never overlap.
      EXPECT_GE(b.top, a.bottom);
    }
  }
}

// The name generator reuses each case's name, so a failure reports the case rather than a
// parameter index.
INSTANTIATE_TEST_SUITE_P(
    Pictures, RegionFromBitmapTest,
    ::testing::Values(
        RegionCase{
            "UniformPictureGivesEmptyRegion", {"....", "....", "...."}, {"....", "....", "...."}},
        // The last opaque pixel of each row and of each column is left out.
        RegionCase{"SolidBlockLosesItsRightColumnAndBottomRow",
                   {"......", ".####.", ".####.", ".####.", "......"},
                   {"......", ".###..", ".###..", "......", "......"}},
        RegionCase{"SingleOpaquePixelPerRowAddsNothing",
                   {".#...", "..#..", "...#.", "....#", "....."},
                   {".....", ".....", ".....", ".....", "....."}},
        RegionCase{"RowWithOnePixelBelowABlockAddsNothing",
                   {"......", ".####.", ".####.", ".####.", "..#...", "......"},
                   {"......", ".###..", ".###..", "..#...", "......", "......"}},
        RegionCase{"InnerAreasOfTheCornerColourStayVisible",
                   {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."},
                   {".......", ".####..", ".####..", ".####..", ".......", "......."}},
        // A tab on top of a wider body: the outline follows both.
        RegionCase{"TabOnABodyKeepsItsStep",
                   {"..........", "...####...", "...####...", ".########.", ".########.",
                    ".########.", ".........."},
                   {"..........", "...###....", "...###....", ".#######..", ".#######..",
                    "..........", ".........."}},
        // The corner colour decides; other colours are all opaque alike.
        RegionCase{"TopLeftColourIsTransparentWhateverItIs",
                   {"xxxxx", "xabcx", "xdefx", "xghix", "xxxxx"},
                   {".....", ".##..", ".##..", ".....", "....."}},
        RegionCase{"OpaqueLookingCornerPixelMakesThatColourTheKey",
                   {"#..", "...", "..."},
                   {".#.", "##.", "..."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegionFromBitmap, EmptyOrShortPictureGivesNoRegion) {
  EXPECT_TRUE(RegionFromBitmap(PixelGrid{}).empty());
  // Nine pixels are promised but only three are given; the call must return nothing rather than
  // read beyond the vector.
  PixelGrid short_picture{3, 3, {0, 1, 2}};
  EXPECT_TRUE(RegionFromBitmap(short_picture).empty());
}

}  // namespace
}  // namespace mqt
