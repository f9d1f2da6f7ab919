/*
 * Fills a database with pseudo-random shop rows inside one transaction. One Dice feeds every
 * random choice, so adding, dropping or moving a draw changes the rows that follow. Parents go in
 * before the rows that name them: suppliers and products, then batches with their lines, parcels
 * and counts, then manual stock and sales. The price tables built with the products are reused by
 * the later blocks.
 */
#include "shop_data.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexa::bench {

namespace {

// A prepared INSERT stepped once per row; bulk loading wants one statement
// reused, not one prepared per row. A failure is a broken generator: throw.
class Bulk {
 public:
  Bulk(sqlite3* db, const char* sql) : db_(db) {
    // A throw here skips the destructor, but a failed prepare leaves s_ null, so there is nothing
    // to finalize.
    if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Bulk() { sqlite3_finalize(s_); }
  Bulk(const Bulk&) = delete;
  Bulk& operator=(const Bulk&) = delete;

  template <class... P>
  void row(const P&... params) {
    // The comma fold runs left to right, so the n-th argument lands in parameter ?n.
    int i = 0;
    (bind(++i, params), ...);
    if (sqlite3_step(s_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    // A stepped statement must be reset before it accepts new bindings for the next row.
    sqlite3_reset(s_);
  }

 private:
  void bind(int i, std::nullptr_t) { sqlite3_bind_null(s_, i); }
  void bind(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); }
  void bind(int i, int v) { sqlite3_bind_int64(s_, i, v); }
  void bind(int i, double v) { sqlite3_bind_double(s_, i, v); }
  // SQLITE_TRANSIENT makes SQLite copy the text. A literal such as "draft" arrives through a
  // temporary string that is gone before the step.
  void bind(int i, const std::string& v) { sqlite3_bind_text(s_, i, v.c_str(), -1, SQLITE_TRANSIENT); }
  template <class T>
  void bind(int i, const std::optional<T>& v) {
    if (v) bind(i, *v);
    else bind(i, nullptr);
  }

  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
std::array<int, 3> civil_from_days(std::int64_t z) {
  // Moves day 0 to 0000-03-01. Years then start in March, which puts the leap day last and keeps
  // the month arithmetic regular.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  // Day within the 400-year era of 146097 days. For 16436 the shifted day is 735904, giving era 5,
  // doe 5419, yoe 14, doy 306 and mp 10, which is 2015-01-01.
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next civil year.
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kStart = 16436 * kDay;  // 2015-01-01 00:00:00
// Ten years of 365 days plus the leap days of 2016, 2020 and 2024.
constexpr std::int64_t kSpan = 3653 * kDay;    // to the end of 2024

// YYYY-MM-DD HH:MM:SS of a moment in seconds since 1970.
std::string stamp(std::int64_t t) {
  // Quotient and remainder split the moment correctly only for t >= 0; the moments generated here
  // all lie after 1970.
  const auto [y, m, d] = civil_from_days(t / kDay);
  const std::int64_t s = t % kDay;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, static_cast<int>(s / 3600),
                static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
  return buf;
}

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : rng_(seed) {}
  // 0 .. n-1; std::mt19937_64 is fully specified, so this is the same everywhere.
  std::int64_t below(std::int64_t n) { return static_cast<std::int64_t>(rng_() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  // A quantity of 1..max, a tenth of them with a half.
  double qty(int max) { return static_cast<double>(1 + below(max)) + (chance(10) ? 0.5 : 0.0); }
  // 90 to 110 percent of base, cut down to whole cents: 10.01 at 95 percent is 950.95 cents and
  // becomes 9.50.
  double price(double base) { return static_cast<double>(static_cast<std::int64_t>(base * (90 + below(21)))) / 100.0; }

 private:
  std::mt19937_64 rng_;
};

// The i-th of n moments spread evenly over the ten years, with jitter inside its slot.
std::int64_t spread(Dice& dice, std::int64_t i, std::int64_t n) {
  // Moment i stays inside its own slot, so moments rise with i. For 150000 sales a slot is 2104
  // seconds. n must not exceed kSpan, or the slot is 0 and below() divides by zero.
  const std::int64_t slot = kSpan / n;
  return kStart + i * slot + dice.below(slot);
}

}  // namespace

void fill_large_shop(Conn& conn, std::uint64_t seed, const ShopSize& size) {
  sqlite3* db = conn.raw();
  Dice dice(seed);
  // Without an enclosing transaction SQLite would commit every insert separately, which is far
  // slower.
  if (auto r = conn.run("BEGIN IMMEDIATE"); !r.ok()) throw std::runtime_error(r.error_text());

  {
    Bulk supplier(db, "INSERT INTO suppliers (id, name, contact, sort_order, created_at) VALUES (?1, ?2, ?3, ?1, ?4)");
    for (int i = 1; i <= size.suppliers; ++i) {
      supplier.row(i, "供应商" + std::to_string(1000 + i), "138" + std::to_string(10000000 + dice.below(89999999)),
                   stamp(kStart + i * kDay));
    }
  }

  // Indexed by product id, so slot 0 is unused. The purchase price is kept here even when the
  // product's own column is written as NULL, so later rows can still derive prices from it.
  std::vector<double> purchase(size.products + 1), sell(size.products + 1);
  {
    Bulk product(db,
                 "INSERT INTO products (id, name, default_sell_price, notes, created_at, barcode, alert_threshold, "
                 "purchase_price) VALUES (?1, ?2, ?3, NULL, ?4, ?5, ?6, ?7)");
    for (int i = 1; i <= size.products; ++i) {
      purchase[i] = static_cast<double>(100 + dice.below(9900)) / 100.0;
      // A 35 percent markup cut to whole cents: 10.00 sells for 13.50.
      sell[i] = static_cast<double>(static_cast<std::int64_t>(purchase[i] * 135)) / 100.0;
      const std::optional<double> pp = dice.chance(3) ? std::nullopt : std::optional<double>(purchase[i]);
      const std::optional<double> alert = dice.chance(50) ? std::optional<double>(5 + dice.below(20)) : std::nullopt;
      product.row(i, "商品" + std::to_string(10000 + i), sell[i], stamp(kStart + dice.below(kDay * 30)),
                  "690" + std::to_string(1000000000 + i), alert, pp);
    }
  }

  {
    Bulk batch(db,
               "INSERT INTO purchase_batches (id, supplier_id, notes, created_at, archived, status) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    Bulk line(db,
              "INSERT INTO batch_expected_items (batch_id, product_id, expected_qty, purchase_price) "
              "VALUES (?1, ?2, ?3, ?4)");
    Bulk tracking(db, "INSERT INTO tracking_numbers (id, batch_id, number, status, arrived_at) VALUES (?1, ?2, ?3, ?4, ?5)");
    Bulk content(db, "INSERT INTO package_items (tracking_number_id, product_id, quantity) VALUES (?1, ?2, ?3)");
    Bulk counted(db, "INSERT INTO batch_received_items (batch_id, product_id, quantity, received_at) VALUES (?1, ?2, ?3, ?4)");
    // Ids are assigned here rather than by SQLite, so the parcel contents can name their parcel
    // directly.
    std::int64_t tracking_id = 0;
    for (int b = 1; b <= size.batches; ++b) {
      // Ids rise with creation time, so the highest ids are the newest batches. By default 4851 to
      // 5000 are open and 4981 to 5000 are drafts; drafts count as open while draft_batches is not
      // above open_batches.
      const bool draft = b > size.batches - size.draft_batches;
      const bool open = b > size.batches - size.open_batches;
      const std::int64_t created = spread(dice, b - 1, size.batches);
      const std::optional<std::int64_t> supplier =
          dice.chance(2) ? std::nullopt : std::optional<std::int64_t>(1 + dice.below(size.suppliers));
      batch.row(b, supplier, dice.chance(20) ? std::optional<std::string>("加急") : std::nullopt, stamp(created),
                open ? 0 : 1, draft ? "draft" : "in_transit");

      std::vector<std::int64_t> products;
      std::vector<double> expected;
      // Products within a batch are distinct, and repeats are drawn again. lines_per_batch must
      // therefore not exceed the number of products, or this never ends.
      while (static_cast<int>(products.size()) < size.lines_per_batch) {
        const std::int64_t p = 1 + dice.below(size.products);
        if (std::find(products.begin(), products.end(), p) != products.end()) continue;
        products.push_back(p);
        expected.push_back(dice.qty(50));
        line.row(b, p, expected.back(),
                 dice.chance(3) ? std::optional<double>() : std::optional<double>(dice.price(purchase[p])));
      }
      for (int k = 0; k < size.parcels_per_batch; ++k) {
        // Closed batches have every parcel arrived, open ones only the first, drafts none.
        const bool arrived = !draft && (!open || k == 0);
        // About one arrived parcel in a hundred has no arrival time. The others arrive one to ten
        // days after the batch was created.
        const std::optional<std::string> at =
            arrived && !dice.chance(1) ? std::optional<std::string>(stamp(created + kDay + dice.below(9 * kDay)))
                                       : std::nullopt;
        char number[24];
        // Batch 4900, parcel 0 gives SF0000001049000, the number the benchmark scans, so both must
        // change together. Numbers stay unique only up to ten parcels per batch.
        std::snprintf(number, sizeof number, "SF%013lld", static_cast<long long>(1000000 + b * 10 + k));
        tracking.row(++tracking_id, b, std::string(number), arrived ? "arrived" : "in_transit", at);
        for (int j = 0; j < size.items_per_parcel; ++j) {
          content.row(tracking_id, products[(k * size.items_per_parcel + j) % products.size()], dice.qty(20));
        }
      }
      for (int k = 0; k < size.counts_per_batch; ++k) {
        const std::size_t l = k % products.size();
        // Open batches have received half of each line, closed ones all of it: 7.5 ordered is
        // counted as 3.75 or 7.5.
        counted.row(b, products[l], open ? expected[l] / 2 : expected[l],
                    stamp(created + 2 * kDay + dice.below(10 * kDay)));
      }
    }
  }

  {
    Bulk manual(db,
                "INSERT INTO manual_stock_entries (product_id, quantity, purchase_price, notes, created_at) "
                "VALUES (?1, ?2, ?3, ?4, ?5)");
    for (int i = 0; i < size.manual_entries; ++i) {
      const std::int64_t p = 1 + dice.below(size.products);
      manual.row(p, dice.qty(30), dice.chance(20) ? std::optional<double>() : std::optional<double>(dice.price(purchase[p])),
                 dice.chance(10) ? std::optional<std::string>("盘点") : std::nullopt,
                 stamp(spread(dice, i, size.manual_entries)));
    }
  }

  {
    Bulk sale(db, "INSERT INTO sales (id, customer_name, notes, created_at) VALUES (?1, ?2, ?3, ?4)");
    Bulk line(db, "INSERT INTO sale_items (sale_id, product_id, quantity, unit_price) VALUES (?1, ?2, ?3, ?4)");
    for (int s = 1; s <= size.sales; ++s) {
      const std::string at = stamp(spread(dice, s - 1, size.sales));
      // Takes the digits of the date out of the stamp, so sale 1 becomes 20150101-1.
      const std::string order = at.substr(0, 4) + at.substr(5, 2) + at.substr(8, 2) + "-" + std::to_string(s % 1000);
      sale.row(s, order, dice.chance(5) ? std::optional<std::string>("老客户") : std::nullopt, at);
      const int lines = s % 3 == 0 ? 2 : 3;
      for (int k = 0; k < lines; ++k) {
        const std::int64_t p = 1 + dice.below(size.products);
        // Sold at the product's default price. Unlike batch lines, a sale may name the same
        // product twice.
        line.row(s, p, dice.qty(5), sell[p]);
      }
    }
  }

  if (auto r = conn.run("COMMIT"); !r.ok()) throw std::runtime_error(r.error_text());
}

}  // namespace vexa::bench
