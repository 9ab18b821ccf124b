// The include graph of src/ against the allowed-edges table of docs/DESIGN.md. The table is
// read at run time, so editing it is all it takes to allow an edge; the checker is tried on a
// small tree of its own first, so that a pass on the real tree means something.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;

// area -> what it may include besides itself: area names, "x/*" for every area below x, "*".
using edge_table = std::map<std::string, std::vector<std::string>>;

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The rows between the markers; an empty table when the markers are missing, which the
// callers treat as a failure rather than as "nothing allowed".
edge_table read_table(const fs::path& design) {
  std::ifstream in(design);
  edge_table table;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("<!-- allowed-edges: begin -->") != std::string::npos) {
      inside = true;
      continue;
    }
    if (line.find("<!-- allowed-edges: end -->") != std::string::npos) break;
    if (!inside || trimmed(line).rfind('|', 0) != 0) continue;
    // | area | a, b, c |
    std::vector<std::string> cells;
    std::stringstream row(trimmed(line).substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(trimmed(cell));
    if (cells.empty() || cells[0] == "area" || cells[0].find("---") != std::string::npos) continue;
    auto& allowed = table[cells[0]];
    if (cells.size() < 2) continue;
    std::stringstream list(cells[1]);
    for (std::string a; std::getline(list, a, ',');)
      if (!trimmed(a).empty()) allowed.push_back(trimmed(a));
  }
  return table;
}

// family/<x>, ui/<x> and dialogs/<x> are areas of their own, and so is ui/dialogs/<x>, the
// views of one family dialog; any other file belongs to the top folder of src/. `rel` is
// relative to src/.
std::string area_of(const fs::path& rel) {
  const std::vector<std::string> parts(rel.begin(), rel.end());
  const std::string& top = parts[0];
  if (top == "ui" && parts.size() > 3 && parts[1] == "dialogs") return "ui/dialogs/" + parts[2];
  if ((top == "family" || top == "ui" || top == "dialogs") && parts.size() > 2)
    return top + "/" + parts[1];
  return top;
}

bool allows(const std::vector<std::string>& allowed, const std::string& area) {
  return std::any_of(allowed.begin(), allowed.end(), [&](const std::string& a) {
    if (a == "*" || a == area) return true;
    return a.size() > 2 && a.ends_with("/*") && area.starts_with(a.substr(0, a.size() - 1));
  });
}

struct violation {
  std::string where;  // src/<file>:<line>
  std::string what;
  bool operator<(const violation& o) const { return where < o.where; }
  bool operator==(const violation& o) const = default;
};

std::ostream& operator<<(std::ostream& os, const violation& v) {
  return os << v.where << ": " << v.what;
}

struct scan_result {
  std::size_t files = 0, includes = 0;
  std::vector<violation> violations;
};

// Every project header named by a #include "..." of a .h or .cpp under `src`, checked against
// `table`. A name is a project header when it lies under src/ (the include root) or beside
// the including file; anything else (generated files, other libraries) is not ours to judge.
scan_result check_includes(const fs::path& src, const edge_table& table) {
  static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  scan_result result;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(src))
    if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    ++result.files;
    const fs::path rel = fs::relative(file, src);
    const std::string area = area_of(rel);
    const auto row = table.find(area);
    if (row == table.end()) {
      result.violations.push_back({"src/" + rel.generic_string() + ":1",
                                   "area " + area + " is not in the allowed-edges table"});
      continue;
    }
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      fs::path target;
      if (fs::exists(src / m[1].str()))
        target = fs::relative(src / m[1].str(), src);
      else if (fs::exists(file.parent_path() / m[1].str()))
        target = fs::relative(file.parent_path() / m[1].str(), src);
      else
        continue;
      ++result.includes;
      const std::string to = area_of(target);
      if (to == area || allows(row->second, to)) continue;
      result.violations.push_back(
          {"src/" + rel.generic_string() + ":" + std::to_string(number),
           area + " includes " + target.generic_string() + " (" + to + ")"});
    }
  }
  return result;
}

void put(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  test::write_bytes(p, text);
}

TEST(IncludeGraph, TheCheckerFindsEveryForbiddenEdgeAndOnlyThose) {
  test::temp_folder tmp;
  put(tmp / "DESIGN.md",
      "| area | may include |\n|---|---|\n| outside | * |\n"  // before the markers: ignored
      "<!-- allowed-edges: begin -->\n"
      "| area | may include |\n"
      "|---|---|\n"
      "| family/core | |\n"
      "| family/text | family/core |\n"
      "| workshop | family/* |\n"
      "| ui/kit | family/* |\n"
      "| app | * |\n"
      "<!-- allowed-edges: end -->\n");
  const fs::path src = tmp / "src";
  put(src / "family/core/a.h", "#pragma once\n#include <string>\n");
  put(src / "family/text/b.h",
      "#pragma once\n#include \"family/core/a.h\"\n#include \"family/text/c.h\"\n"
      "#include \"generated_by_the_build.h\"\n");
  put(src / "family/text/c.h", "#pragma once\n");
  put(src / "family/text/b.cpp", "#include \"b.h\"\n\n  #  include \"workshop/w.h\"\n");
  put(src / "family/core/a.cpp", "#include \"family/text/c.h\"\n");
  put(src / "workshop/w.h", "#include \"family/text/b.h\"\n#include \"ui/kit/k.h\"\n");
  put(src / "ui/kit/k.h", "#include \"family/core/a.h\"\n#include \"../../workshop/w.h\"\n");
  put(src / "app/main.cpp", "#include \"ui/kit/k.h\"\n#include \"workshop/w.h\"\n");
  put(src / "mystery/m.cpp", "#include \"family/core/a.h\"\n");
  put(src / "family/text/notes.txt", "#include \"workshop/w.h\"\n");

  const edge_table table = read_table(tmp / "DESIGN.md");
  ASSERT_EQ(table.size(), 5u);
  EXPECT_TRUE(table.at("family/core").empty());
  EXPECT_EQ(table.at("workshop"), std::vector<std::string>{"family/*"});

  auto found = check_includes(src, table);
  std::sort(found.violations.begin(), found.violations.end());
  const std::vector<violation> want = {
      {"src/family/core/a.cpp:1", "family/core includes family/text/c.h (family/text)"},
      {"src/family/text/b.cpp:3", "family/text includes workshop/w.h (workshop)"},
      {"src/mystery/m.cpp:1", "area mystery is not in the allowed-edges table"},
      {"src/ui/kit/k.h:2", "ui/kit includes workshop/w.h (workshop)"},
      {"src/workshop/w.h:2", "workshop includes ui/kit/k.h (ui/kit)"},
  };
  EXPECT_EQ(found.violations, want);
  EXPECT_EQ(found.files, 9u);
}

TEST(IncludeGraph, AreasAndWildcards) {
  EXPECT_EQ(area_of("family/tables/detail/table_file.h"), "family/tables");
  EXPECT_EQ(area_of("ui/dialogs/signin/signin_view.h"), "ui/dialogs/signin");
  EXPECT_EQ(area_of("ui/dialogs/dialogs_navigator.h"), "ui/dialogs");
  EXPECT_EQ(area_of("ui/kit/screen.h"), "ui/kit");
  EXPECT_EQ(area_of("dialogs/signin/signin.h"), "dialogs/signin");
  EXPECT_EQ(area_of("intake/main_t.h"), "intake");
  EXPECT_EQ(area_of("family/loose.h"), "family");
  EXPECT_TRUE(allows({"dialogs/*"}, "dialogs/signin"));
  EXPECT_FALSE(allows({"dialogs/*"}, "dialogs"));
  EXPECT_FALSE(allows({"family/*"}, "family_extra/x"));
  EXPECT_FALSE(allows({"ui/kit"}, "ui/kitchen"));
  EXPECT_TRUE(allows({"*"}, "anything"));
  EXPECT_TRUE(allows({"ui/dialogs/*"}, "ui/dialogs/help"));
  EXPECT_FALSE(allows({"ui/dialogs/*"}, "ui/kit"));
}

// The views of one family dialog reach those of another only where the table says so; the
// navigator beside them opens them all.
TEST(IncludeGraph, OneDialogsViewsReachAnothersOnlyByAnEdgeOfTheTable) {
  test::temp_folder tmp;
  put(tmp / "DESIGN.md",
      "<!-- allowed-edges: begin -->\n"
      "| ui/kit | |\n"
      "| ui/dialogs | ui/kit, ui/dialogs/* |\n"
      "| ui/dialogs/signin | ui/kit |\n"
      "| ui/dialogs/users | ui/kit, ui/dialogs/signin |\n"
      "| ui/dialogs/help | ui/kit |\n"
      "<!-- allowed-edges: end -->\n");
  const fs::path src = tmp / "src";
  put(src / "ui/kit/screen.h", "#pragma once\n");
  put(src / "ui/dialogs/signin/signin_view.h", "#include \"ui/kit/screen.h\"\n");
  put(src / "ui/dialogs/users/users_view.cpp", "#include \"ui/dialogs/signin/signin_view.h\"\n");
  put(src / "ui/dialogs/help/help_view.cpp",
      "#include \"ui/kit/screen.h\"\n#include \"ui/dialogs/signin/signin_view.h\"\n");
  put(src / "ui/dialogs/signin/signin_view.cpp", "#include \"../users/users_view.cpp\"\n");
  put(src / "ui/dialogs/dialogs_navigator.cpp",
      "#include \"ui/dialogs/help/help_view.cpp\"\n#include \"ui/dialogs/users/users_view.cpp\"\n");

  auto found = check_includes(src, read_table(tmp / "DESIGN.md"));
  std::sort(found.violations.begin(), found.violations.end());
  const std::vector<violation> want = {
      {"src/ui/dialogs/help/help_view.cpp:2",
       "ui/dialogs/help includes ui/dialogs/signin/signin_view.h (ui/dialogs/signin)"},
      {"src/ui/dialogs/signin/signin_view.cpp:1",
       "ui/dialogs/signin includes ui/dialogs/users/users_view.cpp (ui/dialogs/users)"},
  };
  EXPECT_EQ(found.violations, want);
  EXPECT_EQ(found.files, 6u);
}

TEST(IncludeGraph, SourcesKeepTheAllowedEdgesOfTheDesign) {
  const fs::path root = HLV_SOURCE_DIR;
  const edge_table table = read_table(root / "docs/DESIGN.md");
  ASSERT_FALSE(table.empty()) << "no allowed-edges table in docs/DESIGN.md";
  const auto found = check_includes(root / "src", table);
  // A wrong root would pass vacuously.
  ASSERT_GT(found.files, 100u);
  ASSERT_GT(found.includes, 100u);
  for (const auto& v : found.violations) ADD_FAILURE() << v;
}

}  // namespace
}  // namespace hlv
