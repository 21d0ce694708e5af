#include "gui/view/UUtil.h"

#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"

#include "graphics/gtk/Rounding.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UWindow.h"
#include "ui/context/ViewListeners.h"

#include <cfloat>
#include <vector>

namespace Quillmark {

namespace UUtilDetail {

// A listener that lives as long as its view and then deletes itself.
class ViewDependentProcedure : public UI::ViewAdapter<UI::IViewListener>
{
public:
	ViewDependentProcedure(UView* view, bool once, UUtil::Procedure procedure)
	: view(view), once(once), procedure(std::move(procedure))
	{
	}
	void viewDestroyed(const UI::ViewEvent&) override { delete this; }

protected:
	UView* view;
	bool once;
	UUtil::Procedure procedure;
};

class DoOnAttach : public ViewDependentProcedure
{
public:
	using ViewDependentProcedure::ViewDependentProcedure;
	void viewAttached(const UI::ViewEvent&) override
	{
		if(procedure)
			procedure();
		if(!once)
			return;
		view->removeViewListener(this);
		delete this;
	}
};

class DoOnDestroy : public UI::ViewAdapter<UI::IViewListener>
{
public:
	explicit DoOnDestroy(UUtil::Procedure procedure) : procedure(std::move(procedure)) {}
	void viewDestroyed(const UI::ViewEvent&) override
	{
		if(procedure)
			procedure();
		delete this;
	}

private:
	UUtil::Procedure procedure;
};

int32 addInsets(int32 edge, double first, double second)
{
	// A -0 inset counts as 0; the sum stays within the doubles' range.
	double sum = double(edge) + (first == 0 ? 0.0 : first) + (second == 0 ? 0.0 : second);
	return GTK::saturatingInt32(std::clamp(sum, -DBL_MAX, DBL_MAX));
}

} // namespace UUtilDetail

void UUtil::doOnAttach(UView* view, Procedure procedure, bool once)
{
	if(!view)
		return;
	auto* listener = new UUtilDetail::DoOnAttach(view, once, std::move(procedure));
	if(!view->addViewListener(listener))
		delete listener;
}

void UUtil::focusViewOnAttach(UView* view, bool once)
{
	if(view)
		doOnAttach(view, [view] { view->takeFocus(); }, once);
}

void UUtil::doOnDestroy(UView* view, Procedure procedure)
{
	if(!view)
		return;
	auto* listener = new UUtilDetail::DoOnDestroy(std::move(procedure));
	if(!view->addViewListener(listener))
		delete listener;
}

UView* UUtil::createTemplateViewWithController(const char8* name, IController* controller)
{
	if(!controller)
		return nullptr;
	controller->addRef();
	UView* view = UIWizard::collapseSingleChildContainer(UIWizard::getInstance()->createView(name, controller, nullptr));
	if(!view)
	{
		controller->release();
		return nullptr;
	}
	doOnDestroy(view, [controller] { controller->release(); });
	return view;
}

void UUtil::forEachChildReverse(UView* view, const ChildProcedure& procedure)
{
	if(!view)
		return;
	// The children as they are now, each held: the procedure may add, remove or destroy them.
	// One that left the view meanwhile is skipped.
	std::vector<IPtr<UView>> children;
	for(int32 index = 0; index < view->getChildCount(); index++)
		children.emplace_back(view->getChild(index));
	for(auto it = children.rbegin(); it != children.rend(); ++it)
		if((*it)->getParent() == view && !procedure(it->get()))
			return;
}

void UUtil::forEachChildReverseConst(const UView* view, const std::function<bool(const UView* child)>& procedure)
{
	if(!view)
		return;
	for(int32 index = view->getChildCount() - 1; index >= 0; index--)
		if(!procedure(view->getChild(index)))
			return;
}

UView* UUtil::viewOfCore(UI::View* core)
{
	return UView::ofCore(core);
}

void UUtil::updateViewTree(UView* view)
{
	if(!view)
		return;
	std::vector<UView*> stack{view};
	while(!stack.empty())
	{
		UView* current = stack.back();
		stack.pop_back();
		current->updateClientRect();
		for(int32 index = current->getChildCount() - 1; index >= 0; index--)
			stack.push_back(current->getChild(index));
	}
	view->invalidFrame();
}

void UUtil::growByInsets(Rect& rect, double left, double top, double right, double bottom)
{
	rect.right = UUtilDetail::addInsets(rect.right, left, right);
	rect.bottom = UUtilDetail::addInsets(rect.bottom, top, bottom);
}

void UUtil::updateLayout(UView* view)
{
	if(!view)
		return;
	std::vector<UView*> path;
	size_t outermost = 0;
	bool found = false;
	for(UView* walk = view; walk; walk = walk->getParent())
	{
		path.push_back(walk);
		if(walk->isLayoutContainer())
		{
			outermost = path.size() - 1;
			found = true;
		}
	}
	if(!found)
		return;
	path.resize(outermost + 1);
	UView* container = path.back();
	view->requestLayout();
	container->layoutNow();
	if(UWindow* window = view->getWindow())
	{
		Rect client = window->getClientBounds();
		Rect constrained = client;
		window->constrainRect(constrained);
		if(constrained != client)
			window->setSize(Point(constrained.getWidth(), constrained.getHeight()));
	}
	if(!container->isAttached())
		return;
	for(auto it = path.rbegin(); it != path.rend(); ++it)
	{
		UView* step = *it;
		if(!step->isOpen())
			return;
		if(step->isLayoutContainer())
			step->finishCreation();
	}
}

bool UUtil::getConstrainedFrameRect(UView* view, Rect& frame)
{
	frame = view->getFrameRect();
	Rect client(0, 0, view->getWidth(), view->getHeight());
	Rect constrained = client;
	view->constrainRect(constrained);
	if(constrained.getWidth() == client.getWidth() && constrained.getHeight() == client.getHeight())
		return false;
	frame.right += constrained.getWidth() - client.getWidth();
	frame.bottom += constrained.getHeight() - client.getHeight();
	if(view->getFrameRect().isEmpty())
	{
		double insets[4];
		view->getInsets(insets);
		growByInsets(frame, insets[0], insets[1], insets[2], insets[3]);
	}
	return true;
}

} // namespace Quillmark
