/*
 * Builds the category list and the action table and carries modifier masks from the keyboard into
 * the pool's sets. A selection in the list arrives in update, which looks the set up by name and
 * hands it to the table model; the model reads names and masks from that set as cells are asked
 * for. While the list is attached, key events store the modifiers held down, and the assign value
 * writes them to the selected row. The list is a plain pointer, so its view events and the
 * destructor have to clear it and end the key registration.
 */
#include "gui/undo/EditModifierViewController.h"

#include "base/FStringMatcher.h"
#include "base/values/Value.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "core/AlertDialog.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/controls/UStringList.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixView.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/FViewNode.h"
#include "gui/undo/GEditModifiers.h"

#include <cstring>

namespace Quillmark {

namespace EditModifierViewControllerDetail {

constexpr const char8* kContext = "EditModifiers";
constexpr uint64 kCategoryListStyle = 0xE00802;
constexpr uint64 kTableStyle = 0x400E00806ull;

const TranslatedString& text(int32 which)
{
	static const TranslatedString categories(u"Categories", kContext);
	static const TranslatedString action(u"Action", kContext);
	static const TranslatedString modifiers(u"Modifiers", kContext);
	static const TranslatedString none(u"(none)", kContext);
	static const TranslatedString question(u"This modifier combination is used by %s. Do you want to overwrite it?", kContext);
	static const TranslatedString overwrite(u"Overwrite", kContext);
	static const TranslatedString cancel(u"Cancel", "GApplication");
	// Indexed by the Text enum without a range check, so a new text must be added at the same
	// position in both.
	const TranslatedString* all[] = {&categories, &action, &modifiers, &none, &question, &overwrite, &cancel};
	return *all[which];
}

enum Text : int32
{
	kCategories,
	kAction,
	kModifiers,
	kNone,
	kQuestion,
	kOverwrite,
	kCancel
};

String translated(const char8* name)
{
	String text(name ? name : "");
	text.toWideString();
	// Without a translator, or when it returns null, the name itself is shown.
	if(Translator* translator = Translator::instance())
		if(const char16* done = translator->translate16(text.text16()))
			return String(done);
	return text;
}

String displayText(int32 modifiers)
{
	// The cast keeps the low eight bits, so 0x104 would give the same text as 0x04.
	return UKeyCode(0, 0, uint8(modifiers)).makeDisplayString(true, true);
}

} // namespace EditModifierViewControllerDetail

using namespace EditModifierViewControllerDetail;

// ---- the table ----

void EditModifierMatrixDef::setModifiers(GEditModifiers* newSet)
{
	// The model holds a reference to the set it shows; null empties the table. The row count is
	// set first, so that selecting row 0 and the redraw meet the new set's rows.
	set = newSet;
	if(UMatrixView* view = getMatrixView())
	{
		view->setRowCount(set ? set->countActions() : 0);
		view->selectRow(0);
		view->invalid();
	}
}

bool EditModifierMatrixDef::getCellText(int32 column, int32 row, String& out)
{
	// The row is checked against the set's present count, so a row left over from a longer set
	// gives false instead of a read past the end.
	if(!set || row < 0 || row >= set->countActions())
		return false;
	if(column == 0)
		out = translated(set->getActionName(row));
	else if(column == 1)
	{
		const int32 mask = set->getModifiersAt(row);
		out = mask == 0 ? String(text(kNone).text()) : displayText(mask);
	}
	else
		return false;
	out.toWideString();
	return true;
}

bool EditModifierMatrixDef::drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row)
{
	String shown;
	// A cell without text stays blank, and the result is still true.
	if(getCellText(column, row, shown))
		device.drawStringInRect(shown.text16(), cell, GTK::IDevice::kCenterV, 3);
	return true;
}

int32 EditModifierMatrixDef::findAction(int32 mask) const
{
	// Without a set the loop does not start and the result is -1. A search for 0 would find the
	// first action without modifiers, which is why assignModifiers skips the search for a zero
	// mask.
	for(int32 index = 0; set && index < set->countActions(); index++)
		if(set->getModifiersAt(index) == mask)
			return index;
	return -1;
}

void EditModifierMatrixDef::assignModifiers(int32 mask)
{
	// The question is modal: model, set and list stay until the end.
	IPtr<EditModifierMatrixDef> keep(this);
	IPtr<GEditModifiers> shown(set);
	UMatrixView* view = getMatrixView();
	if(!shown || !view)
		return;
	IPtr<UMatrixView> keepView(view);
	const int32 target = view->getFirstSelectedRow();
	// Nothing is assigned without a selected row or when the selection lies beyond the set.
	if(target < 0 || target >= shown->countActions())
		return;
	if(mask != 0)
	{
		// With masks 1, 4, 0 and row 2 selected, assigning 4 finds row 1; once confirmed, row 1 is
		// cleared first and the masks end as 1, 0, 4.
		const int32 taken = findAction(mask);
		if(taken >= 0)
		{
			if(!Translator::instance())
				return;
			String message;
			const String name = translated(shown->getActionName(taken));
			message.printf(text(kQuestion).text(), name.text16());
			// Any answer other than 1 leaves both rows as they were.
			if(Alert::show(Alert::kWarning, message.text16(), text(kOverwrite).text(), text(kCancel).text()) != 1)
				return;
			shown->setModifiersAt(taken, 0);
			// The model's view is asked for again, since it may have been detached while the
			// question was open.
			if(getMatrixView())
				getMatrixView()->invalidateRow(taken);
		}
	}
	shown->setModifiersAt(target, mask);
	if(getMatrixView())
		getMatrixView()->invalidateRow(target);
}

// ---- the page's views ----

EditModifierViewController::EditModifierViewController()
{
	// Both values report to this object's update, where their tags tell them apart.
	values.addStringValue(self(), kCurrentModifiersTag, "currentModifiers");
	values.addValue(self(), kAssignTag, "assign");
}

EditModifierViewController::~EditModifierViewController()
{
	stopKeys();
	forgetList();
}

Binding::Value* EditModifierViewController::getValue(const char8* name)
{
	return values.getValue(name);
}

UView* EditModifierViewController::createView(FViewNode* node, UIDescription*)
{
	if(!node)
		return nullptr;
	if(std::strcmp(node->getName(), "categoryList") == 0)
	{
		// Listening to an earlier list must end here, or its later destruction would clear the
		// pointer to the new one.
		forgetList();
		categoryList = new UStringList(node->getRect(), kCategoryListStyle, UStringList::kTranslated, text(kCategories).text());
		// Filled before the listener is set, so this first selection is not reported; the table
		// picks it up through showSelectedCategory when it is created.
		fillCategories();
		categoryList->setListener(self(), kCategoryTag);
		categoryList->addViewListener(this);
		return categoryList;
	}
	if(std::strcmp(node->getName(), "actionMatrix") == 0)
	{
		auto* columns = new UColumnList(6);
		columns->addColumn(150, text(kAction).text(), 20);
		columns->addColumn(80, text(kModifiers).text(), 20);
		tableModel = owned(new EditModifierMatrixDef);
		// The member keeps the creation reference; this second one goes with the raw pointer
		// handed to the matrix view.
		tableModel->addRef();
		auto* view = new UMatrixView(node->getRect(), kTableStyle, tableModel, columns, -1);
		showSelectedCategory();
		return view;
	}
	return nullptr;
}

bool EditModifierViewController::fillCategories()
{
	if(!categoryList)
		return false;
	categoryList->removeAll();
	GEditModifierPool* pool = GEditModifierPool::instance();
	IPtr<IStringMatcher> matcher;
	// With an empty search text or no translator there is no matcher, and all categories are
	// listed.
	if(!searchText.empty() && Translator::instance())
		matcher = owned(FStringMatcher::create(searchText.c_str(), 1, true));
	for(int32 index = 0; pool && index < pool->count(); index++)
	{
		GEditModifiers* set = pool->at(index);
		// A category stays when its own translated name matches or, failing that, the name of at
		// least one of its actions.
		bool matches = !matcher || matcher->match(translated(set->getName().c_str()).text16(), nullptr);
		for(int32 action = 0; !matches && action < set->countActions(); action++)
			matches = matcher->match(translated(set->getActionName(action)).text16(), nullptr);
		if(!matches)
			continue;
		// The list gets the untranslated name, because showSelectedCategory uses the selected
		// string to find the set in the pool.
		String name(set->getName().c_str());
		name.toWideString();
		categoryList->addString(name.text16());
	}
	categoryList->setSelection(0);
	return categoryList->getCount() > 0;
}

void EditModifierViewController::showSelectedCategory()
{
	GEditModifierPool* pool = GEditModifierPool::instance();
	if(!tableModel || !pool)
		return;
	// Without a list or a selection the set stays null, which empties the table; this happens when
	// a search leaves no category.
	GEditModifiers* set = nullptr;
	if(categoryList && categoryList->getSelection() >= 0)
	{
		String name(categoryList->getString(categoryList->getSelection()));
		set = pool->find(name.text8());
	}
	tableModel->setModifiers(set);
}

void EditModifierViewController::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	if(message != 1 || !value || !tableModel)
	{
		FController::update(changed, message);
		return;
	}
	// The modal question in assignModifiers can outlast the page, so this reference keeps the
	// controller until update returns.
	IPtr<EditModifierViewController> keep(this);
	// The button's value must be one of this object's own, and a change back to 0 does not assign
	// again.
	if(value->getTag() == kAssignTag && values.containsValue(value) && value->getValue() != 0)
		tableModel->assignModifiers(capturedModifiers);
	else if(value->getTag() == kCategoryTag && categoryList && value == categoryList->getSelectionValue())
		showSelectedCategory();
}

void EditModifierViewController::readKeyboard()
{
	// The whole modifier state is read, not the key of the event, so one method serves press and
	// release. The mask then stays until the next key event.
	capturedModifiers = int32(UController::instance().getModifiers());
	String shown = displayText(capturedModifiers);
	shown.toWideString();
	values.findValue(kCurrentModifiersTag)->fromString(shown.text16());
}

bool EditModifierViewController::onKeyDown(const UKeyCode&)
{
	readKeyboard();
	return false;
}

bool EditModifierViewController::onKeyUp(const UKeyCode&)
{
	readKeyboard();
	return false;
}

void EditModifierViewController::viewAttached(const UI::ViewEvent&)
{
	// The flag keeps a repeated attach from registering the handler twice.
	if(categoryList && !registeredForKeys)
	{
		UEventHandler::registerHandler(this);
		registeredForKeys = true;
	}
}

void EditModifierViewController::viewRemoved(const UI::ViewEvent&)
{
	stopKeys();
}

void EditModifierViewController::viewDestroyed(const UI::ViewEvent&)
{
	stopKeys();
	// The list is already going, so the pointer is dropped without removing the listener from it.
	categoryList = nullptr;
}

void EditModifierViewController::stopKeys()
{
	if(!registeredForKeys)
		return;
	// Cleared first, so the later calls from viewDestroyed or the destructor do nothing.
	registeredForKeys = false;
	UEventHandler::unregisterHandler(this);
}

void EditModifierViewController::forgetList()
{
	if(categoryList)
		categoryList->removeViewListener(this);
	categoryList = nullptr;
}

} // namespace Quillmark
