/*
 * Runs the key commands dialog over one GCommandManager: its values, the command and macro trees,
 * the keyboard view and the presets. Changes to the values come back through update, which picks
 * the action by tag. Changes to commands lead to updateAllCommands, which posts a rebuild of the
 * trees; the job checks a weak address first, so it does nothing once the controller is gone.
 * createView makes lasting host views, and a rebuild replaces only what is inside them. "Before
 * Open" restores settings and installs the keyboard hook, "Before Close" stores and removes them,
 * and the destructor covers a window that went without closing.
 */
#include "gui/commands/keycommandsdialog/GCommandEditController.h"

#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "base/values/StringValue.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "components/FPresetPool.h"
#include "components/Translator.h"
#include "core/NoEventQueue.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommandManager.h"
#include "gui/commands/keycommandsdialog/GCommandEditControllerDetail.h"
#include "gui/commands/keycommandsdialog/GCommandEditTreeContext.h"
#include "gui/commands/keycommandsdialog/GCommandMacroTreeContext.h"
#include "gui/commands/keycommandsdialog/GCommandUISerializer.h"
#include "gui/commands/keycommandsdialog/KeyCommandWindowZoneCreator.h"
#include "gui/commands/keycommandsdialog/UQwertyViewController.h"
#include "gui/controls/UPresetController.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/controls/UValueContainer.h"
#include "gui/lists/tree/View.h"
#include "gui/menus/UMenuValue.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/StringListValue.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"
#include "gui/zones/UViewCreator.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

namespace GCommandEditDetail {

// The cast through IController settles which of the controller's bases the returned FUnknown
// belongs to.
FUnknown* createController()
{
	return static_cast<IController*>(new GCommandEditController(&GCommandManager::instance()));
}

// Answers the given text itself when there is no translator or no translation.
std::u16string translated(const char16* text)
{
	if(Translator* translator = Translator::instance())
		if(const char16* result = translator->translate16(text))
			return result;
	return text;
}

// A null text16 becomes an empty string, since a std::u16string must not be built from a null
// pointer.
std::u16string wide(const String& text)
{
	String copy(text);
	copy.toWideString();
	return copy.text16() ? copy.text16() : u"";
}

// The work may capture the bare controller pointer: the weak reference is asked when the job runs,
// not when it is posted.
void postWeak(const Core::WeakGuard& guard, std::function<void()> work)
{
	auto weak = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(guard.address()));
	Model::JobPtr job = Model::makeJob([weak, work = std::move(work)] {
		if(weak->isAlive())
			work();
	});
	if(Model::IEventQueue* queue = Model::getEventQueue())
		queue->post(job);
	// Without a queue nothing would ever run the job: it runs now rather than never.
	if(job)
		job->call();
}

// No row is filtered out: rows under a collapsed category count as shown.
bool showsEveryRow(const TreeView::ColumnTreeContext& tree)
{
	const std::vector<TreeView::ColumnCellData>& cells = tree.getCells();
	std::vector<const TreeView::ColumnCellData*> ancestors;
	for(const TreeView::ColumnCellData& cell : cells)
	{
		// Cuts the chain back to the parents of this cell. For depths 0, 1, 1, 0 the third cell
		// keeps one ancestor, the category, and the fourth keeps none.
		ancestors.resize(std::min<size_t>(ancestors.size(), cell.depth));
		const bool underCollapsed = std::any_of(ancestors.begin(), ancestors.end(),
		                                        [](const TreeView::ColumnCellData* parent) { return parent->expanded == 0; });
		// A hidden row with all its ancestors open can only have been hidden by a filter.
		if(!cell.visible && !underCollapsed)
			return false;
		ancestors.push_back(&cell);
	}
	return true;
}

} // namespace GCommandEditDetail

// The dialog's controller is made by name, over the process's command manager.
MetaClass GCommandEditController::classRecord(GCommandEditController::kClassName,
                                              &GCommandEditDetail::createController);

// ---- life ----

GCommandEditController::GCommandEditController(GCommandManager* manager)
: manager(manager), values(owned(new UValueContainer))
{
	// The values are filled while constructing is still set, so update ignores whatever they
	// report meanwhile.
	addValues();
	zoneCreator = Core::ReferencePtr<KeyCommandWindowZoneCreator>::adopt(
	    new KeyCommandWindowZoneCreator(static_cast<IController*>(this), *this));
	constructing = false;
}

GCommandEditController::GCommandEditController(const GCommandEditController& other)
: FController(other), IPresetStorage(), IKeyboardHook(), Core::WeakGuard(), manager(other.manager),
  values(owned(new UValueContainer)), changed(other.changed)
{
	// Values of its own that report to the copy, with the original's contents; trees, views
	// and the keyboard come from the copy's own createView.
	addValues();
	// Values are paired by tag. The menu value is passed over, as addValues has already filled the
	// copy's own menu.
	for(int32 index = 0; index < values->getValueCount(); index++)
		if(Binding::Value* mine = values->getValueAt(index))
			if(Binding::Value* theirs = other.values->findValue(mine->getTag()))
				if(!castTo<UMenuValue>(mine))
				{
					// The list already has its translated entries from addValues, so only the
					// chosen index is taken over; a full copy is left to the other kinds of value.
					if(auto* list = castTo<Binding::StringListValue>(mine))
						list->setValue(theirs->getValue());
					else
						mine->copyValueFrom(theirs);
				}
	zoneCreator = Core::ReferencePtr<KeyCommandWindowZoneCreator>::adopt(
	    new KeyCommandWindowZoneCreator(static_cast<IController*>(this), *this));
	constructing = false;
}

// The order matters: first the controller is made unreachable for posted jobs, then it is unhooked
// from the outside, and only then are trees, views and values let go.
GCommandEditController::~GCommandEditController()
{
	// From here on every listener, session and posted job finds the controller gone.
	Core::WeakAddressRef::remove(Core::WeakGuard::address());
	installGlobalKeyboardCapture(false);
	// A window destroyed without "Before Close" would leave the hook naming a dead controller.
	if(hookInstalled)
		UController::instance().removeKeyboardHook(this);
	hookInstalled = false;
	// The menus are brought up to date once here, and only if the dialog changed something.
	if(changed && manager)
	{
		manager->updateMenuKeys();
		manager->refillMacroMenus();
	}
	// The preset value was given this controller as its storage, so it is dropped while the
	// controller is still whole.
	presetController = nullptr;
	zoneCreator = nullptr;
	stopEditSessions();
	// Views and tree contexts may outlive the controller: none of them may still call it.
	if(commandTree)
	{
		commandTree->removeClickListener(commandClicks.get());
		commandTree->setFocusHandler(nullptr);
		// The tree's state is stored under the same ID that rebuildCommandTree uses, and only
		// while a view exists.
		if(commandView)
			Command::GCommandUISerializer::serialize(*commandTree, kCommandTreeStorageID, commandTree->getSelectedRow());
	}
	if(macroTree)
	{
		macroTree->removeClickListener(macroClicks.get());
		macroTree->setFocusHandler(nullptr);
		if(macroView)
			Command::GCommandUISerializer::serialize(*macroTree, kMacroTreeStorageID, macroTree->getSelectedRow());
	}
	if(keyboard)
	{
		// The listener is taken off before keyboardChange is reset below, as its pointer is needed
		// to name it.
		keyboard->removeListener(keyboardChange.get());
		keyboard->setCommandTree(nullptr);
	}
	if(keyboardView && keyboardViewListener)
		keyboardView->removeViewListener(keyboardViewListener.get());
	keyboardViewListener.reset();
	keyboardChange.reset();
	keyboard = nullptr;
	keyboardView = nullptr;
	commandSession = nullptr;
	macroSession = nullptr;
	commandView = nullptr;
	macroView = nullptr;
	commandHost = nullptr;
	macroHost = nullptr;
	commandClicks.reset();
	macroClicks.reset();
	commandTree = nullptr;
	macroTree = nullptr;
	values = nullptr;
}

// Ends open text edits in both trees. keyEditActive is cleared first, so it already reads false
// during anything endTextEdit sets off.
void GCommandEditController::stopEditSessions()
{
	if(commandTree)
		commandTree->endTextEdit();
	if(macroTree)
	{
		macroTree->keyEditActive = false;
		macroTree->endTextEdit();
	}
}

// Answers IKeyboardHook here and leaves every other interface to the base. The reference added
// before the pointer is handed out belongs to the caller.
tresult GCommandEditController::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == IKeyboardHook::iid)
	{
		addRef();
		*obj = static_cast<IKeyboardHook*>(this);
		return ResultOk;
	}
	return FController::queryInterface(iid, obj);
}

// ---- values ----

void GCommandEditController::addValues()
{
	using GCommandEditDetail::translated;
	// Each value is registered with this owner, a tag that update switches on, and a name by which
	// getValue finds it.
	FUnknown* owner = self();
	values->addValue(owner, kResetAll, "resetAll");
	values->addValue(owner, kClearAll, "clearAll");
	values->addValue(owner, kShowMacros, "showMacros");
	values->addValue(owner, kShowKeyBoard, "showKeyBoard");
	values->addValue(owner, kNewMacro, "newMacro");
	values->addValue(owner, kRunMacro, "runMacro");
	values->addValue(owner, kDuplicateMacro, "duplicateMacro");
	values->addValue(owner, kDeleteMacro, "deleteMacro");
	values->addValue(owner, kRemoveFromMacro, "removeFromMacro");
	values->addValue(owner, kAddToMacro, "addToMacro");
	values->addValue(owner, kMoveCommandUpInMacro, "moveCommandUpInMacro");
	values->addValue(owner, kMoveCommandDownInMacro, "moveCommandDownInMacro");
	values->addValue(owner, kExpandAll, "expandAll");
	values->addValue(owner, kCollapseAll, "collapseAll");
	values->addValue(owner, kStorageFilter, "storageFilter");
	values->addValue(owner, kStoreAlternateSet, "storeAlternateSet");
	values->addValue(owner, kDeleteAlternateSet, "deleteAlternateSet");
	values->addValue(owner, kLoadAlternateSet, "loadAlternateSet");
	values->addValue(owner, kClearSearch, "clearSearch");
	values->addStringValue(owner, kSearchText, "searchText");
	values->addValue(owner, kSearchKey, "searchKey");
	// Disabled because it only shows the result of a key search and takes no input.
	values->addStringValue(owner, kSearchKeyResult, "searchKeyResult")->setEnabled(false);
	// The position of an entry is the filter's number: Show All is 0 and Show Unassigned is 3.
	// Other methods test for != 0 to see whether a filter is on, so Show All must stay first.
	if(auto* filter = castTo<Binding::StringListValue>(values->addStringListValue(owner, kFilterCommands, "filterCommands")))
		for(const char16* entry : {u"Show All", u"Show Assigned", u"Show Customized", u"Show Unassigned"})
			filter->addString(translated(entry).c_str());
	addAlternateSetMenu();
}

// This first filling is renewed by notify each time the menu is about to pop up.
void GCommandEditController::addAlternateSetMenu()
{
	auto* menuValue = new UMenuValue(nullptr, UMenuValue::kPopupMessages);
	values->insertValue(menuValue, self(), kAltKeyMenu, "kAltKeyMenu");
	fillAlternateSetMenu(menuValue);
}

// Null for an unknown tag and also once the destructor has let the values go, so callers check the
// result.
Binding::Value* GCommandEditController::value(int32 tag) const
{
	return values ? values->findValue(tag) : nullptr;
}

// A missing value reads as 0, the same as one that is switched off.
int32 GCommandEditController::tagValue(int32 tag) const
{
	Binding::Value* found = value(tag);
	return found ? found->getValue() : 0;
}

void GCommandEditController::editValue(int32 tag, int32 newValue)
{
	if(Binding::Value* found = value(tag))
		found->performEdit(newValue);
}

Binding::Value* GCommandEditController::getValue(const char8* name)
{
	return values ? values->getValue(name) : nullptr;
}

// "macroCommands" is the only known flag; without a manager it is false, like any other name.
bool GCommandEditController::getFlag(const char8* name)
{
	if(name && std::strcmp(name, "macroCommands") == 0)
		return manager && manager->areMacrosEnabled();
	return false;
}

// Only "Preset" is known. Its controller is made at the first request and reused after that; the
// returned pointer carries no added reference, as presetController keeps the object.
FUnknown* GCommandEditController::getObject(const char8* name)
{
	if(!name || std::strcmp(name, "Preset") != 0)
		return nullptr;
	if(!presetController)
	{
		FPresetList* list = FPresetPool::instance().getPresetList(u"KeyCommands", 2);
		// The manager is the presets' owner; the dialog makes and applies their data.
		FUnknown* owner = manager ? static_cast<IDependent*>(static_cast<FObject*>(static_cast<CmObject*>(manager))) : nullptr;
		// The value is given the list before the reference obtained from getPresetList is
		// released, so the list is not let go while it is still being handed over.
		auto* presetValue = new UPresetListValue(owner, list, static_cast<IPresetStorage*>(this), 0);
		if(list)
			list->release();
		presetController = owned(new UPresetController(presetValue));
	}
	return static_cast<IController*>(presetController.get());
}

// Used by updateAllCommands to block deleting and duplicating macros from the moment of a change
// until the trees are rebuilt.
void GCommandEditController::enableMacroActions(bool state)
{
	for(int32 tag : {kDeleteMacro, kDuplicateMacro})
		if(Binding::Value* found = value(tag))
			found->setEnabled(state);
}

// ---- value dispatch ----

void GCommandEditController::update(CmObject* changedObject, int32 message)
{
	// Reports that arrive during construction come from the filling of the values, not from the
	// user.
	if(constructing || !values)
		return;
	// A changed macro is no value of the dialog: it may alter what both trees show, so they are
	// rebuilt.
	if(castTo<GMacroCommand>(changedObject))
	{
		updateAllCommands(nullptr);
		return;
	}
	auto* changedValue = castTo<Binding::Value>(changedObject);
	// Values this dialog does not hold are ignored, even if their tag equals one used here.
	if(!changedValue || !values->containsValue(changedValue))
		return;
	// Holds the controller through the whole switch, as an action may lead to its last outside
	// reference being dropped.
	IPtr<GCommandEditController> keep(this);
	// Buttons act when their value becomes non-zero; their return to 0 passes through here without
	// effect.
	const bool on = changedValue->getValue() != 0;
	switch(changedValue->getTag())
	{
	case kResetAll:
		if(on)
			confirmResetAll();
		break;
	case kClearAll:
		if(on)
			confirmClearAll();
		break;
	case kNewMacro:
		if(on)
			newMacro();
		break;
	case kRunMacro:
		if(on)
			runMacro();
		break;
	case kDuplicateMacro:
		if(on)
			duplicateMacro();
		break;
	case kDeleteMacro:
		if(on)
			deleteMacro(false);
		break;
	case kRemoveFromMacro:
		if(on)
			deleteMacro(true);
		break;
	case kAddToMacro:
		if(on)
			addToMacro();
		break;
	// Both directions share one action, and the tag alone says which way the step moves.
	case kMoveCommandUpInMacro:
	case kMoveCommandDownInMacro:
		if(on)
			moveStepInMacro(changedValue->getTag() == kMoveCommandDownInMacro);
		break;
	case kExpandAll:
		if(commandTree)
		{
			// Only the shown categories open; the filter then applies to their rows again.
			const std::vector<TreeView::ColumnCellData>& cells = commandTree->getCells();
			for(uint32 row = 0; row < cells.size(); row++)
				if(cells[row].visible && cells[row].hasChildren && cells[row].expanded == 0)
					commandTree->toggleExpanded(row);
			reapplyFilter();
		}
		break;
	case kCollapseAll:
		if(commandTree)
			commandTree->collapseAll();
		break;
	// The rows depend on this value, so the tree is built anew with its selection kept.
	case kStorageFilter:
		rebuildCommandTree(true);
		break;
	case kStoreAlternateSet:
		if(on)
			storeAlternateSet();
		break;
	case kDeleteAlternateSet:
		if(on)
			deleteAlternateSet();
		break;
	case kClearSearch:
		clearSearch();
		break;
	case kSearchText:
		// Set without its effect: the filter's own change would clear the search first.
		if(Binding::Value* filter = value(kFilterCommands); filter && filter->getValue() != 0)
			filter->setValue(0);
		applySearch();
		break;
	case kSearchKey:
		onSearchKeyChanged();
		break;
	case kFilterCommands:
		if(commandTree)
			applyFilter(changedValue->getValue());
		break;
	case kAltKeyMenu:
		loadAlternateSet();
		break;
	default:
		break;
	}
}

// Marks the dialog as changed and posts a rebuild of the trees. A given command is selected in the
// macro tree afterwards; with null the macro tree keeps the selection it had.
void GCommandEditController::updateAllCommands(GCommand* command)
{
	// The rebuilt tree shows every command.
	if(Binding::Value* filter = value(kFilterCommands); filter && filter->getValue() != 0)
		filter->setValue(0);
	changed = true;
	enableMacroActions(false);
	// The job runs later, so it needs its own reference to the command.
	IPtr<GCommand> target(command);
	// A rebuild removes the tree views, so it is posted instead of being run directly in the
	// notification that asked for it.
	GCommandEditDetail::postWeak(*this, [this, target] {
		IPtr<GCommandEditController> keep(this);
		rebuildCommandTree(true);
		if(tagValue(kShowMacros) != 0)
		{
			// The old selection is kept only without a target, since a target gets selected right
			// after.
			rebuildMacroTree(!target);
			if(target && macroTree)
				macroTree->selectItem({target.get(), nullptr, -1});
		}
		enableMacroActions(true);
	});
}

// ---- window messages ----

int32 GCommandEditController::notify(FMessage* message)
{
	if(!message)
		return 0;
	// The sets may have changed since the last popup, so the menu is filled again. Answers 1 when
	// that was done and -1 when there is no menu value.
	if(message->nameEquals("MenuValueBeforePopup"))
	{
		UMenuValue* menuValue = alternateSetMenu();
		if(!menuValue)
			return -1;
		fillAlternateSetMenu(menuValue);
		return 1;
	}
	if(message->nameEquals("Before Open"))
	{
		beforeOpen();
		return 0;
	}
	if(message->nameEquals("MsgWindowOnActivate"))
	{
		// State 0 means the window is losing activation: a key search must not go on taking keys
		// typed elsewhere.
		if(message->getInt("State") == 0)
			stopKeySearch();
		return 0;
	}
	if(message->nameEquals("Before Close"))
	{
		beforeClose();
		return 1;
	}
	return FController::notify(message);
}

void GCommandEditController::beforeOpen()
{
	IPtr<GCommandEditController> keep(this);
	GCommand* remembered = GCommandManager::getLastCommand();
	// The last command is selected again only when no row is filtered out. Collapsing comes first,
	// so that it cannot close the category around the fresh selection.
	if(remembered && !remembered->getName().isEmpty() && commandTree && GCommandEditDetail::showsEveryRow(*commandTree))
	{
		commandTree->collapseAll();
		commandTree->selectCommand(*remembered);
	}
	if(FDefaults* settings = FGlobalDefaultPool::instance().getDefaults(kSettingsGroup, 0, true))
	{
		int32 stored = 0;
		// A setting that was never stored leaves its value as it is.
		if(settings->getInt("ShowMacros", stored))
			editValue(kShowMacros, stored);
		if(settings->getInt("ShowKeyboard", stored))
			editValue(kShowKeyBoard, stored);
	}
	attachWindowZones();
	// A second "Before Open" must not add the hook twice.
	if(!hookInstalled)
	{
		UController::instance().addKeyboardHook(this);
		hookInstalled = true;
	}
}

// The selection and settings are stored first, before clearing the search and showing all commands
// can alter the tree.
void GCommandEditController::beforeClose()
{
	IPtr<GCommandEditController> keep(this);
	if(GCommand* selected = getSelectedCommand())
		GCommandManager::setLastCommand(selected);
	if(FDefaults* settings = FGlobalDefaultPool::instance().getDefaults(kSettingsGroup, 0, true))
	{
		settings->setInt("ShowMacros", tagValue(kShowMacros));
		settings->setInt("ShowKeyboard", tagValue(kShowKeyBoard));
	}
	stopKeySearch();
	clearSearch();
	if(commandTree)
		commandTree->showAllCommands();
	if(keyboard)
		keyboard->removeListener(keyboardChange.get());
	if(keyboardView && keyboardViewListener)
		keyboardView->removeViewListener(keyboardViewListener.get());
	detachWindowZones();
	if(hookInstalled)
		UController::instance().removeKeyboardHook(this);
	// Tells the destructor that the hook is already gone, so that it is not removed a second time.
	hookInstalled = false;
}

// The window is looked up by its controller each time and not kept, so callers must allow for
// null. The lookup takes a non-const pointer, hence the cast.
UWindow* GCommandEditController::findWindow() const
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop ? desktop->findWindowByController(const_cast<GCommandEditController*>(this)) : nullptr;
}

void GCommandEditController::attachWindowZones()
{
	UWindow* window = findWindow();
	if(!window || !zoneCreator)
		return;
	// Keeps the window alive through the calls below.
	IPtr<UWindow> keep(window);
	// The same name is used for the view, for describing the zones and for unregistering in
	// detachWindowZones; all of them have to match.
	window->setUIViewName("keycommand-dialog");
	KeyCommandWindowZoneCreator::describeZones("keycommand-dialog");
	zoneCreator->attach(window);
	if(commandView)
		window->setFocusView(commandView);
	IPtr<FAttributes> none = owned(new FAttributes);
	WindowZones::UViewCreator::restoreState(window, *none);
}

void GCommandEditController::detachWindowZones()
{
	UWindow* window = findWindow();
	if(!window)
		return;
	IPtr<UWindow> keep(window);
	// The zones are stored and detached while the window is still registered; unregistering comes
	// last.
	WindowZones::UViewCreator::storeAndDetach(window);
	WindowZones::UViewCreator::unregisterWindow("keycommand-dialog");
}

// ---- presets ----

bool GCommandEditController::writeKeyCommands(FAttributes& target)
{
	if(!manager)
		return false;
	// Only storage filter 1 limits the preset to marked rows. Otherwise, or without a tree, the
	// manager writes everything.
	if(!commandTree || tagValue(kStorageFilter) != 1)
	{
		manager->writeAttributes(target);
		return true;
	}
	std::vector<GCommand*> macros;
	FAttributes* category = nullptr;
	String lastCategory;
	bool any = false;
	const std::vector<TreeView::ColumnCellData>& cells = commandTree->getCells();
	for(uint32 row = 0; row < cells.size(); row++)
	{
		GCommand* command = cells[row].marked ? commandTree->getCommandAt(row) : nullptr;
		if(!command)
			continue;
		// A new group starts whenever the category differs from that of the previous marked row,
		// so marked rows A, A, B give two groups, A with two commands and B with one. This relies
		// on the tree listing the commands of a category together.
		if(!any || command->getCategory().compare(lastCategory) != 0)
		{
			// The finished group is handed to the target before the next one is begun; the last
			// has no successor and is added after the loop.
			if(category)
				target.addToSubList("Categories", category);
			category = new FAttributes;
			category->setString8("Name", command->getCategory().text8());
			lastCategory = command->getCategory();
		}
		any = true;
		auto* entry = new FAttributes;
		// An entry added to the list passes to it; one the manager refused, as for a command
		// without a name, is still owned here and has to be released.
		if(manager->writeCommand(*entry, *command))
			category->addToSubList("Commands", entry);
		else
			entry->release();
		// A macro is noted twice: its keys go into the categories like those of any command, its
		// steps into the macro list below.
		if(command->isMacro())
			macros.push_back(command);
	}
	// With no marked row no category was made, so there is nothing to add and the preset is
	// refused.
	if(!any)
		return false;
	target.addToSubList("Categories", category);
	manager->writeMacros(target, macros);
	return true;
}

// The caller receives the new attributes with their reference; null means there was nothing to
// store.
FObject* GCommandEditController::createPresetData(FUnknown*)
{
	auto* attributes = new FAttributes;
	if(writeKeyCommands(*attributes))
		return attributes;
	attributes->release();
	return nullptr;
}

bool GCommandEditController::applyPresetData(FUnknown*, FObject* data)
{
	auto* attributes = castTo<FAttributes>(static_cast<CmObject*>(data));
	if(attributes && manager)
	{
		IPtr<GCommandEditController> keep(this);
		manager->readAttributes(*attributes);
		// The assignments were replaced as a whole, so there is no single command to select.
		updateAllCommands(nullptr);
		clearSearch();
	}
	return false;
}

// ---- views ----

UView* GCommandEditController::createView(FViewNode* node, UIDescription*)
{
	// A node without a name, or with one not known here, gets null.
	const char8* name = node ? node->getName() : nullptr;
	if(!name)
		return nullptr;
	const bool commands = std::strcmp(name, "commandTree") == 0;
	if(commands || std::strcmp(name, "macroView") == 0)
	{
		// The host follows all four edges of its parent and stays in place for good; the tree view
		// is built inside it, so a rebuild can swap the tree without touching the surrounding
		// layout. It has to be stored before the build, which fills it.
		auto* host = new UView(node->getRect(), nullptr);
		host->setAttachFlags(UView::kAttachLeft | UView::kAttachTop | UView::kAttachRight | UView::kAttachBottom);
		(commands ? commandHost : macroHost) = IPtr<UView>(host);
		// A first build has no scroll position to return to, which -1 stands for.
		if(commands)
			buildCommandTreeView();
		else
			buildMacroTreeView(-1, -1);
		return host;
	}
	if(std::strcmp(name, "qwertyView") == 0)
		return createKeyboardView();
	return nullptr;
}

void GCommandEditController::rebuildCommandTree(bool keepSelection)
{
	// Before createView has run there is nothing to rebuild.
	if(!commandTree || !commandView || !commandHost)
		return;
	IPtr<GCommandEditController> keep(this);
	// The state has to be stored while the old view still exists; a row of -1 stands for no
	// selection.
	Command::GCommandUISerializer::serialize(*commandTree, kCommandTreeStorageID,
	                                         keepSelection ? commandTree->getSelectedRow() : -1);
	// View and session are let go before the host is emptied, so nothing reaches a removed view
	// through these fields.
	commandView = nullptr;
	commandSession = nullptr;
	commandHost->removeAllViews();
	buildCommandTreeView();
}

void GCommandEditController::rebuildMacroTree(bool keepSelection)
{
	if(!macroTree || !macroView || !macroHost)
		return;
	IPtr<GCommandEditController> keep(this);
	Command::GCommandUISerializer::serialize(*macroTree, kMacroTreeStorageID, keepSelection ? macroTree->getSelectedRow() : -1);
	// Both stay -1 when the tree has no scroll view around it. Otherwise the positions are read
	// now, as they vanish with the old view, and passed to the new one.
	int32 horizontal = -1;
	int32 vertical = -1;
	if(auto* scroll = castTo<UScrollView>(macroView->findParentScrollView(3)))
	{
		horizontal = scroll->getHScrollPosition();
		vertical = scroll->getVScrollPosition();
	}
	macroView = nullptr;
	macroSession = nullptr;
	macroHost->removeAllViews();
	buildMacroTreeView(horizontal, vertical);
}

// The tree is still held by the controller; the pointer carries no reference of its own.
GCommandEditTreeContext* GCommandEditController::getCommandTree() const
{
	return commandTree.get();
}

Macros::GCommandMacroTreeContext* GCommandEditController::getMacroTree() const
{
	return macroTree.get();
}

GCommand* GCommandEditController::getSelectedCommand() const
{
	return commandTree ? commandTree->getSelectedCommand() : nullptr;
}

GMacroCommand* GCommandEditController::getSelectedMacro() const
{
	if(!macroTree)
		return nullptr;
	const Macros::MacroSelection selection = macroTree->getSelection();
	// A selection with a parent is a step inside a macro, so it does not count, even if that step
	// is itself a macro. Null also when the selected object is no macro.
	return selection.parent ? nullptr : castTo<GMacroCommand>(selection.object);
}

} // namespace Quillmark
