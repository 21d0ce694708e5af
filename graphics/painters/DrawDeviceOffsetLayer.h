#pragma once
// A draw device in front of another one that moves everything drawn through it by a translation,
// leaving the inner device's transform alone. The first transform a client concatenates is
// absorbed: its translation is added to every coordinate from then on, until the client
// concatenates that transform's exact inverse. This is what a view draw port does around each
// view: a translation before the view draws, the opposite one afterwards.

#include "graphics/DelegatedDrawDevice.h"

#include <optional>

namespace Quillmark::Graphics {

class DrawDeviceOffsetLayer : public DelegatedDrawDevice, public IDrawDeviceMesh, public IDrawDeviceOneTimePathDrawing
{
public:
	explicit DrawDeviceOffsetLayer(IDrawDevice* inner);

	// The mesh and one-time path extensions are answered only while the inner device has them.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return DelegatedDrawDevice::addRef(); }
	uint32 release() override { return DelegatedDrawDevice::release(); }

	tresult drawLine(PointF from, PointF to) override;
	tresult drawRect(const RectF& rect, int32 mode) override;
	tresult drawEllipse(const RectF& rect, int32 mode) override;
	tresult drawPath(IGraphicsPath* path, int32 mode, int32 options) override;
	tresult drawBitmap(IPlatformBitmap* bitmap, const RectF& destination, double alpha) override;
	tresult drawBitmapAt(IPlatformBitmap* bitmap, const RectF& source, PointF destination, double alpha) override;
	tresult drawText(const char8* text, const RectF& rect, IFontFace* face, uint32 color, int32 flags) override;
	tresult clearRect(const RectF& rect) override;
	// Absorbs the first transform, drops it again at its inverse, and passes every other one on.
	tresult concatTransform(const Transform& matrix) override;
	tresult setClipRect(const RectF& rect) override;
	// Without an offset the inner device is asked with a count of -1 (no size hint).
	IFastLines* createFastLines(int32 count) override;
	tresult drawFastLines(IFastLines* lines) override;
	IFastRects* createFastRects(int32 count) override;
	tresult drawFastRects(IFastRects* rects, int32 mode) override;

	tresult drawRoundRect(const RectF& rect, double radiusX, double radiusY, int32 mode) override;
	tresult drawArc(const RectF& rect, double start, double sweep, int32 mode) override;
	tresult fillLinearGradient(const RectF& rect, PointF start, PointF end, uint32 startColor,
	                           uint32 endColor) override;
	tresult fillRadialGradient(const RectF& rect, PointF center, double radius, uint32 innerColor,
	                           uint32 outerColor) override;
	tresult drawBitmapScaled(IPlatformBitmap* bitmap, const RectF& source, PointF destination, double scale,
	                         double alpha) override;
	// Whole (x, y) pairs are moved in a copy; a negative count is refused.
	tresult fillMesh(const float* vertices, int32 count) override;
	tresult drawPath(const DrawParameters& parameters) override;
	// The picture moved by the offset.
	tresult drawPicture(IPicture* picture) override;

	bool hasOffset() const { return absorbed.has_value(); }
	PointF moved(PointF point) const;
	RectF moved(const RectF& rect) const;
	// The path with every element moved (an exact copy without an offset), or the path itself
	// when it cannot be copied; null for null. The caller owns the reference.
	IPtr<IGraphicsPath> transform(IGraphicsPath* path) const;

protected:
	~DrawDeviceOffsetLayer() override = default;

private:
	std::optional<Transform> absorbed;
	Transform inverse;
};

} // namespace Quillmark::Graphics
