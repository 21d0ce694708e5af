#pragma once
// The process-wide view inspector: it watches every mouse move and key press, opens its window
// with Alt+Ctrl+S and keeps the view picked in the inspector's tree, which it outlines in red
// for a moment and which Alt+Ctrl with an arrow key nudges by a pixel. It is a dependent of the
// selected view only while it is selected, and it listens to the views its tree lists through
// guarded links that it leaves again, so a destroyed view is never named.

#include "base/CmObject.h"
#include "core/WeakAddressRef.h"
#include "gui/app/IEventHandler.h"
#include "ui/context/ViewListeners.h"

#include <atomic>
#include <vector>

namespace Quillmark {

class UView;
class UISpyView;

class UISpy : public CmObject, public IEventHandler, public UI::ViewAdapter<UI::IViewListener>
{
public:
	SW_OBJECT_CLASS(UISpy, CmObject)

	// The exact modifier byte of the inspector's keys: Option and Command.
	static constexpr uint8 kSpyModifiers = 0x6;
	static constexpr int32 kWindowStyleBits = 0x3000;
	// The outline is drawn over the view's frame grown by this much on every side.
	static constexpr int32 kOutlineMargin = 4;

	// With create, the instance is made (and registered as event handler) on first call.
	static UISpy* instance(bool create);
	// Releases the instance before the end of the process (the tests).
	static void releaseInstance();
	// The open inspector window's root view, else null.
	static UISpyView* getSpyView();

	// Opens the inspector window when none is open; false closes it.
	void showWindow(bool show);

	UView* getSelectedView() const { return selectedView; }
	// Also outlines the view in its window and shows it in the "Selected View" panel.
	void selectView(UView* view);

	// The spy hears of the view's removal (and passes it on to the inspector's tree).
	void listenTo(UView* view);
	// Leaves the view and, with descendants, every view below it.
	void stopListening(UView* view, bool descendants);
	bool isListeningTo(const UView* view) const;
	int32 countListened() const { return int32(listened.size()); }

	// Compared by address: a view being destroyed no longer answers as a CmObject.
	void update(FUnknown* changed, int32 message) override;
	using CmObject::update;

	bool onMouseDown(UWindow*, uint16) override { return false; }
	bool onMouseUp(UWindow*, uint16) override { return false; }
	bool onMouseMoved(UWindow* window) override;
	void onMouseExit(UWindow*) override {}
	bool onMouseWheel(UWindow*, int32, int32, int32, int32) override { return false; }
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode&) override { return false; }
	void onWindowMoved(UWindow*) override {}
	void onWindowSized(UWindow*) override {}
	void onWindowOpen(UWindow*, bool) override {}
	void onApplicationActivate(bool) override {}

	void viewRemoved(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;

	UISpy();
	// A copy has the selected view only (and is its dependent); it handles no events.
	UISpy(const UISpy& other);
	UISpy& operator=(const UISpy&) = delete;
	~UISpy() override;
	CmObject* clone() const override { return new UISpy(*this); }

private:
	struct Link
	{
		UView* view = nullptr;
		uint64 viewId = 0;
		Core::ReferencePtr<Core::WeakAddressRef> alive;
	};

	void outline(UView* view);
	void forgetLink(size_t index, bool leave);

	UView* selectedView = nullptr;
	std::vector<Link> listened;
	bool handlesEvents = false;
};

} // namespace Quillmark
