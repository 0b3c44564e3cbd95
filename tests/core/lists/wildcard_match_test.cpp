#include "core/lists/wildcard_match.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(WildcardMatch, MatchesStarsAndQuestionMarks) {
  const struct {
    std::u16string mask, name;
    bool match;
  } cases[] = {
      {u"*", u"", true},
      {u"*", u"anything", true},
      {u"*", u".hidden", true},
      {u"*.ovk", u"a.ovk", true},
      {u"*.ovk", u".ovk", true},
      {u"*.ovk", u"a.ovk.bak", false},
      {u"*.ovk", u"a.OVK", false},
      {u"*.ovk", u"a.ovk.ovk", true},
      {u"?.ovk", u"a.ovk", true},
      {u"?.ovk", u"ab.ovk", false},
      {u"?.ovk", u".ovk", false},
      {u"?", u"\xD83D\xDE00", true},
      {u"??", u"\xD83D\xDE00", false},
      {u"a*b*c", u"aXbYbZc", true},
      {u"a*b*c", u"aXbYbZ", false},
      {u"**x", u"x", true},
      {u"*?", u"", false},
      {u"", u"", true},
      {u"", u"a", false},
      {u"name", u"name", true},
      {u"name", u"Name", false},
      {u"*.*", u"noext", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(c.mask, c.name), c.match)
        << testing::PrintToString(c.mask) << " vs "
        << testing::PrintToString(c.name);
  }
}

TEST(WildcardMatch, ManyStarsStayFast) {
  const std::u16string name(2000, u'a');
  EXPECT_FALSE(WildcardMatch(u"*a*a*a*a*a*a*a*a*a*b", name));
  EXPECT_TRUE(WildcardMatch(u"*a*a*a*a*a*a*a*a*a*", name));
}

}  // namespace
