#pragma once
// The command model: a command (a named thing the user can do, shown in menus, reached by
// keys, a step of macros), a macro made of commands, one key assigned to one command, a named
// group of commands, the identifier "category|name", the display-name table and the access to
// the process-wide command manager.

#include "base/CmObject.h"
#include "base/String.h"
#include "gui/menus/UKeyCode.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class FArchive;
class FMessage;
class GKeyCommand;
class ICommandManager;

class GCommand : public CmObject
{
public:
	SW_OBJECT_CLASS(GCommand, CmObject)
	SW_CLASS_RECORD

	enum Flags : int32
	{
		kActive = 1,
		kDeactivatable = 2
	};

	GCommand();
	// Any text may be null. Without a title the name's translation is shown; a key whose
	// packed form is 0 is no key.
	GCommand(const char8* category, const char8* name, const char16* title = nullptr, const UKeyCode* key = nullptr,
	         const char8* aliasCategory = nullptr);
	GCommand(const GCommand& other);
	GCommand& operator=(const GCommand&) = delete;
	~GCommand() override;

	// 0 for other kinds of object and equal names, 1 for different names: no ordering.
	int32 compare(const CmObject* other) const override;
	// A bound value that turns on runs the command.
	using CmObject::update;
	void update(CmObject* changed, int32 message) override;
	// "MenuSelect" runs the command (1 always); "MenuCanSelect" answers 1 or -1.
	int32 notify(FMessage* message) override;
	CmObject* clone() const override { return new GCommand(*this); }

	// Asks the handlers whether the command's action can run now.
	virtual bool canExecute(FMessage* menuMessage);
	// Whether the command may be made inactive (its menu items may be hidden).
	virtual bool canDeactivate() const;
	virtual bool isMacro() const { return false; }

	const String& getCategory() const { return category; }
	const String& getName() const { return name; }
	const String& getTitle() const { return title; }
	const String& getAliasCategory() const { return aliasCategory; }
	void setName(const String& text) { name = text; }
	void setTitle(const String& text) { title = text; }
	// When the title is empty it becomes the name, untranslated.
	void ensureTitle();
	// Takes the other's texts, flags and (unless it is this very command) keys.
	void copyFrom(const GCommand& other);

	// The default keys in the order given.
	const std::vector<UKeyCode>& getKeys() const { return keys; }
	void appendKey(const UKeyCode& key) { keys.push_back(key); }
	// Removes the first key equal to the given one.
	bool removeKey(const UKeyCode& key);
	int32 countKeys() const { return int32(keys.size()); }
	UKeyCode getKey(int32 index) const;

	int32 getFlags() const { return flags; }
	void setFlags(int32 value) { flags = value; }
	bool isActive() const { return (flags & kActive) != 0; }
	// A command that cannot be deactivated stays active.
	void setActive(bool state);

	// Hands the command to the process-wide manager: 1 executed, 0 nobody handled it,
	// -1 refused. The key is the packed key stroke that invoked it, 0 for none.
	int32 execute(int32 key);

	// Appends "category|name".
	static void makeId(const String& category, const String& name, String& out);
	// "category|name", empty when either part is empty.
	static std::string makeId(const char8* category, const char8* name);

protected:
	String category;
	String name;
	String title;
	String aliasCategory;
	std::vector<UKeyCode> keys;
	int32 flags = kActive | kDeactivatable;
};

// A command of category "Macro" whose steps are other commands. The macro holds its steps.
class GMacroCommand : public GCommand
{
public:
	SW_OBJECT_CLASS(GMacroCommand, GCommand)
	SW_CLASS_RECORD

	GMacroCommand() : GCommand("Macro", nullptr) {}
	GMacroCommand(const char8* name, const char16* title);
	GMacroCommand(const GMacroCommand& other);
	~GMacroCommand() override;

	CmObject* clone() const override { return new GMacroCommand(*this); }
	// False without steps, else whether the first step can run.
	bool canExecute(FMessage* menuMessage) override;
	bool isMacro() const override { return true; }

	void appendStep(GCommand* step);
	// Outside the steps it appends.
	void insertStep(GCommand* step, int32 index);
	// Outside the steps it does nothing.
	void removeStepAt(int32 index);
	void removeStep(GCommand* step);
	void removeAllOccurrences(GCommand* step);
	bool containsStep(GCommand* step) const;
	int32 getStepCount() const { return int32(steps.size()); }
	bool isEmpty() const { return steps.empty(); }
	GCommand* getStep(int32 index) const;
	const std::vector<GCommand*>& getSteps() const { return steps; }

	// The manager finds or makes the command, which is then appended.
	void addStep(const char8* category, const char8* name, const char16* title);
	void copyStepsFrom(GMacroCommand* other);

	// Whether the macro is a step of the candidate or of a macro nested in its steps.
	static bool containsDeep(GMacroCommand* macro, GCommand* candidate);
	// 1 for Edit/Undo and Edit/Redo, 2 when the step would make a cycle, else 0.
	static int32 checkStep(GMacroCommand* macro, GCommand* candidate);
	static bool isUndoOrRedo(const char8* category, const char8* name);

private:
	std::vector<GCommand*> steps;
};

// One key assigned to one command. Letters are kept lower case; look-ups compare the packed
// form of the normalised key.
class GKeyCommand : public CmObject
{
public:
	SW_OBJECT_CLASS(GKeyCommand, CmObject)
	SW_CLASS_RECORD

	GKeyCommand() = default;
	GKeyCommand(const char8* category, const char8* name, const UKeyCode& key);

	// Same category and name; the key is not compared.
	bool isEqual(const CmObject* other) const override;
	// By category, then name.
	int32 compare(const CmObject* other) const override;
	// The binary record: category and name as counted texts, then three key bytes. A record
	// whose key the key file cannot hold reads as damaged here; readRecord tells the two apart.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override;

	enum class RecordRead
	{
		kRead,
		// The whole record was read, but its key is none that a key command may hold: the
		// archive has no error and the next record follows.
		kKeyNotHeld,
		kDamaged
	};
	RecordRead readRecord(FArchive& archive);

	const UKeyCode& getKey() const { return key; }
	int32 getRawKey() const { return rawKey; }
	const String& getCategory() const { return category; }
	const String& getName() const { return name; }
	const String& getIdentifier() const { return identifier; }

	// The key as a key command holds it: a capital letter lowered.
	static UKeyCode makeStoredKey(const UKeyCode& key);
	// The packed form of the normalised stored key.
	static int32 makeRawKey(const UKeyCode& key);
	// Whether the key file's text brings the key back as the same key command: no key the user
	// may assign is one it changes or cannot carry. Modifiers alone count as kept; nothing
	// assigns them.
	static bool isKeptByText(const UKeyCode& key);

private:
	UKeyCode key;
	int32 rawKey = 0;
	String category;
	String name;
	String identifier;
};

// A named group of commands; it holds them in registration order.
class GCommandCategory : public CmObject
{
public:
	SW_OBJECT_CLASS(GCommandCategory, CmObject)
	SW_CLASS_RECORD

	explicit GCommandCategory(const char8* name = nullptr);
	GCommandCategory(const GCommandCategory& other);
	~GCommandCategory() override;

	int32 compare(const CmObject* other) const override;
	CmObject* clone() const override { return new GCommandCategory(*this); }

	const String& getName() const { return name; }
	const String& getTitle() const { return title; }
	// Takes the caller's reference.
	void addCommand(GCommand* command);
	// Unlinks and releases it, and its requests that wait in the messenger go; false when it is
	// not here.
	bool removeCommand(GCommand* command);
	int32 getCommandCount() const { return int32(commands.size()); }
	GCommand* getCommandAt(int32 index) const;
	const std::vector<GCommand*>& getCommands() const { return commands; }
	// The first command of that name.
	GCommand* findCommand(const char8* commandName) const;

private:
	String name;
	String title;
	std::vector<GCommand*> commands;
	int32 extra = 0;
};

// One row of a registration table.
struct CommandRecord
{
	const char8* category;
	const char8* name;
	int8 character;
	uint8 virtualKey;
	uint8 modifiers;
	const char8* title;
	const char8* aliasCategory;
	const void* reserved;
};

// Code that carries out actions for commands of its own.
class IActionHandler
{
public:
	virtual ~IActionHandler() = default;
	virtual int32 interpretAction(const char8* category, const char8* name, bool checkOnly) = 0;
};

class IActionManager2;

// The process-wide command manager as everyone sees it. The manager lives as long as the
// program, so it is not counted.
class ICommandManager
{
public:
	virtual ~ICommandManager() = default;
	virtual GCommand* addCommand(const char8* category, const char8* name, const char16* title) = 0;
	virtual void registerCommands(const CommandRecord* records, int32 count) = 0;
	virtual bool assignKey(const char8* category, const char8* name, const UKeyCode& key) = 0;
	virtual GCommand* findCommand(const char8* category, const char8* name) = 0;
	virtual GKeyCommand* findKeyCommand(const UKeyCode& key) = 0;
	virtual int32 executeCommand(GCommand* command, int32 key) = 0;
	virtual void setLocked(bool state) = 0;
	virtual void showKeyCommandsPreferences() = 0;
	virtual void addActionHandler(IActionHandler* handler) = 0;
	virtual void removeActionHandler(IActionHandler* handler) = 0;
	virtual IActionManager2* getActionManager() = 0;
};

// Stands in while no manager is installed: does nothing, answers null, false or 0.
class NoCommandManager : public ICommandManager
{
public:
	GCommand* addCommand(const char8*, const char8*, const char16*) override { return nullptr; }
	void registerCommands(const CommandRecord*, int32) override {}
	bool assignKey(const char8*, const char8*, const UKeyCode&) override { return false; }
	GCommand* findCommand(const char8*, const char8*) override { return nullptr; }
	GKeyCommand* findKeyCommand(const UKeyCode&) override { return nullptr; }
	int32 executeCommand(GCommand*, int32) override { return 0; }
	void setLocked(bool) override {}
	void showKeyCommandsPreferences() override {}
	void addActionHandler(IActionHandler*) override {}
	void removeActionHandler(IActionHandler*) override {}
	IActionManager2* getActionManager() override { return nullptr; }
};

// The installed manager, or the null manager while none is; never null.
ICommandManager* getCommandManager();
// Not held; null leaves none.
void setCommandManager(ICommandManager* manager);

// "category|name" split at its one bar, which is neither first nor last.
std::optional<std::pair<std::string, std::string>> splitCommandId(const char8* text);

// Replacement display texts by key (a category title, or a category name followed by a
// command title); the first entry of a key stays.
void setDisplayName(const String& key, const String& text);
void setDisplayName(const String& category, const String& title, const String& text);
// The entry's text, translated; null without an entry.
const char16* getDisplayName(const String& key);

} // namespace Quillmark
