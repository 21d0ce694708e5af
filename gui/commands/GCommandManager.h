#pragma once
// The one process-wide registry of commands: it owns every registered command in its
// category, keeps the key assignments and the stored assignments whose command is not
// registered yet, dispatches actions and key strokes to the code that carries them out, runs
// macros, shows command keys in menus and offers commands to plug-ins.

#include "base/CmObject.h"
#include "gui/commands/GCommand.h"
#include "gui/undo/GAction.h"

#include <list>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillmark {

class FAttributes;
class UKeyCode;

// The plug-in face of the command manager. Texts are 8-bit unless marked; indexes count from 0;
// out texts stay valid until the next call of the same operation.
class IActionManager : public FUnknown
{
public:
	SW_INTERFACE_IID(0x762F3F61, 0x11D14115, 0x92F97AC6, 0xF239460F)

protected:
	~IActionManager() = default;
};

class IActionManager2 : public IActionManager
{
public:
	SW_INTERFACE_IID(0x0BE41FFD, 0xB3594C96, 0x8F5E80F4, 0x9AD84303)

	virtual tresult addCommand(const char8* category, const char8* name) = 0;
	virtual tresult removeCommand(const char8* category, const char8* name) = 0;
	virtual tresult addPlugCommandHandler(FUnknown* handler) = 0;
	virtual tresult removePlugCommandHandler(FUnknown* handler) = 0;
	virtual tresult performCommand(const char8* category, const char8* name) = 0;
	virtual tresult canPerformCommand(const char8* category, const char8* name) = 0;
	virtual int32 getCategoryCount() = 0;
	virtual tresult getCategoryName(int32 index, const char8** out) = 0;
	virtual int32 getCategoryIndex(const char8* name) = 0;
	virtual tresult getCategoryTitle(int32 index, const char8** out) = 0;
	virtual int32 getCommandCount(int32 categoryIndex) = 0;
	virtual tresult getCommandName(int32 categoryIndex, int32 commandIndex, const char8** out) = 0;
	virtual tresult getCommandTitle(int32 categoryIndex, int32 commandIndex, const char8** out) = 0;
	virtual int32 getCommandIndex(int32 categoryIndex, const char8* name) = 0;
	virtual tresult getLastCommand(const char8** category, const char8** name) = 0;
	virtual tresult getCategoryTitle16(int32 index, const char16** out) = 0;
	virtual tresult getCommandTitle16(int32 categoryIndex, int32 commandIndex, const char16** out) = 0;

protected:
	~IActionManager2() = default;
};

// A plug-in's command handler: 0 carried out (or possible), 4 refused, anything else unknown.
class IPlugCommandHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3E0A4C27, 0x9D6B4E51, 0xA2F8C3D4, 0x5B17E960)

	virtual tresult interpretCommand(const char8* category, const char8* name, bool checkOnly) = 0;

protected:
	~IPlugCommandHandler() = default;
};

// What a plug-in's handler may offer besides: whether an editor would take a command.
class IPlugCommandHandler2 : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6B9BCBD8, 0xB24F4DFA, 0xA50E2FB9, 0xEC5D18F7)

	virtual tresult canInterpretCommand(const char8* category, const char8* name) = 0;

protected:
	~IPlugCommandHandler2() = default;
};

class GCommandManager : public CmObject, public IActionDispatcher, public IActionManager2, public ICommandManager
{
public:
	SW_OBJECT_CLASS(GCommandManager, CmObject)
	SW_CLASS_RECORD

	enum Flags : int32
	{
		kUseKeyCommandFiles = 1,
		kLocked = 2,
		kMacrosEnabled = 4,
		kAdditionalKeysOption = 8,
		kNoRowActions = 0x10,
		kOnlyAssigned = 0x20
	};

	// The first manager made becomes the process-wide command manager and action dispatcher.
	GCommandManager();
	~GCommandManager() override;
	GCommandManager(const GCommandManager&) = delete;
	GCommandManager& operator=(const GCommandManager&) = delete;

	// The process's manager, made on first use (the start-up calls it).
	static GCommandManager& instance();

	// The manager lives as long as the program: counting does nothing.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	// Owning lists cannot be shared between two managers.
	CmObject* clone() const override { return nullptr; }

	// ---- registration ----
	// The one entry to get a command: finds it, or makes and files it.
	GCommand* addCommand(const char8* category, const char8* name, const char16* title, const UKeyCode* key,
	                     const char8* aliasCategory);
	GCommand* addCommand(const char8* category, const char8* name, const char16* title) override;
	void registerCommands(const CommandRecord* records, int32 count) override;
	// Files a new command (the manager takes the reference); null, the command released, when
	// locked.
	GCommand* registerCommand(GCommand* command);
	GCommand* addMacro(const char8* name, const char16* title);
	tresult removeCommand(const char8* category, const char8* name) override;
	bool addCategory(const char8* name);
	void removeCategory(const char8* name);
	void removeAllCommands();
	const std::vector<GCommandCategory*>& getCategories() const { return categories; }
	GCommandCategory* findCategory(const char8* name) const;
	GCommandCategory* findAliasCategory(const char8* name) const;
	void setCommandTitle(const char8* category, const char8* name, const char16* title);

	// ---- look-up ----
	GCommand* findCommand(const char8* category, const char8* name) override;

	// ---- keys ----
	bool assignKey(const char8* category, const char8* name, const UKeyCode& key) override;
	GKeyCommand* findKeyCommand(const UKeyCode& key) override;
	// Appends the command's key commands in array order (not held); true when there was one.
	bool collectKeys(const char8* category, const char8* name, std::vector<GKeyCommand*>& out) const;
	// With a null name: whether any key command belongs to the category.
	bool hasKeyCommand(const char8* category, const char8* name) const;
	bool removeKeysOf(const char8* category, const char8* name);
	// Always null.
	GKeyCommand* unassignKey(const UKeyCode& key);
	void removeKeyCommand(GKeyCommand* keyCommand);
	bool clearKeyCommands();
	bool resetToDefaultKeys();
	// Sorted by command (category, then name), each command's keys in the order assigned. Valid
	// until the next change of the keys.
	const std::vector<GKeyCommand*>& getKeyCommands() const;
	// A stored assignment waiting for its command (the manager takes the reference).
	void addPendingKeyCommand(GKeyCommand* keyCommand);
	int32 countPendingKeyCommands() const { return pendingCount; }

	void setLocked(bool state) override;
	bool isLocked() const { return (flags & kLocked) != 0; }
	void setMacrosEnabled(bool state);
	bool areMacrosEnabled() const { return (flags & kMacrosEnabled) != 0; }
	void setAdditionalKeysOption(bool state);
	// The Key Commands dialog's options (kNoRowActions, kOnlyAssigned).
	void setOption(int32 option, bool state) { flags = state ? flags | option : flags & ~option; }
	int32 getFlags() const { return flags; }
	void showKeyCommandsPreferences() override;

	// ---- dispatch and execution ----
	int32 executeCommand(GCommand* command, int32 key) override;
	int32 dispatch(FMessage* message) override;
	int32 notify(FMessage* message) override;
	// A key stroke from the application or a text editor; true when a key command took it.
	bool handleKey(const UKeyCode& key);
	void addActionHandler(IActionHandler* handler) override;
	void removeActionHandler(IActionHandler* handler) override;
	bool addCommandHandler(CmObject* handler);
	void removeCommandHandler(CmObject* handler);
	tresult addPlugCommandHandler(FUnknown* handler) override;
	tresult removePlugCommandHandler(FUnknown* handler) override;
	bool dispatchEditorAction(FMessage* message);
	int32 sendToHandlers(FMessage* message);
	const std::vector<CmObject*>& getHandlers() const { return handlers; }

	// The process-wide record of the last command executed.
	static GCommand* getLastCommand();
	static void setLastCommand(GCommand* command);
	// -1 outside macros.
	static int16 getMacroStepCounter();

	// ---- stored assignments ----
	// The binary form: counted key-command records.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	// The attribute form: "Categories", then "Macros"; false when nothing was written.
	bool writeAttributes(FAttributes& target) override;
	// Applies a stored tree on top of the current state; always true.
	bool readAttributes(FAttributes& source) override;
	bool writeCategories(FAttributes& target);
	// "Name" and "Key" of one command; false, writing nothing, without a name.
	bool writeCommand(FAttributes& target, GCommand& command);
	bool writeMacros(FAttributes& target, const std::vector<GCommand*>& macros);
	bool writeAllMacros(FAttributes& target);
	bool readCategories(FAttributes& source);
	bool readMacros(FAttributes& source);
	// findCommand, then through the alias categories.
	GCommand* findCommandResolvingAlias(const char8* category, const char8* name);
	// The key-command file of the user's settings, read after the defaults load and written
	// before they are saved.
	static void loadKeyCommandFiles();
	static void saveKeyCommandFile();
	static void saveKeyCommandsOf(CmObject* object);

	// Writes the key assignments as an HTML table into a file the user chooses and opens it.
	void exportHtml();

	// Opens the Key Commands dialog once, with the built-in template when the skin has none.
	void openKeyCommandsDialog(const char8* templateName);

	IActionManager2* getActionManager() override { return this; }

	// ---- IActionManager2 ----
	tresult addCommand(const char8* category, const char8* name) override;
	tresult performCommand(const char8* category, const char8* name) override;
	tresult canPerformCommand(const char8* category, const char8* name) override;
	int32 getCategoryCount() override { return int32(categories.size()); }
	tresult getCategoryName(int32 index, const char8** out) override;
	int32 getCategoryIndex(const char8* name) override;
	tresult getCategoryTitle(int32 index, const char8** out) override;
	int32 getCommandCount(int32 categoryIndex) override;
	tresult getCommandName(int32 categoryIndex, int32 commandIndex, const char8** out) override;
	tresult getCommandTitle(int32 categoryIndex, int32 commandIndex, const char8** out) override;
	int32 getCommandIndex(int32 categoryIndex, const char8* name) override;
	tresult getLastCommand(const char8** category, const char8** name) override;
	tresult getCategoryTitle16(int32 index, const char16** out) override;
	tresult getCommandTitle16(int32 categoryIndex, int32 commandIndex, const char16** out) override;

	// ---- menus and key texts ----
	// Null unless macros are enabled or without menus.
	CmObject* createMacroMenu();
	bool removeMacroMenu(CmObject* menu);
	void fillMacroMenu(CmObject* menu);
	// Every macro menu made by createMacroMenu, filled again.
	void refillMacroMenus();
	void setMenuKey(GCommand* command, const UKeyCode& key);
	void updateMenuKeys();
	// Every menu of the application's menu bars, each once.
	static void collectAllMenus(std::vector<CmObject*>& out);
	// "(" + the display texts of the keys joined by ", " + ")"; false when there is none.
	bool getKeyText(const char8* category, const char8* name, String& out) const;
	bool getCommandTooltip(const char8* category, const char8* name, const String& text, String& out);

private:
	GCommand* findCommandDirect(const char8* category, const char8* name) const;
	GCommand* findAnywhere(const char8* category, const char8* name);
	int32 executeSingle(GCommand* command, int32 key);
	int32 executeMacro(GCommand* macro, int32 key);
	void countFailure(GCommand* command, const UKeyCode& key);
	void countMiss(const UKeyCode& key);
	bool isHandler(CmObject* handler) const;
	// Files the key command (the manager takes the reference) after its command's other keys;
	// one that held its raw key before goes.
	void insertKeyCommand(GKeyCommand* keyCommand);
	// The key command of a raw key, through the index; null for none.
	GKeyCommand* keyCommandOf(int32 raw) const;
	// The keys of one command, in the order assigned; null when it has none.
	struct KeyOwner;
	KeyOwner* findKeyOwner(const char8* category, const char8* name) const;
	// The real category of a command filed under an alias category; null when there is none.
	const char8* resolveAlias(const char8* category, const char8* name) const;

	std::vector<CmObject*> handlers;
	std::vector<GCommandCategory*> categories;
	std::vector<GCommandCategory*> aliasCategories;
	std::vector<CmObject*> macroMenus;
	// The keys are held by command, so that a key goes in or out, and a command's keys are
	// found, in constant time whatever the order of the keys read or assigned; the sorted
	// array that getKeyCommands shows is made again when asked for after a change.
	struct KeyOwner
	{
		std::string category;
		std::string name;
		std::list<GKeyCommand*> keys;
	};
	struct IndexedKey
	{
		GKeyCommand* keyCommand;
		KeyOwner* owner;
		std::list<GKeyCommand*>::iterator at;
	};
	// By category and name, joined by a zero byte, which neither holds.
	std::unordered_map<std::string, KeyOwner> keyOwners;
	// Every held key command by raw key. No two hold one raw key: every way in first takes the
	// key from the command that has it, or refuses it.
	std::unordered_map<int32, IndexedKey> keyIndex;
	mutable std::vector<GKeyCommand*> keyCommands;
	mutable bool keyCommandsStale = false;
	// Stored assignments whose command is not registered, by command as keyOwners, in the order
	// read.
	std::unordered_map<std::string, std::vector<GKeyCommand*>> pending;
	int32 pendingCount = 0;
	int32 flags = kUseKeyCommandFiles;
	std::set<GCommand*> runningMacros;

	// Notices about keys that did nothing.
	// Held, so that a command made later at the same address does not continue its count.
	IPtr<GCommand> lastFailing;
	int32 failCount = 0;
	int32 lastMissingKey = 0;
	int32 missCount = 0;

	// Texts handed to plug-ins.
	std::string categoryTitleBuffer;
	std::string commandTitleBuffer;
	String categoryTitle16;
	String commandTitle16;
	std::string lastCategoryBuffer;
	std::string lastNameBuffer;
};

} // namespace Quillmark
