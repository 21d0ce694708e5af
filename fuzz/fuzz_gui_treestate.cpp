// Feeds outside bytes to the Key Commands dialog's tree-state reader as the state file of a
// fixed tree: only folder rows may open, and no other part of a row may change.
#include "core/System.h"
#include "gui/commands/keycommandsdialog/GCommandUISerializer.h"
#include "gui/lists/tree/ColumnTreeContext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Quillmark;

namespace {

constexpr const char* kId = "KeyComamndTreeStorageID";

const std::string& stateFile()
{
	// The lambda runs on the first call alone, so later inputs in the same process reuse one
	// directory and one path.
	static const std::string path = [] {
		// mkdtemp overwrites the X's in place, so the pattern must be a writable array; if it
		// fails, HOME falls back to /tmp.
		char pattern[] = "/tmp/sw-fuzz-treestate-XXXXXX";
		const char* home = mkdtemp(pattern);
		setenv("HOME", home ? home : "/tmp", 1);
		System::initAppFolders("FuzzTreeState");
		return Command::GCommandUISerializer::getStateFilePath(kId);
	}();
	return path;
}

std::vector<TreeView::ColumnCellData> fixedTree()
{
	std::vector<TreeView::ColumnCellData> cells;
	// "Edit" names two folders and also every child, so a name alone does not identify a row. The
	// result is eight rows, folders at 0, 2, 4 and 6, each followed by its child.
	for(const char16* name : {u"Edit", u"File", u"Edit", u"Trans\u00E9"})
	{
		TreeView::ColumnCellData folder;
		folder.texts = {{name, name}};
		folder.hasChildren = true;
		folder.expanded = 0;
		TreeView::ColumnCellData child;
		child.texts = {{u"Edit", u"Edit"}};
		child.depth = 1;
		cells.push_back(folder);
		cells.push_back(child);
	}
	return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string& path = stateFile();
	if(path.empty())
		return 0;
	// Mode "wb" truncates, so no bytes of a longer earlier input remain; closing flushes the data
	// before deserialize runs.
	if(FILE* file = std::fopen(path.c_str(), "wb"))
	{
		std::fwrite(data, 1, size, file);
		std::fclose(file);
	}
	// A new context per input keeps expansion from carrying over.
	auto tree = Core::ReferencePtr<TreeView::ColumnTreeContext>::adopt(new TreeView::ColumnTreeContext);
	const std::vector<TreeView::ColumnCellData> before = fixedTree();
	tree->setCells(before);
	int selected = -1;
	Command::GCommandUISerializer::deserialize(*tree, kId, selected);
	const std::vector<TreeView::ColumnCellData>& after = tree->getCells();
	// The loop indexes both vectors by one row number, so their sizes must match first.
	if(after.size() != before.size())
		std::abort();
	for(size_t row = 0; row < after.size(); ++row)
	{
		const bool opened = after[row].expanded != before[row].expanded;
		if((opened && !before[row].hasChildren) || after[row].texts != before[row].texts ||
		   after[row].hasChildren != before[row].hasChildren || after[row].marked != before[row].marked)
			std::abort();
	}
	return 0;
}
