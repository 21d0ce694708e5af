/*
 * Resolves help ids to pages of the application's help book and opens manuals from a documentation
 * list. initialize creates the one help object in gOnlineHelp and fills its map from a text file;
 * showHelp looks ids up there and passes the page to the browser, while showHelpForWindow asks the
 * registered handlers first. The documentation side reads an XML list into entries, offers them as
 * a menu and opens the chosen one through the file system. In that menu an entry's tag is its
 * index in the list.
 */
#include "gui/app/UOnlineHelp.h"

#include "archive/xml/FXmlParser2.h"
#include "base/FMessage.h"
#include "base/ToUtf8String.h"
#include "components/GHTMLBrowser.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "core/AlertDialog.h"
#include "core/SingletonList.h"
#include "core/System.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FStream.h"
#include "gui/app/UController.h"
#include "gui/app/UDocumentationEntry.h"
#include "gui/menus/UMenu.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Quillmark {

SW_DEFINE_CLASS(UOnlineHelp, CmObject)
SW_DEFINE_CLASS(UDocumentationEntry, CmObject)

UOnlineHelp* gOnlineHelp = nullptr;

namespace OnlineHelpDetail {

const FString& context()
{
	// Built on first use, so the texts below can rely on it whatever the order of static
	// initialisation.
	static const FString text = makeTranslationContext(__FILE__);
	return text;
}

const TranslatedString& manualNotFoundText()
{
	static const TranslatedString text(u"Could not find the manual !\n", context().text8());
	return text;
}

const TranslatedString& documentationText()
{
	static const TranslatedString text(u"Documentation", context().text8());
	return text;
}

const TranslatedString& noReaderText()
{
	static const TranslatedString text(u"Could not find Acrobat Reader. Help cannot be displayed.", context().text8());
	return text;
}

std::vector<IHelpHandler*>& helpHandlers()
{
	// The list holds plain pointers: a handler has to be removed before it is destroyed.
	static std::vector<IHelpHandler*> handlers;
	return handlers;
}

// Ends the help object with the process's singletons.
class OnlineHelpEnd : public Core::ISingleton
{
public:
	bool terminate() override { return true; }
	~OnlineHelpEnd() override
	{
		UOnlineHelp* help = gOnlineHelp;
		// Cleared before the release, so that code running during the destruction finds no help
		// object instead of a dying one.
		gOnlineHelp = nullptr;
		if(help)
			help->release();
	}
};

std::string utf8OfText(const ConstString& text)
{
	String copy(text);
	const char16* units = copy.text16();
	return units ? utf16ToUtf8(units, static_cast<size_t>(copy.length())) : std::string();
}

std::string applicationFolder()
{
	FNPath* folder = UController::getApplicationPath();
	std::string text = folder ? folder->getPosixText() : std::string();
	// getApplicationPath hands over a reference, which is given back here once the text is copied.
	if(folder)
		folder->release();
	return text;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
	if(folder.empty())
		return name;
	// "/app" and "/app/" both give "/app/Help" for the name "Help".
	return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool pathExists(const std::string& posix)
{
	FNFileSystem* fileSystem = FNFileSystem::instance();
	FNPath path(posix, FPath::kFile);
	return fileSystem && !posix.empty() && fileSystem->fileExists(&path);
}

// The whole file through the file system; false when it cannot be opened.
bool readWholeFile(const std::string& posix, std::string& out)
{
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!fileSystem)
		return false;
	FNPath path(posix, FPath::kFile);
	FStream* stream = fileSystem->openFile(&path, FFileSystem::kModeRead, nullptr);
	if(!stream)
		return false;
	char buffer[4096];
	int32 got = 0;
	// Appends to out without clearing it, so callers pass an empty string.
	while(stream->read(buffer, sizeof(buffer), &got) == ResultOk && got > 0)
		out.append(buffer, static_cast<size_t>(got));
	fileSystem->closeFile(stream);
	return true;
}

// The number after "[" of a "[N]page" value, saturated to int32; the page text after the "]".
bool splitSection(const std::string& value, int64& section, std::string& page)
{
	// These values stand whenever the function returns false: a value without a bracketed number
	// is a page of section 0.
	section = 0;
	page = value;
	if(value.empty() || value[0] != '[')
		return false;
	size_t close = value.find(']', 1);
	if(close == std::string::npos)
		return false;
	size_t at = 1;
	bool negative = false;
	if(at < close && (value[at] == '-' || value[at] == '+'))
		negative = value[at++] == '-';
	int64 number = 0;
	// Limiting after each digit keeps the product far inside int64 however many digits follow.
	// Reading stops at the first other character, so "[3x]intro.html" gives section 3 and page
	// "intro.html".
	for(; at < close && value[at] >= '0' && value[at] <= '9'; at++)
		number = std::min<int64>(number * 10 + (value[at] - '0'), std::numeric_limits<int32>::max());
	section = negative ? -number : number;
	page = value.substr(close + 1);
	return true;
}

// A page text may only name something inside the book.
bool isSafePage(const std::string& page)
{
	// The ".." test looks at the bare text: "a/b.html" passes, while "../b.html" and also
	// "a..b.html" are refused.
	return !page.empty() && page[0] != '/' && page.find("..") == std::string::npos && page.find('\0') == std::string::npos;
}

bool openInBook(const std::string& file)
{
	GHTMLBrowser* browser = gBrowser ? gBrowser : GHTMLBrowser::getShared(0);
	if(browser)
		browser->openFile(FNPath(file, FPath::kFile));
	// True even without a browser: the answer says that the id was resolved, not that a page is on
	// screen.
	return true;
}

// Reads a documentation XML into a list: "doc" elements open entries (their "translation"
// children may replace title and file), the end of a "doc" appends the open entry.
class UDocXmlHandler : public XmlHandler
{
public:
	UDocXmlHandler(std::vector<IPtr<UDocumentationEntry>>& list, std::string folder, IConditionEvaluator* evaluator)
	: list(list), folder(std::move(folder)), evaluator(evaluator)
	{
	}

	void startElement(INewXmlParser*, const char8* name, const char8** attributes) override
	{
		if(std::strcmp(name, "doc") == 0)
		{
			const char8* condition = attribute(attributes, "condition");
			// An evaluator result of 0 lets the document in. A document with a condition is also
			// left out when there is no evaluator to ask.
			if(condition && (!evaluator || evaluator->evaluateCondition(condition) != 0))
				return;
			const char8* file = attribute(attributes, "file");
			const char8* title = attribute(attributes, "title");
			if(file && *file && title && *title)
			{
				// File names in the XML are relative to the folder given to the handler.
				FNPath path(joinPath(folder, file), FPath::kFile);
				open = owned(new UDocumentationEntry(String(title, kCP_UTF8, -1, true), &path));
			}
		}
		else if(std::strcmp(name, "translation") == 0 && open)
		{
			const char8* id = attribute(attributes, "id");
			const char8* file = attribute(attributes, "file");
			const char8* title = attribute(attributes, "title");
			if(!id || !file || !*file || !title || !*title)
				return;
			std::string current = UOnlineHelp::interfaceLanguage();
			// Compares what findLanguage returns for the two codes and not their spelling.
			if(System::findLanguage(Core::StringView(id)) != System::findLanguage(Core::StringView(current)))
				return;
			std::string translated = joinPath(folder, file);
			// A translation whose file is missing changes nothing, so title and file stay a
			// matching pair.
			if(!pathExists(translated))
				return;
			FNPath path(translated, FPath::kFile);
			open->setTitle(String(title, kCP_UTF8, -1, true));
			open->setPath(&path);
		}
	}
	void endElement(INewXmlParser*, const char8* name) override
	{
		if(std::strcmp(name, "doc") == 0 && open)
		{
			list.push_back(open);
			// Closes the entry, so that a "translation" outside a "doc" is ignored.
			open.reset();
		}
	}

private:
	static const char8* attribute(const char8** attributes, const char8* name)
	{
		// The array alternates names and values and ends with a null name, hence the step of two.
		for(const char8** walk = attributes; walk && walk[0]; walk += 2)
			if(std::strcmp(walk[0], name) == 0)
				return walk[1];
		return nullptr;
	}

	// Refers to the caller's list, which must outlive the handler.
	std::vector<IPtr<UDocumentationEntry>>& list;
	std::string folder;
	IConditionEvaluator* evaluator;
	IPtr<UDocumentationEntry> open;
};

} // namespace OnlineHelpDetail

// ---- documentation entries ---------------------------------------------------------------------

UDocumentationEntry::UDocumentationEntry(const String& title, const FNPath* path)
: title(title), path(path ? new FNPath(*path) : nullptr)
{
}

UDocumentationEntry::UDocumentationEntry(const UDocumentationEntry& other)
: CmObject(other), title(other.title), path(other.path ? new FNPath(*other.path) : nullptr)
{
}

UDocumentationEntry::~UDocumentationEntry() = default;

void UDocumentationEntry::setPath(const FNPath* newPath)
{
	// The new path is copied before the old one is let go, so the entry's own path may be passed
	// in.
	path.reset(newPath ? new FNPath(*newPath) : nullptr);
}

// ---- the help object ---------------------------------------------------------------------------

UOnlineHelp::UOnlineHelp() = default;

UOnlineHelp::UOnlineHelp(const UOnlineHelp& other)
: CmObject(other), helpFolder(other.helpFolder), helpMap(other.helpMap), mapRead(other.mapRead), sections(other.sections)
{
	// The entries are copied one by one, so changing a title or path in one help object does not
	// show in the other.
	for(const IPtr<UDocumentationEntry>& entry : other.documentation)
		documentation.push_back(owned(new UDocumentationEntry(*entry)));
}

UOnlineHelp::~UOnlineHelp() = default;

UOnlineHelp* UOnlineHelp::getInstance()
{
	return gOnlineHelp;
}

bool UOnlineHelp::initialize()
{
	using namespace OnlineHelpDetail;
	std::string folder = joinPath(applicationFolder(), "Help");
	// Created before the map is read: the object exists even when the map file is missing and the
	// result is false. A later call reuses it, and its end is registered only once.
	if(!gOnlineHelp)
	{
		gOnlineHelp = new UOnlineHelp;
		Core::registerSingleton(std::make_unique<OnlineHelpEnd>());
	}
	std::string text;
	if(!readWholeFile(joinPath(folder, "help map.txt"), text))
		return false;
	// Reached only when the file could be read; otherwise an earlier folder and map stay in use.
	gOnlineHelp->helpFolder = folder;
	gOnlineHelp->resetHelpMap();
	return gOnlineHelp->readHelpMap(text.data(), text.size());
}

void UOnlineHelp::resetHelpMap()
{
	helpMap.clear();
	mapRead = true;
}

const std::string* UOnlineHelp::findHelpEntry(const std::string& key) const
{
	auto found = helpMap.find(key);
	// The pointer leads into the map and is good only until the map is cleared or the entry goes.
	return found != helpMap.end() ? &found->second : nullptr;
}

// Reads lines of the form "key: value"; "<name>" declares a section, and a line starting with "//"
// is a comment. A value is stored with the number of the last declared section in front: after
// "<Basics>" and "<Editing>", the line "undo: undo.html" is stored as "undo" with "[1]undo.html".
// Before any section the value is stored bare.
bool UOnlineHelp::readHelpMap(const char8* text, size_t size)
{
	mapRead = true;
	const char8* end = text + size;
	const char8* at = text;
	// Set when a key starts with "<" and cleared only by the ">" that ends a name. While it is
	// false, a ">" is an ordinary character of the key.
	bool sectionKey = false;
	auto isLineEnd = [](char8 c) { return c == '\r' || c == '\n'; };
	auto trimRight = [](std::string& field) {
		while(!field.empty() && field.back() == ' ')
			field.pop_back();
	};
	auto skipLine = [&] {
		while(at < end && !isLineEnd(*at))
			at++;
	};
	while(at < end)
	{
		// Spaces and line ends before a key.
		while(at < end && (*at == ' ' || isLineEnd(*at)))
			at++;
		if(at >= end)
			break;
		// Recognised only where a key could start; a "//" further along the line belongs to the
		// key or the value.
		if(*at == '/' && at + 1 < end && at[1] == '/')
		{
			skipLine();
			continue;
		}
		if(*at == '<')
			sectionKey = true;
		std::string key;
		bool declared = false;
		bool entry = false;
		while(at < end && !isLineEnd(*at))
		{
			char8 c = *at++;
			if(c == ':')
			{
				entry = true;
				break;
			}
			if(c == '>' && sectionKey)
			{
				declared = true;
				break;
			}
			key.push_back(c);
		}
		if(declared)
		{
			// The name lies between the "<" and the ">"; what follows reads as a new line.
			std::string name = !key.empty() && key[0] == '<' ? key.substr(1) : key;
			trimRight(name);
			sectionKey = false;
			// A name that is too long declares no section, so the entries after it count towards
			// the section before.
			if(name.size() <= kMaxFieldLength)
				sections.push_back(name);
			continue;
		}
		// The line ended without a colon and is dropped.
		if(!entry)
			continue;
		trimRight(key);
		while(at < end && *at == ' ')
			at++;
		std::string value;
		while(at < end && !isLineEnd(*at))
		{
			if(*at == ':')
				return false; // the entries read so far stay
			value.push_back(*at++);
		}
		trimRight(value);
		if(value.empty())
			continue;
		if(!sections.empty())
			value = "[" + std::to_string(sections.size() - 1) + "]" + value;
		// Checked after the section number was put in front, so the number counts towards the
		// length of the value.
		if(key.size() > kMaxFieldLength || value.size() > kMaxFieldLength)
			continue;
		helpMap.emplace(key, value); // the first entry of a key wins
	}
	return true;
}

bool UOnlineHelp::showHelp(const char8* id)
{
	using namespace OnlineHelpDetail;
	if(!gOnlineHelp || !id)
		return false;
	std::string request(id);
	// With this modifier state the id is shown instead of its page. That works before any section
	// or map entry is looked at, so ids without a page can be read too.
	if(UController::instance().getModifiers() == 7)
	{
		String message("Help Locator: ");
		message.append(String(id, kCP_UTF8, -1, true));
		Alert::showInformation(message.text16());
		return true;
	}
	const std::vector<std::string>& declared = gOnlineHelp->sections;
	// Without a declared section no id is resolved, not even "toc".
	if(declared.empty())
		return false;
	std::string page = request;
	int64 section = 0;
	bool mapped = false;
	if(const std::string* value = gOnlineHelp->findHelpEntry(request))
	{
		mapped = true;
		splitSection(*value, section, page);
		// A number outside the declared sections moves to the nearest one: with two sections, 5
		// becomes 1 and -3 becomes 0.
		section = std::clamp<int64>(section, 0, int64(declared.size()) - 1);
	}
	if(section < 0 || section >= int64(declared.size()))
		return false;
	std::string applicationName = utf8OfText(UController::getApplicationName());
	if(applicationName.empty())
		return false;
	// The book is a folder named after the application. For an application "Editor" with the help
	// folder "/app/Help", the page "undo.html" is opened as "/app/Help/Editor Help/pgs/undo.html".
	std::string book = joinPath(gOnlineHelp->helpFolder.empty() ? joinPath(applicationFolder(), "Help")
	                                                            : gOnlineHelp->helpFolder,
	                            applicationName + " Help");
	// The two built-in ids count only when the map does not define them. "toc" opens the book's
	// start page, "index" is answered with true without opening anything, and other ids fail.
	if(!mapped)
	{
		if(request == "toc")
			return openInBook(joinPath(book, "index.html"));
		return request == "index";
	}
	if(!isSafePage(page))
		return false;
	return openInBook(joinPath(book, "pgs/" + page));
}

bool UOnlineHelp::showHelpForWindow(UWindow* window)
{
	if(!window || !gOnlineHelp)
		return false;
	// A handler may close the window, whose help identifier is still read after the loop.
	IPtr<UWindow> keep(window);
	// A snapshot: handlers may come and go while one shows help.
	std::vector<IHelpHandler*> handlers = OnlineHelpDetail::helpHandlers();
	// The first handler that answers true ends the search. The window's own identifier is used
	// only when none does.
	for(IHelpHandler* handler : handlers)
		if(handler->showHelp(window))
			return true;
	std::string id = window->getHelpIdentifier();
	if(id.empty())
		return false;
	return showHelp(id.c_str());
}

void UOnlineHelp::addHelpHandler(IHelpHandler* handler)
{
	auto& handlers = OnlineHelpDetail::helpHandlers();
	// Put at the front, so the handler added last is asked first. One added twice is listed twice.
	handlers.insert(handlers.begin(), handler);
}

void UOnlineHelp::removeHelpHandler(IHelpHandler* handler)
{
	auto& handlers = OnlineHelpDetail::helpHandlers();
	// Takes out one entry only, the most recently added of that handler; an unknown handler is
	// ignored.
	auto found = std::find(handlers.begin(), handlers.end(), handler);
	if(found != handlers.end())
		handlers.erase(found);
}

// ---- documentation -----------------------------------------------------------------------------

std::string UOnlineHelp::interfaceLanguage()
{
	Translator* translator = Translator::instance();
	const char8* code = translator ? translator->getLanguageCode() : nullptr;
	// A missing translator, a null code and an empty code all lead to "us", so callers get a
	// usable code in each case.
	return code && *code ? std::string(code) : std::string("us");
}

bool UOnlineHelp::readDocumentationList(IBStream* stream, const std::string& folder, IConditionEvaluator* evaluator)
{
	// A list is read once: while it has entries, another read is refused and the entries stay.
	if(!stream || !documentation.empty())
		return false;
	IPtr<OnlineHelpDetail::UDocXmlHandler> handler =
	    owned(new OnlineHelpDetail::UDocXmlHandler(documentation, folder, evaluator));
	IPtr<FXmlParser2> parser = owned(new FXmlParser2(handler.get()));
	if(!parser->parse(stream))
	{
		// Entries added before the parser failed are dropped, so the list is never half filled and
		// a later call can try again.
		documentation.clear();
		return false;
	}
	return true;
}

bool UOnlineHelp::loadDocumentationList(const FNPath* xmlPath, IConditionEvaluator* evaluator)
{
	if(!documentation.empty() || !xmlPath)
		return false;
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!fileSystem)
		return false;
	FNPath path(*xmlPath);
	FStream* stream = fileSystem->openFile(&path, FFileSystem::kModeRead, nullptr);
	if(!stream)
		return false;
	std::string posix = xmlPath->getPosixText();
	size_t slash = posix.rfind('/');
	// The documents are looked up beside the XML file: "/app/docs/list.xml" gives "/app/docs", and
	// a bare "list.xml" gives ".".
	std::string folder = slash == std::string::npos ? std::string(".") : posix.substr(0, slash);
	bool read = readDocumentationList(stream, folder, evaluator);
	// Closed here after success and failure alike, since readDocumentationList leaves the stream
	// open.
	fileSystem->closeFile(stream);
	return read;
}

UMenu* UOnlineHelp::makeDocumentationMenu(const FNPath* xmlPath, IConditionEvaluator* evaluator)
{
	// The result is ignored on purpose: it is also false when the list was loaded before, and then
	// the menu can still be made. Whether there are entries decides.
	loadDocumentationList(xmlPath, evaluator);
	if(documentation.empty())
		return nullptr;
	auto* menu = new UMenu(OnlineHelpDetail::documentationText().text());
	// The index becomes the tag, by which notify finds the entry when the item is chosen.
	for(size_t i = 0; i < documentation.size(); i++)
		menu->addCommandItem(documentation[i]->getTitle().text16(), static_cast<int32>(i), this);
	return menu;
}

UDocumentationEntry* UOnlineHelp::getDocumentationEntry(int32 index) const
{
	return index >= 0 && static_cast<size_t>(index) < documentation.size() ? documentation[size_t(index)].get() : nullptr;
}

void UOnlineHelp::openDocumentationEntry(int32 index)
{
	UDocumentationEntry* entry = getDocumentationEntry(index);
	// An entry may exist without a path; choosing it does nothing.
	if(!entry || !entry->getPath())
		return;
	FNFileSystem* fileSystem = FNFileSystem::instance();
	FNPath path(*entry->getPath());
	// A missing file system and a failed opening end in the same message to the user.
	if(!fileSystem || !fileSystem->openWithApplication(nullptr, &path))
		Alert::showError(OnlineHelpDetail::manualNotFoundText().text());
}

int32 UOnlineHelp::notify(FMessage* message)
{
	if(!message || !message->nameEquals("MenuSelect"))
		return 0;
	int64 tag = message->getInt("Tag");
	// A tag outside the list opens nothing, yet the message counts as handled.
	if(tag >= 0 && tag < int64(documentation.size()))
		openDocumentationEntry(static_cast<int32>(tag));
	return 1;
}

void UOnlineHelp::showManualNotFound(const FNPath& path)
{
	String message(OnlineHelpDetail::manualNotFoundText().text());
	message.append(String(path.getPosixText().c_str(), kCP_UTF8, -1, true));
	Alert::showError(message.text16());
}

bool UOnlineHelp::openManual(const char16* name, const FNPath* folder, bool checkOnly)
{
	using namespace OnlineHelpDetail;
	std::string base = name ? utf16ToUtf8(name, std::char_traits<char16>::length(name)) : std::string();
	// Without a folder the manual is sought in "documentation" beside the application's other
	// files.
	std::string where = folder ? folder->getPosixText() : joinPath(applicationFolder(), "documentation");
	std::string code = interfaceLanguage();
	// Manuals for "us" carry no language suffix. For the name "Guide" the code "de" gives
	// "Guide_de.pdf" first and "Guide.pdf" as the fallback; "us" gives "Guide.pdf" at once.
	bool localised = !code.empty() && code != "us";
	std::string file = joinPath(where, base + (localised ? "_" + code : std::string()) + ".pdf");
	if(!pathExists(file))
	{
		if(localised)
			file = joinPath(where, base + ".pdf");
		// For "us" the plain name has just been tested, so it is not looked up again. The error
		// names the last file tried.
		if(!localised || !pathExists(file))
		{
			if(!checkOnly)
				showManualNotFound(FNPath(file, FPath::kFile));
			return false;
		}
	}
	// A check ends here, before anything is opened or an alert can appear.
	if(checkOnly)
		return true;
	FNFileSystem* fileSystem = FNFileSystem::instance();
	FNPath path(file, FPath::kFile);
	if(fileSystem && fileSystem->openWithApplication(nullptr, &path))
		return true;
	// The file exists at this point, so the failure is put down to the program that should show
	// it.
	Alert::showError(noReaderText().text());
	return false;
}

} // namespace Quillmark
