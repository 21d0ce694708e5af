#pragma once
// A draw device that forwards every call to another draw device, its target. Subclasses change
// single operations. For its lifetime the target draws in a state of its own: construction
// saves the target's state, concatenates the identity and saves again; the last release restores
// twice. Copies would give the target's state back twice, so there are none.

#include "platform/flatcanvas/IDrawDevice.h"
#include "platform/flatcanvas/IRecording.h"

#include <atomic>

namespace Quillmark::Graphics {

class DelegatedDrawDevice : public IDrawDevice,
                            public IDrawDeviceExt1,
                            public IDrawDeviceExt2,
                            public IDrawDeviceGradient,
                            public IBitmapInterpolationDrawing,
                            public IPictureDrawing
{
public:
	// The device starts with one reference; the target gets one of its own.
	explicit DelegatedDrawDevice(IDrawDevice* target);
	DelegatedDrawDevice(const DelegatedDrawDevice&) = delete;
	DelegatedDrawDevice& operator=(const DelegatedDrawDevice&) = delete;

	// An extension is answered only while the target has it.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;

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

	// The extensions are asked of the target at each call; without one the answer is 3.
	tresult drawRoundRect(const RectF& rect, double radiusX, double radiusY, int32 mode) override;
	tresult drawArc(const RectF& rect, double start, double sweep, int32 mode) override;
	tresult fillLinearGradient(const RectF& rect, PointF start, PointF end, uint32 startColor,
	                           uint32 endColor) override;
	tresult fillRadialGradient(const RectF& rect, PointF center, double radius, uint32 innerColor,
	                           uint32 outerColor) override;
	tresult getTransform(Transform& matrix) override;
	tresult drawBitmapScaled(IPlatformBitmap* bitmap, const RectF& source, PointF destination, double scale,
	                         double alpha) override;
	tresult setInterpolationMode(int32 mode) override;
	tresult drawPicture(IPicture* picture) override;

	IDrawDevice* getTarget() const { return target; }

protected:
	// The same, with the matrix concatenated between the two saves instead of the identity.
	DelegatedDrawDevice(IDrawDevice* target, const Transform& matrix);
	virtual ~DelegatedDrawDevice();

	// The target's extension, with a reference of its own; null when it has none.
	template <class I>
	IPtr<I> targetExtension() const
	{
		void* result = nullptr;
		if(target->queryInterface(I::iid, &result) == ResultOk && result)
			return owned(static_cast<I*>(result));
		return {};
	}
	// Whether the target answers the interface (the answer's reference is given back at once).
	bool targetHas(const FUID& iid) const;

private:
	IPtr<IDrawDevice> target;
	std::atomic<int32> references{1};
};

} // namespace Quillmark::Graphics
