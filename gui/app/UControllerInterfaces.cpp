// The controller's interfaces for hosted modules and lower layers. They live in one part object
// of the controller, so that their operations stay apart from the controller's own of the same
// names; like the controller, the part is not reference counted.

#include "gui/app/UController.h"

#include "base/ClassFactory.h"
#include "core/ProcessClock.h"
#include "gui/app/IModalModeNotificationRegistry.h"
#include "gui/app/IPlatform.h"
#include "gui/app/UDesktop.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

// Forwards each call to the controller. Callers hold plain pointers to it: addRef() and release()
// answer 1 and count nothing, so a pointer must not be used beyond the controller's life, however
// many references its holder believes to have.
class UController::PlatformInterfaces : public IPlatform2,
                                        public IMouseButtonsProvider,
                                        public IModalModeNotificationRegistry
{
public:
	explicit PlatformInterfaces(UController& controller) : controller(controller) {}
	virtual ~PlatformInterfaces() = default;

	// Goes back to the controller, so that a caller can get from one of its interfaces to another,
	// whichever it started with.
	tresult queryInterface(const FUID& iid, void** obj) override { return controller.queryInterface(iid, obj); }
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

	// ---- IPlatform ----
	bool flushEvents() override { return controller.flushEvents(); }
	tresult addIdleHandler(IIdleHandler* handler) override { return controller.addIdleHandler(handler); }
	tresult removeIdleHandler(IIdleHandler* handler) override { return controller.removeIdleHandler(handler); }
	void setWaitCursor(bool on) override { controller.setWaitCursor(on); }
	bool isWaitCursorShown() override { return controller.isWaitCursorShown(); }
	void setCursor(int32 id) override { controller.setCursor(id); }
	// The application's own progress dialog comes with the dialogs; until then only a custom
	// one can be opened.
	tresult openProgressDialog(const char16* text) override { return controller.openProgressDialog(text); }
	// Hosted code passes any object; one that is null or no UWindow is refused here, before the
	// controller takes a reference.
	tresult openCustomProgressDialog(FUnknown* dialog) override
	{
		UWindow* window = dialog ? objectCast<UWindow>(dialog) : nullptr;
		return window ? controller.openCustomProgressDialog(window) : ResultInvalidArgument;
	}
	tresult closeProgressDialog() override { return controller.closeProgressDialog(); }
	bool isModal() override { return controller.isModal(); }
	void sleep(int32 milliseconds) override { controller.sleep(milliseconds); }
	// The wrapping 32-bit clock: callers should subtract two readings as unsigned values.
	uint32 getProcessMilliseconds() override { return Time::getProcessClock()->processMilliseconds(); }

	// ---- IPlatform2 ----
	bool isQuitting() override { return UController::getInstance() && controller.isQuitting(); }
	// Outside the span between install() and shutDown() there is no instance, and the answer is
	// false whatever the controller's own flag says.
	bool isActive() override { return UController::getInstance() && controller.isActive(); }
	bool isMainThread() override { return controller.isMainThread(); }
	bool checkUserCancel() override { return controller.checkUserCancel(); }
	uint32 getModifiers() override { return controller.getModifiers(); }
	bool isDoubleClick() override { return controller.isDoubleClick(); }
	bool detectDrag() override { return controller.detectDrag(); }

	// ---- IMouseButtonsProvider ----
	uint32 getMouseButtons() override { return controller.getMouseButtons(); }
	uint32 getMouseDownButtons() override { return controller.getMouseDownButtons(); }
	void getMouseDownPosition(int32& x, int32& y) override
	{
		const Point where = controller.getMouseDownPosition();
		x = where.x;
		y = where.y;
	}

	// ---- IModalModeNotificationRegistry ----
	tresult addModalModeListener(IModalModeNotification* notification) override
	{
		return controller.addModalModeListener(notification);
	}
	tresult removeModalModeListener(IModalModeNotification* notification) override
	{
		return controller.removeModalModeListener(notification);
	}

private:
	// A reference, not an owner: it has to stay valid as long as the part is used.
	UController& controller;
};

namespace UControllerInterfacesDetail {

// Creates nothing new in spite of its role: each call hands out the one part of the one
// controller.
FUnknown* createController()
{
	void* part = nullptr;
	UController::instance().queryInterface(IPlatform2::iid, &part);
	// The cast from void* is right only because queryInterface() stores an IPlatform2 pointer for
	// this id. Both must name the same type.
	return static_cast<IPlatform2*>(part);
}

// Code that creates a platform interface by id gets the controller.
MetaClass gPlatformEntry(nullptr, &createController, &IPlatform::iid);
// Shares the creating function with the entry above, so either id leads to the same object.
MetaClass gPlatform2Entry(nullptr, &createController, &IPlatform2::iid);

} // namespace UControllerInterfacesDetail

tresult UController::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	// Made on the first query and kept, so later queries give the same pointers.
	if(!platformInterfaces)
		platformInterfaces = new PlatformInterfaces(*this);
	PlatformInterfaces& part = *platformInterfaces;
	// The part has several bases at different addresses, so each branch must convert to its own
	// interface before the pointer goes into a void*. Storing &part directly would give callers
	// the wrong method table. No reference is added, as the part does not count them.
	if(iid == IPlatform::iid || iid == IPlatform2::iid)
		*obj = static_cast<IPlatform2*>(&part);
	else if(iid == IMouseButtonsProvider::iid)
		*obj = static_cast<IMouseButtonsProvider*>(&part);
	else if(iid == IModalModeNotificationRegistry::iid)
		*obj = static_cast<IModalModeNotificationRegistry*>(&part);
	else
		return CmObject::queryInterface(iid, obj);
	return ResultOk;
}

// Based on the desktop's modal count, which openCustomProgressDialog() also raises through
// setModal(). keyDown() uses it to hold back the application's key commands.
bool UController::isModal() const
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->getModalCount() > 0;
}

// The desktop keeps the listeners. Without a desktop the answer is still ResultOk although nothing
// was registered, so success does not promise later notifications.
tresult UController::addModalModeListener(IModalModeNotification* notification)
{
	if(UDesktop* desktop = UDesktop::getInstance())
		return desktop->addModalModeListener(notification);
	return ResultOk;
}

tresult UController::removeModalModeListener(IModalModeNotification* notification)
{
	// ResultOk without a desktop lets callers remove their listener during teardown, after the
	// desktop has gone, without treating it as an error.
	if(UDesktop* desktop = UDesktop::getInstance())
		return desktop->removeModalModeListener(notification);
	return ResultOk;
}

} // namespace Quillmark
