#include "gui/appui/views/Exposures.h"

#include "base/FMessage.h"
#include "gui/appui/views/LayoutItem.h"

namespace Quillmark::AppUI {

// ---- ExposureBase ----

ExposureBase::ExposureBase(Binding::Value* value) : UControl(Rect(), nullptr, value, 0) {}

bool ExposureBase::attached(UView* parent)
{
	const bool result = UView::attached(parent);
	// Sized before it becomes a layout item: a flow over the empty rectangle it was made with
	// would squeeze the content to nothing first.
	sizeToFit(0, 0);
	addFlowLayoutItem(this, UI::kPresetUnset);
	expose(getValue()->getIntValue());
	return result;
}

void ExposureBase::update(CmObject* changed, int32 message)
{
	if(message == FObject::kChanged && changed && changed == static_cast<CmObject*>(getValue()))
	{
		onValueChanged(getValue()->getIntValue());
		return;
	}
	UControl::update(changed, message);
}

int32 ExposureBase::notify(FMessage* message)
{
	if(message && message->nameEquals("Wheel"))
		return UView::notify(message);
	return UControl::notify(message);
}

void ExposureBase::onValueChanged(int32 value)
{
	// A closed exposure that can show the value only opens: its content opened with it is
	// exposed by then. One that cannot closes its content too.
	if(!isOpen() && canExpose(value) && !suppressed)
		setOpen(true);
	else
		expose(value);
}

void ExposureBase::setChildExposed(UView* child, bool exposed)
{
	if(!child)
		return;
	if(auto* exposure = castTo<ExposureBase>(child))
		exposure->suppressed = !exposed;
	child->setOpen(exposed);
}

void ExposureBase::setSelfExposed(bool exposed)
{
	if(!exposed)
		setOpen(false);
	else if(!suppressed)
		setOpen(true);
}

void ExposureBase::updateVisibility()
{
	setVisible(isOpen() && getValue()->isEnabled());
}

// ---- Exposure ----

void Exposure::expose(int32 value)
{
	setSelfExposed(value != 0);
	updateVisibility();
	UView* content = getFirstChild();
	setChildExposed(content, value != 0);
	relayoutUp(content ? content : this);
}

// ---- ExclusiveGroup ----

void ExclusiveGroup::expose(int32 index)
{
	UView* chosen = getChild(index);
	for(int32 i = 0; i < getChildCount(); i++)
		setChildExposed(getChild(i), getChild(i) == chosen);
	setSelfExposed(chosen != nullptr);
	updateVisibility();
	relayoutUp(chosen ? chosen : this);
}

UView* ExclusiveGroup::getExposedView()
{
	for(int32 i = 0; i < getChildCount(); i++)
		if(getChild(i)->isOpen())
			return getChild(i);
	return nullptr;
}

} // namespace Quillmark::AppUI
