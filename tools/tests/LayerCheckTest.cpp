/*
 * Runs LayerCheck on small trees written to disk and compares its failures and notes with expected
 * text. The first test lays kLayerTable, a shared ground and the files of one case into a fresh
 * directory, calls readTable and then checkTree, since the tree is judged by the rows read before.
 * The second test feeds tables that readTable must refuse. A tree lives for one pass of a loop, so
 * no case sees the files of another.
 */
#include "tools/LayerCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using Quillmark::Tools::LayerCheck;

// A small house: low on the ground, mid above it (through an exception it reads one header of
// top), top above both; split/ holds files of its own and two sub-folders with rows.
const char* const kLayerTable = R"(# Architecture

| floor | folder | may include | exceptions | what it holds |
|---|---|---|---|---|
| 0 | `low` | — | — | the ground |
| 1 | `mid` | `low` | `top/Seam.h` | the middle |
| 2 | `top` | below | — | the roof |
| 2 | `split` | `low` | — | the folder's own files |
| 2 | `split/a` | `low` | — | one part |
| 3 | `split/b` | below, `split/a` | — | the other part |

Text after the table.
)";

class LayerCheckTree
{
public:
	LayerCheckTree()
	{
		// mkdtemp replaces the six X in place, so the pattern must be a writable array and not a
		// pointer to a literal.
		char pattern[] = "/tmp/layercheck-XXXXXX";
		// The path copies the characters and so outlives the local array; when mkdtemp fails the
		// root stays empty.
		root = ::mkdtemp(pattern) ? pattern : "";
	}
	// Runs also when an ASSERT leaves the test early, because the tree is a local variable of the
	// loop.
	~LayerCheckTree() { std::filesystem::remove_all(root); }

	void write(const std::string& path, const std::string& text) const
	{
		// An ofstream creates no folders: split/b/Part.cpp needs split/b first. Folders that exist
		// already are no error.
		std::filesystem::create_directories((root / path).parent_path());
		// The temporary stream closes at the end of the statement, so the text is written out
		// before the checker opens the file.
		std::ofstream(root / path) << text;
	}

	std::filesystem::path root;
};

std::string joined(const std::vector<std::string>& lines)
{
	std::string text;
	for(const std::string& line : lines)
		text += line + "\n";
	return text;
}

struct LayerCheckCase
{
	const char* name;
	std::vector<std::pair<std::string, std::string>> files;
	// Pieces of the failures, each of which must appear; none for a tree that passes.
	std::vector<std::string> failures;
	std::vector<std::string> notes;
};

TEST(LayerCheck, AnswersEveryIncludeByTheTable)
{
	// The ground every case adds to: every include here keeps the table.
	const std::vector<std::pair<std::string, std::string>> ground = {
	    {"low/Base.h", "#pragma once\n#include <vector>\n"},
	    {"mid/Middle.cpp", "#include \"mid/Middle.h\"\n#include \"low/Base.h\"\n#include \"Neighbour.h\"\n"},
	    {"top/Roof.cpp", "  #  include \"mid/Middle.h\"\n#include \"low/Base.h\"\n"},
	    {"split/b/Part.cpp", "#include \"split/a/Part.h\"\n#include \"top/Roof.h\"\n"},
	    {"split/Own.cpp", "#include \"low/Base.h\"\n"},
	    // Tests, benchmarks and fuzz targets may include any layer.
	    {"low/tests/BaseTest.cpp", "#include \"top/Roof.h\"\n"},
	    {"bench/bench_low.cpp", "#include \"top/Roof.h\"\n"},
	    {"fuzz/fuzz_low.cpp", "#include \"nowhere/X.h\"\n"},
	};
	// The circle of the upward include names three folders because the ground already holds the
	// arrows top to mid and mid to low, and low to top closes them. In the same way mid to top
	// closes a circle with the ground's Roof.cpp: a note through top/Seam.h, a failure through
	// top/Other.h, which is no listed exception.
	const std::vector<LayerCheckCase> cases = {
	    {"the ground alone", {}, {}, {}},
	    {"an upward include",
	     {{"low/Up.cpp", "// the ground\n#include \"top/Roof.h\"\n"}},
	     {"low/Up.cpp:2: \"top/Roof.h\": breaks the rule low (floor 0) may include no other folder; top lies on floor 2",
	      "include circle between the folders low, mid, top"},
	     {}},
	    {"an include beside the floors",
	     {{"split/a/Side.cpp", "#include \"mid/Middle.h\"\n"}},
	     {"split/a/Side.cpp:1: \"mid/Middle.h\": breaks the rule split/a (floor 2) may include low"},
	     {}},
	    {"an include of a folder that has no row",
	     {{"top/Odd.cpp", "#include \"nowhere/Thing.h\"\n"}},
	     {"top/Odd.cpp:1: \"nowhere/Thing.h\": the folder nowhere has no row in the table"},
	     {}},
	    {"an include of a sub-folder the split folder does not list",
	     {{"top/Odd.cpp", "#include \"split/c/Thing.h\"\n"}},
	     {"top/Odd.cpp:1: \"split/c/Thing.h\": the folder split/c has no row in the table"},
	     {}},
	    {"a source in a folder that has no row",
	     {{"stray/Stray.cpp", "#include \"low/Base.h\"\n"}},
	     {"stray/Stray.cpp:1: \"low/Base.h\": the folder stray has no row in the table"},
	     {}},
	    {"the excepted header, and a circle that closes through it",
	     {{"mid/Seam.cpp", "#include \"top/Seam.h\"\n"}},
	     {},
	     {"circle through documented exceptions between the folders mid, top"}},
	    {"another header of the excepted folder",
	     {{"mid/Seam.cpp", "#include \"top/Other.h\"\n"}},
	     {"mid/Seam.cpp:1: \"top/Other.h\": breaks the rule mid (floor 1) may include low; exceptions top/Seam.h",
	      "include circle between the folders mid, top"},
	     {}},
	};
	for(const LayerCheckCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		LayerCheckTree tree;
		// With an empty root the writes below would land in the working directory, so the test
		// stops here.
		ASSERT_FALSE(tree.root.empty());
		tree.write("docs/ARCHITECTURE.md", kLayerTable);
		for(const auto& [path, text] : ground)
			tree.write(path, text);
		for(const auto& [path, text] : c.files)
			tree.write(path, text);
		LayerCheck check;
		ASSERT_TRUE(check.readTable(tree.root / "docs/ARCHITECTURE.md")) << joined(check.getFailures());
		check.checkTree(tree.root);
		const std::string failures = joined(check.getFailures());
		// The pieces alone would miss a surplus failure; the exact count catches it, also when it
		// comes from the ground files.
		EXPECT_EQ(check.getFailures().size(), c.failures.size()) << failures;
		for(const std::string& piece : c.failures)
			EXPECT_NE(failures.find(piece), std::string::npos) << piece << "\nin\n" << failures;
		const std::string notes = joined(check.getNotes());
		EXPECT_EQ(check.getNotes().size(), c.notes.size()) << notes;
		for(const std::string& piece : c.notes)
			EXPECT_NE(notes.find(piece), std::string::npos) << piece << "\nin\n" << notes;
	}
}

TEST(LayerCheck, RefusesATableThatBreaksItsOwnFloors)
{
	struct TableCase
	{
		const char* name;
		std::string rows;
		std::string failure;
	};
	const std::string header = "| floor | folder | may include | exceptions | what it holds |\n|---|---|---|---|---|\n";
	// The floors must be strictly lower, so 1 may not include 1. 99999999999 exceeds the
	// 2147483647 of a 32-bit int and is refused with the same message as an empty floor cell.
	const std::vector<TableCase> cases = {
	    {"a folder that may include a higher floor", "| 0 | `low` | `top` | — | x |\n| 1 | `top` | — | — | x |\n",
	     "low (floor 0) may include only lower floors, not top (floor 1)"},
	    {"a folder that may include its own floor", "| 1 | `low` | `top` | — | x |\n| 1 | `top` | — | — | x |\n",
	     "low (floor 1) may include only lower floors, not top (floor 1)"},
	    {"a name without a row", "| 1 | `low` | `nowhere` | `gone/*` | x |\n",
	     "low may include nowhere, which has no row"},
	    {"a row without a floor", "| | `low` | — | — | x |\n", "a row needs a floor number"},
	    {"a floor beyond the numbers", "| 99999999999 | `low` | — | — | x |\n", "a row needs a floor number"},
	    {"a second row for a folder", "| 0 | `low` | — | — | x |\n| 1 | `low` | — | — | x |\n", "a second row for low"},
	    {"no table", "", "no layer table"},
	};
	for(const TableCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		LayerCheckTree tree;
		// Empty rows stand for a document without even the header line.
		tree.write("ARCHITECTURE.md", c.rows.empty() ? "# nothing here\n" : header + c.rows);
		LayerCheck check;
		EXPECT_FALSE(check.readTable(tree.root / "ARCHITECTURE.md"));
		EXPECT_NE(joined(check.getFailures()).find(c.failure), std::string::npos) << joined(check.getFailures());
	}
	LayerCheck missing;
	EXPECT_FALSE(missing.readTable("/nonexistent/ARCHITECTURE.md"));
	EXPECT_NE(joined(missing.getFailures()).find("cannot be read"), std::string::npos);
}

} // namespace
