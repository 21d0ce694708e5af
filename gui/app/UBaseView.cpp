#include "gui/app/UBaseView.h"

#include "gui/skin/IController.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

UBaseView::UBaseView(const Rect& rect, int32 windowStyle, const char16* name) : UView(rect, name), windowStyle(windowStyle) {}

UBaseView::~UBaseView()
{
	if(controller)
		controller->release();
}

void UBaseView::setSizeLimits(int32 minWidth, int32 minHeight, int32 maxWidth, int32 maxHeight)
{
	sizeLimits[0] = minWidth;
	sizeLimits[1] = minHeight;
	sizeLimits[2] = maxWidth;
	sizeLimits[3] = maxHeight;
}

void UBaseView::getSizeLimits(int32 limits[4]) const
{
	for(int32 i = 0; i < 4; i++)
		limits[i] = sizeLimits[i];
}

bool UBaseView::hasSizeLimits() const
{
	return sizeLimits[0] != kNoMinimum || sizeLimits[1] != kNoMinimum || sizeLimits[2] != kNoMaximum ||
	       sizeLimits[3] != kNoMaximum;
}

UScheme* UBaseView::getScheme() const
{
	return scheme ? scheme : UView::getScheme();
}

void UBaseView::setBackgroundBrush(const GTK::Color& color)
{
	background = color;
	baseFlags |= kOwnBackground;
}

GTK::Color UBaseView::getBackgroundColor() const
{
	return hasBaseFlag(kOwnBackground) ? background : UView::getBackgroundColor();
}

void UBaseView::setController(IController* newController)
{
	if(newController)
	{
		// A view offered as its own controller would hold itself alive.
		if(objectCast(newController, UView::kClassName))
			newController = nullptr;
		else
			newController->addRef();
	}
	if(controller)
		controller->release();
	controller = newController;
}

IController* UBaseView::getController() const
{
	return controller ? controller : UView::getController();
}

bool UBaseView::isCollapsible() const
{
	if(!hasBaseFlag(kCollapsible) || hasBaseFlag(kFocusController) || hasSizeLimits() || scheme)
		return false;
	if(getOwnWindow() || getChildCount() != 1)
		return false;
	const Rect& frame = getChild(0)->getFrameRect();
	return frame.left == 0 && frame.top == 0;
}

void UBaseView::closeWindow()
{
	// Hiding alone would leave the window registered and holding itself for good.
	if(UWindow* window = getOwnWindow())
		window->closeAndRelease();
}

UWindow* UBaseView::getOwnWindow() const
{
	UView* parent = getParent();
	if(!parent || parent->getParent() || parent->getChildCount() != 1)
		return nullptr;
	UWindow* window = parent->getWindow();
	return static_cast<UView*>(window) == parent ? window : nullptr;
}

} // namespace Quillmark
