// The fill and text setters that node listeners drive: clamping, no write and no report when nothing
// changes, and a warning without a target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/widgets/image_fill_handler.h"
#include "game/presentation/widgets/lettra_text_handler.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;

// Drives two setters that prepare a value, compare it with what the target shows, and write and
// report it only when it differs. A test gives the handler its target, subscribes to its change
// event and then calls the setter, so the list of reports holds just what that call caused. Fill
// and text follow the same path, one preparing by clamping and the other by adding a prefix.
class ValueSettersTest : public WorldTest {};

TEST_F(ValueSettersTest, SetFillClampsAndReportsOnlyRealChanges) {
  struct Case {
    float start, value, fill;
    bool reported;
  };
  // Clamping comes before the comparison: 3.0 on a full bar becomes 1.0, equals what is there and
  // is not reported, while 1.7 on a half-full bar is reported as 1.0.
  const Case cases[] = {
      {0.5f, 1.7f, 1.0f, true},      {0.5f, -2.0f, 0.0f, true},       {0.5f, 0.25f, 0.25f, true},
      {0.5f, 0.5f, 0.5f, false},     {0.5f, 0.5000001f, 0.5f, false},  // within a millionth
      {1.0f, 3.0f, 1.0f, false},     {0.0f, -1.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " <- " << c.value);
    engine::SceneObject& o = Make("Bar");
    auto* image = o.AddComponent<engine::Image>();
    // Written straight to the image before anyone listens, so the starting value is not among the
    // reports.
    image->setFillAmount(c.start);
    auto* handler = o.AddComponent<ImageFillHandler>();
    handler->SetTarget(image);
    std::vector<float> reports;
    // The listener refers to a list that lives for one pass of the loop, so this handler must not
    // be used after it.
    handler->OnFillChanged += [&](float v) { reports.push_back(v); };

    handler->SetFill(c.value);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.fill);
    EXPECT_EQ(reports, c.reported ? std::vector<float>{c.fill} : std::vector<float>{});
  }
}

TEST_F(ValueSettersTest, SetTextWritesThePrefixedTextOnce) {
  struct Case {
    const char* shown;
    const char* text;
    const char* after;
    bool reported;
  };
  // The comparison is with the prefixed text: "x5" already shows what "5" asks for, whereas a bare
  // "5" still has to become "x5". The report carries the text with its prefix.
  const Case cases[] = {
      {"x5", "5", "x5", false},
      {"5", "5", "x5", true},
      {"", "12", "x12", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    engine::SceneObject& o = Make("Label");
    auto* label = o.AddComponent<engine::Text>();
    label->setText(c.shown);
    auto* handler = o.AddComponent<LettraTextHandler>();
    handler->SetTarget(label);
    handler->prefix = "x";
    std::vector<std::string> reports;
    handler->OnTextChanged += [&](std::string s) { reports.push_back(s); };

    handler->SetText(c.text);
    EXPECT_EQ(label->text(), c.after);
    EXPECT_EQ(reports, c.reported ? std::vector<std::string>{c.after} : std::vector<std::string>{});
  }
}

// Both handlers sit on an object with neither an image nor a text.
TEST_F(ValueSettersTest, WithoutATargetEachSetterWarnsAndReportsNothing) {
  engine::SceneObject& o = Make("Loose");
  auto* fill = o.AddComponent<ImageFillHandler>();
  auto* text = o.AddComponent<LettraTextHandler>();
  int reports = 0;
  fill->OnFillChanged += [&](float) { ++reports; };
  text->OnTextChanged += [&](std::string) { ++reports; };

  fill->SetFill(0.5f);
  text->SetText("5");
  // The accented wording has to match the handler's own message, so a change of text or of file
  // encoding on one side breaks this check.
  EXPECT_TRUE(log.Has(LogLevel::Warning, "ImageFillHandler: targetImage chưa được gán!"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "LettraTextHandler: targetText chưa được gán!"));
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace skate::testing
