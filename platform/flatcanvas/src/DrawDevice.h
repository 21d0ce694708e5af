#pragma once
// The draw device over a Cairo context on one of the library's bitmaps.

#include "platform/flatcanvas/IDrawDevice.h"
#include "platform/flatcanvas/IRecording.h"
#include "platform/flatcanvas/src/Counted.h"

#include <cairo.h>
#include <vector>

namespace Quillmark::Graphics::FlatCanvas {

class Picture;

class DrawDevice : public Counted<IDrawDevice, IDrawDeviceExt2, IBitmapInterpolationDrawing, IDrawDeviceMesh,
                                  IDrawDeviceOneTimePathDrawing, IDrawDevicePatternFill, IPictureDrawing>
{
public:
	// Null when the bitmap is not one of the library's.
	static DrawDevice* create(IPlatformBitmap* bitmap);
	// A device over two recording surfaces of the size: one takes the drawing, the other the
	// areas erased, so that a replay erases them on its target too (a painted recording only
	// composites over what lies below). Null when a side is not finite or below 0.
	static DrawDevice* createRecording(double width, double height);
	~DrawDevice() override;

	// The picture of a recording device (null for any other or when ended); the device draws
	// nothing afterwards.
	Picture* endRecording();
	tresult drawPicture(IPicture* picture) override;

	tresult drawLine(PointF from, PointF to) override;
	tresult drawRect(const RectF& rect, int32 mode) override;
	tresult drawEllipse(const RectF& rect, int32 mode) override;
	tresult drawPath(IGraphicsPath* path, int32 mode, int32 options) override;
	tresult drawBitmap(IPlatformBitmap* bitmap, const RectF& destination, double alpha) override;
	tresult drawBitmapAt(IPlatformBitmap* bitmap, const RectF& source, PointF destination, double alpha) override;
	tresult drawText(const char8* text, const RectF& rect, IFontFace* face, uint32 color, int32 flags) override;
	tresult clearRect(const RectF& rect) override;
	tresult setAntialias(bool on) override;
	tresult setStrokeColor(uint32 color) override;
	tresult setLineWidth(double width) override;
	tresult setLineStyle(const GTK::DashPattern& style) override;
	tresult setFillColor(uint32 color) override;
	tresult concatTransform(const Transform& matrix) override;
	tresult setClipRect(const RectF& rect) override;
	tresult saveState() override;
	tresult restoreState() override;
	IFastLines* createFastLines(int32 count) override;
	tresult drawFastLines(IFastLines* lines) override;
	IFastRects* createFastRects(int32 count) override;
	tresult drawFastRects(IFastRects* rects, int32 mode) override;

	tresult getTransform(Transform& matrix) override;
	tresult drawBitmapScaled(IPlatformBitmap* bitmap, const RectF& source, PointF destination, double scale,
	                         double alpha) override;
	tresult setInterpolationMode(int32 mode) override;
	tresult fillMesh(const float* vertices, int32 count) override;
	tresult drawPath(const DrawParameters& parameters) override;
	tresult fillWithPattern(IPlatformBitmap* bitmap, double scale, const RectF& rect) override;

private:
	struct State
	{
		uint32 strokeColor = 0xFF000000;
		uint32 fillColor = 0xFF000000;
		int32 interpolation = kInterpolationLinear;
	};

	DrawDevice(IPlatformBitmap* bitmap, cairo_t* context);

	void setSource(uint32 color);
	// Concatenates the matrix unless it, or the transform it would give, cannot be inverted.
	bool apply(const cairo_matrix_t& matrix);
	bool apply(double sx, double sy, double tx, double ty);
	// Fills and strokes the context's current path as the mode says, then clears it.
	void finish(int32 mode);
	tresult paintSurface(cairo_surface_t* surface, double alpha, bool repeat = false);
	void recordErase(const RectF& rect);

	IPtr<IPlatformBitmap> target;
	cairo_t* context;
	// Recording devices only: the surface of the drawing and the context of the erased areas.
	cairo_surface_t* recording = nullptr;
	cairo_t* erasing = nullptr; // made with the first erase
	RectF recordingSize{0, 0, 0, 0};
	std::vector<State> states{State{}};
	int32 openSaves = 0;
};

} // namespace Quillmark::Graphics::FlatCanvas
