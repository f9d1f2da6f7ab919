/*
 * Holds the SQL that brings a database to its current shape: connection settings, table
 * definitions and later column additions. No version number is stored; each statement is written
 * so that running it again on an up-to-date database changes nothing or merely fails. SQLite keeps
 * foreign_keys per connection, so the settings must be applied on every open for the cascades
 * below to work.
 */
#include "store/schema.h"

namespace vexa {

// An 8 MB page cache (SQLite's default is 2 MB) holds what the history lists
// read, so opening one again reads no page from the file; the two longest
// reads, stock and sales, scan more than any cache of a sensible size keeps.
const char* const kConnectionSettings = "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA cache_size=-8192;";

// IF NOT EXISTS leaves an existing table as it is, so a column added here would never reach an
// existing database; it needs an entry in kMigrations. Deleting an order removes its expected
// lines, parcels and received rows, and through the parcels their contents. References to products
// and suppliers have no cascade, so a row still in use there cannot be deleted.
const char* const kTableDefinitions = R"SQL(
CREATE TABLE IF NOT EXISTS suppliers (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    contact TEXT,
    notes TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now','localtime'))
);

CREATE TABLE IF NOT EXISTS products (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    default_sell_price REAL,
    notes TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now','localtime'))
);

CREATE TABLE IF NOT EXISTS purchase_batches (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    supplier_id INTEGER,
    notes TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now','localtime')),
    FOREIGN KEY (supplier_id) REFERENCES suppliers(id)
);

CREATE TABLE IF NOT EXISTS batch_expected_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    batch_id INTEGER NOT NULL,
    product_id INTEGER NOT NULL,
    expected_qty REAL NOT NULL,
    purchase_price REAL,
    FOREIGN KEY (batch_id) REFERENCES purchase_batches(id) ON DELETE CASCADE,
    FOREIGN KEY (product_id) REFERENCES products(id),
    UNIQUE(batch_id, product_id)
);

CREATE TABLE IF NOT EXISTS tracking_numbers (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    batch_id INTEGER NOT NULL,
    number TEXT NOT NULL UNIQUE,
    status TEXT NOT NULL DEFAULT 'in_transit',
    arrived_at TEXT,
    FOREIGN KEY (batch_id) REFERENCES purchase_batches(id) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS package_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    tracking_number_id INTEGER NOT NULL,
    product_id INTEGER NOT NULL,
    quantity REAL NOT NULL,
    FOREIGN KEY (tracking_number_id) REFERENCES tracking_numbers(id) ON DELETE CASCADE,
    FOREIGN KEY (product_id) REFERENCES products(id)
);

CREATE TABLE IF NOT EXISTS batch_received_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    batch_id INTEGER NOT NULL,
    product_id INTEGER NOT NULL,
    quantity REAL NOT NULL,
    received_at TEXT NOT NULL DEFAULT (datetime('now','localtime')),
    FOREIGN KEY (batch_id) REFERENCES purchase_batches(id) ON DELETE CASCADE,
    FOREIGN KEY (product_id) REFERENCES products(id)
);

CREATE TABLE IF NOT EXISTS manual_stock_entries (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    product_id INTEGER NOT NULL,
    quantity REAL NOT NULL,
    purchase_price REAL,
    notes TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now','localtime')),
    FOREIGN KEY (product_id) REFERENCES products(id)
);

CREATE TABLE IF NOT EXISTS sales (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    customer_name TEXT,
    notes TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now','localtime'))
);

CREATE TABLE IF NOT EXISTS sale_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sale_id INTEGER NOT NULL,
    product_id INTEGER NOT NULL,
    quantity REAL NOT NULL,
    unit_price REAL NOT NULL,
    FOREIGN KEY (sale_id) REFERENCES sales(id) ON DELETE CASCADE,
    FOREIGN KEY (product_id) REFERENCES products(id)
);
)SQL";

// Order matters: sort_order must exist before the UPDATE fills it. That UPDATE gives a supplier
// with id 3 and no position the position 3, and leaves positions already set alone. SQLite accepts
// a new NOT NULL column only with a non-null default, which existing rows then take.
const char* const kMigrations[7] = {
    "ALTER TABLE products ADD COLUMN barcode TEXT",
    "ALTER TABLE products ADD COLUMN alert_threshold REAL",
    "ALTER TABLE products ADD COLUMN purchase_price REAL",
    "ALTER TABLE purchase_batches ADD COLUMN archived INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE purchase_batches ADD COLUMN status TEXT NOT NULL DEFAULT 'in_transit'",
    "ALTER TABLE suppliers ADD COLUMN sort_order INTEGER",
    "UPDATE suppliers SET sort_order = id WHERE sort_order IS NULL",
};

// ADD COLUMN has no IF NOT EXISTS in SQLite, so on a database that already has the column it fails
// with a duplicate-column error. Results are therefore dropped and the loop goes on to the next
// statement. The tables must exist beforehand, or the additions fail just as silently.
void run_migrations(Conn& conn) {
  for (const char* sql : kMigrations) (void)conn.run(sql);
}

}  // namespace vexa
