// The overview of the key assignments as an HTML table, written into a file the user chooses
// and opened with the system's program for it.

#include "gui/commands/GCommandManager.h"

#include "archive/xml/FXmlParser2.h"
#include "components/GHTMLBrowser.h"
#include "components/Translator.h"
#include "core/System.h"
#include "files/FFileType.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"
#include "gui/commands/GCommandFileWriter.h"
#include "gui/preferences/PathBrowser.h"

#include <algorithm>
#include <string>

namespace Quillmark {

namespace GCommandManagerDetail {
// Declared again here so that the exporter can translate its column heads without a header for
// this one function.
String translated(const char8* text);
}

namespace GCommandExportDetail {

// The type is built on the first call and the same object is handed out from then on; the save
// request takes a copy of it.
FFileType& htmlFileType()
{
	static FFileType type(u"HTML File", FFileType::fourCC('h', 't', 'm', 'l'), u"html", u"html");
	return type;
}

// Falls back to the title itself, in wide form, when there is no translator or it has no text for
// it, so a title is never lost.
String translatedTitle(const String& title)
{
	String wide(title);
	wide.toWideString();
	if(Translator* translator = Translator::instance())
		if(const char16* result = translator->translate16(wide.text16()))
			return String(result);
	return wide;
}

// Equal texts answer false, the strict order that std::sort demands of its comparison.
bool naturallyBefore(const String& a, const String& b)
{
	return a.naturalCompare(b, kCaseSensitive) < 0;
}

// One table row per command; keys holds one display text per assigned key and may differ in length
// from row to row.
struct Row
{
	String category;
	String command;
	std::vector<String> keys;
};

// The text is copied because toWideString converts in place. The chain stops at the first failed
// write and answers false.
bool writeCell(XmlTextWriter& writer, const char8* tag, const String& text)
{
	String wide(text);
	wide.toWideString();
	return writer.writeStartTag(tag, false) && writer.writeText(wide.text16()) && writer.writeEndTag(tag, false);
}

// Every step hangs on ok, so after one failure nothing more is written and the caller gets false.
// With rows of one and three keys, keyColumns is 3 and the head has 2 + 3 = 5 cells.
bool writeDocument(XmlTextWriter& writer, const String& title, const std::vector<Row>& rows, size_t keyColumns)
{
	String titleText(title);
	titleText.toWideString();
	bool ok = writer.writeHeader(true);
	ok = ok && writer.writeStartTag("title", false) && writer.writeText(titleText.text16()) &&
	     writer.writeEndTag("title", false);
	ok = ok && writer.writeStartTag("table", false) && writer.writeStartTag("thead", false) &&
	     writer.writeStartTag("tr", false);
	ok = ok && writeCell(writer, "th", GCommandManagerDetail::translated("Category")) &&
	     writeCell(writer, "th", GCommandManagerDetail::translated("Command"));
	for(size_t column = 0; ok && column < keyColumns; ++column)
		ok = writeCell(writer, "th", String(u"Key Command"));
	ok = ok && writer.writeEndTag("tr", false) && writer.writeEndTag("thead", false) && writer.writeStartTag("tbody", false);
	for(const Row& row : rows)
	{
		ok = ok && writer.writeStartTag("tr", false) && writeCell(writer, "td", row.category) &&
		     writeCell(writer, "td", row.command);
		// A row writes only its own keys, so it can have fewer cells than the head.
		for(const String& key : row.keys)
			ok = ok && writeCell(writer, "td", key);
		ok = ok && writer.writeEndTag("tr", false);
	}
	return ok && writer.writeEndTag("tbody", false) && writer.writeEndTag("table", false);
}

} // namespace GCommandExportDetail

void GCommandManager::exportHtml()
{
	using namespace GCommandExportDetail;
	String title(System::getAppName().name.c_str());
	title.append(" ").append("Key Command Assignments");

	std::vector<GCommandCategory*> sorted;
	// The title is compared untranslated, so the Debug category is left out in every language.
	for(GCommandCategory* category : categories)
		if(category->getTitle().compare(ConstString("Debug")) != 0)
			sorted.push_back(category);
	// Sorting goes by the translated titles, so the order fits the language the reader sees.
	std::sort(sorted.begin(), sorted.end(), [](GCommandCategory* a, GCommandCategory* b) {
		return naturallyBefore(translatedTitle(a->getTitle()), translatedTitle(b->getTitle()));
	});
	std::vector<GCommand*> commands;
	for(GCommandCategory* category : sorted)
	{
		// Sorted within its category and then appended, which keeps the category order made above.
		std::vector<GCommand*> own = category->getCommands();
		std::sort(own.begin(), own.end(), [](GCommand* a, GCommand* b) {
			return naturallyBefore(translatedTitle(a->getTitle()), translatedTitle(b->getTitle()));
		});
		commands.insert(commands.end(), own.begin(), own.end());
	}
	std::vector<Row> rows;
	size_t keyColumns = 0;
	for(GCommand* command : commands)
	{
		std::vector<GKeyCommand*> keys;
		// A command for which collectKeys answers false gets no row.
		if(!collectKeys(command->getCategory().text8(), command->getName().text8(), keys))
			continue;
		Row row{translatedTitle(command->getCategory()), translatedTitle(command->getTitle()), {}};
		for(GKeyCommand* keyCommand : keys)
			row.keys.push_back(keyCommand->getKey().makeDisplayString(true));
		// The count has to be read before the row is moved into the list, which takes its keys
		// away.
		keyColumns = std::max(keyColumns, row.keys.size());
		rows.push_back(std::move(row));
	}

	PathBrowser::Request request;
	request.kind = PathBrowser::Request::kSaveFile;
	request.title = GCommandManagerDetail::translated("Choose Location").text8();
	request.fileTypes.push_back(htmlFileType());
	String fileName(title);
	fileName.toWideString();
	request.fileName = fileName.text16();
	PathBrowser::PathSet chosen = PathBrowser::getFactory()->run(request);
	// No chosen path ends the export before anything is written.
	if(chosen.empty() || !chosen.front())
		return;
	const std::string target = chosen.front()->getPosixText();
	if(target.empty())
		return;

	FMemoryStream document;
	{
		// The inner scope ends the writer before the stream's size and data are taken, so nothing
		// writes to the document after that.
		XmlTextWriter writer(&document);
		if(!writeDocument(writer, title, rows, keyColumns))
			return;
	}
	int64 size = 0;
	document.getStreamSize(&size);
	// Written beside the chosen file and put in its place once complete: a failed write
	// neither cuts an existing file nor leaves a broken one to be opened.
	if(!GCommandFileWriter::replaceFile(target, document.getData(), size_t(size)))
		return;
	// Without a browser object the file is still written, just not opened.
	if(gBrowser)
		gBrowser->openFile(*chosen.front());
}

} // namespace Quillmark
