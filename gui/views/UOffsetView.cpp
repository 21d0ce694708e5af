#include "gui/views/UOffsetView.h"

#include "base/OneTimeProcedure.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UIWizard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Quillmark {

namespace UOffsetViewDetail {

UView* createOffsetView(FViewNode* node, IController* controller)
{
	static const SkinKeyword styleTable[] = {
	    {"invert-xvalue", UOffsetView::kInvertX}, {"invert-yvalue", UOffsetView::kInvertY}, {nullptr, 0}};
	UIWizard* wizard = UIWizard::getActiveWizard();
	if(!node || !wizard)
		return nullptr;
	auto valueNamed = [&](const char8* attribute) -> IPtr<Binding::Value> {
		const char8* name = node->findAttribute(attribute);
		if(!name || !*name || !controller)
			return nullptr;
		return owned(wizard->resolveValue(controller, name));
	};
	int32 style = 0;
	parseKeywordFlags(node->findAttribute("style"), styleTable, style);
	return new UOffsetView(node->getRect(), valueNamed("xvalue"), valueNamed("yvalue"), style);
}

bool registerOffsetView()
{
	return UOffsetView::registerSkinCreator();
}

const OneTimeProcedure gOffsetViewProcedure(&registerOffsetView, "UOffsetView", 25);

// The shift that puts content of the extent at the position within the room; the double is
// brought into range before it becomes an integer.
int32 shiftFor(Binding::Value* value, bool inverted, int32 room, int32 content, int32 start)
{
	if(!value)
		return 0;
	double position = value->getNormalized();
	if(inverted)
		position = 1 - position;
	const double shift = std::trunc((double(room) - double(content)) * position - double(start));
	if(!std::isfinite(shift))
		return 0;
	return int32(std::clamp(shift, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace UOffsetViewDetail

UOffsetView::UOffsetView(const Rect& rect, Binding::Value* x, Binding::Value* y, int32 style)
: UControl(rect, nullptr, nullptr, style), xValue(x), yValue(y)
{
	watch(xValue);
	watch(yValue);
	placeChildren();
}

UOffsetView::UOffsetView(const UOffsetView& other) : UControl(other), xValue(other.xValue), yValue(other.yValue)
{
	watch(xValue);
	watch(yValue);
}

UOffsetView::~UOffsetView()
{
	unwatch(xValue);
	unwatch(yValue);
}

bool UOffsetView::registerSkinCreator()
{
	if(UIWizard::findControlCreator("uoffsetview"))
		return true;
	return UIWizard::registerControlCreator("uoffsetview", &UOffsetViewDetail::createOffsetView);
}

void UOffsetView::watch(Binding::Value* value)
{
	if(value)
		value->addDependent(static_cast<CmObject*>(this));
}

void UOffsetView::unwatch(Binding::Value* value)
{
	if(value)
		value->removeDependent(static_cast<CmObject*>(this));
}

void UOffsetView::placeChildren()
{
	using UOffsetViewDetail::shiftFor;
	if(getChildCount() == 0)
		return;
	Rect bounds;
	for(int32 index = 0; index < getChildCount(); index++)
		if(UView* child = getChild(index))
			bounds.unite(child->getFrameRect());
	const Rect& frame = getFrameRect();
	const int32 dx = shiftFor(xValue, getStyle() & kInvertX, frame.getWidth(), bounds.getWidth(), bounds.left);
	const int32 dy = shiftFor(yValue, getStyle() & kInvertY, frame.getHeight(), bounds.getHeight(), bounds.top);
	if(dx == 0 && dy == 0)
		return;
	for(int32 index = 0; index < getChildCount(); index++)
		if(UView* child = getChild(index))
		{
			const Rect placed = child->getFrameRect();
			child->setRect(Rect(placed.left + dx, placed.top + dy, placed.right + dx, placed.bottom + dy), true);
		}
}

void UOffsetView::update(CmObject* changed, int32 message)
{
	if(changed && (changed == xValue.get() || changed == yValue.get()))
	{
		if(message == 1)
			placeChildren();
		return;
	}
	UControl::update(changed, message);
}

bool UOffsetView::attached(UView* parent)
{
	const bool result = UControl::attached(parent);
	placeChildren();
	return result;
}

bool UOffsetView::removed(UView* parent)
{
	const bool result = UControl::removed(parent);
	placeChildren();
	return result;
}

} // namespace Quillmark
