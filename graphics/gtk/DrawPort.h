#pragma once
// Stands between the toolkit's devices and one draw device of the graphics library: keeps a
// stack of drawing states (clip, line style and width, colours, antialiasing, font face) and
// sends a value to the draw device only when it changed and a drawing operation needs it.

#include "core/FunctionRef.h"
#include "platform/flatcanvas/DashPattern.h"
#include "platform/flatcanvas/IDrawDevice.h"
#include "platform/flatcanvas/IFontFace.h"

#include <deque>

namespace Quillmark::GTK {

class Bitmap;

using DrawDeviceFunction = Core::FunctionRef<void(Graphics::IDrawDevice&)>;

class IDrawPortBackwardsCompatibilityLayer
{
public:
	// Marks every value changed, so that all are sent again (after direct drawing on the device).
	virtual void markAllChanged() = 0;

protected:
	~IDrawPortBackwardsCompatibilityLayer() = default;
};

class DrawPort : public IDrawPortBackwardsCompatibilityLayer
{
public:
	// Change bits of a drawing state.
	enum Changes : uint32
	{
		kClipChanged = 0x01,
		kLineStyleChanged = 0x02,
		kLineWidthChanged = 0x04,
		kStrokeColorChanged = 0x08,
		kFillColorChanged = 0x10,
		kAntialiasChanged = 0x20,
		kAllChanged = 0x3F
	};

	// One line of a list drawn with strokeLines.
	struct Segment
	{
		Graphics::PointF from;
		Graphics::PointF to;
	};

	struct State
	{
		Graphics::RectF clip;
		Graphics::RectF clipBound{-32767, -32767, 65535, 65535};
		DashPattern lineStyle;
		IPtr<Graphics::IFontFace> fontFace;
		uint32 strokeColor = 0xFF000000;
		uint32 fillColor = 0xFF000000;
		uint32 textColor = 0xFF000000;
		double lineWidth = 1.0;
		bool antialias = true;
		uint32 changes = kAllChanged;
	};

	// The initial state has an empty clip: nothing is drawn until a clip is set.
	explicit DrawPort(Graphics::IDrawDevice* device);
	DrawPort(const DrawPort&) = delete;
	DrawPort& operator=(const DrawPort&) = delete;
	// Restores the draw device once for every save that was not restored.
	virtual ~DrawPort();

	Graphics::IDrawDevice* getDrawDevice() const { return device; }
	const State& getState() const { return states.back(); }

	void setLineStyle(const DashPattern& style);
	void setLineWidth(double width);
	void setStrokeColor(uint32 color);
	void setFillColor(uint32 color);
	void setTextColor(uint32 color) { states.back().textColor = color; }
	void setFontFace(Graphics::IFontFace* face) { states.back().fontFace = face; }
	void setAntialias(bool on);
	// The intersection with the clip bound (empty: 0, 0, 0, 0).
	void setClipRect(double x, double y, double width, double height);
	void setClipBound(double x, double y, double width, double height);
	// Sends pending antialias and clip, concatenates, and keeps the clip bound in the new space.
	void concatTransform(const Graphics::Transform& matrix);
	// The identity when the draw device cannot tell.
	Graphics::Transform getTransform() const;
	void markAllChanged() override { states.back().changes = kAllChanged; }
	void saveState();
	// Without a matching save nothing happens.
	void restoreState();

	// Sends what the draw mode (bit set: 1 stroke, 2 fill) needs, then antialias and clip;
	// answers whether the clip is not empty.
	bool applyState(int32 mode);

	void strokeLine(double x1, double y1, double x2, double y2);
	// The state is applied once for all the segments.
	void strokeLines(const Segment* segments, size_t count);
	void drawRect(int32 mode, const Graphics::RectF& rect);
	void drawEllipse(int32 mode, const Graphics::RectF& rect);
	void drawRoundRect(int32 mode, double radius, const Graphics::RectF& rect);
	void drawPath(Graphics::IGraphicsPath* path, int32 mode);
	void drawPolygon(int32 mode, const Graphics::PointF* points, size_t count);
	void strokePolyline(const Graphics::PointF* points, size_t count);
	void drawShape(int32 mode, Graphics::PathFillFunction fill);
	void clearRect(const Graphics::RectF& rect);
	// Alignment codes: horizontal 1 centre, 2 right; vertical 1 centre, 2 bottom. The inset
	// narrows the rectangle on the left and the right.
	void drawString(const char16* text, int32 horizontal, int32 vertical, double inset, const Graphics::RectF& rect);
	// The text's baseline starting at the point.
	void drawString(const char16* text, Graphics::PointF baseline);
	void fillMesh(const float* vertices, int32 count);
	IPtr<Graphics::IFastLines> createFastLines(int32 count);
	IPtr<Graphics::IFastRects> createFastRects(int32 count);
	void drawFastLines(Graphics::IFastLines* lines);
	void drawFastRects(Graphics::IFastRects* rects, int32 mode);
	// The whole bitmap at the point.
	void drawBitmap(const Bitmap& bitmap, Graphics::PointF point, double opacity);
	// Unscaled when the sizes agree; the whole bitmap scaled when the source is all of it; a
	// scaled part is not drawn.
	void drawBitmap(const Bitmap& bitmap, const Graphics::RectF& source, const Graphics::RectF& destination,
	                double opacity);
	// Applies the state for the mode (and draws nothing when the clip is empty), then runs the
	// function with the draw device between a save and a restore.
	void drawWithDrawDevice(int32 mode, DrawDeviceFunction function);
	void drawWithDrawDevice(DrawDeviceFunction function);
	IPtr<Graphics::IGraphicsPath> createPath() const;

private:
	IPtr<Graphics::IDrawDevice> device;
	std::deque<State> states;
};

} // namespace Quillmark::GTK
