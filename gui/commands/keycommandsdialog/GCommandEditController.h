#pragma once
// The controller of the Key Commands dialog: it shows the process-wide command manager's
// commands and macros in two column trees, assigns and removes keys, searches commands by text
// or by a pressed key, edits macros, keeps key-command presets and alternate key-command sets
// as files, and remembers its settings and the last selected command between openings. The
// dialog edits only the manager's state; the manager owns commands, keys and macros.

#include "base/String.h"
#include "core/IReference.h"
#include "core/WeakAddressRef.h"
#include "gui/IPresetStorage.h"
#include "gui/app/IKeyboardHook.h"
#include "gui/lists/tree/ColumnTreeContext.h"
#include "gui/lists/tree/TextEditSession.h"
#include "gui/skin/IController.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

class FAttributes;
class GCommand;
class GCommandEditTreeContext;
class GCommandManager;
class GKeyCommand;
class GMacroCommand;
class KeyCommandWindowZoneCreator;
class UKeyCode;
class UMenuValue;
class UPresetController;
class UQwertyViewController;
class UValueContainer;
class UView;
class UWindow;

namespace Macros {
class GCommandMacroTreeContext;
}
namespace TreeView {
class View;
}

class GCommandEditController : public FController,
                               public IPresetStorage,
                               public IKeyboardHook,
                               public Core::WeakGuard
{
public:
	SW_OBJECT_CLASS(GCommandEditController, FController)
	SW_CLASS_RECORD

	enum Tag : int32
	{
		kResetAll = 10000,
		kExpandAll = 10001,
		kCollapseAll = 10002,
		kSearchText = 10003,
		kClearSearch = 10004,
		kStorageFilter = 10005,
		kStoreAlternateSet = 10006,
		kDeleteAlternateSet = 10007,
		kLoadAlternateSet = 10008,
		kShowMacros = 10009,
		kShowKeyBoard = 10010,
		kNewMacro = 10011,
		kRunMacro = 10012,
		kDuplicateMacro = 10013,
		kDeleteMacro = 10014,
		kRemoveFromMacro = 10015,
		kAddToMacro = 10016,
		kMoveCommandUpInMacro = 10017,
		kMoveCommandDownInMacro = 10018,
		kFilterCommands = 10019,
		kSearchKey = 10020,
		kSearchKeyResult = 10021,
		kClearAll = 10022,
		kAltKeyMenu = 10023
	};

	static constexpr const char8* kCommandTreeStorageID = "KeyComamndTreeStorageID";
	static constexpr const char8* kMacroTreeStorageID = "MacroComamndTreeStorageID";
	static constexpr const char8* kSettingsGroup = "CommandsDialog";
	// The unique-name search gives up after this many candidates: the trailing number wraps.
	static constexpr int32 kMaxNameCandidates = 10000;

	class CommandTreeSessionListener;
	class MacroTreeSessionListener;
	class KeyboardViewListener;
	class ClickListener;
	class KeyboardChangeListener;

	explicit GCommandEditController(GCommandManager* manager);
	GCommandEditController(const GCommandEditController& other);
	GCommandEditController& operator=(const GCommandEditController&) = delete;
	~GCommandEditController() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }
	CmObject* clone() const override { return new GCommandEditController(*this); }

	using FController::update;
	void update(CmObject* changed, int32 message) override;
	// "MenuValueBeforePopup" and the window's "Before Open", "MsgWindowOnActivate" and
	// "Before Close".
	int32 notify(FMessage* message) override;
	Binding::Value* getValue(const char8* name) override;
	// "Preset": the preset controller's face.
	FUnknown* getObject(const char8* name) override;
	// "macroCommands": whether the manager has macros on.
	bool getFlag(const char8* name) override;
	UView* createView(FViewNode* node, UIDescription* description) override;

	// ---- IPresetStorage ----
	FObject* createPresetData(FUnknown* owner) override;
	bool applyPresetData(FUnknown* owner, FObject* data) override;

	// ---- IKeyboardHook: the search by key ----
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode&) override { return false; }

	// ---- the dialog ----
	void beforeOpen();
	void beforeClose();
	void updateAllCommands(GCommand* command);
	// All key commands, or in selection-storage mode only the marked commands; false when
	// nothing was written.
	bool writeKeyCommands(FAttributes& target);
	void rebuildCommandTree(bool keepSelection);
	void rebuildMacroTree(bool keepSelection);
	void enableMacroActions(bool state);
	GCommand* getSelectedCommand() const;
	GMacroCommand* getSelectedMacro() const;

	// ---- command tree and keys ----
	static bool isKeyCommandAllowed(const UKeyCode& key);
	void onCommandCellClick(const TreeView::ColumnCellClickEvent& event);
	void openCommandKeyTextEdit(uint32 row, bool append);
	// The key goes to the selected macro (toMacro) or the selected command; false when it
	// was not assigned.
	bool assignKeyToSelection(const UKeyCode& key, bool toMacro);
	void confirmRemoveKeys(GCommand* command, bool ask);
	void removeKeys(GCommand* command, const std::vector<GKeyCommand*>& keyCommands);
	void removeKeyCommand(GKeyCommand* keyCommand);
	void resetToDefaultKeys();
	bool differsFromDefault(GCommand* command, const std::vector<GKeyCommand*>& keyCommands) const;
	void updateCommandCellData(uint32 row);
	std::u16string getSelectedKeyText() const;
	std::u16string joinKeyTexts(GCommand* command) const;
	void confirmResetAll();
	void confirmClearAll();
	void applySearch();
	void clearSearch();
	void setSearchText(const char16* text);
	void resetFilter();
	void reapplyFilter();
	bool hasVisibleCommands() const;
	void applyFilter(int32 filter);

	// ---- search by key ----
	void onSearchKeyChanged();
	void installGlobalKeyboardCapture(bool on);
	bool selectCommandOfKey(const UKeyCode& key);
	void stopKeySearch();

	// ---- macros ----
	void onMacroCellClick(const TreeView::ColumnCellClickEvent& event);
	void openRenameMacroTextEdit(uint32 row);
	void openMacroKeyTextEdit(uint32 row);
	bool renameSelectedMacro(const String& newName);
	void newMacro();
	void duplicateMacro();
	void deleteMacro(bool removeStep);
	void addToMacro();
	void moveStepInMacro(bool down);
	void runMacro();
	bool canAddToMacro(GMacroCommand* macro, GCommand* command);
	void updateSelectedMacro();
	void updateCommandInMacros(GCommand* command);
	// The name itself when no command of "Macro" has it, else the next free numbered one;
	// false after kMaxNameCandidates tries.
	bool makeUniqueMacroName(String& name) const;

	// ---- alternate sets ----
	void fillAlternateSetMenu(UMenuValue* menuValue);
	void selectAlternateSetItem(UMenuValue* menuValue, const String& name);
	void storeAlternateSet();
	void deleteAlternateSet();
	void loadAlternateSet();
	int32 getAlternateSetIndex();
	// The next set file in turn; true when there was one.
	static bool loadNextAlternateSet();
	// The user's set folder and the factory's, as native paths.
	static std::string getAlternateSetFolder();
	static std::string getFactorySetFolder();
	// Copies the factory sets when the user has no set folder; always true.
	static bool installAlternateSets();
	// The set files of the folder in the folder iterator's order.
	static std::vector<std::string> collectAlternateSetFiles();
	// A name the set folder can take as a file name as it stands.
	static bool isUsableSetName(const String& name);

	// ---- for its views and tests ----
	UValueContainer* getValues() const { return values.get(); }
	GCommandManager* getManager() const { return manager; }
	GCommandEditTreeContext* getCommandTree() const;
	Macros::GCommandMacroTreeContext* getMacroTree() const;
	TreeView::View* getCommandView() const { return commandView.get(); }
	TreeView::View* getMacroView() const { return macroView.get(); }
	UQwertyViewController* getKeyboard() const { return keyboard.get(); }
	UView* getKeyboardView() const { return keyboardView.get(); }
	bool isChanged() const { return changed; }
	bool isKeyboardHookInstalled() const { return hookInstalled; }
	// The process-wide position of the next set for the toggle.
	static int32& nextAlternateSetIndex();

private:
	friend class CommandTreeSessionListener;
	friend class MacroTreeSessionListener;

	void addValues();
	void addAlternateSetMenu();
	Binding::Value* value(int32 tag) const;
	int32 tagValue(int32 tag) const;
	void editValue(int32 tag, int32 newValue);
	UWindow* findWindow() const;
	void attachWindowZones();
	void detachWindowZones();
	void buildCommandTreeView();
	void buildMacroTreeView(int32 horizontal, int32 vertical);
	UView* createKeyboardView();
	void scrollRowIntoView(TreeView::ColumnTreeContext* tree, uint32 row);
	UMenuValue* alternateSetMenu() const;
	// The set file whose name is the chosen item's title; empty when there is none.
	std::string chosenSetFile();
	void stopEditSessions();
	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }

	GCommandManager* manager = nullptr;
	IPtr<UValueContainer> values;
	IPtr<UPresetController> presetController;
	Core::ReferencePtr<KeyCommandWindowZoneCreator> zoneCreator;
	bool changed = false;
	bool hookInstalled = false;
	// Only the controller that installed the capture takes it away: a copy going leaves it.
	bool captureInstalled = false;
	bool constructing = true;

	Core::ReferencePtr<GCommandEditTreeContext> commandTree;
	IPtr<UView> commandHost;
	IPtr<TreeView::View> commandView;
	std::unique_ptr<ClickListener> commandClicks;
	Core::ReferencePtr<CommandTreeSessionListener> commandSession;

	Core::ReferencePtr<Macros::GCommandMacroTreeContext> macroTree;
	IPtr<UView> macroHost;
	IPtr<TreeView::View> macroView;
	std::unique_ptr<ClickListener> macroClicks;
	Core::ReferencePtr<MacroTreeSessionListener> macroSession;

	IPtr<UQwertyViewController> keyboard;
	std::unique_ptr<KeyboardChangeListener> keyboardChange;
	IPtr<UView> keyboardView;
	std::unique_ptr<KeyboardViewListener> keyboardViewListener;
};

} // namespace Quillmark
