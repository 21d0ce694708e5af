#pragma once
// A container that keeps the ratio of its width to its height: every requested frame is
// corrected so that one side follows the other, for content that must not be distorted when
// the window around it is resized. The ratio is the one of the size the view had when it was
// first resized, and it stays. While the user drags the window's size, the side that leads is
// chosen at the first request and kept until the drag ends.

#include "gui/view/UView.h"
#include "gui/window/GuardedPtr.h"
#include "ui/context/WindowListeners.h"

namespace Quillmark {

class UWindow;

namespace AppUI::Views {

class AspectRatioView : public UView, public UI::WindowAdapter<UI::IWindowListener>
{
public:
	SW_OBJECT_CLASS(AspectRatioView, UView)

	static constexpr const char8* kTypeName = "aspect-ratio-view";

	explicit AspectRatioView(const Rect& rect);
	// Copied as a view, with the ratio and the sizing state; it listens to no window.
	AspectRatioView(const AspectRatioView& other);
	~AspectRatioView() override;
	CmObject* clone() const override { return new AspectRatioView(*this); }

	// Enters the skin type; its creator takes the node's rectangle and nothing else of it.
	static bool registerWithUIWizard();

	// Answers whether the request passed without correction.
	bool constrainRect(Rect& rect) override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;

	virtual void beginLiveResize();
	virtual void endLiveResize();

	void windowSizingBegan(const UI::WindowEvent&) override { beginLiveResize(); }
	void windowSizingEnded(const UI::WindowEvent&) override { endLiveResize(); }

	// Width divided by height; 0 while not known.
	double getRatio() const { return ratio; }
	bool isHeightLeading() const { return heightLeads; }
	bool isSideChosen() const { return sideChosen; }
	bool isLiveResizing() const { return liveResize; }
	// The window that sends it notices, null when none does (or it is gone).
	UWindow* getListenedWindow() const { return listenedWindow.get(); }

private:
	double ratio = 0;
	// The side chosen during the current live resize; the width leads otherwise.
	bool heightLeads = false;
	bool sideChosen = false;
	bool liveResize = false;
	// The window it registered with: by the time the view leaves, its parent may be in another
	// window or in none, and a listener left behind would be called after the view is gone.
	GuardedPtr<UWindow> listenedWindow;

	void stopListening();
};

} // namespace AppUI::Views
} // namespace Quillmark
