#pragma once
// Small operations on views that several parts of the toolkit share: procedures run when a view
// is attached or destroyed, reverse walks over a view's children, re-layout through the
// enclosing layout containers, and geometry used by sizing code.

#include "base/Rect.h"

#include <functional>

namespace Quillmark {

class IController;
class UView;

namespace UI {
class View;
}

class UUtil
{
public:
	using Procedure = std::function<void()>;
	// Answers false to stop the walk.
	using ChildProcedure = std::function<bool(UView* child)>;

	// Runs the procedure whenever the view is attached; with `once` only the first time. A null
	// view drops the procedure.
	static void doOnAttach(UView* view, Procedure procedure, bool once = true);
	static void focusViewOnAttach(UView* view, bool once = true);
	// Runs the procedure when the view is destroyed.
	static void doOnDestroy(UView* view, Procedure procedure);
	// The view of a skin template made by the shared wizard for the controller (a single-child
	// container gives way to its child), with one reference for the caller. The view holds a
	// reference on the controller for its whole life. Null for a null controller or a template
	// that gives no view.
	static UView* createTemplateViewWithController(const char8* name, IController* controller);

	// Children from the topmost down, until the procedure answers false; children added or
	// removed by the procedure do not break the walk.
	static void forEachChildReverse(UView* view, const ChildProcedure& procedure);
	static void forEachChildReverseConst(const UView* view, const std::function<bool(const UView* child)>& procedure);
	static UView* viewOfCore(UI::View* core);

	// Brings the client rects of the view and its descendants up to date and repaints its frame.
	static void updateViewTree(UView* view);
	// Adds left + right to the right edge and top + bottom to the bottom edge.
	static void growByInsets(Rect& rect, double left, double top, double right, double bottom);
	// Lays the view out again through the outermost layout container above it.
	static void updateLayout(UView* view);
	// True when the view's own constraints would change its client size; `frame` is then the
	// frame that follows them.
	static bool getConstrainedFrameRect(UView* view, Rect& frame);
};

} // namespace Quillmark
