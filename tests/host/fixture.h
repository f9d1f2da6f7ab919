// A fresh data folder with the real setup step and the full command index,
// for running commands through the real dispatcher on a real SQLite file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/registry.h"
#include "app/setup.h"
#include "bridge/json.h"

namespace vexa::testing {

// A temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Builds JSON from text, for compact expectations: J(R"({"id": 1})").
Json J(std::string_view text);

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The call's full answer.
  Result call(std::string_view name, const Json& args = Json::object());
  // The call's value; the test fails when the call answered an error.
  Json ok(std::string_view name, const Json& args = Json::object());
  // The call's error text; the test fails when the call succeeded.
  std::string err(std::string_view name, const Json& args = Json::object());

  // Direct SQL on the host's connection, for fixtures and checks that no
  // command offers. `sql_value` reads the first column of the first row.
  void sql(const std::string& script);
  Json sql_value(const std::string& query);

  // Restarts the host on the same folder (closes cleanly, runs setup again).
  void restart();

  std::filesystem::path db_file() const { return dir_.path() / "vexa.db"; }

  TempDir dir_;
  Registry reg_;
  Host host_;
};

}  // namespace vexa::testing
