// The tree-state file of the Key Commands dialog's trees: the document written, the round trip,
// stored files that are damaged, foreign or written by an older run, and storage IDs that
// would name another place.

#include "TemporaryHome.h"
#include "core/System.h"
#include "gui/commands/keycommandsdialog/GCommandUISerializer.h"
#include "gui/lists/tree/ColumnTreeContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Quillmark {

namespace TreeStateTesting {

using Command::GCommandUISerializer;

// Folders "A" (open), "B" and "C" (open), each with one child; "A" again at the end, closed.
std::vector<TreeView::ColumnCellData> folders(const std::vector<std::pair<std::u16string, bool>>& list)
{
	// Each folder adds two rows, itself and one child, so the fixture's three folders make 6
	// cells. That is the entryCount in the stored files below.
	std::vector<TreeView::ColumnCellData> cells;
	for(const auto& [text, open] : list)
	{
		TreeView::ColumnCellData folder;
		folder.texts = {{text, text}};
		folder.hasChildren = true;
		folder.expanded = open ? 1 : 0;
		TreeView::ColumnCellData child;
		child.texts = {{text + u" child", u""}};
		// The depth is what puts this row beneath the folder pushed just before it; the order of
		// the two pushes matters.
		child.depth = 1;
		cells.push_back(folder);
		cells.push_back(child);
	}
	return cells;
}

class TreeStateFile : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The temporary home comes first, so that every state file path is asked for while it is
		// in place. Its name turns up again as a folder in the expected path.
		home.emplace("TreeStateTest");
		tree = Core::ReferencePtr<TreeView::ColumnTreeContext>::adopt(new TreeView::ColumnTreeContext);
		tree->setCells(folders({{u"A", true}, {u"B", false}, {u"C", true}}));
	}
	void TearDown() override { home.reset(); }
	// The ID becomes part of the file name and of the storageID attribute. Its spelling must stay
	// as it is here, or the tests would look for another file.
	std::string path(const char* id = "KeyComamndTreeStorageID") { return GCommandUISerializer::getStateFilePath(id); }
	static std::string contents(const std::string& file) { return Testing::TemporaryHome::contents(file); }
	std::vector<int32> expanded() const
	{
		// Child rows are left out, so the result has one flag per folder in row order: the
		// fixture's tree gives 1, 0, 1.
		std::vector<int32> flags;
		for(const TreeView::ColumnCellData& cell : tree->getCells())
			if(cell.hasChildren)
				flags.push_back(cell.expanded);
		return flags;
	}

	// An optional lets SetUp create the home with a name and TearDown end it at a fixed point,
	// before the fixture's other members go.
	std::optional<Testing::TemporaryHome> home;
	Core::ReferencePtr<TreeView::ColumnTreeContext> tree;
};

constexpr const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace TreeStateTesting

using TreeStateTesting::TreeStateFile;
using Command::GCommandUISerializer;

TEST_F(TreeStateFile, WritesOpenFoldersAndReadsThemBack)
{
	const std::string file = path();
	EXPECT_EQ(file, home->path() + "/Library/Preferences/TreeStateTest/TreeView/TreeView_KeyComamndTreeStorageID.xml");
	GCommandUISerializer::serialize(*tree, "KeyComamndTreeStorageID", 3);
	// The text is compared whole, so attribute order, spacing and the missing final newline are
	// all fixed. B is closed and leaves no entry; the children leave none either.
	EXPECT_EQ(contents(file), std::string(TreeStateTesting::kHeader) +
	                              "<tree storageID=\"KeyComamndTreeStorageID\" entryCount=\"6\" selectedEntryIndex=\"3\" "
	                              "storageVersion=\"1\"><entry name=\"A\" /><entry name=\"C\" /></tree>");
	// Everything is closed first, so a folder found open afterwards can only have been opened by
	// the file.
	tree->collapseAll();
	int selected = -1;
	GCommandUISerializer::deserialize(*tree, "KeyComamndTreeStorageID", selected);
	EXPECT_EQ(expanded(), (std::vector<int32>{1, 0, 1}));
	EXPECT_EQ(selected, 3);
	// Row 1 is A's child. Reading must not only set the folder's flag but also bring the rows
	// below it back into view.
	EXPECT_TRUE(tree->getCells()[1].visible);
	// The other tree's file is its own.
	int other = -1;
	// No file was written for this ID, so the caller's selected value stays as it was and no
	// folder opens.
	tree->collapseAll();
	GCommandUISerializer::deserialize(*tree, "MacroComamndTreeStorageID", other);
	EXPECT_EQ(other, -1);
	EXPECT_EQ(expanded(), (std::vector<int32>{0, 0, 0}));
}

TEST_F(TreeStateFile, StoredFiles)
{
	struct Case
	{
		const char* label;
		std::string body;
		std::vector<int32> expanded;
		int selected;
	};
	// This local string hides the fixture's tree, which is why the loop below reaches the real one
	// through this->tree.
	const std::string tree = "<tree storageID=\"KeyComamndTreeStorageID\" entryCount=\"6\" ";
	// The cases fall into two groups. A document refused as a whole (wrong ID, version or
	// attribute order, or no XML) leaves selected at -7 and all folders closed. One that is
	// accepted applies what can be read: a file cut off after the entry for C still opens C and
	// sets the selection to 4.
	const std::vector<Case> cases = {
	    {"no entries: only the selection", tree + "selectedEntryIndex=\"2\" storageVersion=\"1\"/>", {0, 0, 0}, 2},
	    {"no selection", tree + "selectedEntryIndex=\"-1\" storageVersion=\"1\"><entry name=\"B\"/></tree>", {0, 1, 0}, -1},
	    {"entries without a name or with an empty one",
	     tree + "selectedEntryIndex=\"0\" storageVersion=\"1\"><entry/><entry name=\"\"/><entry name=\"C\"/></tree>",
	     {0, 0, 1},
	     0},
	    {"a wrong entry count changes nothing",
	     "<tree storageID=\"KeyComamndTreeStorageID\" entryCount=\"99\" selectedEntryIndex=\"1\" storageVersion=\"1\"><entry "
	     "name=\"A\"/></tree>",
	     {1, 0, 0},
	     1},
	    {"the ID must be the first attribute",
	     "<tree storageVersion=\"1\" storageID=\"KeyComamndTreeStorageID\" selectedEntryIndex=\"1\"><entry name=\"A\"/></tree>",
	     {0, 0, 0},
	     -7},
	    {"a tree without attributes", "<tree><entry name=\"A\"/></tree>", {0, 0, 0}, -7},
	    {"another ID", "<tree storageID=\"Other\" storageVersion=\"1\" selectedEntryIndex=\"1\"/>", {0, 0, 0}, -7},
	    {"another version", tree + "selectedEntryIndex=\"1\" storageVersion=\"2\"><entry name=\"A\"/></tree>", {0, 0, 0}, -7},
	    {"no version", tree + "selectedEntryIndex=\"1\"><entry name=\"A\"/></tree>", {0, 0, 0}, -7},
	    {"names of no folder row are not kept",
	     tree + "selectedEntryIndex=\"1\" storageVersion=\"1\"><entry name=\"A child\"/><entry name=\"Z\"/></tree>",
	     {0, 0, 0},
	     1},
	    {"numbers beyond 32 bits and non-numbers give 0",
	     tree + "selectedEntryIndex=\"99999999999\" storageVersion=\"1\"/>", {0, 0, 0}, 0},
	    {"a non-number", tree + "selectedEntryIndex=\"many\" storageVersion=\"1\"/>", {0, 0, 0}, 0},
	    {"another element stops the reading; what came before applies",
	     tree + "selectedEntryIndex=\"4\" storageVersion=\"1\"><entry name=\"A\"/><other/><entry name=\"C\"/></tree>",
	     {1, 0, 0},
	     4},
	    {"a file cut short", tree + "selectedEntryIndex=\"4\" storageVersion=\"1\"><entry name=\"C\"/><entry na", {0, 0, 1}, 4},
	    {"not XML at all", "\x01\x02garbage", {0, 0, 0}, -7},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		// The tree is shared by all cases, so it is closed before each one; otherwise folders
		// opened by one case would count in the next.
		this->tree->collapseAll();
		// The stream is a temporary and closes at the end of this statement, so the whole text is
		// on disk before it is read. Truncating removes the previous case's text.
		std::ofstream(path(), std::ios::binary | std::ios::trunc) << TreeStateTesting::kHeader << c.body;
		// No case stores -7, so finding it afterwards means that selected was never written.
		// Neither 0 nor -1 would do, as both are results that accepted files give.
		int selected = -7;
		GCommandUISerializer::deserialize(*this->tree, "KeyComamndTreeStorageID", selected);
		EXPECT_EQ(expanded(), c.expanded);
		EXPECT_EQ(selected, c.selected);
	}
}

// Texts that XML cannot hold as they are, and an empty text (which no entry can name), end
// neither the written file nor its reading: every other open folder opens again.
TEST_F(TreeStateFile, EveryFolderTextReadsBackAsWritten)
{
	// The texts cover a control character, two noncharacters, a lone surrogate, and white space
	// that an XML reader would turn into plain spaces in an attribute unless it is written as
	// character references. The emoji is a valid surrogate pair and has to survive beside them.
	tree->setCells(TreeStateTesting::folders({{u"A", true},
	                                          {u"", true},
	                                          {u"B\u0001", true},
	                                          {u"C\uFFFE\uFFFF", true},
	                                          {u"D\xD800", true},
	                                          {u"E\t\n\r\U0001F600", true},
	                                          {u"F", false},
	                                          {u"G", true}}));
	GCommandUISerializer::serialize(*tree, "KeyComamndTreeStorageID", 5);
	tree->collapseAll();
	int selected = -1;
	GCommandUISerializer::deserialize(*tree, "KeyComamndTreeStorageID", selected);
	// The two zeros have different reasons: the second folder was open but has no text to be named
	// by, while F was closed when the file was written.
	EXPECT_EQ(expanded(), (std::vector<int32>{1, 0, 1, 1, 1, 1, 0, 1}));
	EXPECT_EQ(selected, 5);
}

TEST_F(TreeStateFile, IdsThatWouldNameAnotherPlaceReadAndWriteNothing)
{
	// The four IDs stand for a step to the parent folder, a path separator, a leading dot and no
	// name at all. Each gives an empty path, and both calls must then do nothing.
	for(const char* id : {"../Escape", "Sub/Id", ".hidden", ""})
	{
		SCOPED_TRACE(id);
		EXPECT_TRUE(path(id).empty());
		GCommandUISerializer::serialize(*tree, id, 1);
		int selected = -1;
		GCommandUISerializer::deserialize(*tree, id, selected);
		// The value given in comes back untouched, as it does when there is no file.
		EXPECT_EQ(selected, -1);
	}
	// access returns 0 for a file that exists, so any other result means absent. The two places
	// checked are one folder above TreeView and the name an empty ID would produce.
	EXPECT_NE(access((home->path() + "/Library/Preferences/TreeStateTest/Escape.xml").c_str(), F_OK), 0);
	EXPECT_NE(access((home->path() + "/Library/Preferences/TreeStateTest/TreeView/TreeView_.xml").c_str(), F_OK), 0);
}

} // namespace Quillmark
