// Pieces of the desktop program that need no window: where downloads go, and
// the front end's command map against the host's index.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/download_name.h"
#include "fixture.h"

namespace vexa::testing {
namespace {

TEST(DownloadName, SuggestedNameUnlessTakenThenNumbered) {
  TempDir dir;
  const auto& d = dir.path();
  EXPECT_EQ(free_download_path(d, "库存_2024-03-15.xlsx"), d / "库存_2024-03-15.xlsx");

  std::ofstream(d / "库存_2024-03-15.xlsx") << "old";
  EXPECT_EQ(free_download_path(d, "库存_2024-03-15.xlsx"), d / "库存_2024-03-15 (1).xlsx");
  std::ofstream(d / "库存_2024-03-15 (1).xlsx") << "old";
  EXPECT_EQ(free_download_path(d, "库存_2024-03-15.xlsx"), d / "库存_2024-03-15 (2).xlsx");

  // A dangling link is taken too: saving there would write through it.
  std::filesystem::create_symlink(d / "nowhere", d / "link.txt");
  EXPECT_EQ(free_download_path(d, "link.txt"), d / "link (1).txt");
}

TEST(DownloadName, OnlyTheLastPartOfTheSuggestionCounts) {
  TempDir dir;
  const auto& d = dir.path();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"../../etc/passwd", "passwd"},
      {"/tmp/x.csv", "x.csv"},
      {"", "下载"},
      {"..", "下载"},
      {"README", "README"},
  };
  for (const auto& [suggested, expected] : cases) {
    EXPECT_EQ(free_download_path(d, suggested), d / expected) << suggested;
  }
}

// The front end's typed command map must name exactly the host's commands.
TEST(CommandMap, FrontEndMapMatchesTheIndex) {
  const auto file = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "ui/shell/commands.ts";
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  const auto begin = text.find("export interface Commands {");
  ASSERT_NE(begin, std::string::npos);
  const std::string body = text.substr(begin, text.find("\n}", begin) - begin);

  std::set<std::string> ui;
  const std::regex entry(R"(\n  ([a-z_]+): Cmd<)");
  for (std::sregex_iterator it(body.begin(), body.end(), entry), end; it != end; ++it) ui.insert((*it)[1]);

  Registry reg;
  register_all_commands(reg);
  const auto names = reg.names();
  EXPECT_EQ(ui, std::set<std::string>(names.begin(), names.end()));
  EXPECT_EQ(ui.size(), 54u);
}

}  // namespace
}  // namespace vexa::testing
