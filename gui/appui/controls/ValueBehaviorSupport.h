#pragma once
// Small pieces the value behaviours share: event points truncated to integers, the control's
// part rectangles and bound value through the behaviour, point tests (left and top inclusive)
// and the change to a new state object.

#include "base/Rect.h"
#include "base/values/Value.h"
#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/core/IProduct.h"
#include "ui/context/UIEvents.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quillmark::AppUI::Controls::Behaviors::ValueBehaviorSupport {

inline Point pointOf(const UI::MouseEvent& event)
{
	return {Binding::truncateToInt32(event.position.x), Binding::truncateToInt32(event.position.y)};
}

inline bool contains(const Rect& rect, const Point& point)
{
	return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

inline Rect partOf(BehaviorCommon& behavior, uint8 part)
{
	Rect rect;
	if(IProduct* product = behavior.getConnect())
		product->getPartRect(part, rect);
	return rect;
}

inline Binding::Value* valueOf(BehaviorCommon& behavior)
{
	IProduct* product = behavior.getConnect();
	return product ? product->getValue() : nullptr;
}

inline double distance(const UI::MouseEvent& event, const Point& from)
{
	const double dx = event.position.x - from.x;
	const double dy = event.position.y - from.y;
	return std::sqrt(dx * dx + dy * dy);
}

// Clamped to 0..1, set and committed.
inline void setNormalizedCommitted(Binding::Value& value, float normalized)
{
	IPtr<Binding::Value> keep(&value);
	value.setNormalized(std::clamp(normalized, 0.0f, 1.0f));
	value.commit();
}

template <class State, class... Args>
void changeTo(BehaviorCommon& behavior, UI::MouseEvent& event, Args&&... args)
{
	behavior.changeState(Core::ReferencePtr<State>::adopt(new State(std::forward<Args>(args)...)), event);
}

template <class State, class... Args>
void resetTo(BehaviorCommon& behavior, Args&&... args)
{
	UI::MouseEvent event = BehaviorCommon::makeSyntheticEvent();
	changeTo<State>(behavior, event, std::forward<Args>(args)...);
}

} // namespace Quillmark::AppUI::Controls::Behaviors::ValueBehaviorSupport
