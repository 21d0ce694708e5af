/*
 * Holds one component for the life of the view: the constructor asks the registry for it,
 * interface queries go to it before the view's own, and the destructor gives it back. Attaching
 * first passes the view's background colour to the component, then lets the base class attach. The
 * pointer is tested before use, so the view also works when nothing was created.
 */
#include "gui/view/UWebView.h"

#include "components/FComponentRegistry.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/skin/FViewNode.h"

namespace Quillmark {

UWebView::UWebView(const Rect& rect) : UView(rect, nullptr)
{
	if(FComponentRegistry* registry = FComponentRegistry::instance())
		component = registry->createByClassID(kComponentClassId, false);
	// The component's plug view would be embedded here; no plug-view host exists yet, so the
	// view shows nothing of its own.
}

UWebView::~UWebView()
{
	removeAllViews();
	if(FUnknown* held = component)
	{
		// Cleared before the release, so a query that reaches this view meanwhile no longer goes
		// to the component.
		component = nullptr;
		if(FComponentRegistry* registry = FComponentRegistry::instance())
			registry->releaseComponent(held);
		else
			held->release();
	}
}

tresult UWebView::queryInterface(const FUID& iid, void** obj)
{
	if(component && component->queryInterface(iid, obj) == ResultOk)
		return ResultOk;
	return UView::queryInterface(iid, obj);
}

FUnknown* UWebView::getWebView()
{
	void* face = nullptr;
	if(component && component->queryInterface(kComponentClassId, &face) == ResultOk)
		return static_cast<FUnknown*>(face);
	return nullptr;
}

bool UWebView::attached(UView* parent)
{
	const GTK::Color colour = getBackgroundColor();
	void* face = nullptr;
	if(component && component->queryInterface(IWebViewBackground::iid, &face) == ResultOk && face)
	{
		auto* background = static_cast<IWebViewBackground*>(face);
		background->setBackgroundColor(colour.toARGB());
		// The face is used once and not kept, so the reference from the query is returned here.
		background->release();
	}
	return UView::attached(parent);
}

void UWebView::registerWithUIWizard()
{
	AppUI::registerAppView(
	    "webview", [](const AppUI::CreatorParams& params) -> UView* { return new UWebView(params.getRect()); },
	    [] { return static_cast<FTagNode*>(new FViewNode); });
}

} // namespace Quillmark
