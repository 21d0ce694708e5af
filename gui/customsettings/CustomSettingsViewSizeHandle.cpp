/*
 * Pairs an item view with a drag handle inside a hover pad and controls when the handle shows.
 * wrapSizableItemView gives one hover value to both pad and handle. While that value is nonzero, a
 * timer sets the handle's opacity from the pointer's distance; once it is zero, the timer goes and
 * an animated fade value brings the opacity down to 0. A press on the handle resizes the pad
 * within the limits stored on the item and reports the final size through the callback.
 */
#include "gui/customsettings/CustomSettingsViewSizeHandle.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/UAnimator.h"
#include "gui/controls/UHoverPad.h"
#include "gui/skin/FLayoutEnvironment.h"
#include "ui/layout/IManager.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::CustomSettings::ItemSizers {

namespace {

constexpr int32 kFlowLayout = 6;
constexpr double kPadGap = 3;
constexpr int32 kPadStyle = UHoverPad::kHesitate;

// The pad's row (or column): the item view, a gap of 3, the handle; insets 0.
void givePadLayout(UView* pad, bool vertical)
{
	// Asking keeps the skin's layout environment, and with it the view gateway, in the program.
	static const bool environmentInstalled = FLayoutEnvironment::isInstalled();
	(void)environmentInstalled;
	UI::View* core = pad->getUIView();
	UI::Layout::IManager* manager = UI::Layout::getManager();
	if(!core || core->layout || !manager)
		return;
	UI::Layout::PresetDefaults defaults;
	defaults.gap = {kPadGap, kPadGap};
	defaults.direction = vertical ? Geometry::kVertical : Geometry::kHorizontal;
	defaults.autoHide = UI::kDimensionNone;
	manager->createLayoutWithDefaults(kFlowLayout, {UI::Layout::kViewType, pad}, defaults);
}

} // namespace

// Only kVertical drags along y; the horizontal and toolbar directions both drag along x.
ViewSizeHandle::ViewSizeHandle(const Rect& rect, int32 direction, Item* item, Binding::Value* hoverValue,
                               SizeCallback callback)
: USizeHandle(rect, direction == kVertical ? 0 : 1, direction == kVertical ? 1 : 0, kViewMode),
  callback(std::move(callback)), hoverValue(hoverValue), fadeValue(owned(new Binding::IntValue(0, kMaxFadePercent))),
  direction(direction), item(item)
{
	observe();
}

// Shares the hover value, item and callback with the original. Opacity and timer keep their
// initial values, so a copy starts out invisible even when the original is showing.
ViewSizeHandle::ViewSizeHandle(const ViewSizeHandle& other)
: USizeHandle(other.getFrameRect(), other.getDX(), other.getDY(), other.getMode()), callback(other.callback),
  pen(other.pen), hoverValue(other.hoverValue), fadeValue(owned(new Binding::IntValue(0, kMaxFadePercent))),
  direction(other.direction), item(other.item), color(other.color)
{
	setAttachFlags(other.getAttachFlags());
	observe();
}

// The hover value is shared with the pad and can outlive the handle, so the handle has to leave
// its dependents. The timer and the animations go first, as both call back into this object.
ViewSizeHandle::~ViewSizeHandle()
{
	timer.reset();
	UAnimator::stopAnimationsOf(this);
	if(hoverValue)
		hoverValue->removeDependent(static_cast<CmObject*>(this));
	fadeValue->removeDependent(static_cast<CmObject*>(this));
	if(fadeValue->getListener() == static_cast<FUnknown*>(static_cast<CmObject*>(this)))
		fadeValue->setListener(nullptr, 0, false);
}

void ViewSizeHandle::observe()
{
	if(hoverValue)
		hoverValue->addDependent(static_cast<CmObject*>(this));
	// The animator's steps reach the dependents; edits committed to the value reach the listener.
	fadeValue->addDependent(static_cast<CmObject*>(this));
	fadeValue->setListener(static_cast<CmObject*>(this), 0, false);
}

void ViewSizeHandle::setOpacity(uint16 value)
{
	opacity = value;
	invalid();
}

void ViewSizeHandle::update(CmObject* changed, int32 message)
{
	if(message != kChanged || !changed)
		return;
	if(hoverValue && changed == static_cast<CmObject*>(hoverValue.get()))
	{
		if(hoverValue->getValue() != 0)
		{
			timer = owned(Timer::create(this, kTickMilliseconds));
			return;
		}
		// The timer has to stop before the fade, or its ticks would keep setting the opacity from
		// the pointer's position.
		timer.reset();
		// The fade starts at the current opacity, given as a fraction of the fade value's range:
		// an opacity of 0.3 is 30 percent, and 30 of 60 gives a start of 0.5.
		const double percent = double(opacity) / 65535.0 * 100.0;
		UAnimator::animateValue(this, fadeValue, kFadeMilliseconds, percent / kMaxFadePercent, 0);
	}
	else if(changed == static_cast<CmObject*>(fadeValue.get()))
		setOpacity(uint16(std::clamp(std::trunc(fadeValue->getValue() / 100.0 * 65535.0), 0.0, 65535.0)));
}

// The distance is measured from coordinate 0 across the grip, on either side of it: y for a wide
// grip, x for a tall one. At 60 pixels it is 0.5 of the reach, which gives 0.5 * 0.6 = 0.3; from
// 120 pixels on the result is 0.
double ViewSizeHandle::targetOpacity(const Point& where, bool wide)
{
	const double distance = std::abs(double(wide ? where.y : where.x)) / kReach;
	return (1.0 - std::min(1.0, distance)) * (kMaxFadePercent / 100.0);
}

void ViewSizeHandle::onTimer(Timer*)
{
	Point where;
	// Without a pointer location the opacity stays as it was.
	if(!getMouseLocation(where))
		return;
	const double target = targetOpacity(where, isWide());
	if(double(opacity) / 65535.0 != target)
		setOpacity(uint16(std::trunc(target * 65535.0)));
}

int32 ViewSizeHandle::draw(const Rect& updateRect)
{
	if(opacity == 0)
		return UView::draw(updateRect);
	GTK::PortDevice port(this);
	GTK::Color line = color;
	// The pen is copied and given the current opacity on each draw, so the stored pen and color
	// stay unchanged.
	line.alpha = opacity;
	GTK::Pen stroke = pen;
	stroke.setColor(line);
	port.setPen(stroke);
	if(isWide())
	{
		port.moveTo(Point(4, 1));
		port.lineTo(Point(getWidth() - 4, 1));
	}
	else
	{
		port.moveTo(Point(1, 8));
		port.lineTo(Point(1, getHeight() - 9));
	}
	return UView::draw(updateRect);
}

bool ViewSizeHandle::onMouseDown(const Point& where)
{
	// The drag runs events: a refresh may replace the pad and this handle meanwhile.
	IPtr<ViewSizeHandle> keep(this);
	IPtr<UView> pad(getParent());
	if(!pad)
		return true;
	const bool wide = isWide();
	pad->setAttachFlags(direction == kVertical ? (kAttachTop | kAttachBottom) : (kAttachLeft | kAttachRight));
	// A view with a user size may be pinned with minimum equal to maximum, which would leave the
	// drag no room. The limits recorded on the item replace that along the drag axis; the other
	// axis keeps its own.
	UI::SizeLimits spec = pad->getLayoutSpec();
	if(item)
	{
		(wide ? spec.minSize.height : spec.minSize.width) = item->getMinSize();
		(wide ? spec.maxSize.height : spec.maxSize.width) = item->getMaxSize();
	}
	pad->setLayoutSpec(spec);
	// Read before the drag, as this is the size reported when the handle ends up closed. It is 0
	// without an item, and the callback then also gets a null item.
	const int32 sizeBefore = item ? item->getUserSize() : 0;

	USizeHandle::onMouseDown(where);

	if(callback)
	{
		const Rect& client = pad->getClientRect();
		const int32 size = isOpen() ? (wide ? client.getHeight() : client.getWidth()) : sizeBefore;
		SizeCallback tell = callback;
		tell(item.get(), size);
	}
	pad->setAttachFlags(0);
	return true;
}

// A fade still running must not go on once the handle has left its parent.
bool ViewSizeHandle::removed(UView* parent)
{
	UAnimator::stopAnimationsOf(this);
	return USizeHandle::removed(parent);
}

// The pad starts with the view's frame. For a view of 200 by 30 the handle is 4 by 30 in a row and
// 200 by 4 in a column. On return the caller's pointer refers to the pad, which is what belongs in
// the container.
void wrapSizableItemView(int32 direction, Item* item, UView*& view, SizeCallback callback)
{
	if(!item || !view)
		return;
	const bool vertical = direction == ViewSizeHandle::kVertical;
	const Rect frame = view->getFrameRect();
	IPtr<Binding::Value> hover = owned(new Binding::Value);
	auto* pad = new UHoverPad(frame, hover, kPadStyle, -1, -1, 1);
	givePadLayout(pad, vertical);
	const Rect handleRect = vertical ? Rect(0, 0, frame.getWidth(), ViewSizeHandle::kThickness)
	                                 : Rect(0, 0, ViewSizeHandle::kThickness, frame.getHeight());
	auto* handle = new ViewSizeHandle(handleRect, direction, item, hover, std::move(callback));
	UI::SizeLimits spec = handle->getLayoutSpec();
	double& minimum = vertical ? spec.minSize.height : spec.minSize.width;
	double& maximum = vertical ? spec.maxSize.height : spec.maxSize.width;
	// Equal limits keep the layout from stretching the grip along the axis.
	minimum = maximum = ViewSizeHandle::kThickness;
	handle->setLayoutSpec(spec);
	// The flow layout follows the order of adding: the view has to come first for the handle to
	// sit at its right or lower edge.
	pad->addView(view);
	pad->addView(handle);
	view = pad;
}

} // namespace Quillmark::CustomSettings::ItemSizers
