// Tracking numbers: adding with trimming and duplicate reporting, the arrival
// state, single-number assignment and stand-alone batches.
#include <regex>

#include "fixture.h"

namespace vexa::testing {
namespace {

class TrackingTest : public HostTest {
 protected:
  // Gives each test an empty batch of its own. The base set-up has to come first, because
  // create_batch is already a command to the host.
  void SetUp() override {
    HostTest::SetUp();
    batch_ = ok("create_batch");
  }
  // Returns the command's answer, the list of refused duplicates. A null batch stands for batch_,
  // so this helper cannot send a null batchId.
  Json add(const Json& numbers, const Json& batch = nullptr) {
    return ok("add_tracking_numbers", {{"batchId", batch.is_null() ? batch_ : batch}, {"numbers", numbers}});
  }
  // The stored numbers of a batch, in the order they were added.
  Json numbers(const Json& batch = nullptr) {
    Json out = Json::array();
    for (const auto& t : ok("get_tracking_numbers", {{"batchId", batch.is_null() ? batch_ : batch}})) {
      out.push_back(t["number"]);
    }
    return out;
  }
  // Finds the batch's row in get_batches, which carries the parcel counts; null if the batch is
  // not listed.
  Json summary(const Json& batch) {
    for (const auto& b : ok("get_batches")) {
      if (b["id"] == batch) return b;
    }
    return nullptr;
  }

  Json batch_;
};

TEST_F(TrackingTest, BlanksSkippedAndDuplicatesReported) {
  // " A1 " is trimmed and stored, the blank is dropped without a report, the second A1 repeats the
  // first within the same call and is reported, and B2 is stored.
  EXPECT_EQ(add({" A1 ", "", "A1", "B2"}), J(R"(["A1"])"));
  EXPECT_EQ(numbers(), J(R"(["A1","B2"])"));
  // Letter case counts; a number held by another batch, even archived, stays there.
  const auto archived = ok("create_batch");
  add({"C3"}, archived);
  ok("archive_batch", {{"id", archived}});
  // Duplicates come back in the order given, whether the number is in another batch (C3), in this
  // one (B2) or earlier in the same call (the second a1). The first a1 is new, since only A1 is
  // stored.
  EXPECT_EQ(add({"a1", "C3", "\t\n", "B2", "a1"}), J(R"(["C3","B2","a1"])"));
  EXPECT_EQ(numbers(), J(R"(["A1","B2","a1"])"));
  EXPECT_EQ(numbers(archived), J(R"(["C3"])"));
  EXPECT_EQ(add(Json::array()), Json::array());
}

TEST_F(TrackingTest, TrimmingStripsUnicodeWhiteSpaceAtBothEndsOnly) {
  struct Case {
    const char* given;
    const char* stored;
  };
  // Each row pairs an input with the text expected in the table. The row with inner spaces loses
  // only its outer ones, and the last row differs from the first stored number in letter case
  // alone, so it must be stored too.
  const Case cases[] = {
      {"\u3000SF001\u3000", "SF001"},
      {"\u00a0SF002\u00a0\u00a0", "SF002"},
      {"\t\r\n\v\fSF003 ", "SF003"},
      {"\u0085\u1680\u2000\u200aSF004\u2028\u2029\u202f\u205f", "SF004"},
      {" SF 005\u3000X ", "SF 005\u3000X"},
      // Neighbours of white space that are not white space stay.
      {"\u200bSF006\u180e", "\u200bSF006\u180e"},
      {"sf001", "sf001"},
  };
  // One call per case, so a number wrongly taken for a duplicate would be missing from the stored
  // list, which follows the order of the cases.
  for (const auto& c : cases) add({c.given});
  Json expected = Json::array();
  for (const auto& c : cases) expected.push_back(c.stored);
  EXPECT_EQ(numbers(), expected);
  // Trimmed before the duplicate check.
  EXPECT_EQ(add({"SF001\u3000"}), J(R"(["SF001"])"));
}

TEST_F(TrackingTest, FailedInsertAddsNoneOfTheCall) {
  EXPECT_EQ(err("add_tracking_numbers", {{"batchId", 99}, {"numbers", {"X1"}}}), "FOREIGN KEY constraint failed");
  // Refuses only the third of four numbers: OK1 and OK2 are already inserted when BAD fails, so
  // the count of 0 below shows that they were rolled back. A TEMP trigger fires only on the
  // connection that created it, so sql has to use the host's own connection.
  sql("CREATE TEMP TRIGGER refuse_bad BEFORE INSERT ON tracking_numbers WHEN NEW.number = 'BAD' "
      "BEGIN SELECT RAISE(ABORT, 'number refused'); END");
  EXPECT_EQ(err("add_tracking_numbers", {{"batchId", batch_}, {"numbers", {"OK1", "OK2", "BAD", "OK3"}}}),
            "number refused");
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM tracking_numbers"), 0);
  // Listing an unknown batch gives an empty list, whereas adding to it fails on the foreign key.
  EXPECT_EQ(ok("get_tracking_numbers", {{"batchId", 99}}), Json::array());
}

TEST_F(TrackingTest, ArrivalStateAndRemoval) {
  add({"T1", "T2"});
  // Rows list in the order added, so the first one is T1.
  const auto id = ok("get_tracking_numbers", {{"batchId", batch_}})[0]["id"];
  EXPECT_EQ(ok("mark_tracking_arrived", {{"trackingId", id}}), nullptr);
  Json row = ok("get_tracking_numbers", {{"batchId", batch_}})[0];
  EXPECT_EQ(row["status"], "arrived");
  EXPECT_TRUE(
      std::regex_match(row["arrived_at"].get<std::string>(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
  EXPECT_EQ(summary(batch_)["arrived_tracking"], 1);

  // Marking again restamps; going back in transit clears the time but keeps
  // the parcel's contents.
  sql("UPDATE tracking_numbers SET arrived_at='2000-01-01 00:00:00'");
  // The stored time was moved back to 2000 because stamps have whole seconds: two marks within one
  // second would otherwise look the same, and a missing restamp would go unnoticed.
  ok("mark_tracking_arrived", {{"trackingId", id}});
  EXPECT_NE(sql_value("SELECT arrived_at FROM tracking_numbers WHERE id=" + id.dump()), "2000-01-01 00:00:00");
  const auto p = ok("create_product", {{"name", "货"}});
  // The parcel needs contents here, so that their survival of the status change, and their removal
  // together with the parcel at the end, can both be seen.
  sql("INSERT INTO package_items (tracking_number_id, product_id, quantity) VALUES (" + id.dump() + ", " + p.dump() +
      ", 2)");
  EXPECT_EQ(ok("mark_tracking_in_transit", {{"trackingId", id}}), nullptr);
  row = ok("get_tracking_numbers", {{"batchId", batch_}})[0];
  EXPECT_EQ(
      row.dump(),
      Json({{"id", id}, {"batch_id", batch_}, {"number", "T1"}, {"status", "in_transit"}, {"arrived_at", nullptr}})
          .dump());
  EXPECT_EQ(summary(batch_)["arrived_tracking"], 0);
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM package_items"), 1);

  // Changing or removing an unknown parcel answers null and is not an error.
  for (const char* command : {"mark_tracking_arrived", "mark_tracking_in_transit"}) {
    EXPECT_EQ(ok(command, {{"trackingId", 99}}), nullptr) << command;
  }
  EXPECT_EQ(ok("remove_tracking_number", {{"id", 99}}), nullptr);
  EXPECT_EQ(ok("remove_tracking_number", {{"id", id}}), nullptr);
  EXPECT_EQ(numbers(), J(R"(["T2"])"));
  // Removing the parcel took its package_items row along.
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM package_items"), 0);
}

TEST_F(TrackingTest, AssignToBatch) {
  // The answer is the id of the new row, and the number is trimmed as in add_tracking_numbers.
  const auto id = ok("assign_tracking_to_batch", {{"number", "\u3000YT9\u00a0"}, {"batchId", batch_}});
  EXPECT_EQ(ok("get_tracking_numbers", {{"batchId", batch_}})[0]["id"], id);
  EXPECT_EQ(numbers(), J(R"(["YT9"])"));
  // A duplicate is an error here, not an entry in a returned list; " YT9" collides only after
  // trimming.
  EXPECT_EQ(err("assign_tracking_to_batch", {{"number", " YT9"}, {"batchId", batch_}}),
            "UNIQUE constraint failed: tracking_numbers.number");
  EXPECT_EQ(err("assign_tracking_to_batch", {{"number", "ZT1"}, {"batchId", 99}}), "FOREIGN KEY constraint failed");
  // No blank check: white space alone is stored as the empty number, once.
  ok("assign_tracking_to_batch", {{"number", " \u3000 "}, {"batchId", batch_}});
  EXPECT_EQ(numbers(), J(R"(["YT9",""])"));
  // A tab also trims to the empty number, which is already stored, so the unique constraint
  // refuses it.
  EXPECT_EQ(err("assign_tracking_to_batch", {{"number", "\t"}, {"batchId", batch_}}),
            "UNIQUE constraint failed: tracking_numbers.number");
}

TEST_F(TrackingTest, StandAloneBatchForAnUnknownParcel) {
  // The answer is a pair, the new batch's id and then the new parcel's id. The ASSERTs end the
  // test before a malformed answer is indexed.
  const Json made = ok("create_batch_with_tracking", {{"number", " LOST1\u3000"}});
  ASSERT_TRUE(made.is_array());
  ASSERT_EQ(made.size(), 2u);
  const auto batch = made[0];
  EXPECT_EQ(ok("get_tracking_numbers", {{"batchId", batch}}), Json::array({{{"id", made[1]},
                                                                            {"batch_id", batch},
                                                                            {"number", "LOST1"},
                                                                            {"status", "in_transit"},
                                                                            {"arrived_at", nullptr}}}));
  Json listed = summary(batch);
  // The creation time differs from run to run, so it is removed before the exact comparison.
  listed.erase("created_at");
  EXPECT_EQ(listed.dump(), Json({{"id", batch},
                                 {"supplier_id", nullptr},
                                 {"supplier_name", nullptr},
                                 {"notes", "临时批次"},
                                 {"total_tracking", 1},
                                 {"arrived_tracking", 0}})
                               .dump());
  // The new batch lists ahead of the one made in SetUp.
  EXPECT_EQ(ok("get_inbound_batches")[0]["id"], batch);

  // A number already stored: refused, and no empty batch is left behind.
  EXPECT_EQ(err("create_batch_with_tracking", {{"number", "LOST1"}}),
            "UNIQUE constraint failed: tracking_numbers.number");
  // The one row is from the first call; the batch begun by the refused call was undone with it.
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM purchase_batches WHERE notes='临时批次'"), 1);
}

}  // namespace
}  // namespace vexa::testing
