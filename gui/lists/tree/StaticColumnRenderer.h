#pragma once
// The column renderer of the default tree rows: check boxes, expander triangles, texts and the
// icons of marked rows, in the colours of the current scheme. There is one instance for the
// whole program; counting references on it does nothing.

#include "gui/lists/tree/DefaultColumnRenderer.h"

namespace Quillmark::TreeView {

class StaticColumnRenderer final : public IColumnRenderer
{
public:
	static StaticColumnRenderer& instance();

	// The one instance is never deleted.
	int32 retain() override { return 10; }
	int32 release() override { return 10; }

	void drawCheckMark(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell) override;
	void drawExpander(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell) override;
	void drawBlank(GTK::IDevice&, const Rect&, int32, const TypedCellPointer&) override {}
	void drawText(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell,
	              uint32 index) override;
	void drawIcon(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell,
	              uint32 index) override;
	void drawRowButton(GTK::IDevice&, const Rect&, int32, const TypedCellPointer&) override {}
	void drawCustom(GTK::IDevice&, const Rect&, int32, const TypedCellPointer&) override {}
	bool drawHoverBackground(GTK::IDevice& device, const Rect& rect, int32 indentation,
	                         const TypedCellPointer& cell) override;
	bool drawFocusBackground(GTK::IDevice& device, const Rect& rect, int32 indentation,
	                         const TypedCellPointer& cell) override;
	bool drawFocusFrame(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell) override;

	// The fills of hovered and focused rows: white at these alphas of 65535.
	static constexpr uint16 kHoverAlpha = 6553;
	static constexpr uint16 kFocusAlpha = 19660;
	static constexpr int32 kCheckBoxSize = 13;
	static constexpr float kTextSize = 12.f;

	// A translucent white fill of the rectangle, for renderers whose backgrounds draw nothing.
	static void fillWhite(GTK::IDevice& device, const Rect& rect, uint16 alpha);
	// The focus frame around the rectangle: the scheme's "focus" colour, red without a scheme.
	static void frameFocus(GTK::IDevice& device, const Rect& rect);

private:
	StaticColumnRenderer() = default;
};

} // namespace Quillmark::TreeView
