/*
 * Checks two settings made through static calls: the scale of the user's text size, and the
 * function that writes a constraint's description. Since neither belongs to one object, a test
 * that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Environment.h"
#include "platform/ui/Font.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TextSize.h"

namespace {

namespace ui = platform::ui;

class UiTextSizeAndConstraint : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a scale of 2 cannot reach the next test.
  ~UiTextSizeAndConstraint() override { ui::Environment::reset(); }
};

TEST_F(UiTextSizeAndConstraint, FontsKeepTheirSizeAtTheDefaultAndScaleWithTheUsersSize) {
  const auto font = ui::Font::systemFont(14);
  EXPECT_EQ(ui::TextSize::scaledFont(font).pointSize(), 14);
  EXPECT_EQ(ui::TextSize::preferredBodyPointSize(), 17);
  ui::TextSize::setScale(2);
  EXPECT_EQ(ui::TextSize::scaledFont(font).pointSize(), 28);
  EXPECT_EQ(ui::TextSize::preferredBodyPointSize(), 34);
  ui::Environment::reset();
  EXPECT_EQ(ui::TextSize::scale(), 1);
}

TEST_F(UiTextSizeAndConstraint, AnInstalledDescriberServesEveryConstraintUntilReset) {
  ui::LayoutConstraint constraint({}, ui::LayoutAttribute::top, ui::LayoutRelation::equal, {},
                                  ui::LayoutAttribute::top, 1, 8);
  constraint.setIdentifier("top");
  const auto platformText = constraint.description();
  EXPECT_NE(platformText.find("top"), std::string::npos);
  ui::LayoutConstraint::setDescriber([](const ui::LayoutConstraint& described) { return "id " + described.identifier(); });
  EXPECT_EQ(constraint.description(), "id top");
  // An empty function takes the describer out, and the text the constraint gave before comes back
  // unchanged.
  ui::LayoutConstraint::setDescriber({});
  EXPECT_EQ(constraint.description(), platformText);
}

}  // namespace
