#pragma once
// The open folders and the selected row of a tree of the Key Commands dialog, kept from one
// opening to the next in a small XML file per tree in the user's settings.

#include "archive/xml/XmlStream.h"

#include <set>
#include <string>
#include <vector>

namespace Quillmark::TreeView {
class ColumnTreeContext;
}

namespace Quillmark::Command {

class GCommandUISerializer
{
public:
	// Writes the file whole; nothing is reported.
	static void serialize(TreeView::ColumnTreeContext& tree, const char* storageID, int selectedIndex);
	// Opens the folder rows the file names; selectedIndex is written only from a file of version 1.
	static void deserialize(TreeView::ColumnTreeContext& tree, const char* storageID, int& selectedIndex);
	// "TreeView/TreeView_<ID>.xml" in the user's settings, the folder made when missing; empty
	// for an ID that could name another place ("/" in it, or a leading ".").
	static std::string getStateFilePath(const char* storageID);
};

// Reads the state file. Only names of the tree's own folder rows are kept, so that the file
// cannot grow the reader beyond the tree.
class GCommandEditTreeProcessor : public Xml::Reader::ProcessorAdapter
{
public:
	GCommandEditTreeProcessor(const char8* storageID, std::set<std::string> folderNames)
	: storageID(storageID), folderNames(std::move(folderNames))
	{
	}

	int32 startElement(std::string_view name, const Attributes& attributes) override;
	int32 endElement(std::string_view name) override;

	const char8* storageID;
	int32 storageVersion = 0;
	int32 selectedEntryIndex = -1;
	std::vector<std::string> names;

private:
	std::set<std::string> folderNames;
};

} // namespace Quillmark::Command
