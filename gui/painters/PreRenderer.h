#pragma once
// Pre-rendering per window size: painters ask for the pixel sizes their views will need, and
// when a window announces its pre-render step the requests of that window run, small images at
// once and larger ones as jobs on the window's parallel queue, in random order.

#include "graphics/painters/Painter.h"
#include "gui/window/ICloseWindowNotification.h"
#include "ui/context/WindowListeners.h"

#include <unordered_map>
#include <unordered_set>

namespace Quillmark::Painters {

class PreRenderer : public UI::WindowRenderListenerAdapter,
                    public ICloseWindowNotification,
                    public IPreRenderRequests
{
public:
	// Images of at most this many pixels are rendered during the event itself.
	static constexpr int32 kInlinePixels = 100;

	static PreRenderer& instance();

	~PreRenderer() override;

	// A width or height of 0 is ignored; the first request of a window subscribes to it.
	void addRequest(IPreRenderer* preRenderer, const Geometry::IntSize& size, UWindow* window) override;
	// Drops the pre-renderer's requests from every window, and windows left without any.
	void removePreRenderer(IPreRenderer* preRenderer) override;

	void windowPreRender(const UI::PreRenderEvent& event) override;
	void windowRenderPass(const UI::PreRenderEvent&) override {}
	void windowClosed(FUnknown* window) override;

	struct SizeHash
	{
		size_t operator()(const Geometry::IntSize& size) const;
	};
	using SizeSet = std::unordered_set<Geometry::IntSize, SizeHash>;
	using RendererTable = std::unordered_map<IPreRenderer*, SizeSet>;
	using WindowTable = std::unordered_map<UWindow*, RendererTable>;

	const WindowTable& getTable() const { return table; }

private:
	PreRenderer();
	void unsubscribe(UWindow* window);

	WindowTable table;
};

} // namespace Quillmark::Painters
