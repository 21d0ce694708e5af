/*
 * Answers from its own toast fields first and otherwise forwards to the behaviour it holds, so
 * until setBehavior is called the forwarding getters return null or 0 and the texts and parameters
 * handed to the setters are dropped.
 */
#include "gui/appui/core/ControlProduct.h"

#include "gui/appui/controls/IBehavior.h"

namespace Quillmark::AppUI::Controls {

ControlProduct::~ControlProduct()
{
	if(behavior)
		behavior->release();
}

IParams* ControlProduct::getCustomParams()
{
	return behavior ? behavior->getCustomParams() : nullptr;
}

int32 ControlProduct::getBehaviorState()
{
	return behavior ? behavior->getHoverPart() : 0;
}

int32 ControlProduct::getToastPosition()
{
	// 0 means no placement was set here, so only then does the behaviour's default count.
	if(toastPosition != 0)
		return toastPosition;
	return behavior ? behavior->getDefaultToastPosition() : 0;
}

void ControlProduct::getToastUnitSize(double& width, double& height)
{
	width = toastUnitSize[0];
	height = toastUnitSize[1];
}

void ControlProduct::setBehavior(Behaviors::IBehavior* newBehavior)
{
	if(!newBehavior)
		return;
	// A behaviour already held is not retained twice, so the destructor's single release stays
	// balanced.
	if(newBehavior != behavior)
	{
		newBehavior->retain();
		if(behavior)
			behavior->release();
		behavior = newBehavior;
	}
	behavior->connect(this);
}

void ControlProduct::setCommand(const char8* text)
{
	if(behavior)
		behavior->setCommand(text);
}

void ControlProduct::setToastUnitSize(double width, double height)
{
	toastUnitSize[0] = width;
	toastUnitSize[1] = height;
}

void ControlProduct::setAuxCommand(const char8* text)
{
	if(behavior)
		behavior->setAuxCommand(text);
}

void ControlProduct::setCustomParams(IParams* params)
{
	if(behavior)
		behavior->setCustomParams(params);
}

} // namespace Quillmark::AppUI::Controls
