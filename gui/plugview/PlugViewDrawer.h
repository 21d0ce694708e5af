#pragma once
// A view that lets an outside drawer paint into a hosted view tree. The drawer gets a delegated
// draw device over the view's port that keeps every clip it sets inside the port's own clip, so
// that it can never paint over the views around it.

#include "graphics/DelegatedDrawDevice.h"
#include "gui/plugview/IViewDrawer.h"
#include "gui/view/UView.h"
#include "ui/context/Focusable.h"

#include <memory>

namespace Quillmark {

class PlugViewDrawer : public UView
{
public:
	SW_OBJECT_CLASS(PlugViewDrawer, UView)

	class ClipRetainingDrawDevice : public Graphics::DelegatedDrawDevice
	{
	public:
		// The retained clip is in the target's current user space.
		ClipRetainingDrawDevice(Graphics::IDrawDevice* target, const Graphics::RectF& retainedClip);

		// The request intersected with the retained clip; nothing in common gives 0, 0, 0, 0.
		tresult setClipRect(const Graphics::RectF& rect) override;

	private:
		Graphics::RectF retained;
	};

	// Follows its parent's size on all four sides.
	explicit PlugViewDrawer(const Rect& rect);
	~PlugViewDrawer() override;

	// Keeps a reference to the drawer; null draws nothing.
	void setDrawer(PluginHostView::IViewDrawer* drawer);
	PluginHostView::IViewDrawer* getDrawer() const { return drawer; }
	// Owned; null until a focus client wants one.
	void setFocusHandler(std::unique_ptr<UI::IFocusable> handler) { focusHandler = std::move(handler); }

	int32 draw(const Rect& updateRect) override;
	UI::IFocusable* getFocusable() override { return focusHandler.get(); }
	CmObject* clone() const override { return nullptr; }

private:
	PluginHostView::IViewDrawer* drawer = nullptr;
	std::unique_ptr<UI::IFocusable> focusHandler;
};

} // namespace Quillmark
