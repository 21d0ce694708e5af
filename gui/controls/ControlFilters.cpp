/*
 * Answers yes-or-no questions about one view at a time: whether it is a control, which value it is
 * bound to, and whether it is open, enabled, a default candidate or assigned to a command. The
 * tests share asControl, so a null view or another kind of view fails before any control method is
 * called on it. The filter objects add their conditions on top of boundTo, and the find functions
 * hand them out as owned pointers, while matchesValue takes its conditions from a struct.
 */
#include "gui/controls/ControlFilters.h"

#include "base/values/Value.h"
#include "gui/controls/UControl.h"

#include <cstring>

namespace Quillmark {

namespace ControlFiltersDetail {

const UControl* asControl(const UView* view)
{
	// The type test must come first, because static_cast checks nothing itself.
	return view && view->isTypeOf("UControl", true) ? static_cast<const UControl*>(view) : nullptr;
}

bool boundTo(const UView* view, const Binding::Value* value)
{
	const UControl* control = asControl(view);
	// Compares addresses, not contents: two separate values that both hold 5 do not match.
	return control && control->getValue() == value;
}

// The attribute's 8-bit text; null when it is missing or holds no text.
const char8* text8(const UView& view, const char8* key)
{
	FStringIDAttribute* attribute = view.find(key);
	return attribute ? attribute->getString8() : nullptr;
}

} // namespace ControlFiltersDetail

namespace ControlFilters {

bool FindControlFilter::test(const UView* view) const
{
	return ControlFiltersDetail::asControl(view) != nullptr;
}

bool FindControlForValueFilter::test(const UView* view) const
{
	return ControlFiltersDetail::boundTo(view, value);
}

bool FindVisibleControlWithValueFilter::test(const UView* view) const
{
	// boundTo has already turned down a null view, so isOpen is only reached with a real one.
	return ControlFiltersDetail::boundTo(view, value) && view->isOpen();
}

bool FindVisibleEnabledControlWithValueFilter::test(const UView* view) const
{
	return ControlFiltersDetail::boundTo(view, value) && view->isOpen() && view->isEnabled();
}

std::unique_ptr<ViewFilter> findControl()
{
	return std::make_unique<FindControlFilter>();
}

std::unique_ptr<ViewFilter> findControlForValue(Binding::Value* value)
{
	// The filter keeps the bare pointer and only compares it.
	return std::make_unique<FindControlForValueFilter>(value);
}

std::unique_ptr<ViewFilter> findVisibleControlWithValue(Binding::Value* value)
{
	return std::make_unique<FindVisibleControlWithValueFilter>(value);
}

std::unique_ptr<ViewFilter> findVisibleEnabledControlWithValue(Binding::Value* value)
{
	return std::make_unique<FindVisibleEnabledControlWithValueFilter>(value);
}

bool matchesValue(const UView* view, const ValueControlFilter& filter)
{
	if(!view || (!filter.includeClosed && !view->isOpen()))
		return false;
	const UControl* control = ControlFiltersDetail::asControl(view);
	if(!control)
		return false;
	// The focus question is put only when asked for, and needs the const_cast because
	// isFocusEnabled is called on a non-const control.
	if(filter.focusableOnly && !const_cast<UControl*>(control)->isFocusEnabled())
		return false;
	return control->getValue() == filter.value;
}

bool canBeDefault(const UView* view)
{
	const UControl* control = ControlFiltersDetail::asControl(view);
	return control && control->canBeDefaultControl();
}

bool isStdDefault(const UView* view)
{
	const UControl* control = ControlFiltersDetail::asControl(view);
	return control && control->isStdDefControl();
}

bool isPluggable(const UView* view)
{
	const UControl* control = ControlFiltersDetail::asControl(view);
	return control && control->isPluggable();
}

bool hasCommand(const UView* view, const char8* category, const char8* name)
{
	// A null view ends here, before it is dereferenced for the attribute look-ups below.
	if(!ControlFiltersDetail::asControl(view) || !category || !name)
		return false;
	const char8* ownCategory = ControlFiltersDetail::text8(*view, "commandCategory");
	const char8* ownName = ControlFiltersDetail::text8(*view, "commandName");
	// Both null checks stand ahead of strcmp, which needs two real strings.
	return ownCategory && ownName && std::strcmp(ownCategory, category) == 0 && std::strcmp(ownName, name) == 0;
}

} // namespace ControlFilters

} // namespace Quillmark
