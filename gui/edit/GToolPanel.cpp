/*
 * Lays out a grid of option switches for one tool and carries a choice from a switch's value to
 * the tool, then to the palette controller. The constructor ends in build, which makes one value
 * and one switch per option plus a last pair for "none". A switch turned on arrives in update,
 * while setActive sets the group's choice from outside. These paths agree because an option's
 * index, its tag offset and its switch's place in the group are the same number.
 */
#include "gui/edit/GToolPanel.h"

#include "base/values/IntValue.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UIconSwitch.h"
#include "gui/controls/URadioGroup.h"
#include "gui/controls/UValueContainer.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolOption.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

GToolPanel::GToolPanel(GTool* tool, CmObject* controller)
: UPanel(Rect(100, 100, 120, 120), kPanelStyle, tool ? tool->getDefaultTitle() : nullptr),
  values(owned(new UValueContainer)), tool(tool), controller(controller)
{
	// A guarded controller stays a plain pointer, handed out only while its address reference
	// reports it alive; one without a guard is kept alive by a counted reference.
	if(auto* guard = dynamic_cast<Core::WeakGuard*>(controller))
		controllerAlive = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(guard->address()));
	else
		heldController = controller;
	if(UDesktop* desktop = UDesktop::getInstance())
		if(UWindow* parent = desktop->findWindowByType(kDocumentWindow))
			parent->addChildWindow(this);
	build();
}

GToolPanel::~GToolPanel()
{
	// The tool forgets its palette before the palette lets the tool go.
	changed(2);
	values.reset();
	tool.reset();
}

CmObject* GToolPanel::getPaletteController() const
{
	if(controllerAlive)
		return controllerAlive->isAlive() ? controller : nullptr;
	return heldController;
}

Binding::Value* GToolPanel::getGroupValue() const
{
	return group ? group->getValue() : nullptr;
}

UScheme* GToolPanel::getScheme() const
{
	return UScheme::getDefault();
}

void GToolPanel::build()
{
	if(group)
	{
		IPtr<URadioGroup> old = std::move(group);
		// The removal hands back the reference the panel's tree held.
		if(removeView(old))
			old->release();
	}
	group = owned(new URadioGroup(Rect(), nullptr, nullptr, 0, -1));
	const int32 count = tool ? tool->countOptions() : 0;
	const int32 current = tool ? tool->getCurrentOptionIndex() : -1;
	// The choice is there before the switches join, so that joining switches on no other one;
	// afterwards the switches follow it at once, not from the next idle pass.
	if(auto* choice = castTo<Binding::IntValue>(group->getValue()))
	{
		// Indexes 0 to count - 1 are options and count itself is the none switch: with three
		// options and none current, the choice is 3.
		choice->setMax(count);
		choice->setValue(current >= 0 ? current : count);
		choice->setImmediateUpdate(true);
	}
	// Seven options give two rows of four columns, thirteen give three rows of five. Without
	// options columns is 0, but then the loop that divides by it does not run.
	const int32 rows = count < kMaxColumnsPerRow + 1 ? 1 : (count + kMaxColumnsPerRow - 1) / kMaxColumnsPerRow;
	const int32 columns = (count + rows - 1) / rows;
	UBitmap* frame = GTool::getSkinBitmap("bmToolbarSwitchM");
	const int32 width = frame ? frame->getWidth() : 30;
	const int32 height = frame ? frame->getHeight() / 4 : 30;
	for(int32 j = 0; j < count; ++j)
	{
		const int32 column = j % columns;
		const int32 row = j / columns;
		Rect cell(width * column, height * row, width * (column + 1), height * (row + 1));
		Binding::Value* value = values->addValue(listenerFace(), kFirstOptionTag + j, nullptr);
		if(j == current)
			value->setValue(1);
		GToolOption* option = tool->getOption(j);
		UBitmap* icon = option ? GTool::getSkinBitmap(option->getIconName().c_str()) : nullptr;
		group->addView(new UIconSwitch(cell, frame, icon, nullptr, 0x102, value));
	}
	// Group and panel are fitted before the none switch joins, since its far position would
	// otherwise count towards their size.
	group->sizeToFit(0, 0);
	addView(IPtr<UView>(group));
	sizeToFit(0, 0);
	Binding::Value* none = values->addValue(nullptr, kFirstOptionTag + count, nullptr);
	const Rect far(kNoneSwitchPosition, kNoneSwitchPosition, kNoneSwitchPosition + 1, kNoneSwitchPosition + 1);
	group->addView(new USwitchBase(far, none, nullptr, USwitchBase::kOnOff));
	// The group's choice agrees with the switch that is on.
	setActive(current >= 0);
}

void GToolPanel::rebuild()
{
	// build hands out the same tags again from kFirstOptionTag, so the old values have to go
	// first.
	values->removeAll();
	build();
}

void GToolPanel::setActive(bool active)
{
	auto* value = castTo<Binding::IntValue>(getGroupValue());
	if(!value)
		return;
	const int32 current = tool ? tool->getCurrentOptionIndex() : -1;
	value->setValue(active ? current : value->getMax());
}

void GToolPanel::update(CmObject* sender, int32 message)
{
	auto* value = castTo<Binding::Value>(sender);
	if(!value || !tool || value->getValue() == 0)
		return UPanel::update(sender, message);
	// With three options, tag 1002 gives index 2, while the none switch's tag 1003 gives 3 and is
	// turned away below.
	const int32 index = value->getTag() - kFirstOptionTag;
	if(index < 0 || index >= tool->countOptions() || !values->containsValue(value))
		return;
	// The calls below may drop the last other reference to the palette or the tool.
	IPtr<GToolPanel> keep(this);
	IPtr<GTool> keepTool(tool);
	if(GToolOption* option = tool->getOption(index))
		tool->setCurrentOption(option->getTag());
	if(CmObject* target = getPaletteController())
	{
		IPtr<CmObject> keepController(target);
		target->update(tool, 1);
	}
}

} // namespace Quillmark
