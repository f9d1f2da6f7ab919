// The database location and backup commands: the path, the suggested backup
// name, and copies that hold everything committed, also what is still only in
// the write-ahead log.
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "fixture.h"

namespace vexa::testing {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Opens `file` as the database "vexa.db" of a folder of its own, as a restore
// by hand does, and answers the supplier names and the integrity check.
std::string open_as_restored(const fs::path& file, const fs::path& folder) {
  fs::create_directories(folder);
  fs::copy_file(file, folder / "vexa.db", fs::copy_options::overwrite_existing);
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2((folder / "vexa.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  std::string out;
  for (const char* q : {"SELECT group_concat(name, ',') FROM (SELECT name FROM suppliers ORDER BY id)",
                        "PRAGMA integrity_check"}) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, q, -1, &s, nullptr) != SQLITE_OK) {
      out += std::string("error: ") + sqlite3_errmsg(db);
    } else if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0)) {
      out += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    out += "|";
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

class BackupTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Keep every commit in the log, as between two automatic checkpoints.
    sql("PRAGMA wal_autocheckpoint=0");
    sql("INSERT INTO suppliers (name) VALUES ('甲供应商'); INSERT INTO suppliers (name) VALUES ('乙供应商');");
    // A byte copy of the main file alone would lack them.
    ASSERT_EQ(open_as_restored(db_file(), dir_.path() / "plain-copy").find("甲供应商"), std::string::npos);
  }

  fs::path out_dir() {
    const auto p = dir_.path() / "out";
    fs::create_directories(p);
    return p;
  }

  Json backup_to(const fs::path& p) { return ok("backup_database", Json{{"destPath", p.string()}}); }
};

TEST_F(BackupTest, DbPathIsTheDataFolderFileAndItsErrorPassesThrough) {
  EXPECT_EQ(ok("get_db_path"), db_file().string());
  EXPECT_EQ(ok("get_db_path"), db_file().string());

  host_.data_dir = []() -> Outcome<fs::path> { return fs::path("/data/\xff" "x"); };
  EXPECT_EQ(ok("get_db_path"), "/data/\uFFFDx/vexa.db") << "bytes that are not UTF-8 become U+FFFD";

  host_.data_dir = []() -> Outcome<fs::path> { return Outcome<fs::path>::error("no home folder"); };
  EXPECT_EQ(err("get_db_path"), "no home folder");
  EXPECT_EQ(err("backup_database", Json{{"destPath", (dir_.path() / "b.db").string()}}), "no home folder");
  EXPECT_FALSE(fs::exists(dir_.path() / "b.db"));
}

TEST_F(BackupTest, SuggestionIsATimeStampedNameOnTheDesktop) {
  {
    ScopedEnv home("HOME", "/home/user1");
    EXPECT_EQ(ok("get_backup_suggestion"), "/home/user1/Desktop/vexa_backup_20240315_093005.db");
  }
  {
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(ok("get_backup_suggestion"), "vexa_backup_20240315_093005.db");
  }
  {
    ScopedEnv home("HOME", "/home/\xff\xfe");
    EXPECT_EQ(ok("get_backup_suggestion"), "vexa_backup_20240315_093005.db") << "not valid Unicode";
  }
  // One second later, another name.
  ScopedEnv home("HOME", nullptr);
  const auto fixed = host_.local_now;
  host_.local_now = [fixed] {
    std::tm t = fixed();
    t.tm_sec += 1;
    return t;
  };
  EXPECT_EQ(ok("get_backup_suggestion"), "vexa_backup_20240315_093006.db");
}

TEST_F(BackupTest, CopyHoldsCommitsStillInTheLog) {
  const auto dest = out_dir() / "备份 1.db";
  EXPECT_EQ(backup_to(dest), nullptr);
  EXPECT_EQ(open_as_restored(dest, dir_.path() / "restored"), "甲供应商,乙供应商|ok|");
  // Only the copy lands in the target folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(out_dir()), fs::directory_iterator()), 1);
  // The live database carries on.
  sql("INSERT INTO suppliers (name) VALUES ('丙供应商')");
  EXPECT_EQ(sql_value("SELECT count(*) FROM suppliers"), 3);
}

TEST_F(BackupTest, ExistingTargetIsReplaced) {
  const auto dest = out_dir() / "old.db";
  std::ofstream(dest) << "an older file, not even a database";
  EXPECT_EQ(backup_to(dest), nullptr);
  sql("INSERT INTO suppliers (name) VALUES ('丙供应商')");
  EXPECT_EQ(backup_to(dest), nullptr);
  EXPECT_EQ(open_as_restored(dest, dir_.path() / "restored"), "甲供应商,乙供应商,丙供应商|ok|");
  EXPECT_EQ(std::distance(fs::directory_iterator(out_dir()), fs::directory_iterator()), 1);
}

TEST_F(BackupTest, FailuresAnswerTheSystemTextAndCreateNothing) {
  struct Case {
    const char* label;
    fs::path dest;
    std::string error;
  };
  const auto out = out_dir();
  fs::create_directory(out / "a folder");
  const Case cases[] = {
      {"missing folder", out / "missing" / "b.db", "No such file or directory (os error 2)"},
      {"missing folders", dir_.path() / "x" / "y" / "b.db", "No such file or directory (os error 2)"},
      {"target is a folder", out / "a folder", "Is a directory (os error 21)"},
      {"path through a file", db_file() / "b.db", "Not a directory (os error 20)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(err("backup_database", Json{{"destPath", c.dest.string()}}), c.error) << c.label;
  }
  EXPECT_FALSE(fs::exists(out / "missing"));
  EXPECT_FALSE(fs::exists(dir_.path() / "x"));
  EXPECT_TRUE(fs::is_empty(out / "a folder"));
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1) << "a temporary file is left";
  EXPECT_EQ(sql_value("SELECT count(*) FROM suppliers"), 2);
}

}  // namespace
}  // namespace vexa::testing
