#include "app/people/user_filter.h"

#include <gtest/gtest.h>

#include "support/app_harness.h"

namespace qv::app {
namespace {

using nlohmann::json;

json saved() {
  return FilterParameters{"2", 18, 35, "0", -1, 1, FilterOrder::Age, FilterDirection::Asc}.toJson();
}

TEST(UserFilter, AValidRecordReadsBackAndEveryBrokenOneIsTheDefault) {
  auto good = FilterParameters::fromJson(saved());
  ASSERT_TRUE(good);
  EXPECT_EQ(good->toJson(), saved());
  json whole = saved();
  whole["minAge"] = 18.0;
  EXPECT_EQ(FilterParameters::fromJson(whole), good) << "a whole number written with a fraction";

  struct Case {
    const char* what;
    const char* key;
    json value;
  };
  const Case broken[] = {
      {"age as text", "minAge", "18"},
      {"age below 13", "minAge", 12},
      {"age above 99", "maxAge", 100},
      {"a fractional age", "maxAge", 30.5},
      {"an unknown sex", "sex", "3"},
      {"sex as a number", "sex", 1},
      {"an order as a number", "orderBy", 1},
      {"a direction as null", "orderDirection", nullptr},
      {"a picture value outside the set", "profileImage", "1"},
      {"online as text", "onlineStatus", "0"},
      {"an idle value outside the set", "isIdle", 0},
      {"null", "sex", nullptr},
  };
  for (const Case& c : broken) {
    json record = saved();
    record[c.key] = c.value;
    EXPECT_FALSE(FilterParameters::fromJson(record)) << c.what;
  }
  // An order text outside its set is the default order; the other saved keys stand.
  for (const auto& [key, value] : {std::pair<const char*, const char*>{"orderBy", "age; DROP TABLE userData"},
                                   {"orderDirection", "asc"}}) {
    json record = saved();
    record[key] = value;
    auto read = FilterParameters::fromJson(record);
    ASSERT_TRUE(read) << key;
    FilterParameters expected = *good;
    expected.orderBy = FilterOrder::LastActivity;
    expected.orderDirection = FilterDirection::Desc;
    EXPECT_EQ(*read, expected) << key;
  }
  json missing = saved();
  missing.erase("isIdle");
  EXPECT_FALSE(FilterParameters::fromJson(missing)) << "a key missing";
  EXPECT_FALSE(FilterParameters::fromJson(json::array())) << "not an object";
}

TEST(UserFilter, TheSavedFileFallsBackToTheDefault) {
  test::AppHarness h;
  EXPECT_EQ(readSavedFilter(h.frame()), defaultFilterParameters()) << "no file";
  // The text stops in the middle of the record and is not valid JSON; the read must still yield
  // the default.
  h.writeDocument(kUserListFiltersFile, R"({"sex":"2","minAge":)");
  EXPECT_EQ(readSavedFilter(h.frame()), defaultFilterParameters()) << "a cut file";
  h.writeDocument(kUserListFiltersFile, saved().dump());
  EXPECT_EQ(readSavedFilter(h.frame()).toJson(), saved());
  ASSERT_TRUE(writeSavedFilter(h.frame(), defaultFilterParameters()));
  EXPECT_EQ(*h.readDocumentJson(kUserListFiltersFile), defaultFilterParameters().toJson());
  EXPECT_EQ(defaultFilterParameters().toJson(), (json{{"sex", "%"},
                                                      {"minAge", 13},
                                                      {"maxAge", 99},
                                                      {"profileImage", "-1"},
                                                      {"onlineStatus", -1},
                                                      {"isIdle", -1},
                                                      {"orderBy", "lastActivity"},
                                                      {"orderDirection", "DESC"}}));
}

TEST(UserFilter, SliderPositionsAndAges) {
  // The expected ages follow 13 + value * 86 / 100, rounded down: position 50 gives 13 + 43 = 56,
  // and position 1 gives 13.86, so 13. Positions outside 0 to 100 count as the nearer end.
  const std::pair<int, int> ages[] = {{0, 13},  {1, 13},   {2, 14},  {50, 56},
                                      {99, 98}, {100, 99}, {-5, 13}, {140, 99}};
  for (auto [value, age] : ages) EXPECT_EQ(ageFromSliderValue(value), age) << value;
  EXPECT_EQ(sliderValueFromAge(13), 0);
  EXPECT_EQ(sliderValueFromAge(99), 100);
  // This holds only if the way to a position rounds up: age 14 lies at 1.16, and position 1 would
  // read back as 13 while position 2 gives 14.
  for (int age = kMinFilterAge; age <= kMaxFilterAge; ++age)
    EXPECT_EQ(ageFromSliderValue(sliderValueFromAge(age)), age) << "a saved age comes back from its position";
}

TEST(UserFilter, ControlsAndFilterMapBothWays) {
  FilterParameters f = *FilterParameters::fromJson(saved());
  FilterControlSettings c = controlSettingsFrom(f);
  // Sex "2" is segment 1, picture "0" turns the photo switch on, online -1 leaves its switch off,
  // and age ascending is sort segment 1.
  EXPECT_EQ(c, (FilterControlSettings{1, 18, 35, true, false, true, 1}));
  EXPECT_EQ(buildFilterFromPanel(c), f);

  // Last activity in either direction is "Last Active", which applies newest first.
  f.orderBy = FilterOrder::LastActivity;
  f.orderDirection = FilterDirection::Asc;
  EXPECT_EQ(controlSettingsFrom(f).sortSegment, 0);
  EXPECT_EQ(buildFilterFromPanel(controlSettingsFrom(f)).orderDirection, FilterDirection::Desc);
  EXPECT_EQ(buildFilterFromPanel(FilterControlSettings{}), defaultFilterParameters());
  // The minimum of 20 above the maximum of 15 passes through as it is, neither swapped nor
  // clamped.
  FilterControlSettings men{0, 20, 15, false, true, false, 2};
  EXPECT_EQ(buildFilterFromPanel(men),
            (FilterParameters{"1", 20, 15, "-1", 0, -1, FilterOrder::Age, FilterDirection::Desc}));
}

}  // namespace
}  // namespace qv::app
