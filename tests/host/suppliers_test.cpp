// Suppliers: positions assigned at creation and never moved, overwriting, the
// unique name and deletes blocked by batches.
#include "fixture.h"

namespace vexa::testing {
namespace {

class SuppliersTest : public HostTest {
 protected:
  // Creates a supplier with nothing but a name and returns its new id.
  std::int64_t supplier(const char* name) { return ok("create_supplier", {{"name", name}}).get<std::int64_t>(); }

  // [name, position] in list order.
  Json positions() {
    Json out = Json::array();
    for (const auto& s : ok("get_suppliers")) out.push_back({s["name"], s["sort_order"]});
    return out;
  }
};

TEST_F(SuppliersTest, PositionsLeaveGapsAndReuseOnlyTheHighest) {
  EXPECT_EQ(ok("get_suppliers"), Json::array());
  const auto a = supplier("甲");
  const auto b = supplier("乙");
  const auto c = supplier("丙");
  EXPECT_EQ(positions(), J(R"([["甲",1],["乙",2],["丙",3]])"));

  // A new position is one above the highest in use, not the first gap: deleting 乙 frees 2, yet
  // with 丙 at 3 the next supplier gets 4.
  ok("delete_supplier", {{"id", b}});
  const auto d = supplier("丁");
  EXPECT_EQ(positions(), J(R"([["甲",1],["丙",3],["丁",4]])"));

  // 丁 held the highest position, so deleting it lowers the maximum to 3 and 戊 gets 4 again.
  ok("delete_supplier", {{"id", d}});
  supplier("戊");
  EXPECT_EQ(positions(), J(R"([["甲",1],["丙",3],["戊",4]])"));
  EXPECT_NE(a, c);
}

TEST_F(SuppliersTest, SuppliersFromBeforePositionsGetTheirIds) {
  // Inserted past create_supplier, so sort_order stays null. 新 gets 1 because no row has a
  // position yet; the restart gives the old rows their ids, 5 and 9, and leaves 新 at 1, so the
  // next supplier gets 9 + 1 = 10.
  sql("INSERT INTO suppliers (id, name) VALUES (5, '旧五'), (9, '旧九')");
  // Rows without a position list first until the next start fills them in.
  supplier("新");
  EXPECT_EQ(positions(), J(R"([["旧五",null],["旧九",null],["新",1]])"));
  restart();
  supplier("更新");
  EXPECT_EQ(positions(), J(R"([["新",1],["旧五",5],["旧九",9],["更新",10]])"));
}

TEST_F(SuppliersTest, RecordAndOverwrite) {
  const auto id = ok("create_supplier", J(R"({"name":"华东","contact":"张三 138","notes":"月结"})"));
  const Json before = ok("get_suppliers")[0];
  EXPECT_EQ(before["contact"], "张三 138");
  // An update replaces the record instead of merging into it: contact is left out and becomes
  // null, just like notes, which is passed as null.
  EXPECT_EQ(ok("update_supplier", {{"id", id}, {"name", "华东贸易"}, {"notes", nullptr}}), nullptr);
  EXPECT_EQ(ok("get_suppliers")[0], Json({{"id", id},
                                          {"name", "华东贸易"},
                                          {"contact", nullptr},
                                          {"notes", nullptr},
                                          {"created_at", before["created_at"]},
                                          {"sort_order", 1}}));
}

TEST_F(SuppliersTest, Failures) {
  const auto a = supplier("A");
  // Uniqueness respects letter case, so A and a coexist, while renaming a to A collides.
  const auto lower = supplier("a");
  EXPECT_EQ(err("create_supplier", {{"name", "A"}}), "UNIQUE constraint failed: suppliers.name");
  EXPECT_EQ(err("update_supplier", {{"id", lower}, {"name", "A"}}), "UNIQUE constraint failed: suppliers.name");

  // Even an archived batch keeps its supplier from being deleted.
  const auto batch = ok("create_batch", {{"supplierId", a}});
  ok("archive_batch", {{"id", batch}});
  EXPECT_EQ(err("delete_supplier", {{"id", a}}), "FOREIGN KEY constraint failed");

  // An id with no row answers null, not an error.
  EXPECT_EQ(ok("update_supplier", {{"id", 99}, {"name", "无"}}), nullptr);
  EXPECT_EQ(ok("delete_supplier", {{"id", 99}}), nullptr);
  EXPECT_EQ(positions(), J(R"([["A",1],["a",2]])"));
}

}  // namespace
}  // namespace vexa::testing
