// The star row: copies of the star template named Star_1.., laid out by fixed or natural width and
// alignment, and lit up to the rating.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/presentation/widgets/rating_stars.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using Align = RatingStars::Alignment;

// Builds a row of stars from a template and checks where the copies stand, how wide they are and
// which are lit. SetUp makes the template and an empty row; a test then changes the settings and
// calls a method that rebuilds or updates the row, after which the helpers read positions, widths
// and lit parts back from the row's children. The helpers index those children directly, so the
// row has to be built before they are used.
class RatingStarsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The template: a 100 wide background holding the lit part (names in other letter case).
    star = &world().CreateTemplate("Star");
    // The root is wider than the background on purpose: the natural width of 100 expected below
    // comes from the background, not from these 120.
    engine::RectTransform::Of(star->root()).setSizeDelta(Vec2(120, 120));
    SceneObject& bg = world().CreateObject("BG", &star->root());
    engine::RectTransform::Of(bg).setSizeDelta(Vec2(100, 100));
    SceneObject& value = world().CreateObject("Value", &bg);
    engine::RectTransform::Of(value).setSizeDelta(Vec2(100, 100));

    SceneObject& o = Make("Stars");
    engine::RectTransform::Of(o);
    stars = o.AddComponent<RatingStars>();
    stars->prototypeStar = star;
  }

  // Child order is star order, so the result can be compared with a left-to-right list.
  std::vector<float> Centres() const {
    std::vector<float> xs;
    for (const auto& c : stars->sceneObject().children()) xs.push_back(c->transform().localPosition().x);
    return xs;
  }
  // Follows the same two levels as the template, background then lit part, and gives null when the
  // background is missing. The lower-case names find "BG" and "Value".
  SceneObject* Lit(int i) const {
    SceneObject* bg = RatingStars::FindChildIgnoreCase(*stars->sceneObject().child(i), "bg");
    return bg ? RatingStars::FindChildIgnoreCase(*bg, "value") : nullptr;
  }
  float Width(SceneObject* o) const { return o->GetComponent<engine::RectTransform>()->size().x; }

  engine::Template* star = nullptr;
  RatingStars* stars = nullptr;
};

TEST_F(RatingStarsTest, StarsAreLaidOutByWidthModeAndAlignment) {
  struct Case {
    const char* name;
    bool fixWidth;
    Align align;
    float width;
    std::vector<float> centres;
  };
  // Fixed width shares out 500 after the gaps: (500 - 4 * 10) / 5 = 92, so centres are 102 apart
  // and the first from the left is at 46. Natural width keeps 100, so the row is 5 * 100 + 4 * 10
  // = 540 long and, centred, starts at -270 with its first centre at -220.
  const Case cases[] = {
      {"fixed, left", true, Align::Left, 92, {46, 148, 250, 352, 454}},
      {"fixed, centre", true, Align::Center, 92, {-204, -102, 0, 102, 204}},
      {"fixed, right", true, Align::Right, 92, {-454, -352, -250, -148, -46}},
      {"natural, left", false, Align::Left, 100, {50, 160, 270, 380, 490}},
      {"natural, centre", false, Align::Center, 100, {-220, -110, 0, 110, 220}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stars->fixWidth = c.fixWidth;
    stars->alignment = c.align;
    stars->RefreshLayout();
    // Fatal, because the loop below indexes five children.
    ASSERT_EQ(stars->sceneObject().childCount(), 5);
    EXPECT_EQ(Centres(), c.centres);
    for (int i = 0; i < 5; ++i) {
      SceneObject* child = stars->sceneObject().child(i);
      EXPECT_EQ(child->name(), "Star_" + std::to_string(i + 1));
      EXPECT_FLOAT_EQ(Width(RatingStars::FindChildIgnoreCase(*child, "bg")), c.width);
      EXPECT_FLOAT_EQ(Width(Lit(i)), c.width);
      EXPECT_FLOAT_EQ(child->transform().localPosition().y, 0);
    }
  }
}

TEST_F(RatingStarsTest, EachStarStandsVerticalSpacingBelowThePrevious) {
  stars->RefreshLayout();
  // Takes effect without another RefreshLayout call, as the positions read next show.
  stars->SetSpacing(20, 8);
  std::vector<float> ys;
  for (const auto& c : stars->sceneObject().children()) ys.push_back(c->transform().localPosition().y);
  EXPECT_EQ(ys, (std::vector<float>{0, -8, -16, -24, -32}));
  // A wider gap narrows the stars: with 20 between them each is 84 wide, so neighbouring centres
  // are 104 apart.
  EXPECT_FLOAT_EQ(Centres()[1] - Centres()[0], (500.0f - 80) / 5 + 20);
}

TEST_F(RatingStarsTest, TheRatingLightsTheFirstStarsAndIsClampedToTheCount) {
  stars->RefreshLayout();
  struct Case {
    int asked, stored, lit;
  };
  // The order matters: the rating goes up, down to none and up again on the same row, so stars
  // must be switched off as well as on.
  for (const Case c : {Case{3, 3, 3}, Case{9, 5, 5}, Case{-1, 0, 0}, Case{1, 1, 1}}) {
    SCOPED_TRACE(c.asked);
    stars->SetRating(c.asked);
    EXPECT_EQ(stars->rating, c.stored);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Lit(i)->activeSelf(), i < c.lit) << i;
  }
}

TEST_F(RatingStarsTest, AStarCountBelowOneBuildsOneStar) {
  stars->SetStarCount(0);
  EXPECT_EQ(stars->starCount, 1);
  ASSERT_EQ(stars->sceneObject().childCount(), 1);
  EXPECT_EQ(stars->sceneObject().child(0)->name(), "Star_1");
  EXPECT_EQ(Centres(), std::vector<float>{250});  // the whole 500 for one star
}

TEST_F(RatingStarsTest, ARebuildReplacesEveryChildAndAMissingTemplateLeavesTheRow) {
  stars->SetStarCount(3);
  SceneObject* first = stars->sceneObject().child(0);
  // A weak reference, which turns false once the star is destroyed; the raw pointer could not
  // tell.
  engine::Ref<SceneObject> old(first);
  stars->SetStarCount(4);
  EXPECT_FALSE(old);
  // The three old stars are gone within the call itself, otherwise seven children would be counted
  // here.
  EXPECT_EQ(stars->sceneObject().childCount(), 4);

  stars->prototypeStar = nullptr;
  // Without a template the refresh stops before clearing, so the four stars stay.
  stars->RefreshLayout();
  EXPECT_EQ(stars->sceneObject().childCount(), 4);
}

// The row is cleared before it copies: a prototype kept inside the row goes with the old stars.
TEST_F(RatingStarsTest, APrototypeInsideTheRowIsClearedWithIt) {
  SceneObject& inside = world().CreateObject("Prototype", &stars->sceneObject());
  stars->prototypeStar = &inside;
  stars->RefreshLayout();
  // The prototype is destroyed before it can be copied, leaving an empty row and an error in the
  // log.
  EXPECT_EQ(stars->sceneObject().childCount(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "prototypeStar was a child of the row"));
}

}  // namespace
}  // namespace skate::testing
