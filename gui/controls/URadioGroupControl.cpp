/*
 * Shows the entries of a list value as radio buttons or bitmap switches and keeps exactly that
 * choice in step both ways. The control watches the value of each button: a press switches the
 * others off and edits the list value to the button's position. A change of the list value
 * switches on the button at that index. Both directions meet in update, where tests for a state
 * already reached end the exchange.
 */
#include "gui/controls/URadioGroupControl.h"

#include "graphics/UBitmapCollection.h"
#include "gui/controls/USwitch.h"
#include "gui/values/StringListValue.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

namespace URadioGroupControlDetail {

constexpr int32 kRadioButton = 3;

void switchOn(Binding::Value* value)
{
	value->beginEdit();
	value->performEdit(value->getMax());
	value->endEdit(true);
}

// A full edit, so that the choice is reported like one made by the user.
void editTo(Binding::Value* value, int32 index)
{
	value->beginEdit();
	value->performEdit(index);
	value->endEdit(true);
}

} // namespace URadioGroupControlDetail

URadioGroupControl::URadioGroupControl(const Rect& rect, int32 style, Binding::StringListValue* value,
                                       UBitmapCollection* collection)
: UControl(rect, nullptr, value ? static_cast<Binding::Value*>(value) : owned(new Binding::StringListValue).get(), style),
  bitmaps(collection)
{
	// The list made in place of a null value has no entries to show yet.
	if(value)
		makeButtons();
}

URadioGroupControl::URadioGroupControl(const URadioGroupControl& other) : UControl(other), bitmaps(other.bitmaps)
{
	// The copied buttons are the copy's: it watches their values as the original watches its own.
	for(int32 index = 0; index < getChildCount(); index++)
		if(auto* button = castTo<UControl>(getChild(index)))
			button->getValue()->addDependent(this);
}

URadioGroupControl::~URadioGroupControl()
{
	// The values may outlive their buttons and must not go on reporting to a control that is gone.
	for(int32 index = 0; index < getChildCount(); index++)
		if(auto* button = castTo<UControl>(getChild(index)))
			button->getValue()->removeDependent(this);
}

void URadioGroupControl::makeButtons()
{
	using namespace URadioGroupControlDetail;
	Binding::Value* value = getValue();
	const int32 saved = value->getValue();
	// Entries run from 0 to the maximum; 64 bits keep the + 1 from overflowing.
	const int64 count = int64(value->getMax()) + 1;
	const bool horizontal = (getStyle() & kHorizontal) != 0;
	const Rect& frame = getFrameRect();
	// No entries make no buttons; a step below 1 counts as 1.
	if(count < 1)
		return;
	const int64 extent = horizontal ? frame.getWidth() : frame.getHeight();
	// A width of 100 with 3 entries gives cells of 33 and leaves one pixel over.
	const int32 step = int32(std::max<int64>(extent / count, 1));
	UScheme* scheme = getScheme() ? getScheme() : UScheme::getDefault();
	for(int32 index = 0; index < count; index++)
	{
		const int32 at = int32(std::min<int64>(int64(index) * step, INT32_MAX));
		const Rect cell = horizontal ? Rect(at, 0, at + step, frame.getHeight()) : Rect(0, at, frame.getWidth(), at + step);
		// The label of an entry can be read only while it is the current one, so the value walks
		// through them all and is put back at the end.
		value->setValue(index);
		String text;
		value->toString(text);
		UView* button = nullptr;
		if(bitmaps)
		{
			IPtr<UBitmap> bitmap = bitmaps->getBitmap(index);
			// A missing bitmap gives a switch of no size, so the entry still has its child.
			const int32 width = bitmap ? bitmap->getWidth() : 0;
			const int32 height = bitmap ? bitmap->getHeight() : 0;
			button = new USwitch(Rect(cell.left, cell.top, cell.left + width, cell.top + height), nullptr, bitmap.get(),
			                     USwitchBase::kOnOff);
		}
		else
		{
			button = scheme->createControl(kRadioButton, cell, 0, nullptr, text.text16());
			// The cell is the button's, whatever size its text would ask for.
			if(button && !(button->getFrameRect() == cell))
				button->setRect(cell, false);
		}
		if(!button)
			continue;
		if(auto* control = castTo<UControl>(button))
			control->getValue()->addDependent(this);
		addView(button);
	}
	value->setValue(saved);
}

UControl* URadioGroupControl::childOf(CmObject* value) const
{
	for(int32 index = 0; index < getChildCount(); index++)
		if(auto* button = castTo<UControl>(getChild(index)); button && static_cast<CmObject*>(button->getValue()) == value)
			return button;
	return nullptr;
}

void URadioGroupControl::update(CmObject* changed, int32 message)
{
	using namespace URadioGroupControlDetail;
	Binding::Value* own = getValue();
	if(changed == static_cast<CmObject*>(own))
	{
		UControl::update(changed, message);
		if(message != 1)
			return;
		// A button that is on already is left alone, which ends the round trip after a press.
		if(auto* button = castTo<UControl>(getChild(own->getValue())))
			if(Binding::Value* chosen = button->getValue(); chosen->getValue() <= chosen->getMin())
				switchOn(chosen);
		return;
	}
	UControl* button = childOf(changed);
	if(!button)
		return;
	IPtr<URadioGroupControl> keep(this);
	Binding::Value* value = button->getValue();
	if(message == 2 || message == 3)
	{
		// Stop watching first, as the button and its value may go with the release.
		value->removeDependent(this);
		if(removeView(button))
			button->release();
		return;
	}
	// A button going off needs no answer; this also stops the resets made below from starting
	// another round.
	if(value->getValue() <= value->getMin())
		return;
	// Pressing the third of three buttons turns the first two off and gives chosen 2.
	int32 chosen = -1, position = 0;
	for(int32 index = 0; index < getChildCount(); index++)
		if(auto* other = castTo<UControl>(getChild(index)))
		{
			if(other == button)
				chosen = position;
			else
				other->getValue()->setValue(other->getValue()->getMin());
			position++;
		}
	if(chosen >= 0 && own->getValue() != chosen)
		editTo(own, chosen);
}

} // namespace Quillmark
