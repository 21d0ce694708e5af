#pragma once
// A decoration view: it draws a frame of one of the scheme's kinds around its children,
// optionally titled, and insets its client rectangle so that they sit inside. Negative kinds
// make it a filled or outlined box, an invisible spacer, or a view that takes clicks or
// wheel movements away from what lies below it.

#include "graphics/gtk/Brush.h"
#include "gui/view/UView.h"

namespace Quillmark {

class UFrame : public UView
{
public:
	SW_OBJECT_CLASS(UFrame, UView)

	enum Kind : int32
	{
		kTakesWheel = -10,
		kTakesClicks = -9,
		kInvisible = -8,
		kFrameOval = -7,
		kFrameRoundRect = -6,
		kFrameDottedRect = -5,
		kFrameRect = -4,
		kSolidOval = -3,
		kSolidRoundRect = -2,
		kSolidRect = -1
	};
	// The colour of a frame made without one: alpha 0, so the pen kinds show nothing.
	static constexpr uint32 kNoColor = 0x00000011;

	UFrame(const Rect& rect, int32 kind, const char16* title);
	UFrame(const Rect& rect, int32 kind, uint32 argb, const char16* title);
	UFrame(const UFrame& other);

	int32 getKind() const { return frameKind; }
	// Widths below 1 count as 1; no redraw.
	void setLineWidth(int32 width) { lineWidth = width; }
	int32 getLineWidth() const { return lineWidth < 1 ? 1 : lineWidth; }
	void setCornerRadius(int32 radius) { cornerRadius = radius; }
	int32 getCornerRadius() const { return cornerRadius; }
	void setFrameColor(const GTK::Color& color) { frameBrush.setColor(color); }
	const GTK::Color& getFrameColor() const { return frameBrush.getColor(); }
	// Grows or shrinks the frame on its right and bottom edges until the client area has the
	// size of r.
	void setClientSize(const Rect& r, bool invalidate);

	int32 notify(FMessage* message) override;
	CmObject* clone() const override { return new UFrame(*this); }
	void drawBackground(const Rect& updateRect) override;
	GTK::Color getBackgroundColor() const override;
	bool onMouseDown(const Point& where) override;
	void setName(const char16* text) override;
	void updateClientRect() override;

private:
	int32 frameKind;
	GTK::Brush frameBrush;
	int32 cornerRadius = -1;
	int32 lineWidth = 1;
};

} // namespace Quillmark
