/*
 * Keeps a row of tabs as widths and answers questions about positions from running sums, which are
 * rebuilt only when a query finds them out of date. The zoom factor lives in a separate zoom
 * value; the scale registers as its listener, so a zoom change arrives in update() and goes on to
 * the dependents as a change of the scale. Positions past the last tab are worked out from the
 * default width. notifyOn gates the announcements of both kinds of change.
 */
#include "gui/controls/UScale.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "gui/controls/UZoomValue.h"

#include <cmath>

namespace Quillmark {

UScale::UScale(double initialZoom, double minimumZoom, double maximumZoom)
: zoomValue(new UZoomValue(minimumZoom, maximumZoom))
{
	listenToZoomValue();
	// A NaN or infinite start zoom is ignored. notifyOn is still false here, so update() announces
	// no change of the scale while it is being built.
	if(std::isfinite(initialZoom) && initialZoom != 1.0)
		zoomValue->setZoom(initialZoom, false);
	notifyOn = true;
}

UScale::UScale(const UScale& other)
: CmObject(other),
  tabs(other.tabs),
  notifyOn(other.notifyOn),
  defaultWidth(other.defaultWidth),
  zoomValue(static_cast<UZoomValue*>(other.zoomValue->clone())),
  editListener(other.editListener),
  state(other.state)
{
	listenToZoomValue();
}

UScale::~UScale()
{
	// Anything that still holds the zoom value must not report to a scale that is gone.
	if(zoomValue->getListener() == static_cast<IDependent*>(static_cast<FObject*>(this)))
		zoomValue->setListener(nullptr, 0, false);
	zoomValue->release();
}

void UScale::listenToZoomValue()
{
	// The destructor compares the listener with the same cast, so the two must stay alike.
	zoomValue->setListener(static_cast<IDependent*>(static_cast<FObject*>(this)), 0, false);
}

void UScale::announce()
{
	if(notifyOn)
		changed(kChanged);
}

bool UScale::isEqual(const CmObject* other) const
{
	if(other == this)
		return true;
	if(!other || !other->isTypeOf(kClassName, true))
		return false;
	const auto* scale = static_cast<const UScale*>(other);
	// The running ends are left out because they follow from the widths and may be stale on either
	// side.
	if(getMaxZoom() != scale->getMaxZoom() || getMinZoom() != scale->getMinZoom() || getZoom() != scale->getZoom() ||
	   defaultWidth != scale->defaultWidth || tabs.total() != scale->tabs.total())
		return false;
	for(int32 i = 0; i < tabs.total(); i++)
		if(tabs.at(i).width != scale->tabs.at(i).width)
			return false;
	return true;
}

void UScale::update(CmObject* changedObject, int32 message)
{
	if(changedObject == zoomValue && notifyOn)
	{
		// Set before changed() so that dependents can read the bit while they handle the change;
		// updateDone() clears it again.
		state |= kZoomChanged;
		changed(kChanged);
		return;
	}
	CmObject::update(changedObject, message);
}

int32 UScale::notify(FMessage* message)
{
	if(message && editListener && (message->nameEquals("BeginEdit") || message->nameEquals("EndEdit")) &&
	   message->getObject("Value") == zoomValue)
	{
		// The listener may let go of the scale while it handles the message.
		IPtr<CmObject> keep(this);
		message->setObject("Scale", this, 0);
		editListener->notify(message);
		return 1;
	}
	return CmObject::notify(message);
}

void UScale::updateDone(int32 message)
{
	state &= uint16(~kZoomChanged);
	CmObject::updateDone(message);
}

void UScale::setZoom(double newZoom)
{
	zoomValue->setZoom(newZoom, notifyOn);
}

double UScale::getZoom() const
{
	return zoomValue->getZoom();
}

void UScale::setZoomRange(double minimum, double maximum)
{
	zoomValue->setZoomRange(minimum, maximum, false);
}

double UScale::getMaxZoom() const
{
	return zoomValue->getMaxZoom();
}

double UScale::getMinZoom() const
{
	return zoomValue->getMinZoom();
}

void UScale::setDefaultWidth(int32 width)
{
	defaultWidth = width;
	announce();
}

int32 UScale::addTab(int32 width)
{
	UTab tab;
	tab.width = width;
	tabs.add(tab);
	state &= uint16(~kEndsValid);
	announce();
	return tabs.total();
}

void UScale::removeTab(int32 number)
{
	if(number < 1 || number > tabs.total())
		return;
	tabs.removeAt(number - 1);
	state &= uint16(~kEndsValid);
}

void UScale::removeAllTabs()
{
	tabs.removeAll();
	announce();
}

int32 UScale::getTabWidth(int32 index) const
{
	if(index < 0 || index >= tabs.total())
		return 0;
	return tabs.at(index).width;
}

// Rebuilds the running ends on demand from const queries, which is why tabs and state are mutable.
// Widths 10, 20, 30 give ends 10, 30, 60. The sum stays in 64 bits and only the stored end is
// clamped.
void UScale::updateEnds() const
{
	if(state & kEndsValid)
		return;
	int64 sum = 0;
	for(UTab& tab : tabs)
	{
		sum += tab.width;
		tab.end = saturateInt32(sum);
	}
	state |= kEndsValid;
}

bool UScale::getTabPosition(int32 number, int32& position) const
{
	if(number <= 0)
	{
		position = 0;
		return true;
	}
	updateEnds();
	int32 count = tabs.total();
	// Widths 10, 20, 30 and a default of 20: number 2 gives 30, number 5 gives 60 + 2 * 20 = 100.
	// Without tabs the count starts from 0.
	int64 end = count > 0 ? tabs.at(number < count ? number - 1 : count - 1).end : 0;
	if(number > count)
		end += (int64(number) - count) * int64(defaultWidth);
	position = saturateInt32(end);
	return true;
}

bool UScale::findTab(int32 position, int32& index) const
{
	if(defaultWidth <= 0)
		return false;
	updateEnds();
	int32 count = tabs.total();
	int32 lastEnd = count > 0 ? tabs.at(count - 1).end : 0;
	if(count > 0 && position < lastEnd)
	{
		int32 low = 0;
		int32 high = count - 1;
		while(low <= high)
		{
			int32 probe = low + (high - low) / 2;
			int32 end = tabs.at(probe).end;
			// A position on an end belongs to the next tab: with ends 10, 30, 60, position 10
			// gives index 1 and position 9 gives index 0.
			if(end == position)
			{
				index = probe + 1;
				return true;
			}
			if(end > position)
			{
				if(probe == 0 || tabs.at(probe - 1).end < position)
				{
					index = probe;
					return true;
				}
				high = probe - 1;
			}
			else
				low = probe + 1;
		}
		// Only tabs of negative width leave the ends out of order; the position then lies in none.
		return false;
	}
	// With ends 10, 30, 60 and a default of 20, position 85 gives 3 + 25 / 20 = 4.
	index = saturateInt32(int64(count) + (int64(position) - lastEnd) / defaultWidth);
	return false;
}

int32 UScale::zoom(int32 x) const
{
	return Binding::truncateToInt32(getZoom() * double(x));
}

double UScale::zoom(double x) const
{
	// Rounds toward zero: at zoom 0.5, 7 gives 3 and -7 gives -3.
	return std::trunc(getZoom() * x);
}

int32 UScale::unzoom(int32 x) const
{
	double factor = getZoom();
	if(factor == 0.0)
		return 0;
	return Binding::truncateToInt32(double(x) / factor);
}

double UScale::unzoom(double x) const
{
	double factor = getZoom();
	if(factor == 0.0)
		return 0.0;
	return std::trunc(x / factor);
}

void UScale::setZoomValueFlag(bool on)
{
	zoomValue->setSendEditMessages(on);
}

bool UScale::getZoomValueFlag() const
{
	return zoomValue && zoomValue->sendsEditMessages();
}

} // namespace Quillmark
