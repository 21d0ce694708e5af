// The macro part of the Key Commands dialog: the macro tree and its view, renaming and key edits
// in place, making, duplicating, deleting and running macros, and adding, removing and moving
// their steps.

#include "gui/commands/keycommandsdialog/GCommandEditController.h"

#include "base/values/Value.h"
#include "core/AlertDialog.h"
#include "gui/commands/GCommandManager.h"
#include "gui/commands/keycommandsdialog/GCommandEditControllerDetail.h"
#include "gui/commands/keycommandsdialog/GCommandEditTreeContext.h"
#include "gui/commands/keycommandsdialog/GCommandMacroTreeContext.h"
#include "gui/commands/keycommandsdialog/GCommandUISerializer.h"
#include "gui/lists/tree/DefaultColumnRenderer.h"
#include "gui/lists/tree/View.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"

#include <string>
#include <unordered_set>

namespace Quillmark {

namespace GCommandEditDetail {

// The manager finds macros, and their keys, by this category together with the UTF-8 name, so
// every lookup, key removal and deletion here has to use the same string.
constexpr const char8* kMacroCategory = "Macro";

// Sets a scroll position with the scroll value telling its change at once.
void setImmediately(Binding::Value* scrollValue, const std::function<void()>& set)
{
	// Without a scroll value there is no flag to switch, so the position is simply set.
	if(!scrollValue)
	{
		set();
		return;
	}
	// The old flag is read first and put back afterwards, so a value that already updated
	// immediately stays that way.
	const bool immediate = scrollValue->getFlag(Binding::Value::kImmediate);
	scrollValue->setImmediateUpdate(true);
	set();
	scrollValue->setImmediateUpdate(immediate);
}

} // namespace GCommandEditDetail

using namespace GCommandEditDetail;

// ---- the macro tree's listener ----

TreeView::ColumnTreeContext* GCommandEditController::MacroTreeSessionListener::tree() const
{
	GCommandEditController* controller = owner.get();
	return controller ? controller->getMacroTree() : nullptr;
}

// Returns true when the key is consumed and false to leave it to the edit. How a key is treated
// depends on mode, which the open functions set before they begin an edit. The text reaches the
// macro or the cell through the session's commit callback, which does nothing unless keyEditActive
// is set.
bool GCommandEditController::MacroTreeSessionListener::onKey(TreeView::ITextEditAccessor* session, const UKeyCode& key)
{
	GCommandEditController* controller = owner.get();
	Macros::GCommandMacroTreeContext* macros = controller ? controller->getMacroTree() : nullptr;
	if(!macros)
		return false;
	// Ending an edit or assigning a key can lead to the tree being replaced, so controller and
	// tree are both held until this handler returns.
	IPtr<GCommandEditController> keep(controller);
	Core::ReferencePtr<Macros::GCommandMacroTreeContext> heldTree(macros);
	if(key.virtualKey == UKeyCode::kEscape)
	{
		// Clearing the flag before the edit ends makes the commit callback return early, so Escape
		// drops the typed text in both modes.
		macros->keyEditActive = false;
		macros->endTextEdit();
		return true;
	}
	if(mode == kRename)
	{
		if(key.virtualKey != UKeyCode::kReturn && key.virtualKey != UKeyCode::kEnter)
			return false;
		// The flag is up just while the edit ends: the rename commit checks it and applies the
		// name. Lowering it afterwards keeps a later edit from being committed by accident. Other
		// keys return false above and go on as ordinary typing.
		macros->keyEditActive = true;
		macros->endTextEdit();
		macros->keyEditActive = false;
		return true;
	}
	// In key edit mode the pressed key is itself the value. One that may not be a key command, or
	// that fails the text check, is not consumed and changes nothing.
	if(!isKeyCommandAllowed(key) || !GKeyCommand::isKeptByText(key))
		return false;
	typedKey = key;
	if(UQwertyViewController* keyboard = controller->getKeyboard())
		keyboard->onKeyDown(key);
	const std::u16string text = displayText(key, false);
	if(session)
		session->setText(text.c_str(), int64(text.size()), false);
	// The session's text is set before this call, because assigning can change the tree the
	// session belongs to. For the same reason the tree is asked for again afterwards instead of
	// using the earlier pointer.
	controller->assignKeyToSelection(key, true);
	if(Macros::GCommandMacroTreeContext* after = controller->getMacroTree())
		after->endTextEdit();
	return true;
}

// The counterpart of the onKeyDown call in onKey: in key edit mode the release is handed to the
// keyboard view so that its key doesn't stay pressed. It counts as handled even without a keyboard
// view, while in rename mode it is passed on.
bool GCommandEditController::MacroTreeSessionListener::onPassOnKey(TreeView::ITextEditAccessor*,
                                                                   const UI::Platform::KeyCode& key)
{
	if(mode != kKeyEdit)
		return false;
	if(GCommandEditController* controller = owner.get())
		if(UQwertyViewController* keyboard = controller->getKeyboard())
			keyboard->onKeyUp(UKeyCode(key.character, key.virtualKey, key.modifiers));
	return true;
}

void GCommandEditController::MacroTreeSessionListener::focusChanged(TreeView::ITreeContextListener*, bool focused)
{
	GCommandEditController* controller = owner.get();
	Macros::GCommandMacroTreeContext* macros = controller ? controller->getMacroTree() : nullptr;
	// A negative row means nothing is selected. Row 0 is then chosen so that the keyboard has a
	// starting point, while an existing selection is left alone when focus returns.
	if(macros && focused && macros->getSelectedRow() < 0)
		macros->setSelectedRow(0, true);
}

void GCommandEditController::MacroTreeSessionListener::focusRowChanged(TreeView::ITreeContextListener*, uint32 row,
                                                                       bool focused)
{
	GCommandEditController* controller = owner.get();
	Macros::GCommandMacroTreeContext* macros = controller ? controller->getMacroTree() : nullptr;
	if(!macros || !focused)
		return;
	// Only a row gaining focus gets here. The selection follows the focus, so the functions that
	// work on the selected macro or step act on the row reached by keyboard.
	focusRow = row;
	macros->clearCellMarks();
	macros->setSelectedRow(row, false);
	controller->scrollRowIntoView(macros, row);
}

// ---- building the tree ----

void GCommandEditController::buildMacroTreeView(int32 horizontal, int32 vertical)
{
	if(!macroHost)
		return;
	if(macroTree)
	{
		// The old tree has to let go of its listeners before macroClicks and macroSession are
		// replaced below, since replacing macroClicks destroys the object the tree still points
		// to.
		macroTree->removeClickListener(macroClicks.get());
		macroTree->setFocusHandler(nullptr);
	}
	macroTree = Core::ReferencePtr<Macros::GCommandMacroTreeContext>::adopt(new Macros::GCommandMacroTreeContext(manager));
	macroSession = Core::ReferencePtr<MacroTreeSessionListener>::adopt(new MacroTreeSessionListener(*this));
	macroTree->setFocusHandler(macroSession.get());
	macroClicks = std::make_unique<ClickListener>(*this, true);
	macroTree->addClickListener(macroClicks.get());
	const Rect frame(0, 0, macroHost->getFrameRect().getWidth(), macroHost->getFrameRect().getHeight());
	macroView = owned(TreeView::View::create(frame, macroTree.get()));
	macroView->setAttachFlags(UView::kAttachLeft | UView::kAttachRight);
	// Stays -1 unless deserialize reports a row, and then no selection is set at the end.
	int selected = -1;
	{
		// The host's scheme is current only while the stored tree state is read, and the block's
		// end restores the previous one.
		UScheme::ScopedCurrent scheme(schemeOf(macroHost));
		Command::GCommandUISerializer::deserialize(*macroTree, kMacroTreeStorageID, selected);
	}
	wrapInScrollView(*macroHost, *macroView);
	// The scroll view exists only after wrapInScrollView, so the position can't be restored
	// earlier. Zero or negative values are skipped, which leaves a fresh view at its start.
	if(auto* scroll = castTo<UScrollView>(macroView->findParentScrollView(3)))
	{
		if(horizontal > 0)
			setImmediately(scroll->getHScrollValue(), [&] { scroll->setHScrollPosition(horizontal); });
		if(vertical > 0)
			setImmediately(scroll->getVScrollValue(), [&] { scroll->setVScrollPosition(vertical); });
	}
	if(selected >= 0)
		macroTree->setSelectedRow(uint32(selected), true);
}

// ---- clicks and edits ----

void GCommandEditController::onMacroCellClick(const TreeView::ColumnCellClickEvent& event)
{
	if(!macroTree)
		return;
	// The key removal below may ask the user first, and the dialog could be closed meanwhile, so
	// the controller holds itself.
	IPtr<GCommandEditController> keep(this);
	if(event.columnType == TreeView::Column::kIconColumn)
	{
		if(GMacroCommand* macro = getSelectedMacro())
			confirmRemoveKeys(macro, true);
		return;
	}
	if(event.columnType != TreeView::Column::kTextColumn)
		return;
	// Only rows whose cell has children can be edited in place; a click on any other row's text
	// does nothing here.
	const TreeView::ColumnCellData* cell = macroTree->getCell(uint32(event.row));
	if(!cell || !cell->hasChildren)
		return;
	// Renaming needs exactly a double click, so a single click on the name can still just select.
	// The key column opens its edit on any click count.
	if(event.column == 0 && event.clickCount == 2)
		openRenameMacroTextEdit(uint32(event.row));
	else if(event.column == 1)
		openMacroKeyTextEdit(uint32(event.row));
}

namespace GCommandEditDetail {

// Builds what both edits share; the caller adds listener and commit. The text is passed as buffer
// and length, so the caller's string has to stay alive while the edit is begun.
TreeView::TextEditSession macroEditSession(Macros::GCommandMacroTreeContext& tree, uint32 row, int32 column,
                                       const std::u16string& initial)
{
	TreeView::TextEditSession session;
	session.row = row;
	const Rect cell = tree.getColumnRect(row, TreeView::Column::kTextColumn, column, tree.getRowHeight(row));
	const int32 indent = tree.getCellIndent(row);
	// Both edges move by the indent, so the field keeps the column's width: a cell from 10 to 110
	// with an indent of 16 gives 26 to 126.
	session.rect = Rect(cell.left + indent, cell.top, cell.right + indent, cell.bottom);
	session.text = initial.c_str();
	session.textLength = int64(initial.size());
	session.font = editFont();
	return session;
}

std::u16string columnText(const TreeView::ColumnCellData* cell, size_t column)
{
	// A missing cell or a row with too few texts gives an empty string, so callers needn't check
	// first.
	return cell && cell->texts.size() > column ? cell->texts[column].first : std::u16string();
}

} // namespace GCommandEditDetail

void GCommandEditController::openRenameMacroTextEdit(uint32 row)
{
	if(!macroTree || !macroSession)
		return;
	macroSession->mode = MacroTreeSessionListener::kRename;
	const std::u16string initial = columnText(macroTree->getCell(row), 0);
	TreeView::TextEditSession session = macroEditSession(*macroTree, row, 0, initial);
	session.listener = Core::ReferencePtr<TreeView::ITextEditSessionListener>(macroSession.get());
	// The callback can run after the dialog is gone, so it keeps this reference and asks for the
	// controller each time instead of capturing this.
	ControllerRef owner(*this);
	session.commit = [owner](const std::u16string& text) {
		GCommandEditController* controller = owner.get();
		Macros::GCommandMacroTreeContext* macros = controller ? controller->getMacroTree() : nullptr;
		if(!macros || !macros->keyEditActive)
			return;
		IPtr<GCommandEditController> keep(controller);
		String name(text.c_str());
		if(!controller->renameSelectedMacro(name))
			return;
		// The row shows the new name at once. The full rebuild is posted, because this callback
		// runs while the tree is still ending its edit and must not lose its tree under it.
		controller->updateSelectedMacro();
		IPtr<GMacroCommand> renamed(controller->getSelectedMacro());
		// The controller is captured raw and held only once the call runs, while renamed keeps the
		// macro alive over the delay. The macro is selected by object, since its row may differ
		// after the rebuild.
		postWeak(*controller, [controller, renamed] {
			IPtr<GCommandEditController> held(controller);
			controller->rebuildMacroTree(false);
			if(Macros::GCommandMacroTreeContext* rebuilt = controller->getMacroTree(); rebuilt && renamed)
				rebuilt->selectItem({renamed.get(), nullptr, -1});
		});
	};
	macroTree->beginTextEdit(session);
}

void GCommandEditController::openMacroKeyTextEdit(uint32 row)
{
	if(!macroTree || !macroSession)
		return;
	macroSession->mode = MacroTreeSessionListener::kKeyEdit;
	const TreeView::ColumnCellData* cell = macroTree->getCell(row);
	const std::u16string initial = cell && cell->texts.size() == 2 ? columnText(cell, 1) : std::u16string();
	TreeView::TextEditSession session = macroEditSession(*macroTree, row, 1, initial);
	session.listener = Core::ReferencePtr<TreeView::ITextEditSessionListener>(macroSession.get());
	ControllerRef owner(*this);
	session.commit = [owner, row](const std::u16string& text) {
		GCommandEditController* controller = owner.get();
		Macros::GCommandMacroTreeContext* macros = controller ? controller->getMacroTree() : nullptr;
		if(!macros || !macros->keyEditActive)
			return;
		// Changes only the text shown in the key column; the key itself is assigned in onKey.
		macros->modifyCell(row, [&text](TreeView::ColumnCellData& changed) {
			if(changed.texts.size() > 1)
				changed.texts[1] = {text, text};
		});
	};
	macroTree->beginTextEdit(session);
}

// ---- renaming and unique names ----

bool GCommandEditController::renameSelectedMacro(const String& newName)
{
	GMacroCommand* macro = getSelectedMacro();
	if(!macro || !manager)
		return false;
	IPtr<GCommandEditController> keep(this);
	IPtr<GMacroCommand> held(macro);
	String name8(newName);
	name8.toMultiByte(kCP_UTF8);
	GCommand* named = manager->findCommand(kMacroCategory, name8.text8());
	// Finding the macro itself is no conflict, so confirming an unchanged name passes.
	if(named && named != macro)
	{
		Alert::show(Alert::kCritical,
		            translated(u"This name is already used by another macro. Macro names must be unique. Please type in "
		                       u"a new name.")
		                .c_str());
		return false;
	}
	std::vector<GKeyCommand*> keyCommands;
	manager->collectKeys(kMacroCategory, macro->getName().text8(), keyCommands);
	// The key codes are copied out because the GKeyCommand objects may not survive removeKeysOf.
	std::vector<UKeyCode> keys;
	for(GKeyCommand* keyCommand : keyCommands)
		keys.push_back(keyCommand->getKey());
	if(!keys.empty())
		manager->removeKeysOf(kMacroCategory, macro->getName().text8());
	String title(newName);
	title.toWideString(kCP_UTF8);
	macro->setTitle(title);
	macro->setFlags(macro->getFlags() & ~2);
	macro->setName(name8);
	manager->deferUpdate(1);
	// Assignment goes by the selection, so the renamed macro must still be the selected one here,
	// and its new name must already be set.
	for(const UKeyCode& key : keys)
		assignKeyToSelection(key, true);
	changed = true;
	return true;
}

// Writes to name only on success. After kMaxNameCandidates taken names it gives up with false, and
// the callers then make no macro.
bool GCommandEditController::makeUniqueMacroName(String& name) const
{
	if(!manager)
		return false;
	// The names are looked up once: the search may try many candidates.
	std::unordered_set<std::string> taken;
	if(GCommandCategory* category = manager->findCategory(kMacroCategory))
		for(GCommand* command : category->getCommands())
			taken.insert(command->getName().text8());
	String candidate(name);
	for(int32 tries = 0; tries < kMaxNameCandidates; tries++)
	{
		// Names are compared in UTF-8, the form in the set, while the candidate itself keeps its
		// own form for counting on.
		String name8(candidate);
		name8.toMultiByte(kCP_UTF8);
		if(!taken.count(name8.text8()))
		{
			name = candidate;
			return true;
		}
		candidate.incrementTrailingNumber(2, u' ', 1);
	}
	return false;
}

// ---- making, duplicating, deleting ----

void GCommandEditController::newMacro()
{
	if(!manager)
		return;
	String name(translated(u"New Macro").c_str());
	if(!makeUniqueMacroName(name))
		return;
	String name8(name);
	name8.toMultiByte(kCP_UTF8);
	name.toWideString();
	if(GCommand* made = manager->addMacro(name8.text8(), name.text16()))
		updateAllCommands(made);
}

void GCommandEditController::duplicateMacro()
{
	GMacroCommand* original = getSelectedMacro();
	if(!original || !manager)
		return;
	IPtr<GMacroCommand> held(original);
	String name(original->getName());
	if(!makeUniqueMacroName(name))
		return;
	String name8(name);
	name8.toMultiByte(kCP_UTF8);
	name.toWideString();
	auto* copy = castTo<GMacroCommand>(manager->addMacro(name8.text8(), name.text16()));
	if(!copy)
		return;
	copy->copyStepsFrom(original);
	updateAllCommands(copy);
}

// With removeStep set it takes one step out of its macro; otherwise it deletes the whole selected
// macro, asking first if another macro uses it.
void GCommandEditController::deleteMacro(bool removeStep)
{
	if(!macroTree || !manager)
		return;
	IPtr<GCommandEditController> keep(this);
	const Macros::MacroSelection selection = macroTree->getSelection();
	if(removeStep)
	{
		if(!selection.parent || selection.stepIndex < 0 || selection.stepIndex >= selection.parent->getStepCount())
			return;
		// The selected position: the same command may be a step more than once.
		selection.parent->removeStepAt(selection.stepIndex);
		changed = true;
		rebuildMacroTree(true);
		return;
	}
	GMacroCommand* macro = getSelectedMacro();
	if(!macro)
		return;
	IPtr<GMacroCommand> held(macro);
	if(GCommandCategory* category = manager->findCategory(kMacroCategory))
		for(GCommand* command : category->getCommands())
		{
			auto* user = castTo<GMacroCommand>(command);
			if(!user || user == macro || !user->containsStep(macro))
				continue;
			// One question is enough: the loop stops at the first macro found using this one, and
			// only that name is shown. Any answer but 1, the Delete button, cancels the deletion.
			std::u16string text =
			    translated(u"This macro is used in another macro ('%s'). Deleting it will remove it from that macro as well.");
			if(size_t at = text.find(u"%s"); at != std::u16string::npos)
				text.replace(at, 2, wide(user->getName()));
			if(Alert::show(Alert::kCritical, text.c_str(), translated(u"Delete").c_str(), translated(u"Cancel").c_str()) != 1)
				return;
			break;
		}
	// The name is copied so that the string passed to removeCommand doesn't depend on the command
	// being removed.
	const std::string name = macro->getName().text8();
	manager->removeCommand(kMacroCategory, name.c_str());
	updateAllCommands(nullptr);
}

// ---- steps ----

bool GCommandEditController::canAddToMacro(GMacroCommand* macro, GCommand* command)
{
	// Adding a macro to itself is refused here without an alert; the other refusals tell the user
	// why.
	if(!macro || !command || command == macro)
		return false;
	switch(GMacroCommand::checkStep(macro, command))
	{
	case 0:
		return true;
	case 1:
		Alert::show(Alert::kCritical, translated(u"This command is not allowed to be used in a macro!").c_str());
		return false;
	default:
		Alert::show(Alert::kCritical, translated(u"A macro cannot contain another macro including itself!").c_str());
		return false;
	}
}

void GCommandEditController::addToMacro()
{
	if(!macroTree)
		return;
	IPtr<GCommandEditController> keep(this);
	const Macros::MacroSelection selection = macroTree->getSelection();
	// A selected step means its macro is the target, otherwise the selected macro is. The command
	// comes from the other tree's selection.
	GMacroCommand* macro = selection.parent ? selection.parent : getSelectedMacro();
	GCommand* command = getSelectedCommand();
	if(!macro || !command)
		return;
	IPtr<GMacroCommand> heldMacro(macro);
	IPtr<GCommand> heldCommand(command);
	// The check can show an alert, so the tree is tested again afterwards.
	if(!canAddToMacro(macro, command) || !macroTree)
		return;
	changed = true;
	// The count before appending is the new step's index: with three steps it becomes 3. If step 1
	// is selected instead, the new one goes in at 2, right behind it. The index is needed again to
	// select the step after the rebuild.
	int32 index = macro->getStepCount();
	if(selection.parent)
	{
		index = selection.stepIndex < 0 ? 0 : selection.stepIndex + 1;
		macro->insertStep(command, index);
	}
	else
		macro->appendStep(command);
	rebuildMacroTree(false);
	if(macroTree)
		macroTree->selectItem({command, macro, index});
}

void GCommandEditController::moveStepInMacro(bool down)
{
	if(!macroTree)
		return;
	const Macros::MacroSelection selection = macroTree->getSelection();
	GMacroCommand* macro = selection.parent;
	if(!macro || selection.stepIndex < 0)
		return;
	// The target is the step's final index, and it stays right after the removal. With steps A, B,
	// C, moving B down gives target 2: removing B leaves A, C, and inserting at 2 gives A, C, B.
	// Moving it up gives target 0 and B, A, C.
	const int32 target = selection.stepIndex + (down ? 1 : -1);
	if(target < 0 || target >= macro->getStepCount())
		return;
	IPtr<GMacroCommand> heldMacro(macro);
	// Holds the step between removal and insertion, when the macro no longer refers to it at this
	// position.
	IPtr<GCommand> step(macro->getStep(selection.stepIndex));
	macro->removeStepAt(selection.stepIndex);
	macro->insertStep(step, target);
	changed = true;
	rebuildMacroTree(false);
	if(macroTree)
		macroTree->selectItem({step.get(), macro, target});
}

void GCommandEditController::runMacro()
{
	if(!macroTree)
		return;
	const Macros::MacroSelection selection = macroTree->getSelection();
	// With a step selected, its whole macro runs and not just that step.
	auto* command = castTo<GCommand>(selection.parent ? selection.parent : selection.object);
	if(!command)
		return;
	// The macro may close the dialog: both live until it ended.
	IPtr<GCommandEditController> keep(this);
	IPtr<GCommand> held(command);
	command->execute(0);
}

// ---- refreshing rows ----

void GCommandEditController::updateSelectedMacro()
{
	GMacroCommand* macro = getSelectedMacro();
	if(!macro || !macroTree || !manager)
		return;
	// The row is looked up by the macro, and without one the command tree isn't updated either.
	const uint32 row = macroTree->findMacroRow(macro);
	if(row == TreeView::ColumnTreeContext::kNoRow)
		return;
	std::vector<GKeyCommand*> keys;
	manager->collectKeys(kMacroCategory, macro->getName().text8(), keys);
	const std::u16string name = wide(macro->getName());
	const std::u16string keyText = joinKeyTexts(macro);
	Macros::GCommandMacroTreeContext* tree = macroTree.get();
	macroTree->modifyCell(row, [&](TreeView::ColumnCellData& cell) {
		tree->setRowActions(cell, !keys.empty());
		// A row may have fewer texts, so both columns are made to exist before they are written.
		cell.texts.resize(2);
		cell.texts[0] = {name, name};
		cell.texts[1] = {keyText, keyText};
	});
	if(commandTree)
		updateCommandCellData(commandTree->findRow(macro));
	changed = true;
}

// Refreshes only the key column of the macro's own row. Commands that aren't macros are ignored,
// even if they are steps in one.
void GCommandEditController::updateCommandInMacros(GCommand* command)
{
	auto* macro = castTo<GMacroCommand>(command);
	if(!macro || !macroTree)
		return;
	const uint32 row = macroTree->findMacroRow(macro);
	if(row == TreeView::ColumnTreeContext::kNoRow)
		return;
	const std::u16string keyText = joinKeyTexts(macro);
	macroTree->modifyCell(row, [&keyText](TreeView::ColumnCellData& cell) {
		if(cell.texts.size() > 1)
			cell.texts[1] = {keyText, keyText};
	});
	changed = true;
}

} // namespace Quillmark
