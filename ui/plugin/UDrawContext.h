#pragma once
// The draw context handed to outside drawing code: IDrawContext calls turned into calls on a
// drawing device of the toolkit (the target). Asked for the full draw-device interface it
// hands out a component draw device over the target's draw device.

#include "base/FObject.h"
#include "graphics/gtk/IDevice.h"
#include "ui/plugin/IDrawContext.h"

namespace Quillmark {

class UDrawContext : public FObject, public IDrawContext
{
public:
	SW_OBJECT_CLASS(UDrawContext, FObject)

	UDrawContext() = default;
	// Takes a reference on the target.
	explicit UDrawContext(GTK::IDevice* target);
	// A copy would give the target's reference back twice.
	UDrawContext(const UDrawContext&) = delete;
	UDrawContext& operator=(const UDrawContext&) = delete;
	~UDrawContext() override;

	// Gives up the current target; null answers 1 and leaves the context without one.
	tresult setOffscreen(GTK::IDevice* device);
	GTK::IDevice* getTarget() const { return target; }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	void setPen(uint32 color, int32 width, float alpha) override;
	void setBrush(uint32 color, float alpha) override;
	void setFont(const char16* family, int32 size, uint32 style, float alpha) override;
	void setFontObject(FUnknown* font) override;
	void setTextColor(uint32 color) override;
	void drawLine(const Point* from, const Point* to) override;
	void drawRect(const Rect* rect, int32 mode) override;
	void drawEllipse(const Rect* rect, int32 mode) override;
	void drawPolygon(FUnknown* polygon, int32 mode) override;
	// Stroked with antialiasing; the pen is the same afterwards.
	void drawPolyline(FUnknown* polygon) override;
	void drawString(const char16* text, const Rect* rect, uint32 flags, int32 mode) override;
	void getStringWidth(const char16* text, int32* width) override;
	void drawBitmapAt(FUnknown* bitmap, const Point* point) override;
	void setClipRect(const Rect* rect) override;
	void getClipRect(Rect* rect) override;
	void drawBitmap(FUnknown* bitmap, const Rect* source, const Rect* destination) override;
	void reserved() override {}
	void alphaBlend(FUnknown* bitmap, const Rect* source, const Rect* destination, uint8 alpha) override;

private:
	GTK::IDevice* target = nullptr;
};

} // namespace Quillmark
