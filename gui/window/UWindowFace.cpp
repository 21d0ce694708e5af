/*
 * Gives a window a second interface for outside callers and keeps a few helper objects for it.
 * Calls on the face go straight to the window behind it, reference counting and interface queries
 * included, so the two share one lifetime. A query for IWindow is answered with the face, and
 * other ids go on to UView. The face, the symbol service and the renderer context are each made on
 * first request and kept in a slot; the last two stay empty while no provider is installed, so a
 * later call tries again.
 */
#include "gui/window/UWindow.h"

#include "base/values/Value.h"
#include "graphics/gtk/Renderer.h"
#include "gui/window/IWindow.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

namespace Quillmark {

// The window's face for outside code. It lives inside the window: its counting and interface
// queries are the window's own, so it is never deleted through a release.
class UWindow::WindowFace final : public IWindow
{
public:
	explicit WindowFace(UWindow& window) : window(window) {}

	tresult queryInterface(const FUID& iid, void** obj) override { return window.queryInterface(iid, obj); }
	uint32 addRef() override { return window.addRef(); }
	uint32 release() override { return window.release(); }

	void attachToDesktop() override { window.attachToDesktop(); }
	void setOwner(FUnknown* owner) override
	{
		// Null or an owner of another type is ignored and leaves the present owner in place.
		if(UWindow* ownerWindow = owner ? objectCast<UWindow>(owner) : nullptr)
			window.setOwner(ownerWindow);
	}
	void show(bool on) override
	{
		// Holds the window until the call returns, in case showing or hiding runs code that drops
		// the last other reference.
		IPtr<UWindow> keep(&window);
		window.show(on);
	}
	void setWindowState(int32 code) override
	{
		IPtr<UWindow> keep(&window);
		window.setWindowState(code);
	}
	void activate() override { window.activate(); }
	const char16* getTitle() override { return window.getTitle().text16(); }
	void setTitle(const char16* text) override { window.setTitle(text); }
	void closeWindow() override { window.closeWindow(); }
	void redrawWindow() override
	{
		IPtr<UWindow> keep(&window);
		window.updateWindow();
	}
	void addCloseNotification(ICloseWindowNotification* notification) override
	{
		window.addCloseNotification(notification);
	}
	void removeCloseNotification(ICloseWindowNotification* notification) override
	{
		window.removeCloseNotification(notification);
	}
	Binding::Value* getWindowProperty(const char8* name) override
	{
		IPtr<Binding::Value> value = window.getWindowProperty(name);
		// The reference passes to the caller, who has to release it.
		return value.detach();
	}

private:
	UWindow& window;
};

UWindow::FaceSlot::~FaceSlot()
{
	delete face;
}

IWindow* UWindow::getWindowFace() const
{
	if(!faceSlot.face)
		faceSlot.face = new WindowFace(*const_cast<UWindow*>(this));
	return faceSlot.face;
}

tresult UWindow::queryInterface(const FUID& iid, void** obj)
{
	if(obj && iid == IWindow::iid)
	{
		// Counted on the window, because a release through the face ends at that same count.
		addRef();
		*obj = getWindowFace();
		return ResultOk;
	}
	return UView::queryInterface(iid, obj);
}

namespace UWindowFaceDetail {

UWindow::SymbolServiceProvider& symbolServiceProvider()
{
	static UWindow::SymbolServiceProvider provider = nullptr;
	return provider;
}

} // namespace UWindowFaceDetail

void UWindow::setSymbolServiceProvider(SymbolServiceProvider provider)
{
	UWindowFaceDetail::symbolServiceProvider() = provider;
}

FUnknown* UWindow::getSymbolService()
{
	if(!symbolService.service)
		if(SymbolServiceProvider provider = UWindowFaceDetail::symbolServiceProvider())
			symbolService.service = owned(provider(*this));
	return symbolService.service;
}

UWindow::RendererContextSlot::~RendererContextSlot()
{
	if(context)
		context->release();
}

GTK::Renderer::IContext* UWindow::getRendererContext()
{
	if(!rendererContext.context && GTK::Renderer::getEnvironmentProvider())
		if(Core::ReferencePtr<GTK::Renderer::IContext> made = GTK::Renderer::createRendererContext())
		{
			// The slot is a raw pointer, so it needs a reference of its own before `made` drops
			// its one; the slot's destructor gives it back.
			made->retain();
			rendererContext.context = made.get();
		}
	return rendererContext.context;
}

IPtr<UI::Platform::IWindowEventNotices> UWindow::getWindowEventNotices()
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	void* face = nullptr;
	if(!handler || handler->queryInterface(UI::Platform::IWindowEventNotices::iid, &face) != ResultOk || !face)
		return {};
	return owned(static_cast<UI::Platform::IWindowEventNotices*>(face));
}

} // namespace Quillmark
