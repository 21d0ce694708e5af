/*
 * Paints a line of one colour as a view. The subclasses work out the line's rectangle, and draw
 * only fills the stored one, so it is renewed on attaching and on each size change. The plain
 * dividers take their colour from the view's algorithm, the background ones from the application
 * scene. Attaching joins a scene, and removal leaves it again.
 */
#include "gui/appui/views/Dividers.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/AppScene.h"

namespace Quillmark::AppUI {

namespace dividers_detail {

constexpr uint16 kDividerColor = 182;

} // namespace dividers_detail

DividerBase::DividerBase(const Rect& rect, int32 thickness, int32 leadIn)
: UView(rect, nullptr), thickness(thickness), leadIn(leadIn)
{
}

tresult DividerBase::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, Colors::IActor)
	return UView::queryInterface(iid, obj);
}

void DividerBase::updateColor()
{
	// Without an algorithm the previous colour stays.
	if(Colors::IAlgorithm* algorithm = Colors::getViewAlgorithm(this))
		color.setARGB(algorithm->getColor(dividers_detail::kDividerColor));
}

int32 DividerBase::draw(const Rect&)
{
	GTK::PortDevice port(this);
	port.setBrush(GTK::Brush(color, false));
	port.fillRect(lineRect);
	return true;
}

bool DividerBase::onSized(const Rect& oldClient)
{
	updateLineRect();
	invalid();
	return UView::onSized(oldClient);
}

bool DividerBase::attached(UView* parent)
{
	attachScene();
	// Needed here too, since a view may be drawn before its size ever changes.
	updateLineRect();
	return UView::attached(parent);
}

bool DividerBase::removed(UView* parent)
{
	// The scene it joined, also when an ancestor moved meanwhile.
	leaveScenes();
	return UView::removed(parent);
}

void HorizontalDivider::updateLineRect()
{
	const int32 middle = getHeight() / 2 + 1;
	lineRect = Rect(0, middle + leadIn, getWidth(), middle + thickness);
}

void VerticalDivider::updateLineRect()
{
	// A width of 9 and a thickness of 1 give columns 4 to 5; the lead-in shortens the line at its
	// top.
	const int32 middle = getWidth() / 2;
	lineRect = Rect(middle, leadIn, middle + thickness, getHeight());
}

void HorizontalBackgroundDivider::updateColor()
{
	color.setARGB(Colors::AppScene::instance()->getSceneColor());
}

void VerticalBackgroundDivider::updateColor()
{
	color.setARGB(Colors::AppScene::instance()->getSceneColor());
}

} // namespace Quillmark::AppUI
