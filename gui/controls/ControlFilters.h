#pragma once
// Finding controls in a view tree: filter objects by bound value, and predicates over one view
// by value, by default-button capability, by plug-ability and by assigned command. Each test
// first asks for a control; any other view (or none) fails it.

#include "base/Types.h"
#include "core/ITFilter.h"

#include <memory>

namespace Quillmark {

class UView;
namespace Binding {
class Value;
}

namespace ControlFilters {

using ViewFilter = Core::ITFilter<UView>;

class FindControlFilter : public ViewFilter
{
public:
	bool test(const UView* view) const override;
};

// Bound to the value (not held).
class FindControlForValueFilter : public ViewFilter
{
public:
	explicit FindControlForValueFilter(Binding::Value* value) : value(value) {}
	bool test(const UView* view) const override;

protected:
	Binding::Value* value;
};

// Bound to the value and open.
class FindVisibleControlWithValueFilter : public FindControlForValueFilter
{
public:
	using FindControlForValueFilter::FindControlForValueFilter;
	bool test(const UView* view) const override;
};

// Bound to the value, open and enabled.
class FindVisibleEnabledControlWithValueFilter : public FindControlForValueFilter
{
public:
	using FindControlForValueFilter::FindControlForValueFilter;
	bool test(const UView* view) const override;
};

std::unique_ptr<ViewFilter> findControl();
std::unique_ptr<ViewFilter> findControlForValue(Binding::Value* value);
std::unique_ptr<ViewFilter> findVisibleControlWithValue(Binding::Value* value);
std::unique_ptr<ViewFilter> findVisibleEnabledControlWithValue(Binding::Value* value);

// What a value search asks of a control.
struct ValueControlFilter
{
	// Not held.
	Binding::Value* value = nullptr;
	// The control must take the keyboard focus.
	bool focusableOnly = false;
	// Closed controls count as well.
	bool includeClosed = false;
};

bool matchesValue(const UView* view, const ValueControlFilter& filter);
bool canBeDefault(const UView* view);
bool isStdDefault(const UView* view);
bool isPluggable(const UView* view);
// The view's "commandCategory" and "commandName" are both there and equal the texts byte for
// byte (no case folding, no trimming).
bool hasCommand(const UView* view, const char8* category, const char8* name);

} // namespace ControlFilters

} // namespace Quillmark
