// The portable natural order, which every system but Windows uses; on
// Windows the same table also runs through the system's own comparison.
#include "app/natural_order.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Both lists are compared whole, so a case also fixes where equal names end up, not only which
// name is smaller.
struct Case {
  const char* name;
  QStringList input;
  QStringList expected;
};

// A row here must hold for both comparisons, since both tests run this table. By value 2 comes
// before 10, so a2 precedes a10, while a comparison by character would put a10 first because '1'
// is below '2'.
const Case CASES[] = {
    {"numbers by value, case ignored", {"a10", "a2", "A1"}, {"A1", "a2", "a10"}},
    {"by file name, not folder",
     {"/z/b.dxf", "/a/c.dxf", "/y/a.dxf"},
     {"/y/a.dxf", "/z/b.dxf", "/a/c.dxf"}},
    {"same name in two folders keeps input order",
     {"/x/b.dxf", "/w/a.dxf", "/v/b.dxf"},
     {"/w/a.dxf", "/x/b.dxf", "/v/b.dxf"}},
    {"seven before ten", {"file10.dxf", "file7.dxf"}, {"file7.dxf", "file10.dxf"}},
    {"a name before its longer forms", {"a1", "ab", "a"}, {"a", "a1", "ab"}},
    {"numbers before letters", {"图b", "图1"}, {"图1", "图b"}},
    {"punctuation before numbers, case ignored",
     {"d40.dxf", "D-4471.dxf", "d01.dxf"},
     {"D-4471.dxf", "d01.dxf", "d40.dxf"}},
};

// Where the system's order and the portable one disagree by design.
const Case PORTABLE_CASES[] = {
    {"leading zeros equal, input order kept", {"file007", "file7"}, {"file007", "file7"}},
    {"leading zeros equal, other input order kept", {"file7", "file007"}, {"file7", "file007"}},
    {"full-width and other decimal digits by value",
     {"図面１０.dxf", "図面٣.dxf", "図面２.dxf"},
     {"図面２.dxf", "図面٣.dxf", "図面１０.dxf"}},
    {"numbers beyond 64 bits",
     {"x100000000000000000000", "x99999999999999999999"},
     {"x99999999999999999999", "x100000000000000000000"}},
    {"text by code point, not UTF-16 unit",
     {QString::fromUcs4(U"\U0001F600"), QStringLiteral("\uFF5E")},
     {QStringLiteral("\uFF5E"), QString::fromUcs4(U"\U0001F600")}},
};

// A null compare selects the portable order. The trace adds the case name to a failure, which
// would otherwise point at the same line for every row.
void check(const Case& c, LogicalCompare compare) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(natural_sorted(c.input, compare), c.expected);
}

TEST(NaturalOrder, Portable) {
  for (const Case& c : CASES) check(c, nullptr);
  for (const Case& c : PORTABLE_CASES) check(c, nullptr);
}

TEST(NaturalOrder, System) {
  const LogicalCompare system = system_logical_compare();
  // Null means the system has no such comparison. Passing it on would run the portable order again
  // and report success for something never tested, so the test is skipped.
  if (!system) GTEST_SKIP() << "this system has no logical order of its own";
  for (const Case& c : CASES) check(c, system);
}

}  // namespace
}  // namespace ostrel
