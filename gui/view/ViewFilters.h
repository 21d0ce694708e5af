#pragma once
// Predicates over views for the view searches, the focus chase and scroll views, and a listener
// that runs a callback when one of a few virtual keys is pressed in a view.

#include "base/Rect.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quillmark {

class UView;

namespace ViewFilters {

using Filter = std::function<bool(const UView*)>;

// Takes the focus, open, visible, shows something, and has none of the masked core flags.
// Whether the view is enabled is not asked here: the callers that need it add the check (focus
// navigation through WrappedIsFocusableFilter, canFocus).
struct IsFocusable
{
	uint32 mask = 0;
	bool test(const UView* view) const;
	bool operator()(const UView* view) const { return test(view); }
};

// The window point lies on the view's frame (right and bottom edges outside).
struct ContainsPoint
{
	Point point;
	bool test(const UView* view) const;
	bool operator()(const UView* view) const { return test(view); }
};

Filter isScrollable();
// Has a focusable adapter that accepts the focus, and is enabled.
Filter canFocus();
Filter wantsRightMouse();

} // namespace ViewFilters

// Runs the callback when one of the virtual keys goes down in the view; a true answer consumes
// the key. Owned by its creator; forgets the view when the view goes away.
class ViewVirtualKeyListener
{
public:
	virtual ~ViewVirtualKeyListener() = default;

	// Registers nowhere without a view. An empty callback lets every key pass.
	static std::unique_ptr<ViewVirtualKeyListener> create(UView* view, const std::vector<uint8>& virtualKeys,
	                                                      std::function<bool()> callback);
};

} // namespace Quillmark
