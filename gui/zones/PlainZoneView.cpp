/*
 * Builds zone views from skin nodes and paints them. A start-up procedure registers the view
 * classes; create() then turns a node's attributes into style flags, a focus target, a scroller
 * strategy and scroll values. Painting either fills part of the client area or fills the frame and
 * draws the shapes over it. The shape drawer asks its zone for the rectangle and the frame colour
 * on each call and keeps no copy.
 */
#include "gui/zones/PlainZoneView.h"

#include "base/OneTimeProcedure.h"
#include "base/String.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/IFocusTargetProvider.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UPropertyCollection.h"
#include "base/values/Value.h"
#include "gui/zones/TabZoneView.h"
#include "gui/zones/ZoneViewScrollbarDefaultStrategy.h"
#include "gui/zones/ZoneViewScrollerOverlayStrategy.h"

namespace Quillmark::ZoneViews {

namespace plainzone_detail {

constexpr int32 kEdgeStrip = 10;
constexpr int32 kEdgeMargin = 5;

const char8* property(const FTagNode& node, const char8* name)
{
	return UPropertyCollection::getPropertyValue(node, name, 0);
}

bool registerZoneViews()
{
	// If the tab zone fails to register, the plain zone is not tried and the result is false.
	return TabZoneView::registerViewClass() && PlainZoneView::registerViewClass();
}

OneTimeProcedure registration(&registerZoneViews, "ZoneViewsPreInitializers", 0);

} // namespace plainzone_detail

using namespace plainzone_detail;

// ---- drawer ----

Core::ReferencePtr<GTK::ComplexShape::ShapePoints> ZoneViewShapeDrawer::buildShape()
{
	Rect rect = zone->getInnerRect();
	// With a line width of 1 the inset keeps the stroke within the inner rectangle: 0, 0, 100, 50
	// becomes 1, 1, 99, 49.
	rect.inset(1);
	GTK::ComplexShape::Description description;
	GTK::ComplexShape::appendRectCorners(description.corners, GTK::RoundRect(rect, 3));
	return Core::ReferencePtr<GTK::ComplexShape::ShapePoints>::adopt(new GTK::ComplexShape::ShapePoints(description));
}

void ZoneViewShapeDrawer::configureRenderer(Style& style)
{
	style.strokeColor = zone->getFrameColor();
	style.fillColor = ZoneViewBase::getFillColor();
	style.lineWidth = 1.0;
	style.drawMode = 3;
}

// ---- zone ----

void PlainZoneView::setFocusID(const std::string& id)
{
	// Both are set together: the base class gets the text, while getFocusID() answers from the
	// copy.
	setFocusIDText(id);
	focusIdCopy = id;
}

bool PlainZoneView::attached(UView* parent)
{
	// One outline per zone, however often it is attached.
	addShapeDrawer(new ZoneViewShapeDrawer(this));
	return ZoneViewBase::attached(parent);
}

void PlainZoneView::drawBackground(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	const Rect& client = getClientRect();
	Rect inside;
	updateRect.intersection(client, inside);
	// The short path needs the whole update rectangle inside the client area. One that reaches
	// past it by a single pixel takes the frame path below, which also draws the outline again.
	if(client.rectInside(updateRect) && !inside.isEmpty())
	{
		// The port starts on the client area: no switch to the frame for a fill inside it.
		port.setBrush(GTK::Brush(GTK::Color(getFillColor()), false));
		// Drawing is relative to the client's corner: with client.left 10, an inside.left of 25 is
		// filled from 15.
		port.fillRect(Rect(inside.left - client.left, inside.top - client.top, inside.right - client.left,
		                   inside.bottom - client.top));
		return;
	}
	port.prepare(GTK::IDevice::kFrame);
	port.setBrush(GTK::Brush(GTK::Color(AppUI::Colors::getAppColor(kWindowBackgroundColorId)), false));
	port.fillRect(updateRect);
	// Shapes come after the fill, which would otherwise cover them.
	drawShapes(port, 3);
}

Rect PlainZoneView::getEdgeScrollerRect(int32 edgeFlags) const
{
	const Rect& inner = getInnerRect();
	const Rect& client = getClientRect();
	Rect strip;
	// The right edge wins when both flags are set. With inner.right 200 and a client area from 20
	// down to 120, the right strip is 190, 25, 200, 115.
	if(edgeFlags & kScrollerRightEdge)
		strip = Rect(inner.right - kEdgeStrip, client.top + kEdgeMargin, inner.right, client.bottom - kEdgeMargin);
	else if(edgeFlags & kScrollerBottomEdge)
		strip = Rect(client.left + kEdgeMargin, inner.bottom - kEdgeStrip, client.right - kEdgeMargin, inner.bottom);
	// Only the corner is converted; the width and height are carried over as they are.
	Point origin(strip.left, strip.top);
	frameToWindow(origin);
	return Rect(origin.x, origin.y, origin.x + strip.getWidth(), origin.y + strip.getHeight());
}

void PlainZoneView::invalidateFocusFrame()
{
	Rect inner = getInnerRect();
	inner.inset(getHorizontalInset(), getVerticalInset());
	invalidateRing(inner);
}

bool PlainZoneView::registerViewClass()
{
	return AppUI::registerAppView("plainzoneview", &PlainZoneView::create,
	                              [] { return static_cast<FTagNode*>(new FUniversalNode); });
}

UView* PlainZoneView::create(const AppUI::CreatorParams& params)
{
	auto* node = static_cast<FViewNode*>(params.getNode());
	IController* controller = params.getController();
	if(!node || !controller || !node->isKind(FUniversalNode().getKind()))
		return nullptr;
	// Each parser gives bits of the same flag word, so the three results can be joined into one
	// style.
	int32 style = parseBorderFlags(property(*node, "borders")) | parseStyleFlags(property(*node, "style")) |
	              parseInsetFlags(property(*node, "inset"));
	// Checked before the zone is allocated, so this return leaves nothing to free.
	if(!node->getAttributes())
		return nullptr;
	String name;
	name.fromUTF8(node->getName());
	auto* zone = new PlainZoneView(node->getRect(), name.text16(), style);

	if(const char8* focusId = property(*node, "focus-id"))
	{
		zone->setFocusID(focusId);
		IFocusTargetProvider* provider = nullptr;
		if(controller->queryInterface(IFocusTargetProvider::iid, reinterpret_cast<void**>(&provider)) == ResultOk && provider)
		{
			// The lookup's reference is adopted by target, and the one that the query added to the
			// provider is given back at once.
			auto target = Core::ReferencePtr<IFocusTarget>::adopt(provider->lookupFocusTarget(focusId));
			provider->release();
			if(target)
				zone->setFocusTarget(target.get());
		}
	}

	const int32 scrollers = parseScrollerFlags(property(*node, "scrollers"));
	Core::ReferencePtr<IZoneViewScrollerStrategy> strategy;
	// The overlay bit picks the class, and either class gets the full flag set. The zone is given
	// a strategy in both cases.
	if(scrollers & kScrollerOverlay)
		strategy = Core::ReferencePtr<IZoneViewScrollerStrategy>::adopt(new ZoneViewScrollerOverlayStrategy(scrollers));
	else
		strategy = Core::ReferencePtr<IZoneViewScrollerStrategy>::adopt(new ZoneViewScrollbarDefaultStrategy(scrollers));
	zone->setScrollerStrategy(strategy.get());

	// A missing attribute, an unknown name and an object that is no Binding::Value all give null,
	// and the setter is then skipped.
	auto valueNamed = [controller](const char8* name) -> Binding::Value* {
		FUnknown* object = name ? controller->getObject(name) : nullptr;
		return object ? objectCast<Binding::Value>(object) : nullptr;
	};
	if(Binding::Value* value = valueNamed(property(*node, "hscroll")))
		zone->setHScrollValue(value);
	if(Binding::Value* value = valueNamed(property(*node, "vscroll")))
		zone->setVScrollValue(value);
	return zone;
}

} // namespace Quillmark::ZoneViews
