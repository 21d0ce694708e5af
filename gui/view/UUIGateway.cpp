#include "gui/view/UUIGateway.h"

#include "gui/controls/UContainer.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"
#include "ui/context/Context.h"
#include "ui/context/ViewContext.h"

namespace Quillmark {

void UUIGateway::install(Core::IComponentRegistry& registry)
{
	UI::ContextDetail::installOnce<UI::IFrontendGateway>(registry, [] { return new UUIGateway; });
}

UI::IFrontendGateway* UUIGateway::find(Core::IComponentRegistry& registry)
{
	return static_cast<UI::IFrontendGateway*>(UI::ContextDetail::findExactly(registry, UI::IFrontendGateway::interfaceName));
}

UI::View* UUIGateway::createView()
{
	return (new UView)->getUIView();
}

UI::View* UUIGateway::createContainer()
{
	return (new UContainer)->getUIView();
}

UI::View* UUIGateway::createWindow(const UI::WindowDescription&)
{
	return nullptr;
}

bool UUIGateway::destroyView(UI::View& core)
{
	UView* view = UView::ofCore(&core);
	return view && view->release() == 0;
}

void UUIGateway::setShown(UI::View& core, bool shown)
{
	if(UView* view = UView::ofCore(&core))
		view->setOpen(shown);
}

bool UUIGateway::setSpacings(UI::View& core, const UI::Spacings& spacings)
{
	UView* view = UView::ofCore(&core);
	if(!view)
		return false;
	UI::ViewContext::setSpacings(core, spacings, false);
	view->updateClientRect();
	view->invalidFrame();
	return true;
}

bool UUIGateway::invalidate(UI::View& core, const Geometry::Rect& rect)
{
	UView* view = UView::ofCore(&core);
	if(!view)
		return false;
	Rect r = truncatedRect(rect);
	if(UView* parent = view->getParent())
	{
		const Rect& frame = view->getFrameRect();
		r = Rect(r.left + frame.left, r.top + frame.top, r.right + frame.left, r.bottom + frame.top);
		view = parent;
	}
	Rect clip = view->getVisibleClientRect();
	r.left = std::max(r.left, clip.left);
	r.top = std::max(r.top, clip.top);
	r.right = std::max(r.left, std::min(r.right, clip.right));
	r.bottom = std::max(r.top, std::min(r.bottom, clip.bottom));
	view->invalidRect(r);
	return true;
}

bool UUIGateway::addChild(UI::View& parent, UI::View& child)
{
	UView* parentView = UView::ofCore(&parent);
	UView* childView = UView::ofCore(&child);
	if(!parentView || !childView)
		return false;
	return parentView->insertView(UI::ViewContext::findInsertionIndex(parent, child), childView);
}

bool UUIGateway::removeChild(UI::View& parent, UI::View& child)
{
	UView* parentView = UView::ofCore(&parent);
	UView* childView = UView::ofCore(&child);
	return parentView && childView && parentView->removeView(childView);
}

bool UUIGateway::setLayout(UI::View& core, UI::LayoutRef& layout)
{
	UView* view = UView::ofCore(&core);
	if(!view)
		return false;
	UI::ViewContext::setLayout(core, std::move(layout));
	view->layoutNow();
	return true;
}

bool UUIGateway::layout(UI::View& core)
{
	UView* view = UView::ofCore(&core);
	return view && view->layoutNow();
}

} // namespace Quillmark
