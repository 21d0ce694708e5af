#pragma once
// The child window a host plug view uses when the embedder gave it a frame: size changes made
// inside the window (fitting it to its views, a new render scale) reach the embedder through
// the host plug view, which asks the frame for the new size.

#include "gui/window/UChildWindow.h"
#include "ui/context/WindowListeners.h"

namespace Quillmark {

class UHostPlugView;

class UChildWindowFwdResizeView : public UChildWindow, public UI::WindowAdapter<UI::IWindowListener>
{
public:
	SW_OBJECT_CLASS(UChildWindowFwdResizeView, UChildWindow)

	// Inside the native parent view, linked to the host plug view (not counted).
	UChildWindowFwdResizeView(void* parent, const Rect& rect, UHostPlugView* owner);

	// Refused: a copy would be linked to a host that does not know it.
	CmObject* clone() const override { return nullptr; }

	UHostPlugView* getHost() const { return host; }
	void unlink() { host = nullptr; }

	// The proposal in the window's own units is constrained, then scaled back; unchanged only
	// when every edge equals the proposal.
	bool constrainRect(Rect& rect) override;
	// The united frames of the open children at the render scale, asked of the embedder when
	// they differ from the window's frame.
	void sizeToFit(int32 extraWidth, int32 extraHeight) override;
	void renderScaleChanged(const UI::ScaleEvent& event) override;
	// Asks the embedder for the window's current size.
	void requestCurrentSize();

private:
	UHostPlugView* host;
};

} // namespace Quillmark
