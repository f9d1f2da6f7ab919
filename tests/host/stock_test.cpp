// Stock figures: the moving average cost and the rounding as tables on the
// pure functions, then get_stock on real movements (collection, in-transit
// per order line, ordering and rounding of the rows).
#include <cmath>
#include <optional>

#include "commands/inventory/cost.h"
#include "fixture.h"

namespace vexa::testing {
namespace {

using stock::Kind;

// One movement of a single product. An empty cost means that the receipt has no price of its own
// and takes the average or the purchase price.
struct Move {
  const char* time;
  double qty;
  std::optional<double> cost;  // own unit cost; ignored for sales
  Kind kind = Kind::Counted;
};
// The quantity is given as a positive number; the kind makes it lower the stock.
Move sale(const char* time, double qty) { return {time, qty, std::nullopt, Kind::Sale}; }

// Movements are walked by time, and at the same time receipts go before sales. A receipt gives
// (stock × average + quantity × cost) / (stock + quantity): 10 at 5 and 10 at 7 make 120 / 20 = 6.
// A sale lowers the stock and leaves the average alone.
TEST(AverageCost, MovingAverageCases) {
  struct Case {
    const char* label;
    std::vector<Move> moves;  // in collection order
    double fallback;          // the product's current purchase price
    double expected;
  };
  // Negative stock weighs as 0: at -9.9, a receipt of 10 at 5 gives 5, where the plain formula
  // would give -94. In the case with mixed time texts '-' sorts before '/', so 2024/01/01 comes
  // last: the stock is sold to 0, 10 enter at the fallback 9, then 10 at 7 give 160 / 20 = 8. In
  // the reversed tie the unpriced receipt meets stock 0 and takes 9, then 10 at 4 give 130 / 20 =
  // 6.5. A receipt of -5 at 7 gives (50 - 35) / 5 = 3.
  const Case cases[] = {
      {"two receipts then a sale", {{"2024-01-01 08:00:00", 10, 5}, {"2024-01-02 08:00:00", 10, 7}, sale("2024-01-03 08:00:00", 5)}, 0, 6},
      {"a sale before any receipt weighs nothing", {sale("2024-01-01 08:00:00", 3), {"2024-01-02 08:00:00", 10, 5}}, 9, 5},
      {"stock driven to -9.9 then 10 at 5",
       {{"2024-01-01 08:00:00", 10, 6}, sale("2024-01-02 08:00:00", 19.9), {"2024-01-03 08:00:00", 10, 5}}, 0, 5},
      {"same time: receipt before sale, whatever the collection order",
       {sale("2024-01-02 08:00:00", 10), {"2024-01-01 08:00:00", 10, 5}, {"2024-01-02 08:00:00", 10, std::nullopt}}, 9, 5},
      {"no price at stock 0 takes the purchase price",
       {{"2024-01-01 08:00:00", 10, 4}, sale("2024-01-02 08:00:00", 10), {"2024-01-03 08:00:00", 10, std::nullopt}}, 9, 9},
      {"no price at positive stock takes the average", {{"2024-01-01 08:00:00", 10, 4}, {"2024-01-02 08:00:00", 10, std::nullopt}}, 9, 4},
      {"times compare byte by byte, a prefix first",
       {{"2024-01-01", 10, 5}, sale("2024-03-15", 10), {"2024-03-15 00:00:00", 10, std::nullopt}}, 9, 9},
      {"stored and other time texts compare byte by byte",
       {{"2024-03-15 00:00:00", 10, 4}, sale("2024-03-15 00:00:00x", 10), {"2024-03-15 00:00:01", 10, std::nullopt},
        {"2024/01/01", 10, 7}},
       9, 8},
      {"ties keep collection order", {{"2024-01-01 08:00:00", 10, 4}, {"2024-01-01 08:00:00", 10, std::nullopt}}, 9, 4},
      {"ties keep collection order, reversed", {{"2024-01-01 08:00:00", 10, std::nullopt}, {"2024-01-01 08:00:00", 10, 4}}, 9, 6.5},
      {"a negative receipt is averaged too", {{"2024-01-01 08:00:00", 10, 5}, {"2024-01-02 08:00:00", -5, 7}}, 0, 3},
      {"nothing left after the movement keeps the average",
       {{"2024-01-01 08:00:00", 10, 5}, sale("2024-01-02 08:00:00", 10), {"2024-01-03 08:00:00", -2, 8}}, 0, 5},
      {"sales alone", {sale("2024-01-01 08:00:00", 4)}, 9, 0},
  };
  for (const auto& c : cases) {
    stock::MovementLog log;
    for (const auto& m : c.moves) log.add(7, m.time, m.qty, m.cost, m.kind);
    const auto avg = log.average_costs({{7, c.fallback}});
    // Even a product with nothing but sales must have an entry, and at() below would throw without
    // one.
    ASSERT_EQ(avg.count(7), 1u) << c.label;
    EXPECT_DOUBLE_EQ(avg.at(7), c.expected) << c.label;
  }
}

// The products are added interleaved and out of time order, so each average depends on both
// grouping and sorting. Product 2 gets 10 at 4 before 10 at 8, which makes 6.
TEST(AverageCost, ProductsAreWalkedApart) {
  stock::MovementLog log;
  log.add(2, "2024-01-02 00:00:00", 10, 8, Kind::Counted);
  log.add(1, "2024-01-01", 10, 2, Kind::Manual);
  log.add(2, "2024-01-01 00:00:00", 10, 4, Kind::Manual);
  log.add(3, "2024-01-01", 1, std::nullopt, Kind::Parcel);  // not in the fallback table: costs 0
  log.add(1, "2024-01-03", 5, std::nullopt, Kind::Sale);
  // This id does not fit in 32 bits, and is too large to serve as an index into a plain array.
  log.add(std::int64_t{1} << 40, "2024-01-03", 5, 3, Kind::Counted);  // a far id
  log.add(1, "2024-01-02", 0.1, std::nullopt, Kind::Parcel);
  log.add(1, "2024-01-02", 0.2, std::nullopt, Kind::Parcel);
  EXPECT_EQ(log.average_costs({{1, 100}, {2, 100}}),
            (stock::CostTable{{1, 2.0}, {2, 6.0}, {3, 0.0}, {std::int64_t{1} << 40, 3.0}}));
  const stock::StockSums one = log.sums(1);
  // Compared exactly, so the order of addition matters: 0.1 + 0.2 is not 0.3 in a double. The
  // terms stand as parcels, counted, manual, then minus sales.
  EXPECT_EQ(one.stock(), 0.1 + 0.2 + 0.0 + 10 - 5);
  EXPECT_EQ(log.sums(std::int64_t{1} << 40).counted, 5.0);
  // An id that was never added gives zero sums, not an error.
  EXPECT_EQ(log.sums(99).stock(), 0.0);
}

TEST(AverageCost, RoundingToATenth) {
  struct Case {
    double in, out;
  };
  // The value is multiplied by 10, rounded with halves going away from zero, and divided again:
  // 2.25 becomes 22.5, 23, then 2.3, where rounding halves to even would give 2.2.
  const Case cases[] = {{2.35, 2.4}, {-2.35, -2.4}, {2.25, 2.3}, {-0.05, -0.1}, {1.15, 1.2} /* stored as 1.1499…, but ×10 gives 11.5 */,
                        {0.04, 0.0}, {123456.78, 123456.8}, {-9.9, -9.9}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(stock::round_tenth(c.in), c.out) << c.in;
}

class StockTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Product 1 has the fallback price 9. Product 2 has no purchase price, so its unpriced
    // receipts cost 0.
    sql(R"SQL(
      INSERT INTO products (id, name, purchase_price, default_sell_price, alert_threshold, barcode) VALUES
        (1, '甲', 9, 12, 3, '690'), (2, '乙', NULL, NULL, NULL, NULL);
    )SQL");
  }
  Json row(int product) {
    for (const auto& r : ok("get_stock")) {
      if (r["product_id"] == product) return r;
    }
    // ADD_FAILURE records the missing row without leaving the function, which an ASSERT could not
    // do here because the function returns a value.
    ADD_FAILURE() << "no stock row for " << product;
    return nullptr;
  }
  // stock_qty, intransit_qty, avg_cost, intransit_value of one product.
  Json figures(int product) {
    const Json r = row(product);
    return Json::array({r["stock_qty"], r["intransit_qty"], r["avg_cost"], r["intransit_value"]});
  }
};

TEST_F(StockTest, ProductWithoutMovementsAndRowShape) {
  sql("INSERT INTO products (id, name) VALUES (3, '丙')");
  // The average cost stays 0 without movements, even for product 1 with its purchase price of 9.
  // The rows stand in the byte order of the UTF-8 names, which is not the order of the ids.
  EXPECT_EQ(ok("get_stock"), J(R"([
    {"product_id": 3, "product_name": "丙", "barcode": null, "purchase_price": null, "default_sell_price": null,
     "alert_threshold": null, "stock_qty": 0.0, "intransit_qty": 0.0, "avg_cost": 0.0, "intransit_value": 0.0},
    {"product_id": 2, "product_name": "乙", "barcode": null, "purchase_price": null, "default_sell_price": null,
     "alert_threshold": null, "stock_qty": 0.0, "intransit_qty": 0.0, "avg_cost": 0.0, "intransit_value": 0.0},
    {"product_id": 1, "product_name": "甲", "barcode": "690", "purchase_price": 9.0, "default_sell_price": 12.0,
     "alert_threshold": 3.0, "stock_qty": 0.0, "intransit_qty": 0.0, "avg_cost": 0.0, "intransit_value": 0.0}])"));
}

TEST_F(StockTest, CountedReceiptsAreCostedAtTheirLinesCurrentPrice) {
  // Each receipt takes the price from the order line of the same batch and product: (10 × 5 + 10 ×
  // 7) / 20 = 6, and the sale leaves 15 in stock. The archived batch counts as well.
  sql(R"SQL(
    INSERT INTO purchase_batches (id, archived) VALUES (1, 1), (2, 0);
    INSERT INTO batch_expected_items (batch_id, product_id, expected_qty, purchase_price) VALUES (1, 1, 10, 5), (2, 1, 10, 7);
    INSERT INTO batch_received_items (batch_id, product_id, quantity, received_at) VALUES
      (1, 1, 10, '2024-01-01 08:00:00'), (2, 1, 10, '2024-01-02 08:00:00');
    INSERT INTO sales (id, created_at) VALUES (1, '2024-01-03 08:00:00');
    INSERT INTO sale_items (sale_id, product_id, quantity, unit_price) VALUES (1, 1, 5, 20);
  )SQL");
  EXPECT_EQ(figures(1), J("[15.0, 0.0, 6.0, 0.0]"));
  // Costs are worked out at every read, so a later price change revalues goods already received:
  // (50 + 90) / 20 = 7.
  sql("UPDATE batch_expected_items SET purchase_price = 9 WHERE batch_id = 2");
  EXPECT_EQ(row(1)["avg_cost"], 7.0);
}

TEST_F(StockTest, MovementsOfEveryKindEnterTheAverage) {
  // The parcel has no arrival time: it counts at its batch's creation, before
  // the manual entry, and is valued at the purchase price 9.
  sql(R"SQL(
    INSERT INTO purchase_batches (id, created_at, archived) VALUES (1, '2024-01-01 08:00:00', 1);
    INSERT INTO tracking_numbers (id, batch_id, number, status, arrived_at) VALUES
      (1, 1, 'A', 'arrived', NULL), (2, 1, 'B', 'in_transit', '2023-01-01 00:00:00');
    INSERT INTO package_items (tracking_number_id, product_id, quantity) VALUES (1, 1, 10), (2, 1, 100);
    INSERT INTO manual_stock_entries (product_id, quantity, purchase_price, created_at) VALUES (1, 10, 4, '2024-02-01 08:00:00');
  )SQL");
  // The parcel's 10 at 9 and the manual 10 at 4 make 130 / 20 = 6.5. The status decides, not the
  // arrival time: parcel B has a time but is still in transit, so its 100 stay out.
  EXPECT_EQ(figures(1), J("[20.0, 0.0, 6.5, 0.0]"));
}

// Receipts and sales lines are read as their joins give them: a receipt
// without its order line has no price of its own, a line whose sale is gone
// moves nothing, and a sale whose time is not text fails the list only when
// a line of it is read.
TEST_F(StockTest, MovementsAreReadAsTheirJoinsGiveThem) {
  // With the constraint off, a receipt can name batch 7 and a sale line sale 9, though neither
  // exists. Sale 2 has a blob as its time, which SQLite stores unconverted, but no line yet.
  sql(R"SQL(
    PRAGMA foreign_keys = OFF;
    INSERT INTO purchase_batches (id, archived) VALUES (1, 1);
    INSERT INTO batch_expected_items (batch_id, product_id, expected_qty, purchase_price) VALUES (1, 2, 10, 8);
    INSERT INTO batch_received_items (batch_id, product_id, quantity, received_at) VALUES
      (1, 1, 10, '2024-01-01 08:00:00'), (7, 2, 10, '2024-01-02 08:00:00'), (1, 2, 10, '2024-01-03 08:00:00');
    INSERT INTO sales (id, created_at) VALUES (1, '2024-01-04 08:00:00'), (2, X'00');
    INSERT INTO sale_items (sale_id, product_id, quantity, unit_price) VALUES (1, 1, 4, 1), (9, 1, 100, 1);
    PRAGMA foreign_keys = ON;
  )SQL");
  // 甲: no order line of its own, so the fallback 9; 乙: first at its fallback 0, then 10 at 8.
  EXPECT_EQ(figures(1), J("[6.0, 0.0, 9.0, 0.0]"));
  // (10 × 0 + 10 × 8) / 20 = 4.
  EXPECT_EQ(figures(2), J("[20.0, 0.0, 4.0, 0.0]"));
  // Once a line leads to sale 2 its time is read, and the whole list fails, not just the row of
  // product 1.
  sql("INSERT INTO sale_items (sale_id, product_id, quantity, unit_price) VALUES (2, 1, 1, 1)");
  EXPECT_EQ(err("get_stock"), "Invalid column type Blob at index: 1, name: created_at");
}

TEST_F(StockTest, NegativeStockIsRoundedHalfAwayFromZero) {
  sql(R"SQL(
    INSERT INTO sales (id, created_at) VALUES (1, '2024-01-03 08:00:00');
    INSERT INTO sale_items (sale_id, product_id, quantity, unit_price) VALUES (1, 2, 2.35, 1);
    INSERT INTO manual_stock_entries (product_id, quantity, created_at) VALUES (1, -2, '2024-01-01 00:00:00');
  )SQL");
  // -2.35 × 10 is -23.5, which goes to -24; rounding halves upwards would give -2.3.
  EXPECT_EQ(row(2)["stock_qty"], -2.4);
  EXPECT_EQ(row(1)["stock_qty"], -2.0);
}

TEST_F(StockTest, InTransitIsCountedPerOpenOrderLine) {
  // Only orders 1, 4 and 5 are both in_transit and not archived. The archived order and the draft
  // carry the price 100, so either would stand out in the value if it were counted.
  sql(R"SQL(
    INSERT INTO purchase_batches (id, status, archived) VALUES
      (1, 'in_transit', 0), (2, 'in_transit', 1), (3, 'draft', 0), (4, 'in_transit', 0), (5, 'in_transit', 0);
    INSERT INTO batch_expected_items (batch_id, product_id, expected_qty, purchase_price) VALUES
      (1, 1, 10, 2), (2, 1, 5, 100), (3, 1, 50, 100), (4, 2, 5, 3), (5, 2, 10, 4);
    INSERT INTO tracking_numbers (id, batch_id, number, status) VALUES
      (1, 1, 'T1', 'arrived'), (2, 1, 'T2', 'in_transit'), (3, 2, 'T3', 'arrived');
    INSERT INTO package_items (tracking_number_id, product_id, quantity) VALUES (1, 1, 4), (2, 1, 6), (3, 1, 5);
    INSERT INTO batch_received_items (batch_id, product_id, quantity) VALUES (1, 1, 3), (4, 2, 8), (5, 2, 4);
  )SQL");
  // Product 1: order 1 misses 10 − 4 − 3 = 3 at 2; the archived order's old
  // parcels do not lower it.
  EXPECT_EQ(figures(1)[1], 3.0);
  // The 3 missing pieces are valued at their order line's price 2, not at the average cost.
  EXPECT_EQ(figures(1)[3], 6.0);
  // Product 2: 3 over-delivered in order 4 do not hide the 6 missing in order 5.
  EXPECT_EQ(figures(2)[1], 6.0);
  // Order 4 stands at 5 - 8 = -3 and is cut to 0 before the orders are added. Netting over the
  // product would leave 3 instead of 6. The value is 6 × 4.
  EXPECT_EQ(figures(2)[3], 24.0);

  // Fully received: nothing in transit, never below 0.
  sql("INSERT INTO batch_received_items (batch_id, product_id, quantity) VALUES (1, 1, 5), (5, 2, 6.05)");
  // Order 1 now stands at 10 - 4 - 3 - 5 = -2, which counts as 0.
  EXPECT_EQ(figures(1)[1], 0.0);
  EXPECT_EQ(figures(1)[3], 0.0);
  // 10 - 4 - 6.05 leaves -0.05, which would be rounded to -0.1 if it were not cut to 0 first.
  EXPECT_EQ(figures(2)[1], 0.0);
}

}  // namespace
}  // namespace vexa::testing
