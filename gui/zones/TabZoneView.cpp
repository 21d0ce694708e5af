/*
 * Paints and drives a zone whose content is picked with tabs. The view asks its controller for the
 * content view and the selected tab of a row, turns their rectangles into one merged outline
 * through two shape drawers added on attaching, and sends tab stepping and the tab menu back to
 * the controller. The view holds a counted reference to the controller and the controller a plain
 * pointer back, which the destructor clears. A copied view has no controller, so methods test for
 * one before they use it. Rectangles move between frame, client and window coordinates here, and
 * each shift depends on the client rectangle.
 */
#include "gui/zones/TabZoneView.h"

#include "base/FMessage.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/IProduct.h"
#include "gui/controls/UControl.h"
#include "gui/customsettings/CustomSettingsModelCache.h"
#include "gui/menus/UMenu.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/view/ViewFilters.h"
#include "gui/views/ViewContextMenu.h"
#include "gui/window/UWindow.h"
#include "gui/zones/TabAnchorBase.h"
#include "gui/zones/TabContainerView.h"
#include "gui/zones/TabRequestor.h"
#include "gui/zones/TabZoneController.h"

#include <cstring>

namespace Quillmark::ZoneViews {

namespace tabzoneview_detail {

constexpr int32 kTabEdgeStrip = 10;
constexpr int32 kTabEdgeMargin = 5;
constexpr int32 kCornerRadius = 3;
constexpr uint16 kBodyOutlineColorId = 14;
constexpr uint16 kBodyFillColorId = 12;
// Windows of this style keep their zones' stored state to themselves.
constexpr uint32 kNoZoneStateStyle = 0x1;

Rect shifted(const Rect& r, int32 dx, int32 dy)
{
	return Rect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

// A view counts as a tab handle when it answers IConnect and reports this type name; other
// IConnect views fail the name test. Null gives false.
bool isTabHandle(const UView* view)
{
	void* face = nullptr;
	auto* candidate = const_cast<UView*>(view);
	if(!candidate || candidate->queryInterface(AppUI::IConnect::iid, &face) != ResultOk || !face)
		return false;
	// queryInterface hands over a counted reference; owned takes it on without adding another, so
	// it is released on both outcomes of the name test.
	IPtr<AppUI::IConnect> connect = owned(static_cast<AppUI::IConnect*>(face));
	const char8* type = connect->getTypeName();
	return type && std::strcmp(type, "zone-tab-handle") == 0;
}

// The tab view's client rectangle in the zone's client coordinates, through the window.
Rect tabRectIn(ZoneViewBase& zone, UView* tab)
{
	// No selected tab gives an empty rectangle, which computeParts and buildShape take as nothing
	// to join on.
	if(!tab)
		return Rect();
	Point origin(0, 0);
	tab->localToWindow(origin);
	zone.windowToLocal(origin);
	return Rect(origin.x, origin.y, origin.x + tab->getWidth(), origin.y + tab->getHeight());
}

UView* selectedTabOf(TabZoneController& controller, int32 index)
{
	TabController* tab = controller.getTabController(index);
	return tab ? tab->getSelectedHandle() : nullptr;
}

Core::ReferencePtr<GTK::ComplexShape::ShapePoints> closedShape(GTK::ComplexShape::CornerList corners)
{
	GTK::ComplexShape::Description description;
	description.corners = std::move(corners);
	// adopt takes over the reference that new created, so none is left to release here.
	return Core::ReferencePtr<GTK::ComplexShape::ShapePoints>::adopt(new GTK::ComplexShape::ShapePoints(description));
}

const char8* tabZoneProperty(const FTagNode& node, const char8* name)
{
	return UPropertyCollection::getPropertyValue(node, name, 0);
}

} // namespace tabzoneview_detail

using namespace tabzoneview_detail;

// ---- drawers ----

Core::ReferencePtr<GTK::ComplexShape::ShapePoints> TabZoneViewBaseShapeDrawer::buildShape()
{
	// The inner rectangle supplies only the size, since the shape is in client coordinates and
	// updateClientRect puts their origin at the inner corner. An inner size of 200 by 100 gives a
	// body of 1,1,199,99.
	const Rect& inner = zone->getInnerRect();
	Rect body(0, 0, inner.getWidth(), inner.getHeight());
	body.inset(1);
	GTK::ComplexShape::CornerList corners;
	GTK::ComplexShape::appendRectCorners(corners, GTK::RoundRect(body, kCornerRadius));
	return closedShape(std::move(corners));
}

void TabZoneViewBaseShapeDrawer::configureRenderer(Style& style)
{
	style.strokeColor = AppUI::Colors::getAppColor(kBodyOutlineColorId);
	style.fillColor = AppUI::Colors::getAppColor(kBodyFillColorId);
	style.lineWidth = 1.0;
	style.drawMode = 3;
}

// Fits body and edge tabs together so that they share one line for the merge. With client bounds
// 0,0,200,100 the body starts as 1,1,199,99. An upper tab at 0,0,60,20 sets body.top to 21 and
// becomes 1,1,60,21; a lower tab at 50,80,100,100 sets body.bottom to 79 and becomes 50,79,100,99.
bool TabZoneViewTabsShapeDrawer::computeParts(Parts& parts) const
{
	auto* tabZone = castTo<TabZoneView>(zone);
	TabZoneController* controller = tabZone ? tabZone->getTabController() : nullptr;
	TabAnchorBase* anchor = controller ? controller->getAnchor() : nullptr;
	if(!anchor)
		return false;
	parts = Parts();
	// With the anchor on top, row 0 supplies the upper tab and row 1 the lower one; at the bottom
	// only row 0 is used. Deeper rows never enter the outline.
	if(anchor->kind() == TabAnchorBase::kTop)
	{
		parts.upper = tabRectIn(*zone, selectedTabOf(*controller, 0));
		parts.lower = tabRectIn(*zone, selectedTabOf(*controller, 1));
	}
	else if(anchor->kind() == TabAnchorBase::kBottom)
		parts.lower = tabRectIn(*zone, selectedTabOf(*controller, 0));
	else
		return false;

	const Rect whole = zone->getClientBounds();
	Rect& body = parts.body;
	body = whole;
	body.inset(1);
	if(body.isEmpty())
		return false;
	Rect& upper = parts.upper;
	// Only a tab that touches the zone's edge cuts into the body; one lying further in leaves the
	// body its height.
	if(!upper.isEmpty() && upper.top == whole.top)
	{
		body.top = upper.bottom + 1;
		upper = shifted(upper, 0, 1);
		// A tab flush with the zone's side would stick out one unit past the inset body, so it is
		// pulled in to the body's edge.
		if(upper.left == whole.left)
			upper.left = body.left;
		if(upper.right == whole.right)
			upper.right = body.right;
	}
	Rect& lower = parts.lower;
	if(!lower.isEmpty() && lower.bottom == whole.bottom)
	{
		body.bottom = lower.top - 1;
		lower = shifted(lower, 0, -1);
		if(lower.left == whole.left)
			lower.left = body.left;
		if(lower.right == whole.right)
			lower.right = body.right;
	}
	return true;
}

Core::ReferencePtr<GTK::ComplexShape::ShapePoints> TabZoneViewTabsShapeDrawer::buildShape()
{
	Parts parts;
	if(!computeParts(parts))
		return {};
	GTK::ComplexShape::CornerList outline;
	GTK::ComplexShape::appendRectCorners(outline, GTK::RoundRect(parts.body, kCornerRadius));
	// The tabs are merged one after the other, the lower one into an outline that may already hold
	// the upper.
	for(const Rect* tab : {&parts.upper, &parts.lower})
		if(!tab->isEmpty())
		{
			GTK::ComplexShape::CornerList corners;
			GTK::ComplexShape::appendRectCorners(corners, GTK::RoundRect(*tab, kCornerRadius));
			GTK::ComplexShape::mergeAdjacent(outline, corners);
		}
	return closedShape(std::move(outline));
}

void TabZoneViewTabsShapeDrawer::configureRenderer(Style& style)
{
	style.strokeColor = zone->getFrameColor();
	style.fillColor = ZoneViewBase::getFillColor();
	style.lineWidth = 1.0;
	style.drawMode = 3;
}

// ---- zone ----

TabZoneView::TabZoneView(const Rect& frame, TabZoneController* controller, int32 styleFlags)
: ZoneViewBase(frame, nullptr, styleFlags), controller(controller)
{
	// The base computed its client area before this class took part.
	updateClientRect();
}

TabZoneView::TabZoneView(const TabZoneView& other) : ZoneViewBase(other)
{
	updateClientRect();
}

TabZoneView::~TabZoneView()
{
	// The controller may have been given another zone view since; clearing without this test would
	// cut that one off.
	if(controller && controller->getZoneView() == this)
		controller->setZoneView(nullptr);
}

void TabZoneView::updateClientRect()
{
	// The base has to run first, as its own client rectangle would otherwise replace the inner
	// rectangle set here.
	ZoneViewBase::updateClientRect();
	setClientRect(getInnerRect());
}

void TabZoneView::drawBackground(const Rect& updateRect)
{
	UView* content = controller ? controller->getContentView() : nullptr;
	const Rect& client = getClientRect();
	// The content's frame is in client coordinates and updateRect in frame coordinates, hence the
	// shift by the client corner. Where this test holds, draw fills the content's part itself.
	if(content && shifted(content->getFrameRect(), client.left, client.top).rectInside(updateRect))
		return;
	GTK::PortDevice port(this);
	port.prepare(GTK::IDevice::kFrame);
	port.setBrush(GTK::Brush(GTK::Color(AppUI::Colors::getAppColor(kWindowBackgroundColorId)), false));
	port.fillRect(updateRect);
}

int32 TabZoneView::draw(const Rect& updateRect)
{
	if(!controller)
		return ZoneViewBase::draw(updateRect);
	{
		// The port lives in a block of its own so that it is gone before the base draws.
		GTK::PortDevice port(this);
		const Rect& client = getClientRect();
		UView* content = controller->getContentView();
		const Rect frame = content ? shifted(content->getFrameRect(), client.left, client.top) : Rect();
		Rect inside;
		updateRect.intersection(frame, inside);
		if(content && frame.rectInside(updateRect) && !inside.isEmpty())
		{
			port.setBrush(GTK::Brush(GTK::Color(getFillColor()), false));
			// This port draws in client coordinates, so the shift is taken back. With the client
			// corner at 4,6, content at 0,20,200,100 lies at 4,26,204,106; an update of
			// 10,30,50,60 is then filled at 6,24,46,54.
			port.fillRect(shifted(inside, -client.left, -client.top));
		}
		else
			drawShapes(port, 3);
	}
	return ZoneViewBase::draw(updateRect);
}

int32 TabZoneView::mouseDown(UI::MouseEvent& event)
{
	UController* app = UController::getInstance();
	// Both modifier bits must be down to bypass the menu: modifiers of 2 alone give 2 under the
	// mask, not 6.
	const bool bypass = app && (app->getModifiers() & kMenuBypassModifiers) == kMenuBypassModifiers;
	if(!controller || !(event.buttons & kRightButton) || bypass)
		return ZoneViewBase::mouseDown(event);
	return popupTabMenu(event);
}

int32 TabZoneView::popupTabMenu(UI::MouseEvent& event)
{
	// Listeners and menu commands may drop the last outside reference to the view or its
	// controller, so both are held until the method returns.
	IPtr<TabZoneView> keep(this);
	IPtr<TabZoneController> keepController(controller);
	const Point where(int32(event.position.x), int32(event.position.y));
	UView* content = controller->getContentView();
	UView* wanting = findLastViewAtIf(where, ViewFilters::wantsRightMouse(), true);
	// Asked before the handle test: a view in the content that wants right clicks gets the event
	// through the base.
	if(wanting && content && (wanting == content || UView::isDescendant(wanting, content)))
		return ZoneViewBase::mouseDown(event);
	if(!findLastViewAtIf(where, &isTabHandle, true) || !controller->canOpenSetupDialog())
		return kNotHandled;
	IPtr<UMenu> menu = owned(new UMenu(nullptr, 0));
	IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
	// The menu travels inside the message, so listeners of the controller can reach it during
	// notify, before it pops up.
	message->setObject("Menu", menu, 0);
	controller->notify(message);
	popupMenuAtMouse(menu, this);
	event.consumed = 1;
	return kHandled;
}

int32 TabZoneView::mouseUp(UI::MouseEvent& event)
{
	UWindow* window = getWindow();
	const Point where(int32(event.position.x), int32(event.position.y));
	// Outside document windows, a release over a control other than the zone ends here and the
	// base does not see it.
	if(window && window->getWindowType() != UWindow::kDocumentWindow)
		if(UView* under = findLastViewAt(where, true); under && under != this && castTo<UControl>(under))
		{
			event.consumed = 1;
			return kHandled;
		}
	return ZoneViewBase::mouseUp(event);
}

bool TabZoneView::addView(UView* child)
{
	if(child)
	{
		// The area invalidated is one unit larger on each side than the child, and a null child is
		// left to the base.
		Rect grown = child->getFrameRect();
		grown.inset(-1);
		invalidRect(grown);
	}
	return ZoneViewBase::addView(child);
}

bool TabZoneView::onSized(const Rect& oldClient)
{
	invalidFrame();
	return ZoneViewBase::onSized(oldClient);
}

bool TabZoneView::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	// The call goes to UView directly, past ZoneViewBase. Without a controller no child is moved
	// and the result is false.
	if(!controller || !UView::setChildViewRect(child, rect, invalidate))
		return false;
	// The selected tabs moved with the layout: the outline follows them.
	invalidateShapes();
	return true;
}

bool TabZoneView::attached(UView* parent)
{
	const bool result = ZoneViewBase::attached(parent);
	addShapeDrawer(new TabZoneViewBaseShapeDrawer(this));
	addShapeDrawer(new TabZoneViewTabsShapeDrawer(this));
	UWindow* window = getWindow();
	if(!controller || !window || (window->getStyle() & kNoZoneStateStyle))
		return result;
	// A request for this zone may be waiting from before it was attached. It is served here,
	// provided the zone has a controller and a window whose style leaves the state bit clear.
	TabRequestor& requestor = TabRequestor::instance();
	if(requestor.hasRequestFor(this))
		requestor.tabZoneAttached(this);
	return result;
}

Rect TabZoneView::getEdgeScrollerRect(int32 edgeFlags) const
{
	int32 left = kTabEdgeMargin, top = kTabEdgeMargin, right = -kTabEdgeMargin, bottom = kTabEdgeMargin;
	if(UView* content = controller ? controller->getContentView() : nullptr)
	{
		const Rect& c = content->getFrameRect();
		left = c.left + kTabEdgeMargin;
		top = c.top + kTabEdgeMargin;
		right = c.right - kTabEdgeMargin;
		bottom = c.bottom + kTabEdgeMargin;
	}
	const Rect& inner = getInnerRect();
	Rect strip;
	// The right edge is tested first, so flags with both edges give the right strip: inner.right
	// at 300 makes it run from 290 to 300. Neither flag gives an empty rectangle.
	if(edgeFlags & kScrollerRightEdge)
		strip = Rect(inner.right - kTabEdgeStrip, top, inner.right, bottom);
	else if(edgeFlags & kScrollerBottomEdge)
		strip = Rect(left, inner.bottom - kTabEdgeStrip, right, inner.bottom);
	else
		return Rect();
	Point origin(strip.left, strip.top);
	frameToWindow(origin);
	return Rect(origin.x, origin.y, origin.x + strip.getWidth(), origin.y + strip.getHeight());
}

std::string TabZoneView::getFocusID() const
{
	return controller ? controller->getSelectedFocusId() : std::string();
}

void TabZoneView::selectNextItem()
{
	if(controller)
		controller->selectNext();
}

void TabZoneView::selectPreviousItem()
{
	if(controller)
		controller->selectPrevious();
}

void TabZoneView::invalidateFocusFrame()
{
	UView* content = controller ? controller->getContentView() : nullptr;
	if(!content)
	{
		invalidFrame();
		return;
	}
	// Without content the whole frame was invalidated above; with it, only a ring in frame
	// coordinates. Content at 0,20,200,100 and a client corner at 4,6 give 4,26,204,106, and the
	// left side then moves to 6.
	const Rect& client = getClientRect();
	Rect ring = shifted(content->getFrameRect(), client.left, client.top);
	ring.left += 2;
	invalidateRing(ring);
}

std::set<int32> TabZoneView::getHandledNavigationCodes() const
{
	return {7, 8};
}

int32 TabZoneView::getFocusOutline(Graphics::IGraphicsPathAccessor& path)
{
	// The drawers add to one common path, and a drawer without a current shape adds nothing.
	for(const Core::ReferencePtr<ShapeAsset>& drawer : getShapeDrawers())
		if(GTK::ComplexShape::ShapePoints* shape = drawer->currentShape())
			GTK::ComplexShape::buildPath(path, *shape);
	return 0;
}

bool TabZoneView::registerViewClass()
{
	// The node factory makes the same node kind that create insists on; changing one without the
	// other would make create return null.
	return AppUI::registerAppView("tabzoneview", &TabZoneView::create,
	                              [] { return static_cast<FTagNode*>(new FUniversalNode); });
}

UView* TabZoneView::create(const AppUI::CreatorParams& params)
{
	auto* node = static_cast<FViewNode*>(params.getNode());
	if(!node || !node->isKind(FUniversalNode().getKind()) || !node->getAttributes())
		return nullptr;
	const char8* settings = tabZoneProperty(*node, "settings");
	CustomSettings::ModelPtr model = CustomSettings::ModelCache::instance().find(settings ? settings : "");
	auto* impl = model ? dynamic_cast<CustomSettings::ModelImpl*>(model.get()) : nullptr;
	IController* owner = params.getController();
	if(!impl || !owner)
		return nullptr;
	// The zone view takes its own reference to the controller, so the controller outlives made. If
	// no view comes back, it goes away with made.
	IPtr<TabZoneController> made = owned(new TabZoneController(impl, owner));
	return made->createZoneView(node->getRect(), *node);
}

} // namespace Quillmark::ZoneViews
