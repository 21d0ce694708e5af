#include "gui/commands/keycommandsdialog/GCommandUISerializer.h"

#include "base/StringConvert.h"
#include "core/System.h"
#include "files/FMemoryStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "gui/commands/GCommandFileWriter.h"
#include "gui/lists/tree/ColumnTreeContext.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace Quillmark::Command {

namespace GCommandUISerializerDetail {

// Reading, the file shared with other readers.
constexpr int32 kOpenForReading = 5;

std::string utf8(const std::u16string& text)
{
	std::string out;
	StringConvert::toCodePage(text.data(), text.size(), kCP_UTF8, out);
	return out;
}

// A decimal number as a string stream reads it; a text that is none, or a number beyond the
// 32-bit range, gives 0.
int32 number(std::string_view text)
{
	while(!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n'))
		text.remove_prefix(1);
	if(!text.empty() && text.front() == '+')
		text.remove_prefix(1);
	int64 value = 0;
	auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	if(error != std::errc() || value < std::numeric_limits<int32>::min() || value > std::numeric_limits<int32>::max())
		return 0;
	return int32(value);
}

bool isOpenFolder(const TreeView::ColumnCellData& cell)
{
	return cell.hasChildren && cell.expanded != 0;
}

// The row's first column text as the file holds it. XML has no form for the C0 controls other
// than tab, line feed and carriage return, for U+FFFE and U+FFFF nor for a lone surrogate: they
// are written as U+FFFD, and the reader compares the rows' texts in the same form.
std::string firstText(const TreeView::ColumnCellData& cell)
{
	if(cell.texts.empty())
		return {};
	std::u16string text = cell.texts.front().first;
	for(size_t at = 0; at < text.size(); ++at)
	{
		const char16 c = text[at];
		const bool pair = c >= 0xD800 && c < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] < 0xE000;
		if(pair)
			++at;
		else if((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c < 0xE000))
			text[at] = 0xFFFD;
	}
	return utf8(text);
}

} // namespace GCommandUISerializerDetail

std::string GCommandUISerializer::getStateFilePath(const char* storageID)
{
	if(!storageID || !*storageID || storageID[0] == '.' || std::strchr(storageID, '/'))
		return {};
	const std::string& settings = System::getAppName().preferencesFolder;
	if(settings.empty())
		return {};
	const std::string folder = settings + "/TreeView";
	struct stat item;
	if(::stat(folder.c_str(), &item) != 0)
		for(size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
		{
			::mkdir(folder.substr(0, slash).c_str(), 0755);
			if(slash == std::string::npos)
				break;
		}
	return folder + "/TreeView_" + storageID + ".xml";
}

void GCommandUISerializer::serialize(TreeView::ColumnTreeContext& tree, const char* storageID, int selectedIndex)
{
	using namespace GCommandUISerializerDetail;
	const std::string path = getStateFilePath(storageID);
	if(path.empty())
		return;
	auto* document = new FMemoryStream;
	{
		IPtr<IBStream> stream(document);
		auto writer = Core::ReferencePtr<Xml::Writer>::adopt(new Xml::Writer);
		if(writer->begin(stream, 0, std::string()) != Xml::IWriter::kOk)
		{
			document->release();
			return;
		}
		auto attribute = [&writer](const char8* name, const std::string& value) {
			writer->addAttribute(name, std::strlen(name), value.c_str(), value.size());
		};
		writer->startElement("tree", 4);
		attribute("storageID", storageID);
		attribute("entryCount", std::to_string(tree.getCellCount()));
		attribute("selectedEntryIndex", std::to_string(selectedIndex));
		attribute("storageVersion", "1");
		for(const TreeView::ColumnCellData& cell : tree.getCells())
		{
			// The writer takes no empty attribute, and the reader keeps no empty name.
			const std::string name = isOpenFolder(cell) ? firstText(cell) : std::string();
			if(name.empty())
				continue;
			writer->startElement("entry", 5);
			attribute("name", name);
			writer->endElement();
		}
		writer->endElement();
		writer->end();
	}
	int64 size = 0;
	document->getStreamSize(&size);
	GCommandFileWriter::replaceFile(path, document->getData(), size_t(size));
	document->release();
}

void GCommandUISerializer::deserialize(TreeView::ColumnTreeContext& tree, const char* storageID, int& selectedIndex)
{
	using namespace GCommandUISerializerDetail;
	const std::string path = getStateFilePath(storageID);
	FNFileSystem* files = FNFileSystem::instance();
	struct stat item;
	// Only a plain file is read: a pipe would hold the reader for good.
	if(path.empty() || !files || ::stat(path.c_str(), &item) != 0 || !S_ISREG(item.st_mode))
		return;
	auto* filePath = new FNPath(path);
	FStream* file = files->openFile(filePath, kOpenForReading, nullptr);
	filePath->release();
	if(!file)
		return;
	std::set<std::string> folderNames;
	for(const TreeView::ColumnCellData& cell : tree.getCells())
		if(cell.hasChildren)
			folderNames.insert(firstText(cell));
	GCommandEditTreeProcessor processor(storageID, std::move(folderNames));
	{
		IPtr<IBStream> stream(static_cast<IBStream*>(file));
		Xml::Reader::parse(stream, processor, Xml::Reader::kUtf8, false);
	}
	files->closeFile(file);
	if(processor.storageVersion != 1)
		return;
	const std::vector<TreeView::ColumnCellData>& cells = tree.getCells();
	for(uint32 row = 0; row < cells.size(); ++row)
	{
		const TreeView::ColumnCellData& cell = cells[row];
		if(!cell.hasChildren)
			continue;
		const std::string text = firstText(cell);
		if(std::find(processor.names.begin(), processor.names.end(), text) == processor.names.end())
			continue;
		tree.modifyCell(row, [](TreeView::ColumnCellData& changed) {
			changed.expanded = 1;
			changed.visible = true;
		});
	}
	selectedIndex = processor.selectedEntryIndex;
}

int32 GCommandEditTreeProcessor::startElement(std::string_view name, const Attributes& attributes)
{
	using GCommandUISerializerDetail::number;
	if(name == "tree")
	{
		if(attributes.empty() || !storageID || attributes.front().second != std::string_view(storageID))
			return 1;
		for(const auto& [attribute, value] : attributes)
			if(attribute == "storageVersion")
				storageVersion = number(value) < 0 ? 0 : number(value);
			else if(attribute == "selectedEntryIndex")
				selectedEntryIndex = number(value);
		return 0;
	}
	if(name == "entry")
	{
		for(const auto& [attribute, value] : attributes)
			if(attribute == "name" && !value.empty() && folderNames.count(std::string(value)) &&
			   std::find(names.begin(), names.end(), value) == names.end())
				names.emplace_back(value);
		return 0;
	}
	return 1;
}

int32 GCommandEditTreeProcessor::endElement(std::string_view name)
{
	return name == "tree" || name == "entry" ? 0 : 1;
}

} // namespace Quillmark::Command
