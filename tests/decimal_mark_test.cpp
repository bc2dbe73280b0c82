/*
 * Checks that LoadDecimalMark takes the mark from the locale variables afresh at each call and
 * falls back to a point when they name no usable locale. The tests start with LC_ALL, LC_NUMERIC
 * and LANG unset, set what they need, load, and then look at the global DecimalMark or at what
 * parsing and dividing make of it.
 */
#include "decimal_mark.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "commands.h"
#include "extended.h"
#include "parse_operand.h"

namespace zarn {
namespace {

// Poses as a user whose environment names other locales, and puts the
// environment and DecimalMark back afterwards.
class DecimalMarkTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
      const char* value = std::getenv(name);
      // An empty optional marks a variable that was not set, which TearDown must tell from one set
      // to "". The text is copied because getenv's pointer may not survive unsetenv.
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    DecimalMark = '.';
  }

  static bool Available(const char* locale) {
    const locale_t object = newlocale(LC_NUMERIC_MASK, locale, locale_t{});
    if (object) freelocale(object);
    return object != locale_t{};
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

constexpr const char* CommaLocale = "pt_BR.UTF-8";

TEST_F(DecimalMarkTest, FollowsTheEnvironmentWithoutARestart) {
  if (!Available(CommaLocale)) GTEST_SKIP() << CommaLocale << " is not installed";

  setenv("LANG", CommaLocale, 1);
  LoadDecimalMark();
  EXPECT_EQ(DecimalMark, ',');
  EXPECT_EQ(ParseOperand("1,5"), test::Exact(1.5));
  TCalcState state;
  state.Edit1 = "10";
  state.Edit2 = "4";
  BT_DivideClick(state);
  EXPECT_EQ(state.Edit3, "2,5");

  setenv("LC_NUMERIC", "C", 1);  // LC_NUMERIC comes before LANG
  LoadDecimalMark();
  EXPECT_EQ(DecimalMark, '.');

  setenv("LC_ALL", CommaLocale, 1);  // and LC_ALL before both
  LoadDecimalMark();
  EXPECT_EQ(DecimalMark, ',');
}

TEST_F(DecimalMarkTest, FallsBackToAPoint) {
  // Starting from a comma shows that the load itself puts the point there.
  DecimalMark = ',';
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  LoadDecimalMark();
  EXPECT_EQ(DecimalMark, '.');

  DecimalMark = ',';
  unsetenv("LC_ALL");
  LoadDecimalMark();
  EXPECT_EQ(DecimalMark, '.');
}

TEST_F(DecimalMarkTest, LeavesTheProgramsOwnLocaleAlone) {
  if (!Available(CommaLocale)) GTEST_SKIP() << CommaLocale << " is not installed";
  setenv("LC_ALL", CommaLocale, 1);
  LoadDecimalMark();
  // localeconv reports the program's own locale, which stays "C" until setlocale changes it, so a
  // comma here would mean the load had switched it.
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

}  // namespace
}  // namespace zarn
