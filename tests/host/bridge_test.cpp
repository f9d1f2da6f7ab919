// The command bridge's conventions: lookup, argument reading and checking,
// result shapes, and all-or-nothing database commands.
#include <algorithm>
#include <cmath>
#include <limits>

#include "bridge/ascii_json.h"
#include "bridge/json_text.h"
#include "fixture.h"

namespace vexa::testing {
namespace {

// SetUp adds four small commands to the full index, so the cases run through the same dispatcher
// as the real commands. GoogleTest builds a new fixture object for each test, so registering the
// same names again in each SetUp does not collide.
class BridgeTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Echoes what the bridge read, so each case shows the argument reading alone.
    reg_.read("test_echo",
              {arg::i64("id"), arg::f64("qty"), arg::str("name"), arg::opt_i64("supplierId"), arg::opt_f64("price"),
               arg::opt_str("notes"), arg::strs("numbers")},
              [](Conn&, const Args& a) -> Result {
                // Arguments are read by their position in the list declared above, not by key, so
                // the two lists must change together. An absent optional is written as null, which
                // keeps its key in the answer.
                Json out = Json::object();
                out["id"] = a.i64(0);
                out["qty"] = a.f64(1);
                out["name"] = a.str(2);
                out["supplierId"] = a.opt_i64(3) ? Json(*a.opt_i64(3)) : Json(nullptr);
                out["price"] = a.opt_f64(4) ? Json(*a.opt_f64(4)) : Json(nullptr);
                out["notes"] = a.opt_str(5) ? Json(*a.opt_str(5)) : Json(nullptr);
                out["numbers"] = a.strs(6);
                return out;
              });
    reg_.read("test_items", {arg::package_items("items"), arg::sale_items("lines")}, [](Conn&, const Args& a) -> Result {
      Json out = Json::array();
      for (const auto& i : a.package_items(0)) out.push_back({i.product_id, i.quantity});
      for (const auto& l : a.sale_items(1)) out.push_back({l.product_id, l.quantity, l.unit_price});
      return out;
    });
    // A write whose second statement fails: the first must not survive.
    reg_.write("test_half_write", {arg::str("name")}, [](Conn& c, const Args& a) -> Result {
      // On an empty table the first insert succeeds, and the second repeats the name and breaks
      // the unique rule. Returning early on the first error keeps a failure there from being
      // hidden by the next statement.
      if (auto r = c.run("INSERT INTO suppliers (name) VALUES (?1)", a.str(0)); !r.ok()) return r;
      return c.run("INSERT INTO suppliers (name) VALUES (?1)", a.str(0));
    });
    reg_.read("test_numbers", {}, [](Conn& c, const Args&) -> Result {
      // SQLite reads the literals 1e999 and -1e999 as infinities, since they are past the range of
      // a double. The columns get their keys from the list by position.
      return c.first_record("SELECT 1e999, -1e999, 2.5, 7, NULL", {{"inf", Col::Real},
                                                                    {"ninf", Col::Real},
                                                                    {"half", Col::Real},
                                                                    {"seven", Col::Int},
                                                                    {"none", Col::OptText}});
    });
  }

  static Json base() { return J(R"({"id": 1, "qty": 2.5, "name": "A", "numbers": []})"); }
  // Adds or replaces one key on a fresh copy. Passing nullptr stores an explicit null, which is a
  // different input from the key that without() removes.
  static Json with(const char* key, const Json& v) {
    Json a = base();
    a[key] = v;
    return a;
  }
  static Json without(const char* key) {
    Json a = base();
    a.erase(key);
    return a;
  }
};

// Lookup is exact and case-sensitive, and the name is echoed as sent: an empty one leaves two
// spaces in a row in the message.
TEST_F(BridgeTest, UnknownCommandIsNotFound) {
  EXPECT_EQ(err("get_stok"), "Command get_stok not found");
  EXPECT_EQ(err("GET_APP_VERSION"), "Command GET_APP_VERSION not found");
  EXPECT_EQ(err(""), "Command  not found");
}

TEST_F(BridgeTest, ArgumentErrorsNameKeyCommandAndDetail) {
  struct Case {
    const char* label;
    Json args;
    std::string error;
  };
  const std::string pre = "invalid args `id` for command `test_echo`: ";
  // The JSON type decides, not the numeric value: 2.0 and 1e3 parse as floating point and are
  // refused as i64, though both are whole. 9223372036854775808 parses as an unsigned integer one
  // above the i64 maximum, so it fails as an invalid value and not as an invalid type.
  const Case cases[] = {
      {"missing required", without("id"), pre + "command test_echo missing required key id"},
      {"null required", with("id", nullptr), pre + "command test_echo missing required key id"},
      {"integer as 2.0", with("id", 2.0), pre + "invalid type: floating point `2.0`, expected i64"},
      {"integer as 2.5", with("id", 2.5), pre + "invalid type: floating point `2.5`, expected i64"},
      {"integer as text", with("id", "2"), pre + "invalid type: string \"2\", expected i64"},
      {"integer as 1e3", with("id", J("1e3")), pre + "invalid type: floating point `1000.0`, expected i64"},
      {"integer 2^63", with("id", J("9223372036854775808")),
       pre + "invalid value: integer `9223372036854775808`, expected i64"},
      {"integer as bool", with("id", true), pre + "invalid type: boolean `true`, expected i64"},
      {"number as text", with("qty", "2"),
       "invalid args `qty` for command `test_echo`: invalid type: string \"2\", expected f64"},
      {"string as number", with("name", 5),
       "invalid args `name` for command `test_echo`: invalid type: integer `5`, expected a string"},
      {"optional of wrong type", with("notes", 5),
       "invalid args `notes` for command `test_echo`: invalid type: integer `5`, expected a string"},
      {"list element", with("numbers", J(R"(["a", 1])")),
       "invalid args `numbers` for command `test_echo`: invalid type: integer `1`, expected a string"},
      {"list as text", with("numbers", "a"),
       "invalid args `numbers` for command `test_echo`: invalid type: string \"a\", expected a sequence"},
      // The first bad argument in declaration order is the one reported.
      {"first in order", J(R"({"name": 1, "qty": "x"})"), pre + "command test_echo missing required key id"},
      {"not an object", J("[1]"),
       "invalid args for command `test_echo`: invalid type: sequence, expected a map"},
  };
  for (const auto& c : cases) EXPECT_EQ(err("test_echo", c.args), c.error) << c.label;
}

TEST_F(BridgeTest, AcceptedValues) {
  struct Case {
    const char* label;
    Json args;
    Json expect;
  };
  const Case cases[] = {
      {"absent optionals are null", base(),
       J(R"({"id":1,"qty":2.5,"name":"A","supplierId":null,"price":null,"notes":null,"numbers":[]})")},
      {"null optionals are null", J(R"({"id":1,"qty":2.5,"name":"A","supplierId":null,"price":null,"notes":null,
                                        "numbers":[]})"),
       J(R"({"id":1,"qty":2.5,"name":"A","supplierId":null,"price":null,"notes":null,"numbers":[]})")},
      {"integer number, largest i64, unknown keys ignored",
       J(R"({"id":9223372036854775807,"qty":2,"name":"","price":-3,"numbers":["x",""],"other":1})"),
       J(R"({"id":9223372036854775807,"qty":2.0,"name":"","supplierId":null,"price":-3.0,"notes":null,
             "numbers":["x",""]})")},
      {"smallest i64", with("id", std::numeric_limits<std::int64_t>::min()),
       J(R"({"id":-9223372036854775808,"qty":2.5,"name":"A","supplierId":null,"price":null,"notes":null,
             "numbers":[]})")},
  };
  for (const auto& c : cases) {
    const Json got = ok("test_echo", c.args);
    // JSON numbers compare by value across integer and float, so 2 equals 2.0 here; the type check
    // below is what tells them apart.
    EXPECT_EQ(got, c.expect) << c.label;
    // A number argument sent as an integer arrives as a floating-point number.
    EXPECT_TRUE(got["qty"].is_number_float()) << c.label;
  }
}

TEST_F(BridgeTest, ItemRecordsAreCheckedKeyByKey) {
  EXPECT_EQ(ok("test_items", J(R"({"items":[{"product_id":1,"quantity":2,"x":0}],
                                   "lines":[{"product_id":3,"quantity":1.5,"unit_price":4}]})")),
            J("[[1,2.0],[3,1.5,4.0]]"));
  struct Case {
    const char* label;
    Json args;
    std::string error;
  };
  // Inside a record an absent key and a null one give different errors, unlike the required
  // top-level arguments, where both count as a missing key. The message names the argument but not
  // the element's position in the list.
  const Case cases[] = {
      {"missing quantity", J(R"({"items":[{"product_id":1}],"lines":[]})"),
       "invalid args `items` for command `test_items`: missing field `quantity`"},
      {"product id as float", J(R"({"items":[{"product_id":1.5,"quantity":1}],"lines":[]})"),
       "invalid args `items` for command `test_items`: invalid type: floating point `1.5`, expected i64"},
      {"element not a record", J(R"({"items":[7],"lines":[]})"),
       "invalid args `items` for command `test_items`: invalid type: integer `7`, expected struct PackageItemInput"},
      {"missing unit price", J(R"({"items":[],"lines":[{"product_id":1,"quantity":1}]})"),
       "invalid args `lines` for command `test_items`: missing field `unit_price`"},
      {"null quantity", J(R"({"items":[],"lines":[{"product_id":1,"quantity":null,"unit_price":1}]})"),
       "invalid args `lines` for command `test_items`: invalid type: null, expected f64"},
  };
  for (const auto& c : cases) EXPECT_EQ(err("test_items", c.args), c.error) << c.label;
}

TEST_F(BridgeTest, RecordsKeepKeyOrderAndNonFiniteBecomesNull) {
  const Json r = ok("test_numbers");
  EXPECT_EQ(r.dump(), R"({"inf":null,"ninf":null,"half":2.5,"seven":7,"none":null})");
}

// Long lists are written as text without a tree: the text must be exactly what
// the tree would have printed, whatever the values.
TEST_F(BridgeTest, ListWrittenAsTextMatchesItsTree) {
  // The rows hold values that are easy to print differently in two ways: -9007199254740993 is past
  // 2^53 and would change if it went through a double, X'61FF62' holds a byte that is not valid
  // UTF-8, 5e-324 is the smallest positive double, and 7 and 2 are nonzero flags other than 1.
  const char* rows = R"SQL(
    SELECT 1, 0.1, 'plain', NULL, 1 UNION ALL
    SELECT -9007199254740993, 1e21, '引号"与\反斜杠' || char(10, 9, 1), 2.0, 0 UNION ALL
    SELECT 0, -0.0, CAST(X'61FF62' AS TEXT), 1e999, 7 UNION ALL
    SELECT 2, 5e-324, 'e' || char(0x301) || char(0x1F600), 123456789.125, 2
  )SQL";
  const Fields fields = {{"id", Col::Int}, {"qty", Col::Real}, {"name", Col::Text}, {"price", Col::OptReal},
                         {"archived", Col::Bool}};
  // Both forms are read from the same query on one connection. A failed ASSERT here leaves only
  // the lambda, so the checks that depend on it must stay inside.
  host_.db->with([&](Conn& c) {
    const Result tree = c.records(rows, fields);
    const Result text = c.records_text(rows, fields);
    ASSERT_TRUE(tree.ok() && text.ok() && text.is_text());
    EXPECT_EQ(text.text(), to_text(tree.value()));
    const Result none = c.records_text("SELECT 1 WHERE 0", {{"id", Col::Int}});
    EXPECT_EQ(none.text(), "[]");
    // A value that cannot be read fails the whole list, as it fails the tree.
    const Result bad = c.records_text("SELECT 1 UNION ALL SELECT NULL", {{"id", Col::Int}});
    EXPECT_FALSE(bad.ok());
  });
}

// Strings the writer copies as they stand and strings it must hand to the
// serializer (escapes, broken or overlong UTF-8, surrogates, past U+10FFFF).
TEST(JsonTextWriterTest, StringsMatchTheSerializer) {
  // Several cases sit on the edges of valid UTF-8: F4 8F BF BF is U+10FFFF, the last code point,
  // and F4 90 80 80 is one past it; C0 AF is an overlong slash and ED A0 80 a surrogate. The
  // string with a NUL needs its explicit length, as the constructor would otherwise stop at the
  // NUL.
  const std::string cases[] = {
      "", "plain", "货物：2，其他", "e\xCC\x81\xF0\x9F\x98\x80", "\x7F", "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBD",
      "quote\"", "back\\slash", std::string("nul\0x", 5), "tab\t", "\x1F",
      "\xFF", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80", "\xE4\xB8", "\xE4\xB8x", "\x80", "ok\xC3", "\xC3\xA9\xC3",
  };
  for (const std::string& s : cases) {
    JsonTextWriter out;
    out.string(s);
    EXPECT_EQ(out.take(), to_text(Json(s))) << ::testing::PrintToString(s);
  }
}

TEST(JsonTextWriterTest, NumbersMatchTheSerializer) {
  // 999999999999999 and 1e15 stand on both sides of the step from 15 to 16 digits, and
  // 9007199254740993.0 has no exact double and is stored as 9007199254740992. Comparing text lets
  // NaN, which is unequal to itself, be checked, and tells -0.0 from 0.0.
  const double cases[] = {0.0, -0.0, 1, -1, 2.5, 0.1, 1e-7, 123456789012345, -123456789012345, 999999999999999,
                          1e15, -1e15, 1e16, 1e21, 9007199254740993.0, 5e-324, 1.7976931348623157e308,
                          std::numeric_limits<double>::infinity(), std::nan("")};
  for (const double v : cases) {
    JsonTextWriter out;
    out.number(v);
    EXPECT_EQ(out.take(), to_text(Json(v))) << v;
  }
}

// Answers for the browser: ASCII only, and read back as the same value.
std::string ascii_pieces(std::string_view json, std::size_t piece, std::vector<std::string>* pieces = nullptr) {
  std::string all;
  EXPECT_TRUE(write_ascii_json(json, piece, [&](std::string_view p) {
    if (pieces) pieces->emplace_back(p);
    all += p;
    return true;
  }));
  return all;
}

TEST(AsciiJsonTest, EscapesEverythingPastAsciiAndKeepsTheValue) {
  // Code points past U+FFFF need two escapes: for U+1F600, taking off 0x10000 leaves 0xF600, whose
  // upper ten bits 0x3D give d83d and lower ten bits 0x200 give de00. The literal is closed and
  // reopened before the digit 2 because \x9A2 would be read as one hex escape.
  const struct {
    std::string in, out;
  } cases[] = {
      {R"({"ok":[1,"a\"b"]})", R"({"ok":[1,"a\"b"]})"},
      {"\"\xC3\xA9\"", R"("\u00e9")"},
      {"\"\xE5\x95\x86\xE5\x93\x81\xEF\xBC\x9A" "2\"", R"("\u5546\u54c1\uff1a2")"},
      {"\"\xF0\x9F\x98\x80\"", R"("\ud83d\ude00")"},
      {"\"\xF4\x8F\xBF\xBF\xEF\xBF\xBD\"", R"("\udbff\udfff\ufffd")"},
  };
  for (const auto& c : cases) EXPECT_EQ(ascii_pieces(c.in, 1 << 20), c.out) << c.in;

  Json value = Json::array();
  // The last string holds U+0080, U+07FF and U+0800, the first and last two-byte characters and
  // the first three-byte one. 0x7F is still ASCII.
  for (const std::string s : {"货物：2，其他", "e\xCC\x81\xF0\x9F\x98\x80", "tab\t\x7F", "\xC2\x80\xDF\xBF\xE0\xA0\x80"})
    value.push_back(Json{{"s", s}, {"n", 1.5}});
  const std::string text = to_text(value);
  const std::string whole = ascii_pieces(text, 1 << 20);
  // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
  // pass them.
  EXPECT_TRUE(std::all_of(whole.begin(), whole.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
  EXPECT_EQ(Json::parse(whole), value);

  // Pieces of any size split between characters, never inside one (a split
  // character would come out as other escapes): together they are the whole.
  for (std::size_t piece = 0; piece <= 8; ++piece) {
    std::vector<std::string> pieces;
    EXPECT_EQ(ascii_pieces(text, piece, &pieces), whole) << piece;
    // The bound lets a piece run three input bytes past its size, enough to finish a four-byte
    // character begun at its last byte. With piece 1, a text of 100 bytes must give at least 100 /
    // 4 = 25 pieces; size 0 must only give some output.
    EXPECT_GE(pieces.size(), piece == 0 ? 1 : text.size() / (piece + 3)) << piece;
  }
  // A receiver that stops takes no more pieces.
  int taken = 0;
  // The receiver accepts calls one and two and refuses the third, so the writer must return false
  // with the count at exactly 3; a further call would make it 4.
  EXPECT_FALSE(write_ascii_json(text, 4, [&](std::string_view) { return ++taken < 3; }));
  EXPECT_EQ(taken, 3);
}

TEST_F(BridgeTest, AppVersion) { EXPECT_EQ(ok("get_app_version"), "0.7.3"); }

TEST_F(BridgeTest, FailedCommandLeavesNothingBehind) {
  EXPECT_EQ(err("test_half_write", J(R"({"name":"甲"})")), "UNIQUE constraint failed: suppliers.name");
  // Zero rows shows that the first insert, which had succeeded, was undone with the second.
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM suppliers"), 0);
  // The connection is usable afterwards: no transaction was left open.
  sql("INSERT INTO suppliers (name) VALUES ('乙')");
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM suppliers"), 1);
}

TEST_F(BridgeTest, EveryCommandIsRegisteredOnce) {
  const auto names = reg_.names();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // adjacent_find sees only equal neighbours, so the check for duplicates relies on the names
  // being sorted.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  // Registering the whole index a second time on the same registry must throw instead of replacing
  // commands.
  EXPECT_THROW(register_all_commands(reg_), std::logic_error);
}

}  // namespace
}  // namespace vexa::testing
