/*
 * Turns up to two values into the size of a child view. The view registers as a dependent of each
 * value; a change notice, or attaching or removing the view, leads to a layout. The layout takes
 * the value's normalized position, applies the style's inversion and computes one axis at a time,
 * then hands the finished rect to the child. The value pointers are plain, so their references are
 * counted by hand and must balance between constructors and destructor. The helpers at the top
 * build the view from a skin node and register that creator.
 */
#include "gui/controls/UStretchView.h"

#include "base/OneTimeProcedure.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UIWizard.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Quillmark {

namespace UStretchViewDetail {

// A share of the room: non-finite counts as 0, anything else is held inside 0..1.
float unitShare(double share)
{
	if(!std::isfinite(share))
		return 0;
	return float(share < 0 ? 0 : share > 1 ? 1 : share);
}

// Toward zero; the operands keep the result far inside 64 bits.
int64 truncated(double value)
{
	return std::isfinite(value) ? int64(std::trunc(value)) : 0;
}

// The minimum share of a value's room when the skin gives none: its minimum over its maximum.
float rangeShare(Binding::Value* value)
{
	// A range of 20..100 gives 0.2; one of -50..50 gives 0, because the negative quotient is
	// clamped. A maximum of 0 is caught before the division.
	const double maximum = value->getFloatMax();
	if(maximum == 0)
		return 0;
	return unitShare(double(value->getFloatMin()) / maximum);
}

// "xminpercent" and "yminpercent": the first run of digits, leading non-digits skipped; 0 when
// there is none.
float percentAttribute(FViewNode* node, const char8* name)
{
	const char8* text = node->findAttribute(name);
	if(!text)
		return 0;
	while(*text && !std::isdigit(static_cast<unsigned char>(*text)))
		text++;
	if(!*text)
		return 0;
	// Parsing stops at the first non-digit: "min 25%" gives 0.25, "12.5" gives 0.12 and "250" is
	// held at 1. A sign is skipped with the other leading characters, so "-25" also gives 0.25.
	const long long number = std::strtoll(text, nullptr, 10);
	return unitShare(double(number) / 100.0);
}

UView* createStretchView(FViewNode* node, IController* controller)
{
	static const SkinKeyword styleTable[] = {{"stretch-left", UStretchView::kStretchLeft},
	                                         {"stretch-top", UStretchView::kStretchTop},
	                                         {"stretch-right", UStretchView::kStretchRight},
	                                         {"stretch-bottom", UStretchView::kStretchBottom},
	                                         {"stretch-all", UStretchView::kStretchAll},
	                                         {"invert-xvalue", UStretchView::kInvertX},
	                                         {"invert-yvalue", UStretchView::kInvertY},
	                                         {nullptr, 0}};
	UIWizard* wizard = UIWizard::getActiveWizard();
	if(!node || !wizard)
		return nullptr;
	// The reference that comes with the found value is dropped when this function ends; by then
	// the view has taken its own. A missing or empty attribute gives null, which leaves that axis
	// alone.
	auto valueNamed = [&](const char8* attribute) -> IPtr<Binding::Value> {
		const char8* name = node->findAttribute(attribute);
		if(!name || !*name)
			return nullptr;
		return owned(wizard->findIntValue(name, controller));
	};
	IPtr<Binding::Value> xValue = valueNamed("xvalue");
	IPtr<Binding::Value> yValue = valueNamed("yvalue");
	int32 style = 0;
	parseKeywordFlags(node->findAttribute("style"), styleTable, style);
	return new UStretchView(node->getRect(), xValue, yValue, style, percentAttribute(node, "xminpercent"),
	                        percentAttribute(node, "yminpercent"));
}

bool registerStretchView()
{
	return UStretchView::registerSkinCreator();
}

const OneTimeProcedure gStretchViewProcedure(&registerStretchView, "UStretchView", 25);

} // namespace UStretchViewDetail

UStretchView::UStretchView(const Rect& rect, Binding::Value* x, Binding::Value* y, int32 style, float xMin, float yMin)
: UControl(rect, nullptr, nullptr, style), xValue(x), yValue(y), xMinimum(UStretchViewDetail::unitShare(xMin)),
  yMinimum(UStretchViewDetail::unitShare(yMin))
{
	// One value may drive both axes. It is then registered as a dependent's source once, and the
	// second pointer only adds a reference, which the destructor mirrors.
	watch(xValue, true);
	if(yValue != xValue)
		watch(yValue, true);
	else if(yValue)
		yValue->addRef();
	layoutChild();
}

UStretchView::UStretchView(const UStretchView& other)
: UControl(other), xValue(other.xValue), yValue(other.yValue), xMinimum(other.xMinimum), yMinimum(other.yMinimum)
{
	// The copied pointers carry no reference yet, so the copy must take its own before its
	// destructor gives them back.
	watch(xValue, false);
	if(yValue != xValue)
		watch(yValue, false);
	else if(yValue)
		yValue->addRef();
}

UStretchView::~UStretchView()
{
	// For a shared value the extra reference goes first; the unwatch below then removes the
	// dependency while the last reference of this view still holds the value.
	if(yValue == xValue && yValue)
		yValue->release();
	else
		unwatch(yValue);
	unwatch(xValue);
}

bool UStretchView::registerSkinCreator()
{
	// A creator already registered under the name counts as success, so repeated calls do no harm.
	if(UIWizard::findControlCreator("ustretchview"))
		return true;
	return UIWizard::registerControlCreator("ustretchview", &UStretchViewDetail::createStretchView);
}

void UStretchView::watch(Binding::Value* value, bool announce)
{
	if(!value)
		return;
	value->addRef();
	value->addDependent(this);
	// The owner may still be setting the value up; the deferred notice lays the child out
	// once it has settled.
	if(announce)
		value->deferUpdate(kChanged);
}

void UStretchView::unwatch(Binding::Value* value)
{
	if(!value)
		return;
	value->removeDependent(this);
	value->release();
}

void UStretchView::update(CmObject* changed, int32 message)
{
	// Notices from the two values end here whatever their message, and only kChanged causes a
	// layout. Those from other objects go to the base class.
	if(changed && (changed == xValue || changed == yValue))
	{
		if(message == kChanged)
			layoutChild();
		return;
	}
	UControl::update(changed, message);
}

bool UStretchView::attached(UView* parent)
{
	bool result = UControl::attached(parent);
	layoutChild();
	return result;
}

bool UStretchView::removed(UView* parent)
{
	bool result = UControl::removed(parent);
	layoutChild();
	return result;
}

void UStretchView::stretchAxis(int32& low, int32& high, int32 room, float position, float minimum, bool moveLow,
                               bool moveHigh)
{
	const double p = UStretchViewDetail::unitShare(position);
	const double m = UStretchViewDetail::unitShare(minimum);
	if(moveLow && moveHigh)
	{
		// Both edges move around the centre. With room 100, minimum 0.5 and position 0.5, half is
		// 50, k is 25, the high edge is 87.5 cut to 87 and the low edge 13. An odd room is rounded
		// down to even, so at full size 101 gives 0..100.
		const int64 half = room / 2;
		const int64 k = UStretchViewDetail::truncated(m * double(half));
		const int64 right = UStretchViewDetail::truncated(double(k) + double(half - k) * p + double(half));
		high = Binding::truncateToInt32(double(right));
		low = Binding::truncateToInt32(double(2 * half - right));
	}
	else if(moveLow)
	{
		// The room plays no part here: the child reaches from its fixed high edge towards 0. With
		// that edge at 100 and a minimum of 0.25, position 0 puts the low edge at 75, 0.5 at 37
		// and 1 at 0.
		const int64 right = high;
		const int64 k = UStretchViewDetail::truncated(m * double(right));
		const double d = double(right - k);
		low = Binding::truncateToInt32(d - p * d);
	}
	else if(moveHigh)
	{
		// The minimum is a share of the space beyond the fixed low edge, not of the whole room.
		// With low 10, room 110, minimum 0.25 and position 0.5, the space is 100 and the high edge
		// is 25 + 37.5 + 10, cut to 72.
		const int64 left = low;
		const int64 space = int64(room) - left;
		const int64 k = UStretchViewDetail::truncated(m * double(space));
		high = Binding::truncateToInt32(double(k) + double(space - k) * p + double(left));
	}
}

void UStretchView::layoutChild()
{
	UView* child = getFirstChild();
	if(!child)
		return;
	// Starting from the child's present frame keeps the edges that the style does not move.
	Rect rect = child->getFrameRect();
	const int32 style = getStyle();
	// A minimum of 0 is resolved at each layout, so a changed value range counts from the next
	// layout on.
	auto share = [](Binding::Value* value, float minimum) {
		return minimum != 0 ? minimum : UStretchViewDetail::rangeShare(value);
	};
	if(xValue)
	{
		// The inversion comes before the minimum is applied, so an inverted value at its maximum
		// gives the child its minimum share, not an empty size.
		float p = UStretchViewDetail::unitShare(xValue->getNormalized());
		if(style & kInvertX)
			p = 1 - p;
		stretchAxis(rect.left, rect.right, getWidth(), p, share(xValue, xMinimum), (style & kStretchLeft) != 0,
		            (style & kStretchRight) != 0);
	}
	if(yValue)
	{
		float p = UStretchViewDetail::unitShare(yValue->getNormalized());
		if(style & kInvertY)
			p = 1 - p;
		stretchAxis(rect.top, rect.bottom, getHeight(), p, share(yValue, yMinimum), (style & kStretchTop) != 0,
		            (style & kStretchBottom) != 0);
	}
	child->setRect(rect, true);
}

} // namespace Quillmark
