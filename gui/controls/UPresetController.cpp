/*
 * Connects skin templates to a preset value in three parts. The controller answers template names
 * with values and views and turns non-zero command values into calls on the preset value. The
 * option menu shows that value and can lay a text edit over itself, which ends the rename once it
 * is no longer the desktop's edit control. The organize dialog edits a list of names beside a
 * vector of source indexes; both must change together, because apply() uses those indexes to carry
 * renames, removals and the new order back to the source. Views made here are not owned by the
 * controllers, so they are reached through weak guards that are checked before use.
 */
#include "gui/controls/UPresetController.h"

#include "base/FMessage.h"
#include "components/TranslatedString.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/popups/OptionTreePopupHandler.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UCommonDialogController.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/dialogs/UStandardDialog.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuValue.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/view/UScheme.h"
#include "gui/window/UPopupWindow.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace Quillmark {

namespace UPresetControllerDetail {

constexpr const char8* kContext = "UPresetController";
constexpr const char8* kFooterTemplate = "QuantizePresetMenuTreeSelectorFooter";
// Or-ed onto the menu style in createView(), so they combine with either base style: the simple
// style 0x8000420 with "invisible" gives 0xA000420.
constexpr uint32 kInvisible = 0x2000000;
constexpr uint32 kHideFirst = 0x4000000;
constexpr uint32 kModifierOption = 2;
constexpr int32 kStringListStyle = 0x200002;
constexpr uint32 kStandardDialogStyle = 0x2000;
// Indexes for getMetric(), not sizes; the sizes come from the scheme in buildDialog().
constexpr int32 kMetricMargin = 0;
constexpr int32 kMetricButtonHeight = 1;
constexpr int32 kMetricButtonWidth = 2;
constexpr int32 kTextButton = 0;

// The text is built on the first call and then kept, so the reference, and a pointer taken from it
// as in run(), outlives the call. The text functions below work the same way.
const TranslatedString& presetSaveCommandText()
{
	static const TranslatedString text(u"Save Preset", kContext);
	return text;
}
const TranslatedString& presetRemoveCommandText()
{
	static const TranslatedString text(u"Remove Preset", kContext);
	return text;
}
const TranslatedString& presetRenameCommandText()
{
	static const TranslatedString text(u"Rename Preset", kContext);
	return text;
}
const TranslatedString& presetNamePromptText()
{
	static const TranslatedString text(u"Name", kContext);
	return text;
}
const TranslatedString& organizeTitleText()
{
	static const TranslatedString text(u"Organize Presets", kContext);
	return text;
}
const TranslatedString& organizeRenameText()
{
	static const TranslatedString text(u"Rename", kContext);
	return text;
}
const TranslatedString& organizeDeleteText()
{
	static const TranslatedString text(u"Delete", kContext);
	return text;
}

// Exact, case-sensitive match; a null node or a node without a name matches nothing, so callers
// may use the node after a true answer.
bool isPresetNode(FViewNode* node, const char8* name)
{
	return node && node->getName() && std::strcmp(node->getName(), name) == 0;
}

// A command runs on a non-zero value only, so a button's return to zero does not run it a second
// time. An object that is no Binding::Value counts as off.
bool isCommandOn(CmObject* changed)
{
	auto* value = castTo<Binding::Value>(changed);
	return value && value->getValue() != 0;
}

} // namespace UPresetControllerDetail

using UPresetControllerDetail::isCommandOn;
using UPresetControllerDetail::isPresetNode;

// ---- the controller ----

UPresetController::UPresetController(UPresetListValue* value) : presetValue(value)
{
	if(presetValue)
	{
		// The scope forwards the value's updates through the FUnknown overload of update(), while
		// the listener set next is a separate route to this controller. The destructor has to undo
		// both.
		valueScope = new TDependencyScope<FObject>(this, presetValue);
		presetValue->setListener(static_cast<CmObject*>(this), 0, false);
	}
}

UPresetController::~UPresetController()
{
	releaseListView();
	if(valueScope)
	{
		// The scope holds plain pointers to this controller and to the value. It is ended before
		// the value is released, because end() still calls removeDependent() on the value, and a
		// scope kept alive by someone else must not call a destroyed controller.
		valueScope->end();
		valueScope->release();
	}
	if(storeRemoveMenuValue)
	{
		storeRemoveMenuValue->setListener(nullptr, 0, false);
		storeRemoveMenuValue->release();
	}
	// The listener is cleared before the release: another holder may keep the value alive, and its
	// next change would otherwise call into the destroyed controller. Values that were not
	// requested are still null and are skipped.
	for(Binding::Value* value : {storeValue, removeValue, renameValue, restoreValue})
		if(value)
		{
			value->setListener(nullptr, 0, false);
			value->release();
		}
	if(presetValue)
	{
		presetValue->setListener(nullptr, 0, false);
		presetValue->release();
	}
}

// Drops the guard, not the view. Resetting the pointer lets this be called again, as verifyView()
// and the destructor do.
void UPresetController::releaseListView()
{
	if(presetListView)
		presetListView->release();
	presetListView = nullptr;
}

// Null when no "presetList" view was seen or when it has since been destroyed; the result is
// borrowed and should be fetched anew for each use.
UView* UPresetController::getPresetListView() const
{
	if(!presetListView || !presetListView->isAlive())
		return nullptr;
	// The guard stores the address of the view's WeakGuard base, as registered in verifyView().
	// The casts go back through the same bases so that the compiler adjusts the pointer to the
	// start of the UView.
	return static_cast<UView*>(const_cast<Core::WeakGuard*>(
	    static_cast<const Core::WeakGuard*>(static_cast<const Core::Addressable<Core::WeakAddressRef>*>(
	        presetListView->getAddress()))));
}

// The slot is a reference to the member itself, so the new value is stored there and later
// requests get the same object. The controller keeps the reference and releases it in its
// destructor.
Binding::Value* UPresetController::commandValue(Binding::Value*& slot)
{
	if(!slot)
	{
		slot = new Binding::Value;
		slot->setListener(static_cast<CmObject*>(this), 0, false);
	}
	return slot;
}

Binding::Value* UPresetController::getValue(const char8* name)
{
	if(!name)
		return nullptr;
	if(std::strcmp(name, "preset list") == 0)
		return presetValue;
	if(std::strcmp(name, "store preset") == 0)
		return commandValue(storeValue);
	if(std::strcmp(name, "remove preset") == 0)
		return commandValue(removeValue);
	if(std::strcmp(name, "rename preset") == 0)
	{
		// The enabled state is set by hand on the first request only: update() refreshes
		// renameValue when the preset value changes, but has nothing to refresh before the value
		// exists.
		const bool made = renameValue == nullptr;
		Binding::Value* value = commandValue(renameValue);
		if(made)
			value->setEnabled(presetValue && presetValue->isCurrentPresetWritable());
		return value;
	}
	if(std::strcmp(name, "restore presets") == 0)
		return commandValue(restoreValue);
	if(std::strcmp(name, "storeremovemenu") == 0)
	{
		// Built once. The tags given to the items are what update() compares with the menu value's
		// number, so the two must stay in step; the separator's 0 matches neither command.
		if(!storeRemoveMenuValue)
		{
			IPtr<UMenu> menu = owned(new UMenu);
			menu->addCommandItem(UPresetControllerDetail::presetSaveCommandText(), kStoreTag);
			menu->addCommandItem(u"~-~", 0);
			menu->addCommandItem(UPresetControllerDetail::presetRemoveCommandText(), kRemoveTag);
			storeRemoveMenuValue = new UMenuValue(menu, 1);
			storeRemoveMenuValue->setListener(static_cast<CmObject*>(this), 0, false);
		}
		return storeRemoveMenuValue;
	}
	return nullptr;
}

UView* UPresetController::createView(FViewNode* node, UIDescription*)
{
	if(isPresetNode(node, "preset control"))
	{
		uint32 style = kDefaultMenuStyle;
		// Properties take precedence: the "style" attribute is read only when the node has none or
		// is not a property collection. A missing or empty attribute keeps the default style.
		auto* properties = dynamic_cast<UPropertyCollection*>(node);
		if(UPropertyCollection::countProperties(*node, nullptr) > 0 && properties)
		{
			if(properties->getPropertyBool("simple-appearance", 0, false) ||
			   properties->getPropertyBool("midiplugstyle", 0, false))
				style = kSimpleMenuStyle;
			if(properties->getPropertyBool("invisible", 0, false))
				style |= UPresetControllerDetail::kInvisible;
			if(properties->getPropertyBool("hidefirst", 0, false))
				style |= UPresetControllerDetail::kHideFirst;
		}
		else if(const char8* given = node->findAttribute("style"); given && *given)
			style = uint32(std::strtoul(given, nullptr, 0));
		// strtoul with base 0 reads the number's prefix, so "0x20" and "32" both give 32.
		return new UPresetOptionMenu(node->getRect(), style, presetValue);
	}
	if(isPresetNode(node, "openPresetList"))
	{
		// Used for its side effect: the null result adds no view. The "presetList" view must have
		// passed through verifyView() before this, since its screen rectangle and window place the
		// popup.
		if(UView* view = getPresetListView())
		{
			Point origin(0, 0);
			view->localToScreen(origin);
			const Rect screen(origin.x, origin.y, origin.x + view->getWidth(), origin.y + view->getHeight());
			AppUI::Popups::OptionTreePopupHandler::runPopup(presetValue, screen, view->getWindow(), UPresetControllerDetail::kFooterTemplate);
		}
		else
			releaseListView();
		return nullptr;
	}
	return nullptr;
}

// Called with the finished view, which is returned unchanged. A later "presetList" view replaces
// an earlier one, and only a weak reference is kept, so the view can be destroyed at any time.
UView* UPresetController::verifyView(UView* view, FViewNode* node)
{
	if(view && isPresetNode(node, "presetList"))
	{
		releaseListView();
		presetListView = Core::WeakAddressRef::add(static_cast<Core::WeakGuard*>(view)->address());
	}
	return view;
}

void UPresetController::update(FUnknown* changed, int32 message)
{
	// The scope passes the value's own key object: find the value by address.
	if(presetValue && changed == presetValue->asUnknown())
	{
		update(static_cast<CmObject*>(presetValue), message);
		return;
	}
	FController::update(changed, message);
}

void UPresetController::update(CmObject* changed, int32 message)
{
	// The test for a null object also protects the comparisons below: command values not yet
	// requested are null, and a null object would match the first of them.
	if(!changed || !presetValue)
		return;
	if(changed == storeRemoveMenuValue)
	{
		// The menu value carries the chosen item's tag, so it is compared with the tags and not
		// tested for non-zero like the other commands.
		const int32 chosen = storeRemoveMenuValue->getValue();
		if(chosen == kStoreTag)
			presetValue->storePreset(nullptr);
		else if(chosen == kRemoveTag)
			presetValue->removeCurrentPreset();
		return;
	}
	if(changed == storeValue)
	{
		if(isCommandOn(changed))
			presetValue->storePreset(nullptr);
		return;
	}
	if(changed == removeValue)
	{
		if(isCommandOn(changed))
			presetValue->removeCurrentPreset();
		return;
	}
	if(changed == renameValue)
	{
		if(isCommandOn(changed))
			presetValue->renameCurrentPreset(nullptr);
		return;
	}
	if(changed == restoreValue)
	{
		if(!isCommandOn(changed))
			return;
		presetValue->restorePresets();
		// After a restore the focus window is closed if it is a popup with a focus view; an
		// ordinary window that holds the command stays open.
		UDesktop* desktop = UDesktop::getInstance();
		UWindow* focus = desktop ? desktop->getFocusWindow() : nullptr;
		if(focus && focus->getFocusView() && castTo<UPopupWindow>(focus))
			focus->close();
		return;
	}
	// Reached when the preset value itself changed, by either route: the new current preset may
	// differ from the last in whether it can be renamed.
	if(changed == presetValue && renameValue)
		renameValue->setEnabled(presetValue->isCurrentPresetWritable());
}

// ---- the option menu ----

UPresetOptionMenu::UPresetOptionMenu(const Rect& rect, uint32 style, Binding::Value* value)
: UOptionMenu(rect, style, value, u"", -1)
{
}

UPresetOptionMenu::UPresetOptionMenu(const UPresetOptionMenu& other) : UOptionMenu(other)
{
}

// Runs before the base class is torn down, so a later notice from the edit cannot reach a menu
// that is already partly destroyed.
UPresetOptionMenu::~UPresetOptionMenu()
{
	if(renameEdit)
		renameEdit->removeDependent(static_cast<CmObject*>(this));
}

// Null when the menu's value is missing or of another type; callers then fall back to plain option
// menu behaviour or skip the rename.
UPresetListValue* UPresetOptionMenu::presetValue() const
{
	return castTo<UPresetListValue>(getValue());
}

// Tries three answers in order: an Option-click on a writable preset starts the rename, a list
// with sub-lists opens the value's own menu, and everything else goes to the base class. The
// rename comes first so that it also works for lists with sub-lists.
bool UPresetOptionMenu::onMouseDown(const Point& where)
{
	UPresetListValue* value = presetValue();
	if(!value)
		return UOptionMenu::onMouseDown(where);
	if(hitTest(where) && value->isCurrentPresetWritable() &&
	   (UController::instance().getModifiers() & UPresetControllerDetail::kModifierOption))
	{
		startRename();
		return true;
	}
	FPresetList* list = value->getPresetList();
	if(list && list->countSubLists() > 0)
	{
		// The menu is owned here and let go on return. It opens at the view's top left corner,
		// converted to screen coordinates, and not at the pointer.
		IPtr<UMenu> menu = owned(value->createMenu());
		Point corner(0, 0);
		localToScreen(corner);
		menu->popup(corner);
		return true;
	}
	return UOptionMenu::onMouseDown(where);
}

// Needs a preset value; onMouseDown() has checked for one. The edit is made once as a child view
// and then reused, so a later rename only opens it again and replaces its text.
void UPresetOptionMenu::startRename()
{
	UPresetListValue* value = presetValue();
	String name;
	value->getCurrentPresetName(name);
	const Rect& client = getClientRect();
	// Child coordinates start at the menu's own corner, so only the size is taken from the client
	// rectangle: 120 by 18 gives (0, 0, 120, 18).
	const Rect area(0, 0, client.getWidth(), client.getHeight());
	if(!renameEdit)
	{
		renameEdit = new UTextEdit(area, 0, name.text16(), nullptr);
		renameEdit->setTextStyle(getDrawFont());
		renameEdit->setAlignment(getAlignment());
		addView(renameEdit);
	}
	if(!renameEdit->isOpen())
		renameEdit->open();
	renameEdit->setTextFromString(name.text16());
	// Registered after the text is set: a notice from that call would find the edit not yet the
	// edit control, and update() would take the rename as finished.
	renameEdit->addDependent(static_cast<CmObject*>(this));
	renameEdit->takeFocus();
}

void UPresetOptionMenu::endRename()
{
	UTextEdit* edit = renameEdit;
	// Stops listening first, because renaming and closing can send notices of their own, and
	// update() would answer those by ending the rename again.
	edit->removeDependent(static_cast<CmObject*>(this));
	if(UPresetListValue* value = presetValue())
	{
		String text;
		// The text is read before the edit closes. The edit object stays in renameEdit for the
		// next rename.
		edit->getText(text);
		value->renameCurrentPreset(text.text16());
	}
	edit->close();
}

void UPresetOptionMenu::update(CmObject* changed, int32 message)
{
	if(renameEdit && changed == static_cast<CmObject*>(renameEdit))
	{
		// A destroyed edit is only forgotten; calling endRename() would read text from an object
		// that is going away.
		if(message == kDestroyed)
		{
			renameEdit = nullptr;
			return;
		}
		// Other notices end the rename only once the edit has lost its place as the desktop's edit
		// control, so changes made while typing pass by. No desktop counts as finished too.
		UDesktop* desktop = UDesktop::getInstance();
		if(!desktop || desktop->getEditControl() != renameEdit)
			endRename();
		return;
	}
	UOptionMenu::update(changed, message);
}

// Reports the wheel as handled while the edit is open, so the base class does not get it and the
// current preset is not changed under the name being typed.
int32 UPresetOptionMenu::notify(FMessage* message)
{
	if(renameEdit && renameEdit->isOpen() && message && message->getName() &&
	   std::strcmp(message->getName(), "Wheel") == 0)
		return 1;
	return UOptionMenu::notify(message);
}

// ---- the organize dialog ----

UOrganizePresetsDialogController::UOrganizePresetsDialogController(CmObject* source) : presetSource(source)
{
	if(presetSource)
		presetSource->addRef();
	// Anything but a preset list leaves presetCopy null, and apply() then returns false.
	auto* list = castTo<FPresetList>(presetSource);
	if(!list)
		return;
	// A detached copy: a folder-backed list's own clone would share its folder, so that
	// deleting a row there would delete the file before anyone confirmed.
	presetCopy = new FPresetList(list->getID().text16());
	presetCopy->setName(list->getName().text16());
	for(int32 i = 0, n = list->countPresets(false); i < n; i++)
	{
		presetCopy->addPreset(nullptr, list->getPresetName(i), list->canModifyPreset(i), -1);
		// Row k of the copy stands for source index origins[k]; three presets start as {0, 1, 2}.
		// Every removal or move in the copy must be repeated here, or apply() would change the
		// wrong presets.
		origins.push_back(i);
	}
	// The names are what a template or buildDialog() asks for, the tags what update() switches on.
	// All start disabled because no row is selected yet; selectionChanged() enables them.
	for(const auto& [name, tag] : {std::pair<const char8*, int32>{"rename", kRenameTag},
	                               {"delete", kDeleteTag},
	                               {"moveUp", kMoveUpTag},
	                               {"moveDown", kMoveDownTag}})
	{
		Binding::Value* value = values.addValue(static_cast<CmObject*>(this), tag, name);
		value->setEnabled(false);
	}
}

UOrganizePresetsDialogController::~UOrganizePresetsDialogController()
{
	if(listGuard)
		listGuard->release();
	if(presetCopy)
		presetCopy->release();
	if(presetSource)
		presetSource->release();
}

// stringList is a plain pointer to a view the dialog owns, so it is used only while the guard says
// the view is alive.
UStringList* UOrganizePresetsDialogController::liveList() const
{
	return listGuard && listGuard->isAlive() ? stringList : nullptr;
}

UView* UOrganizePresetsDialogController::createView(FViewNode* node, UIDescription*)
{
	if(isPresetNode(node, "stringList"))
		return createStringList(node->getRect());
	return nullptr;
}

UStringList* UOrganizePresetsDialogController::createStringList(const Rect& rect)
{
	stringList = new UStringList(rect, UPresetControllerDetail::kStringListStyle, 0, nullptr);
	if(listGuard)
		listGuard->release();
	// The guard must be set before fillList(), which finds the list through liveList() and would
	// otherwise leave it empty. The listener comes last, so filling sends no selection change
	// here.
	listGuard = Core::WeakAddressRef::add(static_cast<Core::WeakGuard*>(stringList)->address());
	fillList();
	stringList->setListener(static_cast<CmObject*>(this), kSelectionTag);
	return stringList;
}

void UOrganizePresetsDialogController::fillList()
{
	UStringList* list = liveList();
	if(!list)
		return;
	list->removeAll();
	if(presetCopy)
		for(int32 i = 0, n = presetCopy->countPresets(false); i < n; i++)
		{
			const char16* name = presetCopy->getPresetName(i);
			// A preset without a name still gets a row, an empty one, so that row numbers stay
			// equal to the copy's indexes.
			list->addString(name ? name : u"");
		}
}

UView* UOrganizePresetsDialogController::buildDialog()
{
	auto* view = new UView(Rect(0, 0, 210, 210), nullptr);
	UScheme* scheme = view->getScheme() ? view->getScheme() : UScheme::getDefault();
	// Makes the scheme current until the method returns, so the controls are built under it.
	UScheme::ScopedCurrent current(scheme);
	const int32 m = scheme->getMetric(UPresetControllerDetail::kMetricMargin);
	const int32 bh = scheme->getMetric(UPresetControllerDetail::kMetricButtonHeight);
	const int32 bw = scheme->getMetric(UPresetControllerDetail::kMetricButtonWidth);
	const int32 W = view->getWidth();
	const int32 H = view->getHeight();
	// The list fills the space above one row of buttons placed from the right edge. With margin 10
	// and buttons 60 by 20, the list is (10, 10, 200, 180), delete (140, 190, 200, 210) and rename
	// (70, 190, 130, 210). No move buttons are added here; a template can bind "moveUp" and
	// "moveDown".
	view->addView(createStringList(Rect(m, m, W - m, H - bh - m)));
	if(UView* remove = scheme->createControl(UPresetControllerDetail::kTextButton, Rect(W - m - bw, H - bh, W - m, H), 0, values.getValue("delete"),
	                                         UPresetControllerDetail::organizeDeleteText()))
		view->addView(remove);
	if(UView* rename = scheme->createControl(UPresetControllerDetail::kTextButton, Rect(W - 2 * m - 2 * bw, H - bh, W - 2 * m - bw, H), 0,
	                                         values.getValue("rename"), UPresetControllerDetail::organizeRenameText()))
		view->addView(rename);
	return view;
}

// Uses the skin's template when there is one, else the view built in code; both get this object as
// controller. Cancelling returns before apply(), so the source keeps its names, presets and order.
bool UOrganizePresetsDialogController::run(const char16* title)
{
	const char16* shown = title ? title : UPresetControllerDetail::organizeTitleText().text();
	UIWizard* wizard = UIWizard::getCurrentWizard();
	UIDescription* skin = wizard ? wizard->getDescription() : nullptr;
	if(skin && skin->getTemplate(kTemplateName))
	{
		if(!UModalDialog::runTemplate(kTemplateName, this, 0, shown))
			return false;
	}
	else
	{
		// The dialog takes the content view.
		if(!UStandardDialog::run(buildDialog(), UPresetControllerDetail::kStandardDialogStyle, true, shown, this))
			return false;
	}
	apply();
	return true;
}

// Works in a fixed order: rename, retain the survivors, remove, reorder. The first three steps use
// source indexes recorded when the dialog was created, so they must precede any shift in the list.
bool UOrganizePresetsDialogController::apply()
{
	auto* source = castTo<FPresetList>(presetSource);
	if(!source || !presetCopy)
		return false;
	const int32 count = source->countPresets(false);
	// Names first, while the source's indexes are still the ones the copy knows.
	for(size_t k = 0; k < origins.size(); k++)
	{
		const char16* wanted = presetCopy->getPresetName(int32(k));
		const char16* had = source->getPresetName(origins[k]);
		// Unchanged names are skipped, so the source is asked to rename only presets that differ
		// and may be modified.
		if(wanted && had && std::u16string_view(wanted) != std::u16string_view(had) && source->canModifyPreset(origins[k]))
			source->renamePreset(origins[k], wanted);
	}
	// Removals make the indexes in origins stale, so the remaining steps work with pointers, held
	// by a reference each until the end. With source A, B, C, D and origins {3, 0, 2}, kept is D,
	// A, C and index 1, B, is removed.
	std::vector<FPreset*> kept;
	for(int32 origin : origins)
		if(FPreset* preset = source->getPreset(origin))
		{
			preset->addRef();
			kept.push_back(preset);
		}
	// Then the presets the copy let go, from the last.
	for(int32 i = count - 1; i >= 0; i--)
		if(std::find(origins.begin(), origins.end(), i) == origins.end())
			source->removePreset(i);
	// Then the order, where the list keeps one (a folder's presets are sorted by name).
	if(source->getKind() != FPresetList::kFolder)
		for(size_t k = 0; k < kept.size(); k++)
		{
			FPreset* preset = kept[k];
			// Places are settled from the front: A, C, D with D, A, C wanted moves D to 0, after
			// which A and C are already in place and are skipped.
			if(source->indexAmongKind(preset) == int32(k) || source->getPreset(int32(k)) == preset)
				continue;
			// This extra reference keeps the preset alive between leaving the list and going back
			// in; it is dropped here only if the removal is refused.
			preset->addRef();
			if(source->removeEntry(preset, false))
				source->insertEntryAt(int32(k), preset, true, false);
			else
				preset->release();
		}
	for(FPreset* preset : kept)
		preset->release();
	// Sent once after all steps, when the list has its final names and order.
	source->changed(kChanged);
	return true;
}

// Row 0 of three enables delete, rename and moveDown; row 2 enables moveUp instead of moveDown; no
// selection or no living list disables all four.
void UOrganizePresetsDialogController::selectionChanged()
{
	UStringList* list = liveList();
	const int32 row = list ? list->getSelection() : -1;
	const int32 rows = list ? list->getCount() : 0;
	const bool selected = row >= 0 && row < rows;
	values.getValue("delete")->setEnabled(selected);
	values.getValue("rename")->setEnabled(selected);
	values.getValue("moveUp")->setEnabled(selected && row > 0);
	values.getValue("moveDown")->setEnabled(selected && row < rows - 1);
}

void UOrganizePresetsDialogController::renameRow(int32 row)
{
	UStringList* list = liveList();
	if(!list || !presetCopy || row < 0 || row >= list->getCount())
		return;
	String name;
	if(!UCommonDialogController::runStringInput(UPresetControllerDetail::presetRenameCommandText(), UPresetControllerDetail::presetNamePromptText(), list->getString(row).text16(), name))
		return;
	// A name another row has already is refused.
	for(int32 i = 0; i < list->getCount(); i++)
		if(i != row && list->getString(i).compare(name, kCaseSensitive) == 0)
			return;
	list->setString(row, name.text16());
	presetCopy->renamePreset(row, name.text16());
}

void UOrganizePresetsDialogController::deleteRows()
{
	UStringList* list = liveList();
	if(!list || !presetCopy)
		return;
	const int32 row = list->getSelection();
	// The index is erased only if the copy really let the preset go. Deleting row 1 of {0, 1, 2}
	// leaves {0, 2}, and apply() then removes source index 1.
	if(row >= 0 && presetCopy->removePreset(row))
		origins.erase(origins.begin() + row);
	// Refilled from the copy: a preset that refused to go keeps its row, so that every row
	// still names its own preset.
	fillList();
	list->setSelection(-1);
	// Called directly, so the command values are right even if clearing the selection sends no
	// notice.
	selectionChanged();
}

// The step must be 1 or -1: taking a preset out and putting it back shifts every row between,
// which equals a swap of two indexes only for neighbours. Moving row 2 of {0, 1, 2} up gives {0,
// 2, 1} in both the copy and origins.
void UOrganizePresetsDialogController::moveRow(int32 row, int32 by)
{
	UStringList* list = liveList();
	if(!list || !presetCopy)
		return;
	const int32 target = row + by;
	const int32 rows = presetCopy->countPresets(false);
	if(row < 0 || row >= rows || target < 0 || target >= rows)
		return;
	FPreset* preset = presetCopy->getPreset(row);
	// Keeps the preset alive while it is in no list, between removeEntry() and insertEntryAt().
	preset->addRef();
	presetCopy->removeEntry(preset, false);
	presetCopy->insertEntryAt(target, preset, true, false);
	std::swap(origins[size_t(row)], origins[size_t(target)]);
	fillList();
	list->setSelection(target);
	selectionChanged();
}

void UOrganizePresetsDialogController::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	if(!value)
		return;
	UStringList* list = liveList();
	// Read once for all commands; -1 when nothing is selected or the list is gone, which the row
	// methods reject.
	const int32 row = list ? list->getSelection() : -1;
	switch(value->getTag())
	{
	case kRenameTag:
		if(value->getValue() != 0)
			renameRow(row);
		break;
	case kDeleteTag:
		if(value->getValue() != 0)
			deleteRows();
		break;
	case kMoveUpTag:
		if(value->getValue() != 0 && row >= 1)
			moveRow(row, -1);
		break;
	case kMoveDownTag:
		// With no selection the target would be -1 + 1 = 0, a valid row, so it is moveRow()'s own
		// test for a negative row that stops the move.
		if(value->getValue() != 0)
			moveRow(row, 1);
		break;
	// Acts on any value, zero included, since this notice reports a selection and not a pressed
	// button.
	case kSelectionTag:
		selectionChanged();
		break;
	default:
		break;
	}
}

} // namespace Quillmark
