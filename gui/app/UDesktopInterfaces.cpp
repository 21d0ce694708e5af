// The desktop's interfaces for modules. They live in one part object of the desktop, so that
// their operations (which share names with the window's own) stay apart from the window; the
// part counts its references on the desktop.

#include "gui/app/UDesktop.h"

#include "gui/app/IDesktop.h"
#include "gui/app/IModalLoopHandler.h"
#include "gui/app/IModalModeNotificationRegistry.h"
#include "gui/app/IMouseCursorProvider.h"
#include "base/ClassFactory.h"
#include "base/IString.h"
#include "base/String.h"
#include "base/IValue.h"
#include "base/values/Value.h"

#include <cstdint>

namespace Quillmark {

// One override of each counting method serves all four bases, so a module holding any of these
// interfaces reaches the same desktop count. The part has no count of its own: queryInterface
// creates it on demand and destroyModuleInterfaces deletes it.
class UDesktop::ModuleInterfaces : public IDesktop4,
                                   public IMouseCursorProvider,
                                   public IModalModeNotificationRegistry,
                                   public IModalLoopHandler
{
public:
	explicit ModuleInterfaces(UDesktop& desktop) : desktop(desktop) {}
	virtual ~ModuleInterfaces() = default;

	// The query goes back to the desktop rather than being answered here, so a module can get from
	// any one interface to the others, and to whatever the window itself answers.
	tresult queryInterface(const FUID& iid, void** obj) override { return desktop.queryInterface(iid, obj); }
	uint32 addRef() override { return desktop.addRef(); }
	uint32 release() override { return desktop.release(); }

	// ---- IDesktop to IDesktop4 ----
	IValue* getValueUnderMouse() override { return desktop.getValueUnderMouse(); }
	FUnknown* getFirstDocumentWindow() override { return unknownOf(desktop.getFirstDocumentWindow()); }
	FUnknown* getFirstPanel() override { return unknownOf(desktop.getFirstPanel()); }
	tresult getValueUnderMouseWithName(IValue** value, IString* name) override
	{
		// The marker 1 (search without hit testing) passes through unchanged.
		Binding::Value* found = value && reinterpret_cast<uintptr_t>(*value) == 1 ? reinterpret_cast<Binding::Value*>(1) : nullptr;
		String text;
		// Each output is optional, and a null one is passed on as null. An incoming pointer other
		// than the marker is not handed to the desktop; the search then starts from null.
		const tresult result = desktop.getValueUnderMouseWithName(value ? &found : nullptr, name ? &text : nullptr);
		// On any result but ResultOk the caller's value and name stay as they were.
		if(result != ResultOk)
			return result;
		if(value)
			*value = found;
		if(name)
			name->setText16(text.text16());
		return ResultOk;
	}
	// Either coordinate may be null when the caller wants only the other. Without a known position
	// the answer is ResultFalse and neither is written.
	tresult getMousePosition(int32* x, int32* y) override
	{
		Point where;
		if(!desktop.getMousePosition(where))
			return ResultFalse;
		if(x)
			*x = where.x;
		if(y)
			*y = where.y;
		return ResultOk;
	}
	tresult moveMouseTo(int32 x, int32 y) override
	{
		desktop.setMousePosition(Point(x, y));
		return ResultOk;
	}
	FUnknown* getMainWindow() override { return unknownOf(desktop.getMainWindow()); }
	FUnknown* getActiveWindow() override { return unknownOf(desktop.getActiveWindow()); }
	tresult setMainWindow(FUnknown* window) override
	{
		// Null gives up the role; anything else must be a window.
		UWindow* resolved = windowOf(window);
		if(window && !resolved)
			return ResultInvalidArgument;
		return desktop.setMainWindow(resolved);
	}
	tresult setActiveWindow(FUnknown* window) override
	{
		// As with the main window, null is passed on as a request for no active window, while an
		// object that is no UWindow is refused before the desktop sees it.
		UWindow* resolved = windowOf(window);
		if(window && !resolved)
			return ResultInvalidArgument;
		return desktop.setActiveWindow(resolved);
	}

	// ---- IMouseCursorProvider ----
	bool getMousePosition(int32& x, int32& y) override
	{
		Point where;
		// The references are written only on success, so a caller must check the result before
		// using them.
		if(!desktop.getMousePosition(where))
			return false;
		x = where.x;
		y = where.y;
		return true;
	}
	void setMousePosition(int32 x, int32 y) override { desktop.setMousePosition(Point(x, y)); }
	bool setCursor(UCursor* cursor, UView* owner) override { return desktop.setViewCursor(cursor, owner); }
	UCursor* getCursor() override { return desktop.getCursor(); }
	UView* getCursorOwner() override { return desktop.getCursorOwner(); }
	bool pushCursor(UCursor* cursor, UView* owner) override { return desktop.pushCursor(cursor, owner); }
	bool popCursor() override { return desktop.popCursor(); }
	bool isWaitCursorShown() override { return desktop.isWaitCursorShown(); }
	void showWaitCursor(bool on, UCursor* cursor) override { desktop.showWaitCursor(on, cursor); }
	void setPlatformCursor(int32 id) override { desktop.setPlatformCursor(id); }
	void applyCursor() override { desktop.applyCursor(); }

	// ---- IModalModeNotificationRegistry ----
	tresult addModalModeListener(IModalModeNotification* notification) override
	{
		return desktop.addModalModeListener(notification);
	}
	tresult removeModalModeListener(IModalModeNotification* notification) override
	{
		return desktop.removeModalModeListener(notification);
	}

	// ---- IModalLoopHandler ----
	tresult runModal(FUnknown* window) override
	{
		// Null is an error here, unlike in setMainWindow and setActiveWindow: a modal loop needs a
		// window, so null and foreign objects both end in ResultInvalidArgument.
		UWindow* resolved = windowOf(window);
		return resolved ? desktop.runModal(resolved) : ResultInvalidArgument;
	}
	tresult setModal(FUnknown* window, bool on) override
	{
		UWindow* resolved = windowOf(window);
		return resolved ? desktop.setModal(resolved, on) : ResultInvalidArgument;
	}
	tresult runPopup(FUnknown* popup) override
	{
		UWindow* resolved = windowOf(popup);
		return resolved ? desktop.runPopup(resolved) : ResultInvalidArgument;
	}

private:
	static FUnknown* unknownOf(UWindow* window) { return window ? window->asUnknown() : nullptr; }
	// Null and an object of another class both give null; callers that accept null must therefore
	// test the original pointer too.
	static UWindow* windowOf(FUnknown* unknown) { return unknown ? objectCast<UWindow>(unknown) : nullptr; }

	// A plain reference: the desktop owns this part, and a counted one would keep the desktop
	// alive through its own member.
	UDesktop& desktop;
};

namespace UDesktopInterfacesDetail {

// Modules that know the desktop only by its interfaces get it from the class registry, by any
// of the four versions' ids; they receive the latest version with a reference of their own.
FUnknown* createDesktopFace()
{
	UDesktop* desktop = UDesktop::getInstance();
	void* face = nullptr;
	// The query both finds the interface and takes the reference that passes to the caller; there
	// is no further addRef here.
	if(!desktop || desktop->queryInterface(IDesktop4::iid, &face) != ResultOk)
		return nullptr;
	// The void pointer must be cast to exactly the type queryInterface stored, IDesktop4. With
	// several bases, a cast to another interface would give a wrong address.
	return static_cast<IDesktop4*>(face);
}

// The four entries differ only in their id and share one creation function, which hands out the
// existing desktop instead of making a new object.
MetaClass gDesktopEntry(nullptr, &createDesktopFace, &IDesktop::iid);
MetaClass gDesktop2Entry(nullptr, &createDesktopFace, &IDesktop2::iid);
MetaClass gDesktop3Entry(nullptr, &createDesktopFace, &IDesktop3::iid);
MetaClass gDesktop4Entry(nullptr, &createDesktopFace, &IDesktop4::iid);

} // namespace UDesktopInterfacesDetail

tresult UDesktop::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	// Created by the first query with a valid out pointer, whichever id is asked for, and kept for
	// later ones.
	if(!moduleInterfaces)
		moduleInterfaces = new ModuleInterfaces(*this);
	ModuleInterfaces& part = *moduleInterfaces;
	void* answer = nullptr;
	// All four ids get the same IDesktop4 pointer, which also serves callers that know an earlier
	// version. Each cast below picks the base that belongs to the id, since the bases lie at
	// different addresses.
	if(iid == IDesktop::iid || iid == IDesktop2::iid || iid == IDesktop3::iid || iid == IDesktop4::iid)
		answer = static_cast<IDesktop4*>(&part);
	else if(iid == IMouseCursorProvider::iid)
		answer = static_cast<IMouseCursorProvider*>(&part);
	else if(iid == IModalModeNotificationRegistry::iid)
		answer = static_cast<IModalModeNotificationRegistry*>(&part);
	else if(iid == IModalLoopHandler::iid)
		answer = static_cast<IModalLoopHandler*>(&part);
	// Ids that the part does not serve go to the window, which then does its own counting and
	// fills obj.
	if(!answer)
		return UWindow::queryInterface(iid, obj);
	// The reference is counted on the desktop, matching the part's release, which also goes there.
	addRef();
	*obj = answer;
	return ResultOk;
}

void UDesktop::destroyModuleInterfaces()
{
	// Interface pointers into the part dangle after this, even if their holders still have
	// references. The null lets a later query build a new part.
	delete moduleInterfaces;
	moduleInterfaces = nullptr;
}

} // namespace Quillmark
