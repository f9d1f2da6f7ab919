// Purchase batches: the summary record, the state transitions and which list
// shows which state, ordering within the same second, overwriting, deletes,
// and a supplier's recent batches with their summaries.
#include "commands/text.h"
#include "fixture.h"

namespace vexa::testing {
namespace {

// Adds helpers that reduce a command's list of records to ids, so tests can compare order and
// membership without spelling out whole records.
class BatchesTest : public HostTest {
 protected:
  std::int64_t id_of(const Json& v) { return v.get<std::int64_t>(); }

  // Ids of a list of records, in list order.
  std::vector<std::int64_t> ids(const Json& list) {
    std::vector<std::int64_t> out;
    for (const auto& r : list) out.push_back(r["id"]);
    return out;
  }
  // True when the command's list holds a record with this id, wherever it stands in the list.
  bool lists(const char* command, std::int64_t id, const Json& args = Json::object()) {
    const auto all = ids(ok(command, args));
    return std::find(all.begin(), all.end(), id) != all.end();
  }
};

TEST_F(BatchesTest, EmptyDatabase) {
  EXPECT_EQ(ok("get_batches"), Json::array());
  // A missing draft is null, while the list commands answer an empty array.
  EXPECT_EQ(ok("get_draft_batch"), nullptr);
  EXPECT_EQ(ok("get_inbound_batches"), Json::array());
}

TEST_F(BatchesTest, SummaryCountsNumbersAndArrivals) {
  const auto s = ok("create_supplier", {{"name", "华南"}});
  const auto with = ok("create_batch", {{"supplierId", s}, {"notes", "三月"}});
  const auto bare = ok("create_batch");
  ok("add_tracking_numbers", {{"batchId", with}, {"numbers", {"T1", "T2", "T3"}}});
  // Tracking ids count up from 1 in a new database, so 2 is T2. One arrival out of three numbers
  // gives the 3 and 1 expected below.
  ok("mark_tracking_arrived", {{"trackingId", 2}});
  // Fixed times make the order certain and the dumped records predictable. The batch created
  // second also gets the later day.
  sql("UPDATE purchase_batches SET created_at='2024-03-01 08:00:00' WHERE id=" + std::to_string(id_of(with)) +
      "; UPDATE purchase_batches SET created_at='2024-03-02 08:00:00' WHERE id=" + std::to_string(id_of(bare)));

  // The later batch comes first. It has no supplier and no numbers, yet it must still be listed,
  // with null names and counts of 0 rather than null.
  EXPECT_EQ(ok("get_batches").dump(), Json::array({{{"id", bare},
                                                    {"supplier_id", nullptr},
                                                    {"supplier_name", nullptr},
                                                    {"notes", nullptr},
                                                    {"created_at", "2024-03-02 08:00:00"},
                                                    {"total_tracking", 0},
                                                    {"arrived_tracking", 0}},
                                                   {{"id", with},
                                                    {"supplier_id", s},
                                                    {"supplier_name", "华南"},
                                                    {"notes", "三月"},
                                                    {"created_at", "2024-03-01 08:00:00"},
                                                    {"total_tracking", 3},
                                                    {"arrived_tracking", 1}}})
                                          .dump());
  // Both batches are still drafts, and the newer one is the one answered.
  EXPECT_EQ(ok("get_draft_batch")["id"], bare);
}

TEST_F(BatchesTest, StateTransitionsAndTheListsThatShowThem) {
  const auto s = id_of(ok("create_supplier", {{"name", "甲"}}));
  struct Case {
    const char* label;
    std::vector<const char*> steps;  // commands applied in order to a new draft
    const char* status;
    int archived;
    bool in_batches, is_draft, in_inbound, in_recent;
  };
  // The table pins these rules. Archiving hides a batch from the batch, draft and inbound lists
  // but keeps its status. The recent list leaves out just the draft that is not archived. Starting
  // transport sets the status and leaves the archived flag alone, while restoring clears the flag
  // and always ends in in_transit, even for a batch that was a draft.
  const Case cases[] = {
      {"new draft", {}, "draft", 0, true, true, false, false},
      {"in transport", {"start_transport"}, "in_transit", 0, true, false, true, true},
      {"archived draft", {"archive_batch"}, "draft", 1, false, false, false, true},
      {"archived in transit", {"start_transport", "archive_batch"}, "in_transit", 1, false, false, false, true},
      {"transport of an archived draft",
       {"archive_batch", "start_transport"},
       "in_transit",
       1,
       false,
       false,
       false,
       true},
      {"restored archived draft", {"archive_batch", "restore_batch"}, "in_transit", 0, true, false, true, true},
      {"restore of an active draft", {"restore_batch"}, "in_transit", 0, true, false, true, true},
  };
  for (const auto& c : cases) {
    const auto id = id_of(ok("create_batch", {{"supplierId", s}}));
    for (const char* step : c.steps) EXPECT_EQ(ok(step, {{"id", id}}), nullptr) << c.label;
    const std::string where = " FROM purchase_batches WHERE id=" + std::to_string(id);
    EXPECT_EQ(sql_value("SELECT status" + where), c.status) << c.label;
    EXPECT_EQ(sql_value("SELECT archived" + where), c.archived) << c.label;
    EXPECT_EQ(lists("get_batches", id), c.in_batches) << c.label;
    const Json draft = ok("get_draft_batch");
    // The answer is null when no draft is left, so that is checked before its id is read.
    EXPECT_EQ(!draft.is_null() && draft["id"] == id, c.is_draft) << c.label;
    EXPECT_EQ(lists("get_inbound_batches", id), c.in_inbound) << c.label;
    EXPECT_EQ(lists("get_supplier_recent_batches", id, {{"supplierId", s}}), c.in_recent) << c.label;
    // Each case removes its batch, so the next one starts with an empty table. This also shows
    // that a batch can be deleted in every state of the table above.
    ok("delete_batch", {{"id", id}});
    EXPECT_EQ(sql_value("SELECT COUNT(*)" + where), 0) << c.label;
  }
}

TEST_F(BatchesTest, SameSecondListsNewestIdFirst) {
  // In a new database these get ids 1 to 4, which the CASE on id % 2 below relies on.
  for (int i = 0; i < 4; ++i) ok("create_batch");
  // 1 and 3 share a second; 2 and 4 share an earlier one.
  sql("UPDATE purchase_batches SET created_at = CASE id % 2 WHEN 1 THEN '2024-03-15 10:00:00' "
      "ELSE '2024-03-15 09:00:00' END");
  // Time decides first, then the higher id: 3 and 1 at ten o'clock, then 4 and 2 at nine.
  EXPECT_EQ(ids(ok("get_batches")), (std::vector<std::int64_t>{3, 1, 4, 2}));
  EXPECT_EQ(ok("get_draft_batch")["id"], 3);
  // Started in ascending id order, yet the inbound list must keep the order of creation time and
  // id.
  for (int id : {1, 2, 3, 4}) ok("start_transport", {{"id", id}});
  EXPECT_EQ(ids(ok("get_inbound_batches")), (std::vector<std::int64_t>{3, 1, 4, 2}));
  const auto s = ok("create_supplier", {{"name", "甲"}});
  // The supplier just created is the first, so its id is 1 and all four batches become its own.
  sql("UPDATE purchase_batches SET supplier_id=1");
  // All four batches qualify, but the list stops at three, so batch 2, last in the order, drops
  // out.
  EXPECT_EQ(ids(ok("get_supplier_recent_batches", {{"supplierId", s}})), (std::vector<std::int64_t>{3, 1, 4}));
}

TEST_F(BatchesTest, OverwritingClearsWhatIsNotGiven) {
  const auto s = ok("create_supplier", {{"name", "甲"}});
  const auto id = ok("create_batch", {{"supplierId", s}, {"notes", "备注"}});
  const std::string where = " FROM purchase_batches WHERE id=" + std::to_string(id_of(id));

  // This command writes the supplier alone; the notes must survive it.
  ok("update_batch_supplier", {{"id", id}, {"supplierId", nullptr}});
  EXPECT_EQ(sql_value("SELECT supplier_id" + where), nullptr);
  EXPECT_EQ(sql_value("SELECT notes" + where), "备注");

  ok("update_batch", {{"id", id}, {"supplierId", s}, {"notes", "改"}});
  EXPECT_EQ(sql_value("SELECT supplier_id" + where), id_of(s));
  // An argument left out counts as null here, so a caller must send both supplier and notes to
  // keep them.
  ok("update_batch", {{"id", id}});
  EXPECT_EQ(sql_value("SELECT supplier_id" + where), nullptr);
  EXPECT_EQ(sql_value("SELECT notes" + where), nullptr);
}

TEST_F(BatchesTest, UnknownSupplierIsRefusedAndUnknownBatchIgnored) {
  const auto id = ok("create_batch");
  EXPECT_EQ(err("create_batch", {{"supplierId", 42}}), "FOREIGN KEY constraint failed");
  EXPECT_EQ(err("update_batch", {{"id", id}, {"supplierId", 42}, {"notes", "x"}}), "FOREIGN KEY constraint failed");
  EXPECT_EQ(err("update_batch_supplier", {{"id", id}, {"supplierId", 42}}), "FOREIGN KEY constraint failed");
  // The refused create left no row behind. The null notes checked next show that the refused
  // update did not store its "x" either.
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM purchase_batches"), 1);
  EXPECT_EQ(sql_value("SELECT notes FROM purchase_batches"), nullptr);

  // An id that matches no row changes nothing and answers null, like a success. A caller can't
  // tell the two apart from the answer.
  for (const char* command :
       {"start_transport", "archive_batch", "restore_batch", "delete_batch", "update_batch", "update_batch_supplier"}) {
    EXPECT_EQ(ok(command, {{"id", 99}}), nullptr) << command;
  }
  EXPECT_EQ(ok("get_draft_batch")["id"], id);
}

TEST_F(BatchesTest, DeleteTakesEveryChildAlong) {
  const auto p = ok("create_product", {{"name", "货"}});
  const auto keep = ok("create_batch");
  const auto gone = ok("create_batch");
  // Both batches get the same set of children, one row per table, so each count below must drop
  // from 2 to 1. The batch id in the tracking number keeps the two numbers distinct.
  for (const auto& b : {keep, gone}) {
    ok("upsert_expected_item", {{"batchId", b}, {"productId", p}, {"expectedQty", 2}});
    ok("add_tracking_numbers", {{"batchId", b}, {"numbers", {"N" + b.dump()}}});
    // Package items refer to a tracking number and not to the batch, so the delete has to reach
    // them through a second level. Received items refer to the batch directly.
    sql("INSERT INTO package_items (tracking_number_id, product_id, quantity) "
        "SELECT id, " +
        p.dump() + ", 1 FROM tracking_numbers WHERE batch_id=" + b.dump() +
        ";"
        "INSERT INTO batch_received_items (batch_id, product_id, quantity) VALUES (" +
        b.dump() + ", " + p.dump() + ", 1)");
  }
  EXPECT_EQ(ok("delete_batch", {{"id", gone}}), nullptr);
  for (const char* table : {"batch_expected_items", "tracking_numbers", "package_items", "batch_received_items"}) {
    EXPECT_EQ(sql_value(std::string("SELECT COUNT(*) FROM ") + table), 1) << table;
  }
  // A count of 1 could also mean that the wrong row went; this checks that the one left belongs to
  // the kept batch.
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM tracking_numbers WHERE batch_id=" + keep.dump()), 1);
}

TEST_F(BatchesTest, RecentBatchesOfASupplier) {
  const auto s = ok("create_supplier", {{"name", "甲"}});
  const auto other = ok("create_supplier", {{"name", "乙"}});
  const auto screw = ok("create_product", {{"name", "螺丝"}});
  const auto tape = ok("create_product", {{"name", "胶带"}});

  // Only the draft being written: nothing to offer.
  const auto draft = ok("create_batch", {{"supplierId", s}});
  ok("upsert_expected_item", {{"batchId", draft}, {"productId", screw}, {"expectedQty", 1}});
  EXPECT_EQ(ok("get_supplier_recent_batches", {{"supplierId", s}}), Json::array());

  // Five earlier batches, a day apart, plus a newer one of another supplier.
  for (int day = 1; day <= 5; ++day) {
    // The draft above took id 1, so days 1 to 5 get ids 2 to 6. The literal 6 used further down
    // depends on this.
    const auto b = ok("create_batch", {{"supplierId", s}});
    ok("start_transport", {{"id", b}});
    sql("UPDATE purchase_batches SET created_at='2024-03-0" + std::to_string(day) + " 12:00:00' WHERE id=" + b.dump());
  }
  const auto foreign = ok("create_batch", {{"supplierId", other}});
  ok("start_transport", {{"id", foreign}});

  // The newest (day 5, id 6) gets lines; tape's line is the older row.
  ok("upsert_expected_item", {{"batchId", 6}, {"productId", tape}, {"expectedQty", 10}, {"purchasePrice", 1.5}});
  // Tape has the higher product id but the older line. Finding it first in the summary and the
  // items therefore rules out ordering by product id.
  ok("upsert_expected_item", {{"batchId", 6}, {"productId", screw}, {"expectedQty", 2.5}});
  // An archived batch must still be offered among the recent ones.
  ok("archive_batch", {{"id", 6}});

  const Json recent = ok("get_supplier_recent_batches", {{"supplierId", s}});
  // Days 5, 4 and 3. The limit of three drops ids 2 and 3, the open draft is left out, and so is
  // the other supplier's batch.
  EXPECT_EQ(ids(recent), (std::vector<std::int64_t>{6, 5, 4}));
  EXPECT_EQ(
      recent[0].dump(),
      Json({{"id", 6},
            {"supplier_name", "甲"},
            {"created_at", "2024-03-05 12:00:00"},
            {"item_summary", "胶带×10，螺丝×2.5"},
            {"items",
             Json::array(
                 {{{"product_id", tape}, {"product_name", "胶带"}, {"expected_qty", 10.0}, {"purchase_price", 1.5}},
                  {{"product_id", screw},
                   {"product_name", "螺丝"},
                   {"expected_qty", 2.5},
                   {"purchase_price", nullptr}}})}})
          .dump());
  // A batch without lines still appears, with an empty text and an empty array rather than nulls.
  EXPECT_EQ(recent[1]["item_summary"], "");
  EXPECT_EQ(recent[1]["items"], Json::array());
  EXPECT_EQ(ok("get_supplier_recent_batches", {{"supplierId", 99}}), Json::array());
}

TEST_F(BatchesTest, SummaryQuantitiesAreShortestPlainDecimals) {
  const auto s = ok("create_supplier", {{"name", "甲"}});
  const auto b = ok("create_batch", {{"supplierId", s}});
  // A draft that is not archived is missing from the recent list, so the batch must leave that
  // state before its summary can be read.
  ok("start_transport", {{"id", b}});
  const auto p = ok("create_product", {{"name", "件"}});
  struct Case {
    double qty;
    const char* text;
  };
  // The text holds the fewest digits that read back as the same double, written without an
  // exponent. So 0.1 + 0.2 needs all 17 digits, while 1e23 is a 1 and 23 zeros although the stored
  // double lies slightly below that. 9007199254740993 is 2^53 + 1, which a double can't hold; the
  // literal itself already becomes ...992.
  const Case cases[] = {
      {10, "10"},
      {3, "3"},
      {2.5, "2.5"},
      {1.5, "1.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e-7, "0.0000001"},
      {1.2345e-5, "0.000012345"},
      {-0.5, "-0.5"},
      {0, "0"},
      {123456.789, "123456.789"},
      {1e21, "1000000000000000000000"},
      {1e23, "100000000000000000000000"},
      {9007199254740993.0, "9007199254740992"},
  };
  for (const auto& c : cases) {
    // Same batch and product each time, so the one line is overwritten and the summary never holds
    // more than a single entry.
    ok("upsert_expected_item", {{"batchId", b}, {"productId", p}, {"expectedQty", c.qty}});
    EXPECT_EQ(ok("get_supplier_recent_batches", {{"supplierId", s}})[0]["item_summary"], std::string("件×") + c.text)
        << c.text;
  }
  // The extremes, where the digits sit far from the point.
  EXPECT_EQ(shortest_decimal(5e-324), "0." + std::string(323, '0') + "5");
  // The largest finite double has 309 digits before the point: 17 significant ones and 292 zeros.
  EXPECT_EQ(shortest_decimal(1.7976931348623157e308), "17976931348623157" + std::string(292, '0'));
}

}  // namespace
}  // namespace vexa::testing
