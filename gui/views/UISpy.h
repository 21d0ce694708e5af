#pragma once
// The process-wide view inspector: it watches every key press and keeps the view picked in the
// inspector's tree, which Alt+Ctrl with an arrow key nudges by a pixel. It is a dependent of the
// selected view only while it is selected, so a destroyed view is never named.

#include "base/CmObject.h"
#include "gui/app/IEventHandler.h"

#include <atomic>

namespace Quillmark {

class UView;

class UISpy : public CmObject, public IEventHandler
{
public:
	SW_OBJECT_CLASS(UISpy, CmObject)

	// The exact modifier byte of the inspector's keys: Option and Command.
	static constexpr uint8 kSpyModifiers = 0x6;

	// With create, the instance is made (and registered as event handler) on first call.
	static UISpy* instance(bool create);
	// Releases the instance before the end of the process (the tests).
	static void releaseInstance();

	UView* getSelectedView() const { return selectedView; }
	void selectView(UView* view);

	// Compared by address: a view being destroyed no longer answers as a CmObject.
	void update(FUnknown* changed, int32 message) override;
	using CmObject::update;

	bool onMouseDown(UWindow*, uint16) override { return false; }
	bool onMouseUp(UWindow*, uint16) override { return false; }
	bool onMouseMoved(UWindow*) override { return false; }
	void onMouseExit(UWindow*) override {}
	bool onMouseWheel(UWindow*, int32, int32, int32, int32) override { return false; }
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode&) override { return false; }
	void onWindowMoved(UWindow*) override {}
	void onWindowSized(UWindow*) override {}
	void onWindowOpen(UWindow*, bool) override {}
	void onApplicationActivate(bool) override {}

	UISpy();
	~UISpy() override;
	UISpy(const UISpy&) = delete;
	UISpy& operator=(const UISpy&) = delete;

private:
	UView* selectedView = nullptr;
};

} // namespace Quillmark
