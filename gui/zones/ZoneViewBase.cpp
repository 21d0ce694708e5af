/*
 * Runs a zone view's geometry, focus handling and highlight painting on top of UView. Highlight
 * changes arrive through hiliteChanged, which keeps a list of affected sub-views as a view
 * attribute and listens to each of them; draw later walks that list and paints the frames over the
 * normal content. Sizing, wheel messages, child changes and attachment go to the scroller strategy
 * first, if there is one, and then mostly on to UView. Shape drawers are marked dirty on resize
 * and rebuild their outlines at the next draw. Zones with kWantsNoFocus skip the list, the
 * highlight painting and the focus activation, so most paths test that style first.
 */
#include "gui/zones/ZoneViewBase.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/OneTimeProcedure.h"
#include "gui/commands/GCommand.h"
#include "gui/menus/UKeyCode.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/DropFeedbackColors.h"
#include "gui/app/IFocusTargetProvider.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/controls/FocusNavigation.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinColor.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/view/UScrollView.h"
#include "gui/view/ViewFilters.h"
#include "gui/window/UWindow.h"
#include "gui/zones/ZoneViewFocusActivation.h"
#include "platform/flatcanvas/GraphicsTypes.h"

#include <algorithm>
#include <cstring>

namespace Quillmark::ZoneViews {

namespace zoneview_detail {

constexpr uint32 kDesktopZoneFocusStyle = 0x80000;
constexpr uint32 kWindowZoneFocusStyle = 0x400;
// On the 16-bit scale 0x6666 is 26214 of 65535, an opacity of 40 percent, so the content under a
// drop fill stays readable.
constexpr uint16 kDropFillAlpha = 0x6666;

// The {nullptr, 0} entry closes this table and those below; parse passes no length, so new
// keywords go before it.
const SkinKeyword kBorderKeywords[] = {
    {"left", kBorderLeft}, {"right", kBorderRight}, {"top", kBorderTop}, {"bottom", kBorderBottom}, {"all", kBordersAll}, {nullptr, 0}};
const SkinKeyword kStyleKeywords[] = {{"wants-no-focus", kWantsNoFocus},
                                      {"shows-no-focus", kShowsNoFocus},
                                      {"initial-focus", kInitialFocus},
                                      {"no-default-focus", kNoDefaultFocus},
                                      {nullptr, 0}};
const SkinKeyword kInsetKeywords[] = {{"reduced", kInsetReduced}, {"no-horizontal-inset", kNoHorizontalInset}, {nullptr, 0}};
// "resize-content" is shorthand that sets both the width and the height bit.
const SkinKeyword kScrollerKeywords[] = {{"overlay", kScrollerOverlay},
                                         {"bottom-edge", kScrollerBottomEdge},
                                         {"right-edge", kScrollerRightEdge},
                                         {"bottom-edge-auto", kScrollerBottomEdgeAuto},
                                         {"right-edge-auto", kScrollerRightEdgeAuto},
                                         {"resize-content-width", kScrollerResizeContentWidth},
                                         {"resize-content-height", kScrollerResizeContentHeight},
                                         {"resize-content", kScrollerResizeContentWidth | kScrollerResizeContentHeight},
                                         {"one-direction", kScrollerOneDirection},
                                         {nullptr, 0}};

int32 parse(const char8* text, const SkinKeyword* table)
{
	// The flags start at 0 because parseKeywordFlags gets them by reference and has no other
	// starting value.
	int32 flags = 0;
	parseKeywordFlags(text, table, flags);
	return flags;
}

// Depth first, each view before its children; the start itself is not tested.
template <class Test>
UView* findDescendant(UView* root, const Test& test)
{
	if(!root)
		return nullptr;
	// The search stops at the first match in child order. A child that fails the test is still
	// searched, so a match can sit below a rejected view.
	for(int32 i = 0; i < root->getChildCount(); i++)
	{
		UView* child = root->getChild(i);
		if(!child)
			continue;
		if(test(child))
			return child;
		if(UView* found = findDescendant(child, test))
			return found;
	}
	return nullptr;
}

// A point of the view's frame (or client) space in the zone's client space.
Point toZone(const UView* zone, const UView* view, Point point, bool fromFrame)
{
	// Frame and client space of a view have different origins, so the caller must say which one
	// the point is in. The way through window coordinates works for any nesting depth, provided
	// both views are in the same window.
	if(fromFrame)
		view->frameToWindow(point);
	else
		view->localToWindow(point);
	zone->windowToLocal(point);
	return point;
}

// Keeps the size and replaces the position: (5, 5, 25, 15) moved to (40, 30) gives (40, 30, 60,
// 40). Callers therefore convert only the top left corner.
Rect moved(const Rect& rect, const Point& origin)
{
	return Rect(origin.x, origin.y, origin.x + rect.getWidth(), origin.y + rect.getHeight());
}

// The marker counts in two places, as an attribute of the view itself or as an entry in its
// property collection. Only its presence matters; the value is not looked at.
bool hasPrivateScrollersMarker(UView* view)
{
	constexpr const char8* kMarker = "private-scrollers";
	if(view->find(kMarker))
		return true;
	FStringIDAttribute* attribute = view->find("PropertyCollection");
	FUnknown* object = attribute ? attribute->getUnknown() : nullptr;
	auto* properties = object ? objectCast<UPropertyCollection>(object) : nullptr;
	return properties && properties->getPropertyValue(kMarker, 0) != nullptr;
}

// One pair per highlight kind: current is used while that kind is the zone's latest one, other
// when a different kind is.
struct HiliteColors
{
	Scheme::SkinColor current;
	Scheme::SkinColor other;
};

const HiliteColors& editColors()
{
	// Built at the first call and kept until the program ends, which is why drawHilite may hold
	// references to it. The same goes for the four functions below.
	static const HiliteColors colors{{"hiliteColorEditHilite1", GTK::kGray50Color}, {"hiliteColorEditHilite2", GTK::kGray50Color}};
	return colors;
}
const HiliteColors& remoteColors()
{
	static const HiliteColors colors{{"hiliteColorRemoteHilite1", GTK::kGray50Color},
	                                 {"hiliteColorRemoteHilite2", GTK::kGray50Color}};
	return colors;
}
const HiliteColors& mouseColors()
{
	static const HiliteColors colors{{"hiliteColorMouseHilite1", GTK::kWhiteColor}, {"hiliteColorMouseHilite2", GTK::kYellowColor}};
	return colors;
}
const HiliteColors& keyboardColors()
{
	static const HiliteColors colors{{"hiliteColorKeybdHilite1", GTK::kRedColor}, {"hiliteColorKeybdHilite2", GTK::kDarkRedColor}};
	return colors;
}
const HiliteColors& selectColors()
{
	static const HiliteColors colors{{"hiliteColorSelectHilite1", GTK::kGreenColor},
	                                 {"hiliteColorSelectHilite2", GTK::kGreenColor}};
	return colors;
}

GTK::Color withDropAlpha(GTK::Color color)
{
	color.alpha = kDropFillAlpha;
	return color;
}

// Stroke and fill get the same colour because the draw mode picks one of the two. The points
// object is adopted, so its first reference is released on return.
void drawRoundRect(GTK::IDevice& device, const Rect& rect, uint32 color, double width, bool fill)
{
	GTK::ComplexShape::Description description;
	GTK::ComplexShape::appendRectCorners(description.corners, GTK::RoundRect(rect, 2));
	auto points = Core::ReferencePtr<GTK::ComplexShape::ShapePoints>::adopt(new GTK::ComplexShape::ShapePoints(description));
	GTK::ComplexShape::Renderer renderer;
	renderer.antialias = true;
	renderer.strokeColor = color;
	renderer.fillColor = color;
	renderer.lineWidth = width;
	renderer.draw(device, *points, fill ? Graphics::kDrawFill : Graphics::kDrawStroke);
}

// The zone commands of "Edit", with Alt/Option keys; which component carries them out is the
// command's business.
bool registerFocusEditCommands()
{
	constexpr uint8 kAlt = UKeyCode::kOption;
	// The records are static, so their addresses stay valid after this procedure returns.
	static const CommandRecord commands[] = {
	    {"Edit", "Expand/Reduce", 'E', 0, kAlt, nullptr, nullptr, nullptr},
	    {"Edit", "Activate/Deactivate", 'A', 0, kAlt, nullptr, nullptr, nullptr},
	    {"Edit", "Flip/Invert", 'F', 0, kAlt, "Invert", nullptr, nullptr},
	};
	// The 3 is the length of the array above and must change with it. Without a command manager
	// nothing is registered, yet the procedure still reports success.
	if(ICommandManager* manager = getCommandManager())
		manager->registerCommands(commands, 3);
	return true;
}

OneTimeProcedure focusEditCommands(&registerFocusEditCommands, "FocusEditCommands", 50);

} // namespace zoneview_detail

using namespace zoneview_detail;

// ---- shape assets ----

GTK::ComplexShape::ShapePoints* ShapeAsset::currentShape()
{
	if(dirty)
	{
		// A null result is cached as well: dirty is cleared either way, so buildShape is not tried
		// again until setDirty is called.
		shape = buildShape();
		dirty = false;
	}
	return shape.get();
}

void ShapeAsset::draw(GTK::IDevice& device, int32 mode)
{
	// This call also rebuilds a dirty outline, so it must come before shape is dereferenced below.
	if(!currentShape())
		return;
	// A fresh Style for each draw means that whatever configureRenderer leaves alone keeps the
	// defaults and nothing carries over from the previous draw.
	Style style;
	configureRenderer(style);
	GTK::ComplexShape::Renderer renderer;
	renderer.strokeColor = style.strokeColor;
	renderer.fillColor = style.fillColor;
	renderer.lineWidth = style.lineWidth;
	renderer.defaultDrawMode = style.drawMode;
	renderer.draw(device, *shape, mode);
}

// ---- the hilite sub-view list ----

class ZoneViewBase::SubViewList : public CmObject
{
public:
	SW_OBJECT_CLASS_NAMED("SubViewArrayObject", CmObject)
	CmObject* clone() const override { return nullptr; }

	// Plain pointers without ownership. Each listed view has the zone as a listener, and that is
	// how an entry gets out before its view is gone; adding or erasing one must go along with
	// addViewListener or removeViewListener.
	std::vector<UView*> views;
};

// ---- construction ----

ZoneViewBase::ZoneViewBase(const Rect& frame, const char16* name, int32 styleFlags)
: UView(frame, name), styleFlags(styleFlags)
{
	applyStyle();
}

ZoneViewBase::ZoneViewBase(const ZoneViewBase& other)
: UView(other),
  ViewHilitePlaneAdapter(other),
  MaskPlane(),
  UI::ViewAdapter<UI::IViewListener>(),
  UI::FocusableAdapter(other),
  horizontalBorder(other.horizontalBorder),
  verticalBorder(other.verticalBorder),
  horizontalInset(other.horizontalInset),
  verticalInset(other.verticalInset),
  innerRect(other.innerRect),
  styleFlags(other.styleFlags),
  focusTarget(other.focusTarget),
  focusId(other.focusId)
{
	// The original's list names views of the original's tree, which this copy never hears of.
	remove(kHiliteListName);
	// The temporary holds the clone until the full expression ends, and setScrollerStrategy takes
	// a reference of its own, so the count comes out right. The copy never shares the strategy,
	// because a strategy is attached to one particular zone.
	if(other.strategy)
		setScrollerStrategy(Core::ReferencePtr<IZoneViewScrollerStrategy>::adopt(other.strategy->cloneStrategy()).get());
}

ZoneViewBase::~ZoneViewBase()
{
	// The cast goes through UView so that the messenger is given the view's own FUnknown.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<FUnknown*>(static_cast<UView*>(this)), static_cast<FMessage*>(nullptr));
	ZoneViewFocusActivation::getHandler().zoneDestroyed(this);
	// The views in the list may outlive this zone, so it has to leave their listener lists before
	// its memory goes.
	dropSubViewList();
	// The strategy may be referenced elsewhere too; detaching tells it to let go of this zone
	// while the zone's members are still intact.
	if(strategy)
		strategy->detach(this);
	strategy = nullptr;
	focusTarget = nullptr;
	shapeDrawers.clear();
}

void ZoneViewBase::applyStyle()
{
	if(!hasStyle(kWantsNoFocus))
	{
		setZoneMember(true);
		setFocusEnabled(true);
	}
	// The order matters: "reduced" sets both insets to 6, then "no-horizontal-inset" overrides the
	// horizontal one. With both flags the insets are 2 horizontally and 6 vertically; with neither
	// they stay at 9.
	if(hasStyle(kInsetReduced))
		horizontalInset = verticalInset = 6;
	if(hasStyle(kNoHorizontalInset))
		horizontalInset = 2;
	// The insets feed the client rectangle, so this must follow the changes above.
	updateClientRect();
}

tresult ZoneViewBase::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IViewHilitePlane::iid)
	{
		// The reference goes on the view's count, since all the interfaces share one object. The
		// static_cast is needed because this base lies at a different address from UView.
		UView::addRef();
		*obj = static_cast<IViewHilitePlane*>(this);
		return ResultOk;
	}
	if(iid == IViewMaskPlane::iid)
	{
		UView::addRef();
		*obj = static_cast<IViewMaskPlane*>(this);
		return ResultOk;
	}
	return UView::queryInterface(iid, obj);
}

// ---- UView ----

int32 ZoneViewBase::notify(FMessage* message)
{
	// Only a result of 1 means that the strategy used the wheel message; any other result lets it
	// go on to UView like the rest.
	if(message && strategy && std::strcmp(message->getName(), "Wheel") == 0 && strategy->handleWheel(message) == 1)
		return 1;
	return UView::notify(message);
}

int32 ZoneViewBase::draw(const Rect& updateRect)
{
	int32 result = UView::draw(updateRect);
	if(ignoresHilites())
		return result;
	// This is a copy of the list, so a change to the list during painting does not upset the loop.
	std::vector<UView*> listed = getHiliteSubViews();
	if(listed.empty())
		return result;
	// Created after UView::draw and only when something is listed, so the highlights land on top
	// of the content.
	GTK::PortDevice port(this);
	for(UView* view : listed)
		if(view->isOpen() && !view->drawsHiliteItself())
			drawHilite(port, view, updateRect);
	return result;
}

bool ZoneViewBase::onMouseDown(const Point& where)
{
	// Kind 1 is the mouse kind in drawHilite's table. It is set before the click is passed on, so
	// handlers called from there already find it.
	setCurrentHiliteKind(1);
	return UView::onMouseDown(where);
}

bool ZoneViewBase::onKeyDown(const UKeyCode& key)
{
	// The filter accepts every view, so navigation is not narrowed here; keys it does not use go
	// on to UView.
	if(UI::handleFocusNavigationKey(this, key, [](const UView*) { return true; }))
		return true;
	return UView::onKeyDown(key);
}

UView* ZoneViewBase::getFocusableView()
{
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* window = getWindow();
	// Both the desktop and the window must have their style bit set. The first focusable
	// descendant is then the answer, or null if there is none, without falling back to UView.
	if(desktop && window && (desktop->getStyle() & kDesktopZoneFocusStyle) && (window->getStyle() & kWindowZoneFocusStyle))
		return findDescendant(this, ViewFilters::IsFocusable{});
	return UView::getFocusableView();
}

bool ZoneViewBase::addView(UView* child)
{
	// A strategy that returns true has dealt with the child itself, and UView::addView must not
	// run for it as well. removeView mirrors this.
	if(strategy && strategy->addChild(this, child))
		return true;
	return UView::addView(child);
}

bool ZoneViewBase::removeView(UView* child)
{
	if(strategy && strategy->removeChild(child))
		return true;
	return UView::removeView(child);
}

bool ZoneViewBase::onSized(const Rect& oldClient)
{
	if(strategy)
		strategy->zoneSized();
	// Outlines are built from the zone's geometry, so a new size makes all of them stale.
	invalidateShapes();
	return UView::onSized(oldClient);
}

void ZoneViewBase::updateClientRect()
{
	const Rect& frame = getFrameRect();
	// Example: a 100 by 80 frame with all borders and default insets gives an inner rectangle of
	// (4, 4, 96, 76) and a client rectangle of (13, 13, 87, 67). Without kBorderLeft both left
	// edges move 4 to the left.
	innerRect.left = hasStyle(kBorderLeft) ? horizontalBorder : 0;
	innerRect.top = hasStyle(kBorderTop) ? verticalBorder : 0;
	innerRect.right = frame.getWidth() - (hasStyle(kBorderRight) ? horizontalBorder : 0);
	innerRect.bottom = frame.getHeight() - (hasStyle(kBorderBottom) ? verticalBorder : 0);
	Rect client = innerRect;
	client.inset(horizontalInset, verticalInset);
	setClientRect(client);
}

bool ZoneViewBase::removed(UView* parent)
{
	if(strategy)
		strategy->zoneRemoved();
	// The list is dropped with its listeners when the zone leaves its parent; it fills again
	// through later hiliteChanged calls.
	if(!ignoresHilites())
		dropSubViewList();
	return UView::removed(parent);
}

bool ZoneViewBase::attached(UView* parent)
{
	UWindow* window = getWindow();
	// Document windows keep their own background; other window types take the application colour
	// as soon as a zone is attached.
	if(window && window->getWindowType() != UWindow::kDocumentWindow)
		window->setBackgroundColor(GTK::Color(AppUI::Colors::getAppColor(kWindowBackgroundColorId)));
	if(strategy)
		strategy->zoneAttached();
	bool result = UView::attached(parent);
	// Once attached: a view outside a window cannot take the focus.
	if(hasStyle(kInitialFocus))
		takeFocus();
	return result;
}

void ZoneViewBase::onFocusPathChanged(bool on)
{
	if(hasStyle(kWantsNoFocus))
		return;
	UWindow* window = getWindow();
	// Activation can itself move the focus and come back here. The flag stops that inner call from
	// activating again, and a caller can also set it through setActivationInProgress to hold
	// activation back.
	if(on && window && !activationInProgress)
	{
		activationInProgress = true;
		ZoneViewFocusActivation::getHandler().activate(window, this);
		activationInProgress = false;
	}
	// A focus move inside the zone leaves its frame as it is.
	UDesktop* desktop = UDesktop::getInstance();
	// The frame is left alone only if both views are known and lie in this zone. If either is
	// null, as when focus comes from nowhere, the frame is repainted.
	UView* previous = desktop ? desktop->getPreviousFocusView() : nullptr;
	UView* next = desktop ? desktop->getNextFocusView() : nullptr;
	auto inside = [this](UView* view) { return view == this || isDescendant(view, this); };
	if(!(previous && next && inside(previous) && inside(next)))
		invalidateFocusFrame();
}

// ---- geometry ----

bool ZoneViewBase::getSubViewRect(UView* subView, Rect& out) const
{
	if(!subView || !subView->isVisible())
		return false;
	// These bounds are in the sub-view's frame space, hence the true passed to toZone.
	Rect bounds = subView->getBounds();
	if(bounds.isEmpty())
		return false;
	out = moved(bounds, toZone(this, subView, Point(bounds.left, bounds.top), true));
	return true;
}

void ZoneViewBase::invalidateRing(const Rect& inner)
{
	if(!getParent())
		return;
	const Rect& client = getClientRect();
	// Both rectangles are shifted from frame to client coordinates. With a 100 by 80 frame and a
	// client origin of (13, 13), whole is (-13, -13, 87, 67), and an inner of (4, 4, 96, 76)
	// becomes (-9, -9, 83, 63).
	Rect whole(-client.left, -client.top, getFrameRect().getWidth() - client.left, getFrameRect().getHeight() - client.top);
	Rect ring(inner.left - client.left, inner.top - client.top, inner.right - client.left, inner.bottom - client.top);
	Rect clipped;
	// Clipping keeps the four bands from getting negative sizes when inner reaches beyond the
	// frame.
	ring.intersection(whole, clipped);
	if(clipped.getWidth() <= 0 || clipped.getHeight() <= 0)
		return;
	// The bands lie outside the client area, which is all the view's own invalidation
	// reaches: the parent repaints them.
	const Rect& frame = getFrameRect();
	// Takes client coordinates to the parent's. For a frame at (10, 20) and a client origin of
	// (13, 13) the offsets are 23 and 33, so the top band (-13, -13, 87, -9) becomes (10, 20, 110,
	// 24).
	const int32 dx = frame.left + client.left;
	const int32 dy = frame.top + client.top;
	auto band = [&](int32 left, int32 top, int32 right, int32 bottom) {
		getParent()->invalidRect(Rect(left + dx, top + dy, right + dx, bottom + dy));
	};
	// Top and bottom bands span the full width and the side bands only the height between them, so
	// the corners are not invalidated twice.
	band(whole.left, whole.top, whole.right, clipped.top);
	band(whole.left, clipped.top, clipped.left, clipped.bottom);
	band(clipped.right, clipped.top, whole.right, clipped.bottom);
	band(whole.left, clipped.bottom, whole.right, whole.bottom);
}

// ---- hilite plane ----

ZoneViewBase::SubViewList* ZoneViewBase::findSubViewList() const
{
	FStringIDAttribute* attribute = find(kHiliteListName);
	return attribute ? castTo<SubViewList>(attribute->getObject()) : nullptr;
}

ZoneViewBase::SubViewList* ZoneViewBase::makeSubViewList()
{
	if(SubViewList* list = findSubViewList())
		return list;
	auto* list = new SubViewList;
	// Marked as not copied because the entries belong to this zone's tree and listen on its
	// behalf.
	setObject(kHiliteListName, list, 1, kMarkNotCopied);
	return list;
}

std::vector<UView*> ZoneViewBase::getHiliteSubViews() const
{
	SubViewList* list = findSubViewList();
	return list ? list->views : std::vector<UView*>();
}

void ZoneViewBase::hiliteChanged(UView* view, int32 kind, bool)
{
	if(!view)
		return;
	if(!ignoresHilites())
	{
		// The list is created even when a highlight is being cleared; the last branch below
		// removes it again if it stayed empty.
		SubViewList* list = makeSubViewList();
		auto it = std::find(list->views.begin(), list->views.end(), view);
		if(view->hasHiliteState())
		{
			// A view can carry several highlight states at once. It is listed once, with one
			// listener registration, and leaves only when hasHiliteState turns false.
			if(it == list->views.end())
			{
				list->views.push_back(view);
				view->addViewListener(this);
			}
		}
		else if(it != list->views.end())
			subViewRemoved(view);
		else if(list->views.empty())
			remove(kHiliteListName);
	}
	// From here on the work is done for every zone, so sub-views of a kWantsNoFocus zone still
	// hear of their change and are repainted.
	view->onHiliteStateChanged(kind);
	invalidateSubView(view);
	setCurrentHiliteKind(kind);
}

void ZoneViewBase::subViewRemoved(UView* subView)
{
	SubViewList* list = findSubViewList();
	if(!list)
		return;
	auto it = std::find(list->views.begin(), list->views.end(), subView);
	if(it == list->views.end())
		return;
	// Erase before the list may be removed below: the iterator and the list pointer are not to be
	// used after that.
	list->views.erase(it);
	subView->removeViewListener(this);
	if(list->views.empty())
		remove(kHiliteListName);
}

void ZoneViewBase::dropSubViewList()
{
	// Listeners go first, because the views can only be reached through the list.
	if(SubViewList* list = findSubViewList())
		for(UView* view : list->views)
			view->removeViewListener(this);
	remove(kHiliteListName);
}

void ZoneViewBase::viewRemoved(const UI::ViewEvent& event)
{
	// The event carries only an id, so the view is found by comparing ids. Views without a core or
	// UI view have none to compare and are skipped.
	for(UView* view : getHiliteSubViews())
		if(view->getCore() && view->getUIView() && view->getUIView()->id == event.viewId)
		{
			subViewRemoved(view);
			return;
		}
}

void ZoneViewBase::invalidateSubView(UView* view)
{
	Rect rect;
	if(getSubViewRect(view, rect))
		invalidRect(rect);
}

void ZoneViewBase::setCurrentHiliteKind(int32 kind)
{
	// Only records the kind and asks for no repaint; hiliteChanged invalidates the affected view
	// itself.
	if(!ignoresHilites())
		currentKind = kind;
}

void ZoneViewBase::drawHilite(GTK::PortDevice& port, UView* view, const Rect& updateRect)
{
	if(!view)
		return;
	Rect visible = view->getVisibleFrameRect();
	if(visible.isEmpty())
		return;
	Rect bounds;
	if(!getSubViewRect(view, bounds) || !bounds.intersects(updateRect))
		return;
	// The visible part becomes the clip while the full bounds give the outline. A half-scrolled
	// view thus shows a cut-off frame instead of a smaller one.
	visible = moved(visible, toZone(this, view, Point(visible.left, visible.top), true));
	Rect savedClip;
	port.getClipRect(savedClip);
	port.setClipRect(visible);
	Rect rect = bounds;
	// The outline sits 4 inside the view's bounds, so that a stroke 2 wide stays within the area
	// invalidateSubView repaints.
	rect.inset(4);

	auto fill = [&](const GTK::Color& color) { drawRoundRect(port, rect, withDropAlpha(color).toARGB(), 1, true); };
	// Drag and drop states come first and exclude each other as well as the frames below: a view
	// that is both target and source gets the target fill only.
	if(view->isDropTarget())
		fill(DropFeedbackColors::validColor(GTK::Color(GTK::kGreenColor)));
	else if(view->isDragSource())
		fill(DropFeedbackColors::sourceColor(GTK::Color(GTK::kOrangeColor)));
	else if(view->isDropCandidate())
		fill(DropFeedbackColors::seekerColor(GTK::Color(GTK::kDarkGreenColor)));
	else
	{
		struct Frame
		{
			uint32 state;
			int32 kind;
			const HiliteColors& colors;
		};
		// All matching frames are stroked on the same rectangle in this order, so a later entry
		// covers an earlier one; a selected view under the mouse ends up with the selection
		// colour.
		const Frame frames[] = {{UView::kEditHilite, 4, editColors()},
		                        {UView::kRemoteHilite, 3, remoteColors()},
		                        {UView::kMouseHilite, 1, mouseColors()},
		                        {UView::kKeyboardHilite, 2, keyboardColors()},
		                        {UView::kSelectHilite, 5, selectColors()}};
		for(const Frame& frame : frames)
		{
			if(!view->isViewState(frame.state))
				continue;
			bool current = currentKind == frame.kind;
			// Only the keyboard frame gets thinner, to 1, when another kind is current; all other
			// frames are 2 wide.
			double width = frame.kind == 2 && !current ? 1 : 2;
			drawRoundRect(port, rect, (current ? frame.colors.current : frame.colors.other).toARGB(), width, false);
		}
	}
	// The port serves the whole loop in draw, so the clip must be put back before the next view.
	port.setClipRect(savedClip);
}

// ---- mask plane ----

bool ZoneViewBase::getMaskRect(FUnknown* maskView, Rect& out)
{
	UView* view = maskView ? objectCast<UView>(maskView) : nullptr;
	if(!view)
		return false;
	// Client bounds are measured in the mask view's client space, so the origin converted is (0,
	// 0) with fromFrame false.
	out = moved(view->getClientBounds(), toZone(this, view, Point(0, 0), false));
	return true;
}

// ---- strategy, focus target, drawers ----

void ZoneViewBase::setScrollerStrategy(IZoneViewScrollerStrategy* newStrategy)
{
	// Setting the same strategy again must not detach and reattach it.
	if(newStrategy == strategy.get())
		return;
	if(!newStrategy)
	{
		strategy = nullptr;
		return;
	}
	// The old strategy lets go of the zone before the new one attaches, so two are never attached
	// through this path.
	if(strategy)
		strategy->detach(this);
	strategy = newStrategy;
	strategy->attach(this);
}

void ZoneViewBase::setHScrollValue(Binding::Value* value)
{
	if(strategy)
		strategy->setHScrollValue(value);
}

void ZoneViewBase::setVScrollValue(Binding::Value* value)
{
	if(strategy)
		strategy->setVScrollValue(value);
}

FController* ZoneViewBase::getTargetController() const
{
	return focusTarget ? focusTarget->getFocusController() : nullptr;
}

void ZoneViewBase::setFocusTarget(IFocusTarget* target)
{
	// Read before the target changes, since it is needed to tell whether the window still shows
	// this zone's controller.
	FController* old = getTargetController();
	Core::ReferencePtr<IFocusTarget> keep(target);
	focusTarget = keep;
	UWindow* window = getWindow();
	// The window follows only if it had the old controller; another zone's controller stays. When
	// both are null they also match, so a first target takes effect at once in a window without a
	// controller.
	if(window && window->getFocusController() == static_cast<IController*>(old))
		window->setFocusController(getTargetController());
}

void ZoneViewBase::applyFocusController()
{
	// Unconditional, unlike releaseFocusController: a zone without a target sets the window's
	// controller to null.
	if(UWindow* window = getWindow())
		window->setFocusController(getTargetController());
}

void ZoneViewBase::releaseFocusController()
{
	UWindow* window = getWindow();
	// Another zone may have applied its controller in the meantime, and that one must not be
	// cleared.
	if(window && window->getFocusController() == static_cast<IController*>(getTargetController()))
		window->setFocusController(nullptr);
}

void ZoneViewBase::invalidateShapes()
{
	for(const Core::ReferencePtr<ShapeAsset>& drawer : shapeDrawers)
		drawer->setDirty();
}

ShapeAsset* ZoneViewBase::addShapeDrawer(ShapeAsset* drawer)
{
	// The caller's reference is taken over in every case. If a drawer of the same kind is present,
	// the new one is released on return, so callers must go on with the returned pointer and not
	// the one they passed.
	auto adopted = Core::ReferencePtr<ShapeAsset>::adopt(drawer);
	if(!drawer)
		return nullptr;
	for(const Core::ReferencePtr<ShapeAsset>& present : shapeDrawers)
		if(std::strcmp(present->getKind(), drawer->getKind()) == 0)
			return present.get();
	shapeDrawers.push_back(adopted);
	return drawer;
}

void ZoneViewBase::removeShapeDrawer(ShapeAsset* drawer)
{
	auto it = std::find_if(shapeDrawers.begin(), shapeDrawers.end(),
	                       [drawer](const Core::ReferencePtr<ShapeAsset>& present) { return present.get() == drawer; });
	if(it != shapeDrawers.end())
		shapeDrawers.erase(it);
}

void ZoneViewBase::drawShapes(GTK::IDevice& device, int32 mode)
{
	for(const Core::ReferencePtr<ShapeAsset>& drawer : shapeDrawers)
		drawer->draw(device, mode);
}

uint32 ZoneViewBase::getFrameColor() const
{
	// hasStyle is true if any of the given bits is set, so either flag alone keeps the frame in
	// the inactive colour.
	bool active = !hasStyle(kWantsNoFocus | kShowsNoFocus) && isFocusPath();
	return AppUI::Colors::getAppColor(active ? kFrameActiveColorId : kFrameInactiveColorId);
}

uint32 ZoneViewBase::getFillColor()
{
	return AppUI::Colors::getAppColor(kZoneFillColorId);
}

// ---- searches ----

UScrollView* ZoneViewBase::findScrollView(UView* start)
{
	if(!start)
		return nullptr;
	// The start view is accepted as it is; visibility, open state and the private marker are
	// tested on descendants only.
	if(start->isTypeOf("UScrollView", true))
		return static_cast<UScrollView*>(start);
	UView* found = findDescendant(start, [](UView* view) {
		return view->isTypeOf("UScrollView", true) && view->isVisible() && view->isOpen() && !hasPrivateScrollersMarker(view);
	});
	return static_cast<UScrollView*>(found);
}

ZoneViewBase* ZoneViewBase::findZoneByFocusID(UView* root, const std::string& id)
{
	// The base getFocusID answers an empty text, so an empty id would match the first zone without
	// one.
	if(!root || id.empty())
		return nullptr;
	return static_cast<ZoneViewBase*>(findDescendant(root, [&id](UView* view) {
		auto* zone = castTo<ZoneViewBase>(view);
		// The comparison uses the virtual getFocusID and not the text stored by setFocusIDText.
		return zone && zone->getFocusID() == id;
	}));
}

ZoneViewBase* ZoneViewBase::findDefaultFocusZone(UView* root)
{
	// The cast is sound because the test accepts only views that castTo recognised as zones, and a
	// null result stays null. The root itself is not considered, even if it is a zone.
	return static_cast<ZoneViewBase*>(findDescendant(root, [](UView* view) {
		auto* zone = castTo<ZoneViewBase>(view);
		return zone && !zone->hasStyle(kNoDefaultFocus);
	}));
}

// ---- keywords ----

int32 ZoneViewBase::parseStyleFlags(const char8* text)
{
	return parse(text, kStyleKeywords);
}

int32 ZoneViewBase::parseBorderFlags(const char8* text)
{
	return parse(text, kBorderKeywords);
}

int32 ZoneViewBase::parseInsetFlags(const char8* text)
{
	return parse(text, kInsetKeywords);
}

int32 ZoneViewBase::parseScrollerFlags(const char8* text)
{
	return parse(text, kScrollerKeywords);
}

} // namespace Quillmark::ZoneViews
