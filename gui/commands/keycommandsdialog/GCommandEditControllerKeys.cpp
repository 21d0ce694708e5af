// The command side of the Key Commands dialog: the command tree and its view, key edits in the
// key column, assigning, removing and resetting keys, the filters and the text search, and the
// search by a pressed key with the process-wide keyboard capture and the on-screen keyboard.

#include "gui/commands/keycommandsdialog/GCommandEditController.h"

#include "base/values/Value.h"
#include "core/AlertDialog.h"
#include "gui/commands/GCommandManager.h"
#include "gui/commands/keycommandsdialog/GCommandEditControllerDetail.h"
#include "gui/commands/keycommandsdialog/GCommandEditTreeContext.h"
#include "gui/commands/keycommandsdialog/GCommandMacroTreeContext.h"
#include "gui/commands/keycommandsdialog/GCommandUISerializer.h"
#include "gui/controls/UValueContainer.h"
#include "gui/lists/tree/View.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindowPeer.h"

#include <algorithm>

namespace Quillmark {

namespace GCommandEditDetail {

constexpr uint64 kScrollViewStyle = 0x10882;
constexpr int32 kScrollViewFlags = 16;
constexpr int32 kEditFontSize = 12;
// How many rows the page actions 7 and 8 of performFocusAction move the focus at once.
constexpr int32 kPageRows = 10;

bool isModifierKey(const UKeyCode& key)
{
	return key.character == 0 && (key.virtualKey == UKeyCode::kShiftKey || key.virtualKey == UKeyCode::kCommandKey ||
	                              key.virtualKey == UKeyCode::kOptionKey || key.virtualKey == UKeyCode::kSuperKey);
}

std::u16string displayText(const UKeyCode& key, bool modifiersOnly)
{
	return wide(key.makeDisplayString(true, modifiersOnly));
}

// The font that the key column's text edit is given.
GTK::Font editFont()
{
	return GTK::Font(u"Sans", 0, 0, float(kEditFontSize), 1.f);
}

// The scroll view fills the host and is attached to all its four edges, so it follows the host's
// size. Of the tree's own frame only the width is changed here.
void wrapInScrollView(UView& host, TreeView::View& view)
{
	const Rect frame(0, 0, host.getFrameRect().getWidth(), host.getFrameRect().getHeight());
	auto* scroll = new UScrollView(frame, &view, kScrollViewStyle, kScrollViewFlags);
	// The caller goes on holding its own reference to the view, so one more is taken for the
	// scroll view.
	view.addRef();
	scroll->setAttachFlags(UView::kAttachLeft | UView::kAttachTop | UView::kAttachRight | UView::kAttachBottom);
	Rect tree = view.getFrameRect();
	// The client width can be less than the frame's, so the tree is fitted to what the scroll view
	// leaves for its content.
	tree.right = tree.left + scroll->getClientRect().getWidth();
	view.setFrameRect(tree);
	host.addView(scroll);
}

// A null view, a view outside a window and a window without a scheme all end at the current
// scheme, so a tree can be built before its host is in a window.
UScheme* schemeOf(UView* view)
{
	UScheme* scheme = nullptr;
	if(UWindow* window = view ? view->getWindow() : nullptr)
		scheme = window->getScheme();
	return scheme ? scheme : UScheme::getCurrent(nullptr);
}

} // namespace GCommandEditDetail

using namespace GCommandEditDetail;

// ---- the listeners' shared focus answers ----

bool GCommandEditDetail::TreeSessionListener::canFocusRow(TreeView::ITreeContextListener*, uint32 row)
{
	TreeView::ColumnTreeContext* context = tree();
	const TreeView::ColumnCellData* cell = context ? context->getCell(row) : nullptr;
	// Rows that a filter or the text search has hidden can't take the focus, and once the
	// controller is gone no row can.
	return cell && cell->visible;
}

// Action 3 is offered at all times, 7 only with a row above the focus row and 8 only with one
// below. In a tree of 5 rows, row 0 gives 3 and 8, row 2 gives 3, 7 and 8, and row 4 gives 3 and
// 7.
Structures::UInt32List GCommandEditDetail::TreeSessionListener::getExtraFocusActions(TreeView::ITreeContextListener*)
{
	Structures::UInt32List actions{3};
	TreeView::ColumnTreeContext* context = tree();
	if(!context || focusRow == TreeView::ColumnTreeContext::kNoRow)
		return actions;
	if(focusRow > 0)
		actions.push_back(7);
	if(focusRow + 1 < context->getCellCount())
		actions.push_back(8);
	return actions;
}

int32 GCommandEditDetail::TreeSessionListener::performFocusAction(int32 action, int32)
{
	TreeView::ColumnTreeContext* context = tree();
	// focusRow is only a remembered number and the tree may have fewer rows by now, so it is
	// checked against the count. The check also proves that there is at least one row, which the
	// subtraction for last below relies on. The result 1 means not done, 0 means done.
	if(!context || focusRow == TreeView::ColumnTreeContext::kNoRow || focusRow >= context->getCellCount())
		return 1;
	switch(action)
	{
	case 3:
		context->activateCell(focusRow, 0);
		return 0;
	case 7:
	case 8:
	{
		const uint32 last = context->getCellCount() - 1;
		// Both ends are clamped, and the upward case compares before it subtracts because rows are
		// unsigned. With 25 rows, action 7 goes from row 12 to 2 and from row 7 to 0; action 8
		// goes from row 5 to 15 and from row 20 to 24, not 30.
		const uint32 target = action == 7 ? (focusRow > uint32(kPageRows) ? focusRow - kPageRows : 0)
		                                  : std::min(last, focusRow + uint32(kPageRows));
		context->setFocusRow(target, true);
		return 0;
	}
	default:
		return 1;
	}
}

// ---- the command tree's listener ----

TreeView::ColumnTreeContext* GCommandEditController::CommandTreeSessionListener::tree() const
{
	GCommandEditController* controller = owner.get();
	return controller ? controller->getCommandTree() : nullptr;
}

// Handles a key pressed in the open key edit: it shows the key on the on-screen keyboard and in
// the edit, assigns it to the selected command and closes the edit. False means that the key was
// not taken.
bool GCommandEditController::CommandTreeSessionListener::onKey(TreeView::ITextEditAccessor* session, const UKeyCode& key)
{
	GCommandEditController* controller = owner.get();
	// A key that the stored forms would bring back as another is not taken: the edit stays open.
	if(!controller || !isKeyCommandAllowed(key) || !GKeyCommand::isKeptByText(key))
		return false;
	// Assigning may ask a question, and the dialog can close while it is up. Without this
	// reference the controller could be gone when the call returns.
	IPtr<GCommandEditController> keep(controller);
	typedKey = key;
	if(UQwertyViewController* keyboard = controller->getKeyboard())
		keyboard->onKeyDown(key);
	GCommandEditTreeContext* commands = controller->getCommandTree();
	std::u16string text = displayText(key);
	// When a key is added, the edit shows the present keys with the new one after them: with "A"
	// assigned and B pressed it reads "A; B". Otherwise the new key stands alone.
	if(commands && commands->addingKey)
		text = controller->getSelectedKeyText() + u"; " + text;
	if(session)
		session->setText(text.c_str(), int64(text.size()), false);
	// The result is not needed: on a refusal or a cancelled question assignKeyToSelection itself
	// puts the row's stored keys back, and the edit ends either way.
	controller->assignKeyToSelection(key, false);
	// The tree is fetched again because it may have been rebuilt or dropped while the question was
	// up.
	if(GCommandEditTreeContext* after = controller->getCommandTree())
		after->endTextEdit();
	return true;
}

// The counterpart of the onKeyDown call in onKey: it tells the on-screen keyboard that the key was
// let go.
bool GCommandEditController::CommandTreeSessionListener::onPassOnKey(TreeView::ITextEditAccessor*,
                                                                     const UI::Platform::KeyCode& key)
{
	if(GCommandEditController* controller = owner.get())
		if(UQwertyViewController* keyboard = controller->getKeyboard())
			keyboard->onKeyUp(UKeyCode(key.character, key.virtualKey, key.modifiers));
	return true;
}

void GCommandEditController::CommandTreeSessionListener::focusChanged(TreeView::ITreeContextListener*, bool focused)
{
	GCommandEditController* controller = owner.get();
	GCommandEditTreeContext* commands = controller ? controller->getCommandTree() : nullptr;
	if(commands && focused && commands->getSelectedRow() < 0)
		commands->clearCellMarks();
}

void GCommandEditController::CommandTreeSessionListener::focusRowChanged(TreeView::ITreeContextListener*, uint32 row,
                                                                         bool focused)
{
	GCommandEditController* controller = owner.get();
	GCommandEditTreeContext* commands = controller ? controller->getCommandTree() : nullptr;
	if(!commands || !focused)
		return;
	focusRow = row;
	// Without check boxes the row marks just follow the focus, so the old ones go. With check
	// boxes they are the user's choice of commands to store and must outlast a move of the focus.
	if(!commands->withCheckBoxes)
		commands->clearCellMarks();
	commands->setSelectedRow(row, false, commands->withCheckBoxes);
	controller->scrollRowIntoView(commands, row);
}

// ---- building the tree ----

void GCommandEditController::buildCommandTreeView()
{
	if(!commandHost)
		return;
	if(commandTree)
	{
		// The old tree holds a plain pointer to the click listener, which is destroyed when
		// commandClicks is replaced below. It must be taken off first, as others may still keep
		// the old tree alive.
		commandTree->removeClickListener(commandClicks.get());
		commandTree->setFocusHandler(nullptr);
	}
	commandTree = Core::ReferencePtr<GCommandEditTreeContext>::adopt(new GCommandEditTreeContext(manager));
	// The check boxes are decided before the view is made; a change of the storage filter reaches
	// the tree when this method builds it anew.
	commandTree->withCheckBoxes = tagValue(kStorageFilter) != 0;
	commandSession = Core::ReferencePtr<CommandTreeSessionListener>::adopt(new CommandTreeSessionListener(*this));
	commandTree->setFocusHandler(commandSession.get());
	commandClicks = std::make_unique<ClickListener>(*this, false);
	commandTree->addClickListener(commandClicks.get());
	const Rect frame(0, 0, commandHost->getFrameRect().getWidth(), commandHost->getFrameRect().getHeight());
	commandView = owned(TreeView::View::create(frame, commandTree.get()));
	commandView->setAttachFlags(UView::kAttachLeft | UView::kAttachRight);
	// The host's scheme is made current for the rest of this method, so the stored tree state is
	// restored and the scroll view built under it.
	UScheme::ScopedCurrent scheme(schemeOf(commandHost));
	int selected = -1;
	Command::GCommandUISerializer::deserialize(*commandTree, kCommandTreeStorageID, selected);
	wrapInScrollView(*commandHost, *commandView);
	// A negative number means that no row was stored as selected; the new tree then starts without
	// a selection.
	if(selected >= 0)
		commandTree->setSelectedRow(uint32(selected), true, false);
	// The keyboard must not go on working with the replaced tree. If the keyboard is created
	// later, createKeyboardView hands it the tree instead.
	if(keyboard)
		keyboard->setCommandTree(commandTree.get());
}

void GCommandEditController::scrollRowIntoView(TreeView::ColumnTreeContext* tree, uint32 row)
{
	if(tree)
		tree->scrollToRow(row);
}

// ---- the key rule ----

bool GCommandEditController::isKeyCommandAllowed(const UKeyCode& key)
{
	// A modifier on its own is refused first. Of the remaining keys only virtual key 40 and the
	// modifier keys that come with a character depend on modifiers: 40 with modifiers 0 is
	// refused, 40 with any modifier is allowed, and a key with virtualKey 0 is allowed as it is.
	if(isModifierKey(key))
		return false;
	const uint8 virtualKey = key.virtualKey;
	if(virtualKey == 0 || virtualKey < 40 || virtualKey > UKeyCode::kSuperKey)
		return true;
	if(virtualKey == 40 || virtualKey == UKeyCode::kShiftKey || virtualKey == UKeyCode::kCommandKey ||
	   virtualKey == UKeyCode::kOptionKey || virtualKey == UKeyCode::kSuperKey)
		return key.modifiers != 0;
	return true;
}

// ---- clicks and key edits ----

void GCommandEditController::onCommandCellClick(const TreeView::ColumnCellClickEvent& event)
{
	if(!commandTree || !manager)
		return;
	// The click can lead to a question during which the dialog closes, so the controller keeps
	// itself alive until the end.
	IPtr<GCommandEditController> keep(this);
	if(event.columnType == TreeView::Column::kTextColumn)
	{
		// Text column 1 shows the keys. The flag that takes away the row's icons also locks this
		// edit.
		if(event.column == 1 && (manager->getFlags() & GCommandManager::kNoRowActions) == 0)
			openCommandKeyTextEdit(uint32(event.row), false);
		return;
	}
	if(event.columnType != TreeView::Column::kIconColumn)
		return;
	// The icons work on the selected command, while the text edits are opened on the row of the
	// event.
	GCommand* command = getSelectedCommand();
	if(!command)
		return;
	IPtr<GCommand> held(command);
	std::vector<GKeyCommand*> keys;
	manager->collectKeys(command->getCategory().text8(), command->getName().text8(), keys);
	// Icon 0 removes the keys, 1 restores the defaults and 2 adds a key. Each condition is checked
	// again here, so a click on an icon with nothing to do has no effect.
	switch(event.column)
	{
	case 0:
		if(!keys.empty())
			confirmRemoveKeys(command, true);
		break;
	case 1:
		if(differsFromDefault(command, keys))
			resetToDefaultKeys();
		break;
	case 2:
		if(!keys.empty() && (manager->getFlags() & GCommandManager::kAdditionalKeysOption) != 0)
			openCommandKeyTextEdit(uint32(event.row), true);
		break;
	default:
		break;
	}
}

void GCommandEditController::openCommandKeyTextEdit(uint32 row, bool append)
{
	if(!commandTree)
		return;
	const int32 height = commandTree->getRowHeight(row);
	const Rect column = commandTree->getColumnRect(row, TreeView::Column::kTextColumn, 1, height);
	const int32 indent = commandTree->getCellIndent(row);
	// Both edges move by the indent, so the edit keeps the column's width: a column from 200 to
	// 300 with indent 16 gives 216 to 316.
	const Rect rect(column.left + indent, column.top, column.right + indent, column.bottom);
	// Set before the edit opens: onKey reads it for the text to show, and assignKeyToSelection
	// reads it to decide whether the present key is replaced.
	commandTree->addingKey = append;
	const TreeView::ColumnCellData* cell = commandTree->getCell(row);
	std::u16string initial = cell && cell->texts.size() > 1 ? cell->texts[1].first : std::u16string();
	if(append)
		initial += u"; ";
	TreeView::TextEditSession session;
	session.row = row;
	session.rect = rect;
	// The session only points into initial, which therefore has to live until beginTextEdit has
	// returned.
	session.text = initial.c_str();
	session.textLength = int64(initial.size());
	session.font = editFont();
	session.listener = Core::ReferencePtr<TreeView::ITextEditSessionListener>(commandSession.get());
	commandTree->beginTextEdit(session);
}

// ---- assigning ----

bool GCommandEditController::assignKeyToSelection(const UKeyCode& key, bool toMacro)
{
	// The order matters: refuse unusable keys, ask if another command has the key, free it there,
	// drop the target's own key if it is being replaced, and only then assign. Up to the answer
	// nothing is changed in the manager, so cancelling leaves all keys as they were.
	if(!manager)
		return false;
	IPtr<GCommandEditController> keep(this);
	GCommand* target = toMacro ? static_cast<GCommand*>(getSelectedMacro()) : getSelectedCommand();
	if(!target)
		return false;
	// The target is used again after the question, in which it could have been deleted, for
	// example as a macro.
	IPtr<GCommand> held(target);
	auto refreshSelectedRow = [this] {
		if(commandTree && commandTree->getSelectedRow() >= 0)
			updateCommandCellData(uint32(commandTree->getSelectedRow()));
	};
	const std::u16string keyText = displayText(key);
	// Refused before the question and before the target's own key goes, which the manager's
	// refusal would come too late for.
	if(keyText.empty() || !GKeyCommand::isKeptByText(key))
	{
		refreshSelectedRow();
		return false;
	}
	GKeyCommand* existing = manager->findKeyCommand(key);
	// A key command whose command the manager doesn't know gives no owner, so no question is
	// asked.
	GCommand* owner = existing ? manager->findCommand(existing->getCategory().text8(), existing->getName().text8()) : nullptr;
	if(owner)
	{
		IPtr<GCommand> heldOwner(owner);
		std::u16string category = wide(owner->getCategory());
		// The category's title is shown when the manager has a record for it, else its plain name.
		if(GCommandCategory* record = manager->findCategory(owner->getCategory().text8()))
			category = wide(record->getTitle());
		category = translated(category.c_str());
		std::u16string text = translated(
		    u"\"%s\" is already used as key command by \"%s->%s\".\nDo you want to reassign this existing key command?");
		// Each part replaces the first "%s" still left, so the parts must stand in the order of
		// the text. F5, Edit and Copy give "F5" is already used by "Edit->Copy".
		for(const std::u16string& part : {keyText, category, wide(owner->getTitle())})
			if(size_t at = text.find(u"%s"); at != std::u16string::npos)
				text.replace(at, 2, part);
		const int32 answer = Alert::show(Alert::kCritical, text.c_str(), translated(u"Assign").c_str(),
		                                 translated(u"Cancel").c_str());
		// The question ran a loop in which the dialog may have closed.
		if(answer != 1)
		{
			refreshSelectedRow();
			return false;
		}
		std::vector<GKeyCommand*> ownerKeys;
		manager->collectKeys(owner->getCategory().text8(), owner->getName().text8(), ownerKeys);
		// Unassigning can release the key commands, so they are held while the list is walked.
		// Only the entry with the pressed key goes; the owner keeps its other keys.
		std::vector<IPtr<GKeyCommand>> heldKeys(ownerKeys.begin(), ownerKeys.end());
		for(const IPtr<GKeyCommand>& keyCommand : heldKeys)
			if(keyCommand->getKey() == key)
				manager->unassignKey(key);
		if(tagValue(kShowMacros) != 0 && owner->isMacro())
			updateCommandInMacros(owner);
		else if(commandTree)
			updateCommandCellData(commandTree->findRow(owner));
	}
	std::vector<GKeyCommand*> keys;
	manager->collectKeys(target->getCategory().text8(), target->getName().text8(), keys);
	// A macro's key edit never adds a key: only command key edits set the append flag.
	const bool appending = !toMacro && commandTree && commandTree->addingKey;
	// Only a single key is replaced. With B pressed, {A} becomes {B}, while {A, C} becomes {A, C,
	// B}, and in append mode {A} becomes {A, B}.
	if(!appending && keys.size() == 1)
		manager->unassignKey(UKeyCode(keys.front()->getKey()));
	manager->assignKey(target->getCategory().text8(), target->getName().text8(), key);
	changed = true;
	if(toMacro)
		updateSelectedMacro();
	else
	{
		refreshSelectedRow();
		if(tagValue(kShowMacros) != 0)
			updateCommandInMacros(target);
	}
	return true;
}

// ---- removing and resetting ----

void GCommandEditController::confirmRemoveKeys(GCommand* command, bool ask)
{
	if(!command || !manager)
		return;
	IPtr<GCommandEditController> keep(this);
	IPtr<GCommand> held(command);
	std::vector<GKeyCommand*> keys;
	manager->collectKeys(command->getCategory().text8(), command->getName().text8(), keys);
	if(keys.empty())
		return;
	std::vector<IPtr<GKeyCommand>> heldKeys(keys.begin(), keys.end());
	if(ask)
	{
		std::u16string text = translated(u"Do you want to remove this key command\n\"%s\" ?");
		if(size_t at = text.find(u"%s"); at != std::u16string::npos)
			text.replace(at, 2, joinKeyTexts(command));
		if(Alert::show(Alert::kWarning, text.c_str(), translated(u"Remove").c_str(), translated(u"Cancel").c_str()) != 1)
			return;
	}
	// The keys are collected anew, as they may have changed while the question was up; the first
	// list served only to see whether there was anything to ask about.
	std::vector<GKeyCommand*> still;
	manager->collectKeys(command->getCategory().text8(), command->getName().text8(), still);
	removeKeys(command, still);
}

void GCommandEditController::removeKeys(GCommand* command, const std::vector<GKeyCommand*>& keyCommands)
{
	if(!manager || !command)
		return;
	// The codes are copied before the first removal, because unassignKey can destroy the key
	// commands the caller's pointers refer to. Null entries are skipped.
	std::vector<UKeyCode> keys;
	for(GKeyCommand* keyCommand : keyCommands)
		if(keyCommand)
			keys.push_back(keyCommand->getKey());
	for(const UKeyCode& key : keys)
		manager->unassignKey(key);
	changed = true;
	if(commandTree)
		updateCommandCellData(commandTree->findCommandRow(command->getCategory(), command->getName()));
	if(tagValue(kShowMacros) != 0)
		updateCommandInMacros(command);
}

void GCommandEditController::removeKeyCommand(GKeyCommand* keyCommand)
{
	if(!manager || !keyCommand)
		return;
	IPtr<GKeyCommand> held(keyCommand);
	// The owner is looked up before the removal and held, as its rows are still to be refreshed
	// afterwards. Without an owner there is no row to refresh.
	GCommand* owner = manager->findCommand(keyCommand->getCategory().text8(), keyCommand->getName().text8());
	IPtr<GCommand> heldOwner(owner);
	manager->removeKeyCommand(keyCommand);
	changed = true;
	if(!owner)
		return;
	if(commandTree)
		updateCommandCellData(commandTree->findCommandRow(owner->getCategory(), owner->getName()));
	if(tagValue(kShowMacros) != 0)
		updateCommandInMacros(owner);
}

bool GCommandEditController::differsFromDefault(GCommand* command, const std::vector<GKeyCommand*>& keyCommands) const
{
	if(!command)
		return false;
	// Without default keys, any assigned key is a difference; with defaults, having no key is one.
	// Otherwise the first key is compared with the first default: default {A} with key {B}
	// differs, with key {A} it does not.
	const std::vector<UKeyCode>& defaults = command->getKeys();
	if(defaults.empty())
		return !keyCommands.empty();
	if(keyCommands.empty())
		return true;
	if(GKeyCommand* first = keyCommands.front())
		return first->getKey() != defaults.front();
	return true;
}

// Restores the selected command's default keys without asking. Its present keys go first, then
// each default is taken from whichever command holds it and assigned here.
void GCommandEditController::resetToDefaultKeys()
{
	GCommand* command = getSelectedCommand();
	if(!command || !manager)
		return;
	IPtr<GCommand> held(command);
	// The names are copied so that the pointers passed to the manager stay valid through all the
	// removals and assignments.
	const std::string category = command->getCategory().text8();
	const std::string name = command->getName().text8();
	manager->removeKeysOf(category.c_str(), name.c_str());
	const std::vector<UKeyCode> defaults = command->getKeys();
	for(const UKeyCode& key : defaults)
	{
		// removeKeyCommand also refreshes the rows of the command that loses the key, so no row
		// goes on showing a key that has moved.
		if(GKeyCommand* other = manager->findKeyCommand(key))
			removeKeyCommand(other);
		manager->assignKey(category.c_str(), name.c_str(), key);
	}
	changed = true;
	if(commandTree && commandTree->getSelectedRow() >= 0)
		updateCommandCellData(uint32(commandTree->getSelectedRow()));
	if(tagValue(kShowMacros) != 0)
		updateCommandInMacros(command);
}

void GCommandEditController::confirmResetAll()
{
	IPtr<GCommandEditController> keep(this);
	if(Alert::show(Alert::kWarning, translated(u"Do you want to reset all key commands?").c_str(),
	               translated(u"Reset All").c_str(), translated(u"Cancel").c_str()) != 1 ||
	   !manager)
		return;
	manager->resetToDefaultKeys();
	updateAllCommands(nullptr);
	clearSearch();
}

void GCommandEditController::confirmClearAll()
{
	IPtr<GCommandEditController> keep(this);
	if(Alert::show(Alert::kWarning, translated(u"Do you want to clear all key commands?").c_str(),
	               translated(u"Clear All").c_str(), translated(u"Cancel").c_str()) != 1 ||
	   !manager)
		return;
	manager->clearKeyCommands();
	updateAllCommands(nullptr);
	clearSearch();
}

// ---- rows ----

std::u16string GCommandEditController::joinKeyTexts(GCommand* command) const
{
	std::u16string text;
	if(!command || !manager)
		return text;
	std::vector<GKeyCommand*> keys;
	manager->collectKeys(command->getCategory().text8(), command->getName().text8(), keys);
	for(GKeyCommand* keyCommand : keys)
	{
		// The separator goes between keys only, so one key gives "A" and two give "A; B". The key
		// edit uses the same "; " when it adds a key.
		if(!text.empty())
			text += u"; ";
		text += displayText(keyCommand->getKey());
	}
	return text;
}

std::u16string GCommandEditController::getSelectedKeyText() const
{
	return joinKeyTexts(getSelectedCommand());
}

void GCommandEditController::updateCommandCellData(uint32 row)
{
	// The one place that refreshes a command's row from the manager. kNoRow and rows that stand
	// for no command are ignored, so callers may pass the result of a row search unchecked.
	GCommand* command = commandTree && row != TreeView::ColumnTreeContext::kNoRow ? commandTree->getCommandAt(row) : nullptr;
	if(!command || !manager)
		return;
	std::vector<GKeyCommand*> keys;
	manager->collectKeys(command->getCategory().text8(), command->getName().text8(), keys);
	const bool differs = differsFromDefault(command, keys);
	const std::u16string name = GCommandEditTreeContext::getRowText(command).value_or(std::u16string());
	const std::u16string keyText = joinKeyTexts(command);
	const bool withActions = (manager->getFlags() & GCommandManager::kNoRowActions) == 0;
	GCommandEditTreeContext* tree = commandTree.get();
	commandTree->modifyCell(row, [&](TreeView::ColumnCellData& cell) {
		// The two states match the conditions in onCommandCellClick: having keys decides on
		// removing and adding, differing from the defaults decides on the reset.
		if(withActions)
			tree->setRowActions(cell, !keys.empty(), differs);
		// The name and key columns are both written below, so the cell must have two texts even if
		// it had fewer. Text 1 is what openCommandKeyTextEdit starts from.
		cell.texts.resize(2);
		cell.texts[0] = {name, name};
		cell.texts[1] = {keyText, keyText};
	});
	changed = true;
}

// ---- filters and the text search ----

void GCommandEditController::applyFilter(int32 filter)
{
	if(!commandTree)
		return;
	// Clearing comes first because it collapses the tree and applies an empty text; done
	// afterwards, it would act on the rows the filter had just chosen. An unknown filter number
	// does nothing beyond this.
	clearSearch();
	switch(filter)
	{
	case 0:
		commandTree->showAllCommands();
		break;
	case 1:
		commandTree->showUsedCommands();
		break;
	case 2:
		commandTree->showCustomizedCommands();
		break;
	case 3:
		commandTree->showUnusedCommands();
		break;
	default:
		break;
	}
}

void GCommandEditController::resetFilter()
{
	// Filter 0 shows all commands. The value is edited only when it differs, so that nothing is
	// triggered for a filter that is already off.
	if(tagValue(kFilterCommands) != 0)
		editValue(kFilterCommands, 0);
}

void GCommandEditController::reapplyFilter()
{
	if(commandTree)
		applyFilter(tagValue(kFilterCommands));
}

bool GCommandEditController::hasVisibleCommands() const
{
	if(!commandTree)
		return false;
	const std::vector<TreeView::ColumnCellData>& cells = commandTree->getCells();
	// A visible row without a command doesn't count, so a tree that shows nothing but such rows
	// has no visible commands.
	for(uint32 row = 0; row < cells.size(); row++)
		if(cells[row].visible && commandTree->getCommandAt(row))
			return true;
	return false;
}

void GCommandEditController::applySearch()
{
	Binding::Value* search = value(kSearchText);
	if(!search || !commandTree)
		return;
	String text;
	search->toString(text);
	// The text is made wide before text16 and length are read, so both describe the same form.
	text.toWideString();
	commandTree->clearCellMarks();
	commandTree->expandAll();
	commandTree->applyFilter(text.text16(), int64(text.length()));
}

void GCommandEditController::clearSearch()
{
	Binding::Value* search = value(kSearchText);
	if(!search || !commandTree)
		return;
	String text;
	search->toString(text);
	// With no search text the tree is left alone. applyFilter calls this each time, and the rows
	// the user has opened would otherwise collapse.
	if(text.isEmpty())
		return;
	commandTree->collapseAll();
	commandTree->applyFilter(u"", 0);
	// The tree has already been reset by hand, so the value is only emptied and not committed,
	// unlike in setSearchText.
	search->fromString(u"");
}

void GCommandEditController::setSearchText(const char16* text)
{
	if(!text || !*text)
	{
		clearSearch();
		return;
	}
	if(Binding::Value* search = value(kSearchText))
	{
		search->fromString(text);
		search->commit();
	}
}

// ---- search by key ----

namespace GCommandEditDetail {

// Takes every key event of the process while the search is on.
class KeyboardCaptureHandler : public UI::Platform::IKeyboardCaptureHandler
{
public:
	explicit KeyboardCaptureHandler(GCommandEditController& controller) : owner(controller) {}

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(!object)
			return ResultInvalidArgument;
		if(iid == UI::Platform::IKeyboardCaptureHandler::iid || iid == FUnknown::iid)
		{
			addRef();
			*object = static_cast<UI::Platform::IKeyboardCaptureHandler*>(this);
			return ResultOk;
		}
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return ++count; }
	uint32 release() override
	{
		// The new count is kept in a local variable because the member can't be read after the
		// object has deleted itself.
		const uint32 now = --count;
		if(now == 0)
			delete this;
		return now;
	}

	void onCapturedKey(const UI::Platform::KeyEventRecord& event, bool& handled) override
	{
		// Only a key going down starts a search, but every event is marked as handled, even if the
		// controller is gone.
		if(event.kind == UI::Platform::KeyEventRecord::kDown)
			if(GCommandEditController* controller = owner.get())
			{
				IPtr<GCommandEditController> keep(controller);
				controller->onKeyDown(UKeyCode(event.key));
			}
		handled = true;
	}

private:
	// Private, so that the handler can only be destroyed through release.
	virtual ~KeyboardCaptureHandler() = default;
	ControllerRef owner;
	std::atomic<uint32> count{1};
};

UI::Platform::ICaptureKeyboardEvents* captureInterface()
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	void* object = nullptr;
	if(!handler || handler->queryInterface(UI::Platform::ICaptureKeyboardEvents::iid, &object) != ResultOk || !object)
		return nullptr;
	auto* capture = static_cast<UI::Platform::ICaptureKeyboardEvents*>(object);
	// The reference from queryInterface is given back at once: callers get a borrowed pointer,
	// must not release it and should not store it.
	capture->release();
	return capture;
}

} // namespace GCommandEditDetail

void GCommandEditController::installGlobalKeyboardCapture(bool on)
{
	UI::Platform::ICaptureKeyboardEvents* capture = captureInterface();
	if(!capture)
		return;
	if(!on)
	{
		if(captureInstalled)
			capture->captureKeyboardEvents(nullptr);
		captureInstalled = false;
		return;
	}
	auto* handler = new KeyboardCaptureHandler(*this);
	capture->captureKeyboardEvents(handler);
	// Gives up the creation reference, so that from here on the handler lives only as long as the
	// capture holds it.
	handler->release();
	captureInstalled = true;
}

void GCommandEditController::onSearchKeyChanged()
{
	Binding::Value* search = value(kSearchKey);
	if(!search)
		return;
	const bool on = search->getValue() != 0;
	if(on)
		clearSearch();
	if(Binding::Value* result = value(kSearchKeyResult))
		result->fromString(translated(u"Press Key to Search Command").c_str());
	// The filter goes back to all commands before the capture starts, so the search doesn't begin
	// on a filtered tree.
	resetFilter();
	installGlobalKeyboardCapture(on);
}

void GCommandEditController::stopKeySearch()
{
	Binding::Value* search = value(kSearchKey);
	// Does nothing unless the search is switched on, so it can be called at any time and more than
	// once.
	if(search && search->getValue() == search->getMax())
		search->performEdit(search->getMin());
}

bool GCommandEditController::selectCommandOfKey(const UKeyCode& key)
{
	if(!manager || displayText(key).empty())
		return false;
	GKeyCommand* keyCommand = manager->findKeyCommand(key);
	GCommand* command = keyCommand ? manager->findCommand(keyCommand->getCategory().text8(), keyCommand->getName().text8())
	                               : nullptr;
	if(!command || !commandTree)
		return false;
	commandTree->selectCommand(*command);
	// Success is judged by the selection, not by the key being found: a command that the tree
	// could not select counts as not found, and onKeyDown then reports the key as not in use.
	return getSelectedCommand() == command;
}

bool GCommandEditController::onKeyDown(const UKeyCode& key)
{
	// With the search off the key is not taken and can go on to others. With it on, every key is
	// taken, whether or not a command was found.
	if(tagValue(kSearchKey) == 0)
		return false;
	IPtr<GCommandEditController> keep(this);
	std::u16string result;
	if(selectCommandOfKey(key))
	{
		GCommand* command = getSelectedCommand();
		std::u16string category = wide(command->getCategory());
		if(GCommandCategory* record = manager->findCategory(command->getCategory().text8()))
			category = wide(record->getTitle());
		result = translated(category.c_str()) + u" - " + wide(command->getTitle());
	}
	else
		result = translated(u"Key not in use") + u" - " + displayText(key, isModifierKey(key));
	if(Binding::Value* shown = value(kSearchKeyResult))
		shown->fromString(result.c_str());
	return true;
}

// ---- the on-screen keyboard ----

UView* GCommandEditController::createKeyboardView()
{
	// The keyboard controller is made once and kept; further calls give it only a new change
	// listener and a new view.
	if(!keyboard)
		keyboard = owned(new UQwertyViewController(0x1F));
	// The listener is taken off before its replacement destroys it, or the keyboard would be left
	// with a dangling pointer. The view listener below is handled the same way.
	if(keyboardChange)
		keyboard->removeListener(keyboardChange.get());
	keyboardChange = std::make_unique<KeyboardChangeListener>();
	keyboard->addListener(keyboardChange.get());
	if(commandTree)
		keyboard->setCommandTree(commandTree.get());
	UIWizard* wizard = UIWizard::getCurrentWizard();
	if(!wizard)
		wizard = UIWizard::getInstance();
	UView* view = wizard ? wizard->createView(keyboard->getTemplateName().c_str(), keyboard, nullptr) : nullptr;
	if(keyboardView && keyboardViewListener)
		keyboardView->removeViewListener(keyboardViewListener.get());
	// The controller takes its own reference, while the one from creating the view goes to the
	// caller with the returned pointer. When no view could be made, both the member and the result
	// are null.
	keyboardView = view ? IPtr<UView>(view) : IPtr<UView>();
	keyboardViewListener = std::make_unique<KeyboardViewListener>(*this);
	if(view)
		view->addViewListener(keyboardViewListener.get());
	return view;
}

} // namespace Quillmark
