// Whatever a user types comes back unchanged from every command that shows it:
// quotes, backslashes, SQL and pattern characters, control characters, emoji,
// combining marks, edge spaces and 10,000 characters; and numbers keep every
// bit of their value.
#include <limits>
#include <set>

#include "fixture.h"

namespace vexa::testing {
namespace {

// 10,000 code points, mixing one- to four-byte characters and escapes.
std::string long_text() {
  // Each part is one code point, so 10,000 rounds give 10,000 code points. The six parts take 11
  // bytes together; 1666 full rounds and the first four parts make 18,332 bytes, so a limit
  // counted in bytes would be met much earlier than one in characters.
  const std::vector<std::string> parts{"货", "a", "\"", "\\", "😀", "\t"};
  std::string out;
  for (int i = 0; i < 10000; ++i) out += parts[i % parts.size()];
  return out;
}

// Holds the characters 1 to 31 and 127 between two letters; the zero character is not among them.
std::string control_characters() {
  std::string out = "a";
  for (char c = 1; c < 32; ++c) out += c;
  return out + "\x7f" + "z";
}

// An item list of one line: {"product_id", "quantity"[, "unit_price"]}.
Json one_line(const Json& product, double quantity, std::optional<double> unit_price = std::nullopt) {
  // The price key is left out when no price is given, as for the lines of a parcel or a batch
  // count; lines of a sale pass one.
  Json line{{"product_id", product}, {"quantity", quantity}};
  if (unit_price) line["unit_price"] = *unit_price;
  return Json::array({line});
}

struct Text {
  const char* what;
  std::string text;
};

const std::vector<Text> kTexts = {
    {"quotes", R"(O'Brien "老王" '' ""; DROP TABLE products; --)"},
    {"backslashes", R"(C:\货架\n\t\u0000 \\ \)"},
    {"pattern characters", "100%_折扣[a-z]*?^$ %s %d {name}"},
    {"control characters", control_characters()},
    {"emoji and marks", "😀👨‍👩‍👧‍👦🇨🇳 𠀀 e\u0301 \u200b\u200d\ufeff 全角　空格"},
    {"edge spaces", "  前后空格 \u3000"},
    {"answer-like", "{\"ok\":1}\n{\"error\":\"x\"}\r\n"},
    {"10,000 characters", long_text()},
};

// A round starts with start_over(), lets fill() write one text wherever a row can hold it, and
// passes the answers of the read commands to check_texts(), which finds the text by its key.
class RoundTripTest : public HostTest {
 protected:
  // A fresh, empty database.
  void start_over() {
    // The host lets go of the database before its files are removed.
    host_.close();
    // The log files go together with the database they belong to, so nothing of the last round can
    // come back from them. remove() does not fail on a file that is not there, so it does not
    // matter whether a log exists.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dir_.path() / ("vexa.db" + std::string(suffix)));
    restart();
  }

  // Every kind of row that holds text, holding `t` everywhere; with
  // `via_update` the rows are created with other text and overwritten.
  struct Ids {
    Json supplier, product, batch, sale;
  };
  // With via_update the rows start out with placeholder text that later updates must replace; a
  // command that fails to write a column leaves the placeholder, and check_texts() reports it.
  Ids fill(const std::string& t, bool via_update) {
    const std::string first = via_update ? "占位" : t;
    // Wraps the text as "单" + text + "-1", so edge spaces lie inside the number and the trimming
    // done by the scan cannot touch them. The counter keeps the three numbers of a round distinct.
    const auto num = [&](int k) { return "单" + t + "-" + std::to_string(k); };
    Ids ids;
    ids.supplier = ok("create_supplier", {{"name", first}, {"contact", first}, {"notes", first}});
    ids.product = ok("create_product", {{"name", first}, {"barcode", first}, {"purchasePrice", 1.5}, {"notes", first}});
    ok("create_batch", {{"supplierId", ids.supplier}, {"notes", first}});  // stays a draft
    // This second order is the one that start_transport moves on below, so the reads meet both a
    // draft and an order under way.
    ids.batch = ok("create_batch", {{"supplierId", ids.supplier}, {"notes", first}});
    // The customer name is the final text in both modes, because update_sale_items below is not
    // given one.
    ids.sale = ok("create_sale", {{"customerName", t},
                                  {"notes", first},
                                  {"items", one_line(ids.product, 1, 2.5)}});
    if (via_update) {
      ok("update_supplier", {{"id", ids.supplier}, {"name", t}, {"contact", t}, {"notes", t}});
      ok("update_product", {{"id", ids.product}, {"name", t}, {"barcode", t}, {"purchasePrice", 1.5}, {"notes", t}});
      // Both orders made so far get the new notes, the draft included. The order created from a
      // tracking number comes later and is filled separately.
      for (const Json& b : ok("get_batches")) ok("update_batch", {{"id", b["id"]}, {"supplierId", ids.supplier}, {"notes", t}});
      ok("update_sale_items", {{"saleId", ids.sale},
                               {"notes", t},
                               {"items", one_line(ids.product, 1, 2.5)}});
    }
    ok("upsert_expected_item", {{"batchId", ids.batch}, {"productId", ids.product}, {"expectedQty", 4}, {"purchasePrice", 1.5}});
    EXPECT_EQ(ok("add_tracking_numbers", {{"batchId", ids.batch}, {"numbers", Json::array({num(1)})}}), Json::array());
    // A number that exists already is returned in the answer, so adding it twice also checks that
    // the text comes back from this command.
    EXPECT_EQ(ok("add_tracking_numbers", {{"batchId", ids.batch}, {"numbers", Json::array({num(1)})}}), Json::array({num(1)}));
    ok("assign_tracking_to_batch", {{"number", num(2)}, {"batchId", ids.batch}});
    const Json made = ok("create_batch_with_tracking", {{"number", num(3)}});
    // The first element of the answer is the id of the new order. It was made from a number alone,
    // so supplier and notes are filled in here; left null, they would fail the exact comparison in
    // check_texts().
    ok("update_batch", {{"id", made[0]}, {"supplierId", ids.supplier}, {"notes", t}});
    ok("start_transport", {{"id", ids.batch}});
    const Json tracking_id = ok("get_tracking_numbers", {{"batchId", ids.batch}})[0]["id"];
    ok("mark_tracking_arrived", {{"trackingId", tracking_id}});
    ok("receive_package", {{"trackingId", tracking_id}, {"items", one_line(ids.product, 1)}});
    ok("receive_batch_items", {{"batchId", ids.batch}, {"items", one_line(ids.product, 2)}});
    ok("add_manual_stock", {{"productId", ids.product}, {"quantity", 3}, {"notes", t}});
    return ids;
  }

  // Checks every user text in `v`; answers how many it checked.
  int check_texts(const Json& v, const std::string& t, const std::string& where) {
    int checked = 0;
    if (v.is_array()) {
      for (const Json& e : v) checked += check_texts(e, t, where);
    } else if (v.is_object()) {
      for (const auto& [key, value] : v.items()) {
        // Nested lists and objects are searched whatever their key is, so item lists inside an
        // answer are checked too.
        if (value.is_structured()) {
          checked += check_texts(value, t, where);
          continue;
        }
        // Values under these keys must equal the text exactly, so a null fails as well.
        static const std::set<std::string> plain{"name",  "product_name", "supplier_name", "supplier",
                                                 "notes", "contact",      "barcode",       "customer_name"};
        const std::string at = where + "." + key;
        if (plain.count(key)) {
          EXPECT_EQ(value, t) << at;
        } else if (key == "number") {
          const std::string n = value.get<std::string>();
          EXPECT_TRUE(n == "单" + t + "-1" || n == "单" + t + "-2" || n == "单" + t + "-3") << at;
        } else if (key == "item_summary") {
          // An order without lines has an empty summary.
          EXPECT_TRUE(value.is_null() || value == "" || value.get<std::string>().find(t) != std::string::npos) << at;
        } else if (key == "source") {
          // The supplier's name comes first and the month and day of the order follow, so only the
          // start can be compared; manual entries have a fixed source.
          EXPECT_TRUE(value.get<std::string>().starts_with(t) || value == "手动入库") << at;
        } else {
          // Ids, quantities, times and states are passed over without being counted, so the result
          // says how many texts were compared and not how many fields were seen.
          continue;
        }
        ++checked;
      }
    }
    return checked;
  }
};

TEST_F(RoundTripTest, UserTextComesBackUnchangedFromEveryCommand) {
  for (const Text& tc : kTexts) {
    for (bool via_update : {false, true}) {
      SCOPED_TRACE(std::string(tc.what) + (via_update ? ", written by the update commands" : ", written on creation"));
      // Product names are unique and the checks expect a single text everywhere, so rows of an
      // earlier round would make this one fail.
      start_over();
      const Ids ids = fill(tc.text, via_update);
      // The braces without content give a null Json, which the loop below turns into an empty
      // object before the call.
      const std::vector<std::pair<const char*, Json>> reads = {
          {"get_products", {}},
          {"get_suppliers", {}},
          {"get_batches", {}},
          {"get_draft_batch", {}},
          {"get_supplier_recent_batches", {{"supplierId", ids.supplier}}},
          {"get_expected_items", {{"batchId", ids.batch}}},
          {"get_tracking_numbers", {{"batchId", ids.batch}}},
          {"scan_tracking_number", {{"number", "单" + tc.text + "-1"}}},
          {"get_inbound_batches", {}},
          {"get_batch_inbound_items", {{"batchId", ids.batch}}},
          {"get_batch_reconcile", {{"batchId", ids.batch}}},
          {"get_stock", {}},
          {"get_manual_entries", {}},
          {"get_inbound_records", {}},
          {"get_purchase_records", {}},
          {"get_sales", {}},
          {"get_sale_items", {{"saleId", ids.sale}}},
      };
      for (const auto& [name, args] : reads) {
        // An empty answer would pass check_texts() without a single comparison; asking for more
        // than 0 makes sure that the command showed the text at least once.
        EXPECT_GT(check_texts(ok(name, args.is_null() ? Json::object() : args), tc.text, name), 0) << name;
      }
    }
  }
}

TEST_F(RoundTripTest, NumbersKeepTheirExactValue) {
  // 0.1 and 1/3 have no exact binary form and can need 17 significant digits to come back the
  // same. The others cover sign, zero, both ends of the range of double and a large whole number.
  const double kNumbers[] = {0.1,
                             1.0 / 3,
                             -2.5,
                             0.0,
                             123456789.12345679,
                             1e-300,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             9007199254740991.0};
  for (double x : kNumbers) {
    SCOPED_TRACE(x);
    // Each value needs an empty database: the product name is the same every time and must be
    // unique, and the reads below take the first row as the one just written.
    start_over();
    const Json product = ok("create_product", {{"name", "螺丝"}, {"purchasePrice", x}, {"defaultSellPrice", x}, {"alertThreshold", x}});
    const Json p = ok("get_products")[0];
    // The comparison is exact on purpose of the test's claim: a value off by its last bit would
    // fail, where a tolerance would hide it.
    EXPECT_EQ(p["purchase_price"].get<double>(), x);
    EXPECT_EQ(p["default_sell_price"].get<double>(), x);
    EXPECT_EQ(p["alert_threshold"].get<double>(), x);
    ok("add_manual_stock", {{"productId", product}, {"quantity", x}, {"purchasePrice", x}});
    const Json m = ok("get_manual_entries")[0];
    EXPECT_EQ(m["quantity"].get<double>(), x);
    EXPECT_EQ(m["purchase_price"].get<double>(), x);
    const Json batch = ok("create_batch");
    ok("upsert_expected_item", {{"batchId", batch}, {"productId", product}, {"expectedQty", x}, {"purchasePrice", x}});
    const Json e = ok("get_expected_items", {{"batchId", batch}})[0];
    EXPECT_EQ(e["expected_qty"].get<double>(), x);
    EXPECT_EQ(e["purchase_price"].get<double>(), x);
    // A sale keeps only lines of a positive quantity.
    const double sold = x > 0 ? x : 1;
    // For -2.5 and 0.0 the quantity sold is 1, but the price is still the value itself, so a
    // negative and a zero price are checked as well.
    const Json sale = ok("create_sale", {{"items", one_line(product, sold, x)}});
    const Json s = ok("get_sale_items", {{"saleId", sale}})[0];
    EXPECT_EQ(s["quantity"].get<double>(), sold);
    EXPECT_EQ(s["unit_price"].get<double>(), x);
  }
}

}  // namespace
}  // namespace vexa::testing
