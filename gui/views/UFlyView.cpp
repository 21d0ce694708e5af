/*
 * Turns a position x between 0 and 1 into a rectangle for the single child and applies it. The
 * position has three sources: onSized derives it from the view's extent while no value is set,
 * update takes it from a bound value, and a trigger makes update animate a position value that
 * setValue created. The animated value's changes come back through update, so bound and triggered
 * views share one path to setPosition. Each value held is watched, and must be unwatched before
 * its pointer is replaced or the view dies.
 */
#include "gui/views/UFlyView.h"

#include "base/values/Value.h"
#include "gui/UAnimator.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/values/FloatValue.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

namespace UFlyViewDetail {

// The single-precision 0.7 of the skin's settings.
constexpr double kDefaultSplit = double(0.7f);

} // namespace UFlyViewDetail

UFlyView::UFlyView(const Point& startSize, const Point& endSize, int32 fullExtent, const Point& startPoint,
                   const Point& middlePoint, double split, const Point& endPoint, int32 flags)
: UView(Rect(0, 0, 100, 100), nullptr), fullExtent(fullExtent), startSize(startSize), endSize(endSize), split(split),
  startPoint(startPoint), middlePoint(middlePoint), endPoint(endPoint), flags(flags)
{
}

UFlyView::UFlyView(const UFlyView& other)
: UView(other), fullExtent(other.fullExtent), collapsedExtent(other.collapsedExtent), startSize(other.startSize),
  endSize(other.endSize), split(other.split), position(other.position), startPoint(other.startPoint),
  middlePoint(other.middlePoint), endPoint(other.endPoint), flags(other.flags), trigger(other.trigger),
  positionValue(other.positionValue), duration(other.duration)
{
	// The copy shares the value objects with the original, but being a dependent belongs to one
	// view, so the copy has to register itself.
	watch(trigger);
	watch(positionValue);
}

UFlyView::~UFlyView()
{
	// Animations run on behalf of this view, so they end before it lets go of the values they
	// drive.
	UAnimator::stopAnimationsOf(this);
	unwatch(trigger);
	unwatch(positionValue);
}

UFlyView* UFlyView::createDefault()
{
	return new UFlyView(Point(17, 17), Point(130, 130), 260, Point(0, 0), Point(0, 80), UFlyViewDetail::kDefaultSplit,
	                    Point(20, 80), kVertical);
}

bool UFlyView::registerAppViews()
{
	// The registered creator gives the fixed settings, whatever the node says.
	return AppUI::registerAppView(
	    "FlyView", [](const AppUI::CreatorParams&) -> UView* { return createDefault(); },
	    [] { return static_cast<FTagNode*>(new FViewNode); });
}

void UFlyView::watch(Binding::Value* value)
{
	if(value)
		value->addDependent(static_cast<CmObject*>(this));
}

void UFlyView::unwatch(Binding::Value* value)
{
	if(value)
		value->removeDependent(static_cast<CmObject*>(this));
}

void UFlyView::setValue(Binding::Value* value)
{
	// In trigger mode every call makes a fresh position value, even for a null trigger, so the
	// view's extent no longer moves the child. The value is seeded from the trigger before it is
	// watched, so seeding causes no update here.
	if(flags & (kTrigger | kTriggerBothWays))
	{
		// The old value is left first, because the assignment may drop its last reference.
		unwatch(trigger);
		trigger = value;
		watch(trigger);
		unwatch(positionValue);
		positionValue = owned(new Binding::FloatValue(0, 1));
		if(value)
			positionValue->setNormalized(value->getNormalized());
		watch(positionValue);
		return;
	}
	// Null hands control back to the view's extent. The child does not move here, but at the
	// value's next change or when the view is attached.
	unwatch(positionValue);
	positionValue = value;
	watch(positionValue);
}

int32 UFlyView::extentOf(const Rect& frame) const
{
	return (flags & kVertical) ? frame.getHeight() : frame.getWidth();
}

double UFlyView::getSizePosition() const
{
	const int32 extent = extentOf(getFrameRect());
	// With a collapsed extent of 60 and a full one of 260, an extent of 110 gives 50 / 200 = 0.25.
	// Subtracting as doubles avoids integer overflow.
	const double range = double(fullExtent) - double(collapsedExtent);
	// A view whose full and collapsed extents agree has no way between them: it stands at 0
	// until it reaches the full extent.
	if(range == 0)
		return extent >= fullExtent ? 1.0 : 0.0;
	return std::clamp((double(extent) - double(collapsedExtent)) / range, 0.0, 1.0);
}

Rect UFlyView::flyRect(double x) const
{
	using Binding::truncateToInt32;
	int32 left, top;
	if(flags & kCurve)
	{
		// Quadratic weights that add up to 1. The middle point's weight peaks at 0.5, so it pulls
		// the curve. With the points of createDefault, x = 0.5 gives 0.25, 0.5 and 0.25, and a
		// corner at (5, 60).
		const double a = (1 - x) * (1 - x), b = 2 * x * (1 - x), c = x * x;
		left = truncateToInt32(truncateToInt32(middlePoint.x * b + truncateToInt32(startPoint.x * a)) + endPoint.x * c);
		top = truncateToInt32(truncateToInt32(truncateToInt32(startPoint.y * a) + middlePoint.y * b) + endPoint.y * c);
	}
	else
	{
		// A split at an end leaves the one remaining segment for the whole way.
		const bool single = split <= 0 || split >= 1;
		const bool first = single ? split >= 1 : x < split;
		const Point& from = first ? startPoint : middlePoint;
		const Point& to = first ? middlePoint : endPoint;
		// g is the share of the chosen segment already covered: a split of 0.5 and x = 0.75 give
		// 0.5 on the second. A single segment uses x itself, which also avoids dividing by zero.
		double g = x;
		if(!single)
			g = first ? x / split : (x - split) / (1 - split);
		left = truncateToInt32(to.x * g + truncateToInt32(from.x * (1 - g)));
		top = truncateToInt32(truncateToInt32(from.y * (1 - g)) + to.y * g);
	}
	// Both products are truncated separately, so sizes can fall short between the ends: 17 to 130
	// at 0.5 gives 8 + 65 = 73.
	const int32 width = truncateToInt32(startSize.x * (1 - x)) + truncateToInt32(endSize.x * x);
	const int32 height = truncateToInt32(startSize.y * (1 - x)) + truncateToInt32(endSize.y * x);
	return Rect(left, top, left + width, top + height);
}

void UFlyView::setPosition(double x)
{
	UView* child = getFirstChild();
	if(!child)
		return;
	// The child moves without its own redraw; invalidating the whole view covers both its old and
	// new place.
	child->setRect(flyRect(x), false);
	invalid();
}

bool UFlyView::addView(UView* child)
{
	if(!child || getChildCount() > 0)
		return false;
	// The corner is (0, 0) whatever the start point is; the first setPosition brings the child
	// onto the path.
	child->setRect(Rect(0, 0, startSize.x, startSize.y), false);
	return UView::addView(child);
}

void UFlyView::updateClientRect()
{
	// -1 means not yet measured: the first layout fixes the collapsed extent and later ones keep
	// it.
	if(collapsedExtent == -1)
		collapsedExtent = extentOf(getFrameRect());
	UView::updateClientRect();
}

bool UFlyView::onSized(const Rect&)
{
	if(!getFirstChild())
		return false;
	const double next = getSizePosition();
	if(next != position && !trigger && !positionValue)
		setPosition(next);
	// Recorded even while a value drives the child, but not while there is no child.
	position = next;
	return true;
}

void UFlyView::update(CmObject* changed, int32 message)
{
	if(message == 1 && changed)
	{
		if(positionValue && changed == static_cast<CmObject*>(positionValue.get()))
			setPosition(positionValue->getNormalized());
		else if(trigger && changed == static_cast<CmObject*>(trigger.get()) && positionValue)
		{
			// Starting from the current position lets a reversal halfway run on without a jump,
			// for example from 0.4 back to 0.
			const double from = positionValue->getNormalized();
			if(trigger->getValue() != 0)
				UAnimator::animateValue(this, positionValue, duration, from, 1);
			else if(flags & kTriggerBothWays)
				UAnimator::animateValue(this, positionValue, duration, from, 0);
		}
	}
	UView::update(changed, message);
}

bool UFlyView::attached(UView* parent)
{
	const bool result = UView::attached(parent);
	// Catches up with a value that was set before the view had a parent.
	if(positionValue)
		setPosition(positionValue->getNormalized());
	return result;
}

bool UFlyView::removed(UView* parent)
{
	UAnimator::stopAnimationsOf(this);
	return UView::removed(parent);
}

} // namespace Quillmark
