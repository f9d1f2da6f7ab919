// Where the database file lives, a time-stamped name for a backup on the
// desktop, and a complete copy of the live database at a path the user gives.
#include "app/backup.h"

#include <sqlite3.h>

#include <ctime>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/paths.h"

namespace vexa {

namespace {

// `text` with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD (the JSON library's replacing writer does the decoding).
std::string lossy_utf8(const std::string& text) {
  return Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
}

std::string path_text(const std::filesystem::path& p) {
  const auto u8 = p.u8string();
  return lossy_utf8(std::string(u8.begin(), u8.end()));
}

std::filesystem::path path_from_text(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// "vexa_backup_YYYYMMDD_HHMMSS.db" for the local time `t`.
std::string backup_file_name(const std::tm& t) {
  char name[64];
  const std::size_t n = std::strftime(name, sizeof name, "vexa_backup_%Y%m%d_%H%M%S.db", &t);
  return std::string(name, n);
}

// Copies every page of the open database `source` into the empty file `dest`
// with SQLite's online backup: a snapshot of every transaction committed
// before it began, also those still only in the write-ahead log.
Outcome<bool> copy_database(sqlite3* source, const std::filesystem::path& dest) {
  const auto name = dest.u8string();
  sqlite3* raw = nullptr;
  // No SQLITE_OPEN_URI: a destination named "file:..." is a file name here.
  const int opened = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &raw, SQLITE_OPEN_READWRITE, nullptr);
  const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
  if (opened != SQLITE_OK) return Outcome<bool>::error(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));

  sqlite3_backup* backup = sqlite3_backup_init(db.get(), "main", source, "main");
  if (backup == nullptr) return Outcome<bool>::error(sqlite3_errmsg(db.get()));
  const int stepped = sqlite3_backup_step(backup, -1);
  // finish() reports only hard errors, not a busy or locked source.
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) return Outcome<bool>::error(sqlite3_errstr(stepped));
  if (finished != SQLITE_OK) return Outcome<bool>::error(sqlite3_errmsg(db.get()));
  return true;
}

}  // namespace

void register_backup_commands(Registry& reg) {
  // Full path of the database file, recomputed from the data folder on every call.
  reg.host("get_db_path", {}, [](Host& host, const Args&) -> Result {
    auto path = host.db_path();
    if (!path.ok()) return path.as_error();
    return Json(path_text(*path));
  });

  // A proposed backup path: the desktop folder, when the environment names
  // it in valid Unicode, then "vexa_backup_" + local time + ".db". Never fails.
  reg.host("get_backup_suggestion", {}, [](Host& host, const Args&) -> Result {
    const std::string name = backup_file_name(host.local_now());
    const auto desktop = platform::desktop_prefix();
    if (desktop && lossy_utf8(*desktop) == *desktop) return Json(*desktop + name);
    return Json(name);
  });

  // Writes a complete copy of the database to `destPath`, replacing an existing
  // file; no folder is created, and the live database is never changed.
  reg.host("backup_database", {arg::str("destPath")}, [](Host& host, const Args& a) -> Result {
    if (auto path = host.db_path(); !path.ok()) return path.as_error();
    if (!host.db) return Result::error("database is not open");
    const auto dest = path_from_text(a.str(0));
    auto copied = host.db->with([&](Conn& c) {
      return platform::replace_file(dest, platform::FileUse::Data,
                                    [&](const std::filesystem::path& fresh) { return copy_database(c.raw(), fresh); });
    });
    if (!copied.ok()) return copied.as_error();
    return Json(nullptr);
  });
}

}  // namespace vexa
