/*
 * Combines an edit view and an arrow button into one control and lets the user fill the text from
 * a set of choices. It works with two values: the control's own value holds the text, and the
 * choice value holds the number of the chosen entry. A press of the arrow arrives in update and
 * the Down key in onKeyDown; both go to openChoices, which takes either the menu or the pop-up
 * list. Either way the choice value is set first, then asked for its text, which is passed to the
 * text value. Skins create the control through a creator function registered under "combobox".
 */
#include "gui/views/UComboBox.h"

#include "base/OneTimeProcedure.h"
#include "base/Saturate.h"
#include "base/values/Value.h"
#include "graphics/UFont.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/UPopupSelector.h"
#include "gui/menus/ValueRangeTexts.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

namespace ComboBoxDetail {

constexpr int32 kArrowStyle = 8; // the down arrow alone
constexpr uint64 kListStyle = 0x20E00012;
// The menu's fourth argument, as the platform menus expect it from a combo box.
constexpr int32 kMenuPopupCode = int32(0xFA0A1F01u);

UScheme& currentScheme()
{
	return *UScheme::getCurrent(UScheme::getDefault());
}

// An unknown metric name gives 0, so a size that depends on it stays zero.
int32 metric(const char8* name)
{
	const int32 index = UScheme::findMetricIndex(name);
	return index >= 0 ? currentScheme().getMetric(index) : 0;
}

UView* createComboBox(FViewNode* node, IController* controller)
{
	// The text edit's own style keywords.
	static const SkinKeyword styleTable[] = {{"double-click", UTextEdit::kDoubleClickOpens},
	                                         {"right-click", UTextEdit::kRightClickOpens},
	                                         {"immediate", UTextEdit::kLiveUpdate},
	                                         {"always-notify", UTextEdit::kAlwaysApply},
	                                         {"no-focus-rightclick", UTextEdit::kNoRightClick},
	                                         {nullptr, 0}};
	// Values are resolved through the active wizard, so without one nothing can be created.
	UIWizard* wizard = UIWizard::getActiveWizard();
	if(!node || !wizard)
		return nullptr;
	IPtr<Binding::Value> text;
	// A node without a name makes a box without a text value; later code therefore tests
	// getValue() before writing to it.
	if(*node->getName())
		text = owned(wizard->resolveValue(controller, node->getName()));
	IPtr<Binding::Value> choices;
	if(const char8* menuName = node->findAttribute("menu"); menuName && *menuName)
		choices = owned(wizard->resolveValue(controller, menuName));
	const char8* styleText = node->findAttribute("style");
	int32 style = 0;
	parseKeywordFlags(styleText, styleTable, style);
	Rect rect = node->getRect();
	// A size of zero in the skin means the scheme's standard size. The sum is formed in 64 bits
	// and then limited, so a position near the integer limit cannot wrap round.
	if(rect.getWidth() == 0)
		rect.right = saturateInt32(int64(rect.left) + metric("datafieldwidth"));
	if(rect.getHeight() == 0)
		rect.bottom = saturateInt32(int64(rect.top) + metric("datafieldheight"));
	auto* box = new UComboBox(rect, style, text.get(), choices.get(), nullptr, 0);
	box->setAlignment(parseJustification(node->findAttribute("just"), 0));
	UFont font;
	if(node->findEnclosingFont(font))
		box->setFont(font);
	// This keyword clears a flag of the box that is on by default, whereas the table above
	// collects flags for the text edit. It is therefore looked for separately, as a substring.
	if(styleText && std::strstr(styleText, "noTargetUpdateOnSelect"))
		box->setComboFlags(box->getComboFlags() & ~uint32(UComboBox::kUpdateTargetOnSelect));
	return box;
}

bool registerComboBox()
{
	return UComboBox::registerSkinCreator();
}

const OneTimeProcedure gComboBoxProcedure(&registerComboBox, "ComboBox", 50);

} // namespace ComboBoxDetail

UComboBox::UComboBox(const Rect& rect, int32 editStyle, Binding::Value* textValue, Binding::Value* choices,
                     const char16* text, int32 editOption)
: UControl(rect, nullptr, textValue, 0), choiceValue(choices)
{
	addArrow();
	// The edit shares the box's own value, so typed text and chosen text end up in the same place.
	// It stretches with the box, while the arrow keeps to the right edge.
	auto* edit = new UTextEdit(editRect(), editStyle, getValue(), text, editOption);
	edit->setAttachFlags(kAttachLeft | kAttachRight);
	editView = edit;
	addView(edit);
}

UComboBox::UComboBox(const Rect& rect, Binding::Value* textValue, Binding::Value* choices, UView* view)
: UControl(rect, nullptr, textValue, 0), choiceValue(choices)
{
	addArrow();
	setEditView(view);
}

UComboBox::UComboBox(const UComboBox& other)
: UControl(other), choiceValue(other.choiceValue), listHeight(other.listHeight), comboFlags(other.comboFlags)
{
	// The original's children stay its own: the copy has its own arrow and no edit view.
	addArrow();
}

UComboBox::~UComboBox()
{
	// The arrow's value has this box as its listener, so the link is cut before the box goes away.
	if(arrow && arrow->getValue())
		arrow->getValue()->setListener(nullptr, 0, false);
}

Rect UComboBox::editRect() const
{
	// A box 100 wide leaves 0 to 87 for the edit and 87 to 100 for the arrow. Below 13 the edit
	// gets width 0 instead of a negative one.
	return Rect(0, 0, std::max(getWidth() - kArrowWidth, 0), getHeight());
}

void UComboBox::addArrow()
{
	const int32 width = getWidth();
	arrow = new UUpDownBox(Rect(std::max(width - kArrowWidth, 0), 0, width, std::max(getHeight() - 1, 0)),
	                       ComboBoxDetail::kArrowStyle, nullptr, nullptr);
	arrow->setAttachFlags(kAttachRight);
	if(Binding::Value* value = arrow->getValue())
		value->setListener(static_cast<IDependent*>(static_cast<FObject*>(this)), kArrowTag, false);
	addView(arrow);
}

void UComboBox::setEditView(UView* view)
{
	// Setting the same view again must stop here, or the view would be removed and released before
	// being added back.
	if(view == editView)
		return;
	if(UView* old = editView)
	{
		editView = nullptr;
		// The removal hands back the reference the box held.
		if(removeView(old))
			old->release();
	}
	editView = view;
	if(view)
	{
		// The new view is resized to the area left of the arrow, whatever size it came with.
		view->setRect(editRect(), false);
		addView(view);
	}
}

void UComboBox::setMenuValue(Binding::Value* value)
{
	choiceValue = value;
}

void UComboBox::setFont(const GTK::Font& font)
{
	if(auto* display = castTo<UTextDisplay>(editView))
		display->setTextStyle(font);
}

void UComboBox::setAlignment(int32 alignment)
{
	if(auto* edit = castTo<UTextEdit>(editView))
		edit->setAlignment(alignment);
}

void UComboBox::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	// The comparison with getValue() keeps a text value that happens to carry the same tag from
	// being taken for the arrow. The arrow's return to zero is swallowed without opening anything.
	if(value && value != getValue() && value->getTag() == kArrowTag)
	{
		if(value->getValue() != 0)
			openChoices();
		return;
	}
	UControl::update(changed, message);
}

bool UComboBox::onKeyDown(const UKeyCode& key)
{
	if(key.virtualKey == UKeyCode::kDownArrow)
	{
		// The key counts as handled even when there are no choices to open.
		openChoices();
		return true;
	}
	return UControl::onKeyDown(key);
}

bool UComboBox::openChoices()
{
	if(!choiceValue)
		return false;
	auto* menuValue = castTo<UMenuValue>(choiceValue.get());
	if(menuValue && menuValue->getMenu())
		return popupMenu();
	return popupSelector();
}

bool UComboBox::popupMenu()
{
	// The box, the choice value and the menu are all held while the menu is open, because whatever
	// runs in that time may replace the choice value or drop the box. The caller has already
	// checked that the choice value is a menu value with a menu.
	IPtr<UComboBox> keep(this);
	IPtr<Binding::Value> choices(choiceValue);
	auto* menuValue = castTo<UMenuValue>(choices.get());
	IPtr<UMenu> menu(menuValue->getMenu());
	menuValue->beforePopup();
	int32 tag = 0;
	UMenuItem* chosen = nullptr;
	const int32 index = menu->popup(Point(0, getHeight()), this, -1, &tag, &chosen, ComboBoxDetail::kMenuPopupCode);
	// A negative index means nothing was picked, and both values stay as they were.
	if(index >= 0)
	{
		// For an entry at index 2 with tag 40, tag mode stores 40 and otherwise 2 is stored. This
		// must come before toString, which reads the stored value.
		choices->setValue(menuValue->isTagMode() ? tag : index);
		String text;
		choices->toString(text);
		text.toWideString();
		if(Binding::Value* target = getValue())
			target->fromString(text.text16());
		choices->commit();
	}
	// Runs after a cancelled menu too, so that it pairs with beforePopup.
	menuValue->afterPopup();
	return true;
}

bool UComboBox::popupSelector()
{
	using namespace ValueRangeTexts;
	if(!choiceValue)
		return false;
	IPtr<Binding::Value> choices(choiceValue);
	// Every choice is one row: a range past a menu's size is not walked.
	const int64 count = rangeCount(*choices);
	if(count == 0 || !rangeFitsAMenu(*choices))
		return false;
	const int32 minimum = choices->getMin();
	const int64 width = int64(getWidth()) + ComboBoxDetail::metric("scrollbarwidth");
	auto* list = new UStringList(Rect(0, 0, saturateInt32(width), listHeight), ComboBoxDetail::kListStyle, 0, nullptr);
	for(const String& text : rangeTexts(*choices))
		list->addString(text.text16() ? text.text16() : u"");
	// Row 0 stands for the minimum. In a range from 5 to 9 the value 7 selects row 2, and picking
	// row 4 later gives 9. The 64-bit difference avoids overflow in wide ranges.
	list->selectRow(saturateInt32(int64(choices->getValue()) - minimum));

	Core::ReferencePtr<UPopupSelector> selector =
	    Core::ReferencePtr<UPopupSelector>::adopt(new UMatrixPopupSelector(list, this));
	Point where(0, getHeight());
	localToScreen(where);
	IPtr<UComboBox> self(this);
	// The callback captures counted references to the box and the choice value, so both still
	// exist if it runs after this method has returned.
	auto chosen = [self, choices, minimum](bool accepted, int32 row, int32) {
		if(accepted)
		{
			choices->performEdit(saturateInt32(int64(minimum) + row));
			String text;
			choices->toString(text);
			text.toWideString();
			// Without "update target on select" the controller does not hear of the new text.
			if(Binding::Value* target = self->getValue())
				target->parseText(text.text16() ? text.text16() : u"", (self->comboFlags & kUpdateTargetOnSelect) != 0);
		}
		// Focus returns to the edit view whether the choice was accepted or not.
		if(UView* edit = self->editView)
			edit->takeFocus();
	};
	// If the pop-up does not open, the list is still this method's to release.
	if(!selector->popup(where, chosen, 0))
	{
		list->release();
		return false;
	}
	return true;
}

bool UComboBox::registerSkinCreator()
{
	// Registering a second time is harmless and counts as success.
	if(UIWizard::findControlCreator("combobox"))
		return true;
	return UIWizard::registerControlCreator("combobox", &ComboBoxDetail::createComboBox);
}

} // namespace Quillmark
