#pragma once
// Online help: help requests from windows (F1) and help buttons map through the help map
// "help map.txt" (in the "Help" folder of the application folder) to pages of the help book,
// the folder "Help/<application name> Help/" beside it, which open with the desktop's opener.
// The help object also keeps the documentation list: manuals read from a documentation XML
// file, offered as a "Documentation" menu, and PDF manuals opened by name in the interface
// language. Everything stays dormant until `initialize`: before it every request answers
// false, so callers go on with their own handling. GUI thread only.

#include "base/CmObject.h"
#include "base/FUnknown.h"
#include "base/String.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Quillmark {

class FNPath;
class IBStream;
class UDocumentationEntry;
class UMenu;
class UWindow;

// Shows help for a window in a way of its own.
class IHelpHandler
{
public:
	virtual ~IHelpHandler() = default;
	// True when it has shown help.
	virtual bool showHelp(UWindow* window) = 0;
};

// Decides the "condition" texts of a documentation file.
class IConditionEvaluator : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5D2A7C41, 0x0E3B4F19, 0x8C6D2B7A, 0x91F04E35)
	// 0 when the condition holds.
	virtual tresult evaluateCondition(const char8* condition) = 0;

protected:
	~IConditionEvaluator() = default;
};

class UOnlineHelp : public CmObject
{
public:
	SW_OBJECT_CLASS(UOnlineHelp, CmObject)
	SW_CLASS_RECORD

	// Keys and values (a value with its section prefix) are at most this long; a longer one
	// skips its line.
	static constexpr size_t kMaxFieldLength = 255;

	UOnlineHelp();
	// The copy has a help map and a documentation list of its own.
	UOnlineHelp(const UOnlineHelp& other);
	~UOnlineHelp() override;

	CmObject* clone() const override { return new UOnlineHelp(*this); }

	// Makes the help object on first use and (re)reads "help map.txt" of the application's
	// "Help" folder into a new map; sections are appended to those read before. False when
	// the file cannot be opened or its reading stopped at a ":" inside a value.
	static bool initialize();
	// Null until initialize.
	static UOnlineHelp* getInstance();

	// The Help Locator (modifiers Shift + Option + Command) shows the id; otherwise the id's
	// page opens. False when nothing could be shown, so the caller may fall back.
	static bool showHelp(const char8* id);
	// The help handlers first (newest first), then the window's help id.
	static bool showHelpForWindow(UWindow* window);
	static void addHelpHandler(IHelpHandler* handler);
	static void removeHelpHandler(IHelpHandler* handler);

	// ---- the help map ----
	// Reads help map text into the current map: false when a ":" inside a value stopped it
	// (the entries read so far stay).
	bool readHelpMap(const char8* text, size_t size);
	// Forgets the map (not the sections).
	void resetHelpMap();
	// The stored value (with its section prefix), null when the key has none.
	const std::string* findHelpEntry(const std::string& key) const;
	const std::vector<std::string>& getSections() const { return sections; }
	bool hasHelpMap() const { return mapRead; }
	// The folder of the help map last read (UTF-8); the book lies in it.
	const std::string& getHelpFolder() const { return helpFolder; }
	void setHelpFolder(const std::string& folder) { helpFolder = folder; }
	void clearSections() { sections.clear(); }

	// ---- documentation ----
	// Reads the documentation XML once: false when the list is not empty already, for a null
	// path, an unreadable file or malformed XML (which empties the list).
	bool loadDocumentationList(const FNPath* xmlPath, IConditionEvaluator* evaluator);
	// The same from a stream, with the folder the manuals' paths are relative to.
	bool readDocumentationList(IBStream* stream, const std::string& folder, IConditionEvaluator* evaluator);
	// A new "Documentation" menu (the caller's) of one item per manual, tags from 0, null
	// when the list stays empty.
	UMenu* makeDocumentationMenu(const FNPath* xmlPath, IConditionEvaluator* evaluator);
	int32 countDocumentationEntries() const { return static_cast<int32>(documentation.size()); }
	UDocumentationEntry* getDocumentationEntry(int32 index) const;

	// "MenuSelect" opens the manual of the item's tag (1 in every case); others answer 0.
	int32 notify(FMessage* message) override;

	// A PDF manual by name in the folder (else "documentation" in the application folder): the
	// one of the interface language ("<name>_<code>.pdf") when there is one, else "<name>.pdf".
	// With checkOnly only answers whether it exists; otherwise shows an alert when it is missing
	// or no program opens it.
	static bool openManual(const char16* name, const FNPath* folder, bool checkOnly);
	static void showManualNotFound(const FNPath& path);

	// The interface language's code ("us" for English).
	static std::string interfaceLanguage();

private:
	void openDocumentationEntry(int32 index);

	std::string helpFolder;
	std::unordered_map<std::string, std::string> helpMap;
	bool mapRead = false;
	std::vector<std::string> sections;
	std::vector<IPtr<UDocumentationEntry>> documentation;
};

// The help object; null until UOnlineHelp::initialize.
extern UOnlineHelp* gOnlineHelp;

} // namespace Quillmark
