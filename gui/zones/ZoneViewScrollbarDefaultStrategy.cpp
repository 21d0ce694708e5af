/*
 * Gives a zone its own scroll bars and puts the zone's children into a clipper view that covers
 * what the bars leave free. attach makes the clipper; addChild takes the scroll values of an added
 * scroll view, and the value setters lead on to updateBar, where a bar is made, opened or closed.
 * The embedded receiver is a dependent of both values and calls updateBar once an edit has ended.
 * Wheel messages go to an open bar.
 */
#include "gui/zones/ZoneViewScrollbarDefaultStrategy.h"

#include "base/FMessage.h"
#include "base/values/Value.h"
#include "gui/app/UController.h"
#include "gui/appui/core/ControlDesc.h"
#include "gui/controls/UControl.h"
#include "gui/view/UScrollView.h"
#include "gui/zones/ZoneViewBase.h"

namespace Quillmark::ZoneViews {

namespace defaultstrategy_detail {

constexpr int32 kBarArea = 10;
constexpr int32 kBarGap = 2;
constexpr uint32 kHBarAttach = UView::kAttachLeft | UView::kAttachRight | UView::kAttachBottom;
constexpr uint32 kVBarAttach = UView::kAttachTop | UView::kAttachRight | UView::kAttachBottom;

bool needsScrolling(Binding::Value* value)
{
	return value && value->getMax() > value->getMin();
}

bool isOpenBar(UView* bar)
{
	return bar && bar->isOpen();
}

} // namespace defaultstrategy_detail

using namespace defaultstrategy_detail;

ZoneViewScrollbarDefaultStrategy::ZoneViewScrollbarDefaultStrategy(int32 flags) : receiver(this), flags(flags) {}

ZoneViewScrollbarDefaultStrategy::~ZoneViewScrollbarDefaultStrategy()
{
	// The values outlive the strategy often (a controller's): they must not call a freed
	// receiver.
	replaceValue(hValue, nullptr);
	replaceValue(vValue, nullptr);
}

void ZoneViewScrollbarDefaultStrategy::attach(ZoneViewBase* newZone)
{
	zone = newZone;
	receiver.owner = this;
	if(!zone || !(flags & kScrollerAnyBar))
		return;
	// The qualified insertView puts the clipper into the zone itself, and index 0 matters because
	// getClipper looks only at the first child.
	auto* clipper = new ZoneViewClipperView(getContentRect());
	clipper->setAttachFlags(UView::kAttachMask);
	if(!zone->UView::insertView(0, clipper))
		clipper->release();
}

void ZoneViewScrollbarDefaultStrategy::detach(ZoneViewBase*)
{
	// The values keep the receiver as a dependent after this; with a null owner it ignores their
	// messages until attach sets the owner again.
	zone = nullptr;
	receiver.owner = nullptr;
}

ZoneViewClipperView* ZoneViewScrollbarDefaultStrategy::getClipper() const
{
	return zone ? castTo<ZoneViewClipperView>(zone->getFirstChild()) : nullptr;
}

// With client bounds of 0, 0, 200, 100 and both strips taken, the content is 0, 0, 190, 90, the
// horizontal bar 0, 92, 190, 100 and the vertical bar 192, 0, 200, 90.
Rect ZoneViewScrollbarDefaultStrategy::getContentRect() const
{
	if(!zone)
		return {};
	Rect content = zone->getClientBounds();
	if((flags & kScrollerBottomEdge) || ((flags & kScrollerBottomEdgeAuto) && needsScrolling(hValue)))
		content.bottom -= kBarArea;
	if((flags & kScrollerRightEdge) || ((flags & kScrollerRightEdgeAuto) && needsScrolling(vValue)))
		content.right -= kBarArea;
	return content;
}

Rect ZoneViewScrollbarDefaultStrategy::getHScrollBarRect() const
{
	Rect content = getContentRect();
	return Rect(content.left, content.bottom + kBarGap, content.right, content.bottom + kBarArea);
}

Rect ZoneViewScrollbarDefaultStrategy::getVScrollBarRect() const
{
	Rect content = getContentRect();
	return Rect(content.right + kBarGap, content.top, content.right + kBarArea, content.bottom);
}

bool ZoneViewScrollbarDefaultStrategy::addChild(ZoneViewBase*, UView* child)
{
	ZoneViewClipperView* clipper = getClipper();
	if(!clipper || !child)
		return false;
	if(auto* scroll = castTo<UScrollView>(child))
	{
		if(flags & (kScrollerBottomEdge | kScrollerBottomEdgeAuto))
			setHScrollValue(scroll->getHScrollValue());
		if(flags & (kScrollerRightEdge | kScrollerRightEdgeAuto))
			setVScrollValue(scroll->getVScrollValue());
	}
	return clipper->addView(child);
}

bool ZoneViewScrollbarDefaultStrategy::removeChild(UView* child)
{
	ZoneViewClipperView* clipper = getClipper();
	return clipper ? clipper->removeView(child) : false;
}

void ZoneViewScrollbarDefaultStrategy::zoneAttached()
{
	ZoneViewClipperView* clipper = getClipper();
	if(clipper && (flags & (kScrollerResizeContentWidth | kScrollerResizeContentHeight)))
	{
		clipper->sizeToFit((flags & kScrollerResizeContentWidth) ? 0 : -1, (flags & kScrollerResizeContentHeight) ? 0 : -1);
		clipper->setRect(getContentRect(), true);
	}
	innerScrollView = nullptr;
	if(!(flags & kScrollerOneDirection) || !zone)
		return;
	innerScrollView = ZoneViewBase::findScrollView(zone);
	if(!innerScrollView)
		return;
	// The scroll view keeps the direction whose value the zone shares and loses its value for the
	// other one. The horizontal direction is tested first.
	if(hValue && innerScrollView->getHScrollValue() == hValue)
		innerScrollView->setVScrollValue(nullptr);
	else if(vValue && innerScrollView->getVScrollValue() == vValue)
		innerScrollView->setHScrollValue(nullptr);
}

// Takes the member by reference so that both values share one path; the early return keeps an
// unchanged value from getting the receiver removed and added again.
void ZoneViewScrollbarDefaultStrategy::replaceValue(Binding::Value*& member, Binding::Value* value)
{
	if(member == value)
		return;
	if(member)
		member->removeDependent(&receiver);
	member = value;
	if(member)
		member->addDependent(&receiver);
}

void ZoneViewScrollbarDefaultStrategy::setHScrollValue(Binding::Value* value)
{
	if(value == hValue)
		return;
	replaceValue(hValue, value);
	updateBar(true);
}

void ZoneViewScrollbarDefaultStrategy::setVScrollValue(Binding::Value* value)
{
	if(value == vValue)
		return;
	replaceValue(vValue, value);
	updateBar(false);
}

// Makes a bar when there is a value but no bar yet; otherwise it opens or closes the bar and
// resizes the clipper, and only with the auto flag of that edge. Without a zone nothing happens
// here, though the setters have already stored the value.
void ZoneViewScrollbarDefaultStrategy::updateBar(bool horizontal)
{
	if(!zone)
		return;
	UView*& bar = horizontal ? hBar : vBar;
	Binding::Value* value = horizontal ? hValue : vValue;
	const int32 autoFlag = horizontal ? kScrollerBottomEdgeAuto : kScrollerRightEdgeAuto;
	if(!bar && value)
	{
		AppUI::ControlDesc desc("scroll-bar");
		desc.rect = horizontal ? getHScrollBarRect() : getVScrollBarRect();
		desc.value = value;
		UView* made = AppUI::createControlFromDesc(desc);
		if(!made)
			return;
		made->setAttachFlags(horizontal ? kHBarAttach : kVBarAttach);
		// Straight into the zone: the strategy would put it into the clipper.
		if(zone->UView::addView(made))
			bar = made;
		else
			made->release();
		return;
	}
	ZoneViewClipperView* clipper = getClipper();
	if((flags & autoFlag) && needsScrolling(value))
	{
		if(clipper)
			clipper->setRect(getContentRect(), true);
		if(bar)
			bar->open();
		return;
	}
	if(bar && bar->isAttached() && (flags & autoFlag))
	{
		bar->close();
		if(clipper)
			clipper->setRect(getContentRect(), true);
	}
}

void ZoneViewScrollbarDefaultStrategy::Receiver::update(CmObject* changed, int32 message)
{
	if(!owner || !changed)
		return;
	auto* value = castTo<Binding::Value>(changed);
	bool horizontal = value && value == owner->hValue;
	if(!value || (!horizontal && value != owner->vValue))
		return;
	if(message == Binding::Value::kEditStateChanged)
	{
		// The message is acted on only when the value is no longer being edited, so the bar and
		// the clipper change once the edit has ended and not during it.
		if(!value->isEditing())
			owner->updateBar(horizontal);
	}
	else if(message == FObject::kDestroyed)
	{
		// The pointer is cleared directly, not through the setter, so no updateBar runs while the
		// value is being destroyed.
		Binding::Value*& member = horizontal ? owner->hValue : owner->vValue;
		member->removeDependent(this);
		member = nullptr;
	}
}

void ZoneViewScrollbarDefaultStrategy::setBar(bool horizontal, UControl* control)
{
	UView*& bar = horizontal ? hBar : vBar;
	Binding::Value* value = control ? control->getValue() : nullptr;
	if(!value)
		bar = nullptr;
	else if(!bar)
		bar = control;
	else
		bar = nullptr;
	// The bar is stored before the value, because the setter runs updateBar, which would make a
	// bar of its own if it found none.
	if(horizontal)
		setHScrollValue(value);
	else
		setVScrollValue(value);
}

void ZoneViewScrollbarDefaultStrategy::setHScrollBar(UControl* control)
{
	setBar(true, control);
}

void ZoneViewScrollbarDefaultStrategy::setVScrollBar(UControl* control)
{
	setBar(false, control);
}

int32 ZoneViewScrollbarDefaultStrategy::handleWheel(FMessage* message)
{
	if(!message)
		return 0;
	if((flags & kScrollerOneDirection) && innerScrollView)
	{
		Point where;
		if(innerScrollView->getMouseLocation(where))
		{
			// The frame rectangle is in the parent's coordinates, so the pointer position is
			// converted before the test. Over the inner scroll view the strategy returns 0 and
			// passes the message to no bar.
			innerScrollView->localToParent(where);
			if(innerScrollView->getFrameRect().pointInside(where))
				return 0;
		}
	}
	UView* target = nullptr;
	if(isOpenBar(hBar) && isOpenBar(vBar))
		target = UController::instance().getModifiers() != 0 ? vBar : hBar;
	else if(isOpenBar(hBar))
	{
		// With only the horizontal bar open, a message with this attribute has its distance
		// negated in place, 3 becoming -3, before the bar sees it.
		if(message->hasAttribute("InvertDeltaForHScroll"))
			message->setFloat("Distance", -message->getFloat("Distance"));
		target = hBar;
	}
	else if(isOpenBar(vBar))
		target = vBar;
	return target ? target->notify(message) : 0;
}

} // namespace Quillmark::ZoneViews
