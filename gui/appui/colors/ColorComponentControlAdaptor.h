#pragma once
// The gradient strip of one colour component (HSV or LAB) behind a colour picker's
// slider: the picker's controller offers its components through IColorComponentProvider, a
// widget asks it for an adaptor by name, and the adaptor keeps the gradient bitmap in step with
// the picked colour. The gradient builders are what providers make their strips with.

#include "base/FUnknown.h"
#include "base/Point.h"
#include "core/IReference.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Color.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/values/ValueSocket.h"

#include <atomic>
#include <vector>

namespace Quillmark {

class UColorValue;

namespace AppUI::Colors {

class ColorComponentControlAdaptor;

class IColorComponentProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x60E21ADD, 0x82E347D0, 0xA104DCE3, 0x85967DE3)

	virtual uint8 getPopupStyle() = 0;
	// One reference for the caller.
	virtual IPtr<UColorValue> getSourceColorValue() = 0;
	virtual GTK::Color getCurrentColor() = 0;
	virtual Binding::Value* findComponentValue(const char8* name) = 0;
	virtual Binding::Value* getHueValue() = 0;
	virtual Binding::Value* getSatValue() = 0;
	virtual Binding::Value* getValValue() = 0;
	// "hue", "sat" or "val"; null for another name.
	virtual Core::ReferencePtr<ColorComponentControlAdaptor> createComponentAdaptor(const char8* name) = 0;
	virtual IPtr<UBitmap> makeHueStrip(const Point& size) = 0;
	virtual IPtr<UBitmap> makeSatStrip(const Point& size) = 0;
	virtual IPtr<UBitmap> makeValStrip(const Point& size) = 0;
	virtual uint32 getHueColor() = 0;
	virtual uint32 getSatColor() = 0;
	virtual uint32 getValColor() = 0;

protected:
	~IColorComponentProvider() = default;
};

class ColorComponentControlAdaptor : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// Listens to the provider's source colour. The provider is held counted: a picker window may
	// release its controller before the views that hold adaptors, and a provider never holds its
	// adaptors, so no cycle arises.
	explicit ColorComponentControlAdaptor(IColorComponentProvider* provider);

	virtual GTK::Color getComponentColor() = 0;
	virtual IPtr<UBitmap> makeStrip(const Point& size) = 0;

	void connectControl(Binding::Value* controlValue);
	// Remakes the strip only when the size differs; negative sizes count as 0.
	void setStripSize(const Point& size);
	void rebuildStrip();
	bool isControlEnabled() const { return controlSocket.isEnabled(); }
	// Null before the first size.
	IPtr<UBitmap> getStrip() const { return strip; }
	const Point& getStripSize() const { return stripSize; }

protected:
	~ColorComponentControlAdaptor() override;
	void onValueChanged(Binding::Value* value, int32 message);

	IPtr<IColorComponentProvider> provider;
	Point stripSize;
	IPtr<UBitmap> strip;
	Values::ValueSocket sourceSocket;
	Values::ValueSocket controlSocket;
};

class HueComponentControlAdaptor : public ColorComponentControlAdaptor
{
public:
	using ColorComponentControlAdaptor::ColorComponentControlAdaptor;
	GTK::Color getComponentColor() override { return GTK::Color(provider->getHueColor()); }
	IPtr<UBitmap> makeStrip(const Point& size) override { return provider->makeHueStrip(size); }
};

class SatComponentControlAdaptor : public ColorComponentControlAdaptor
{
public:
	using ColorComponentControlAdaptor::ColorComponentControlAdaptor;
	GTK::Color getComponentColor() override { return GTK::Color(provider->getSatColor()); }
	IPtr<UBitmap> makeStrip(const Point& size) override { return provider->makeSatStrip(size); }
};

class ValComponentControlAdaptor : public ColorComponentControlAdaptor
{
public:
	using ColorComponentControlAdaptor::ColorComponentControlAdaptor;
	GTK::Color getComponentColor() override { return GTK::Color(provider->getValColor()); }
	IPtr<UBitmap> makeStrip(const Point& size) override { return provider->makeValStrip(size); }
};

// Null without a provider.
Core::ReferencePtr<ColorComponentControlAdaptor> createComponentAdaptor(IColorComponentProvider* provider,
                                                                        const char8* name);

// Column x of every row gets colours[x] (columns past the list stay transparent); a size of 0
// or less in either direction gives an empty bitmap without reading a colour.
IPtr<UBitmap> makeGradientStrip(const Point& size, const std::vector<GTK::Color>& colors);
// Column i of w: the component at trunc(i / w × 360) (hue) or × 100 (saturation, value), the
// other two of the current colour, opaque.
IPtr<UBitmap> makeHsvHueStrip(const Point& size, const GTK::Color& current);
IPtr<UBitmap> makeHsvSatStrip(const Point& size, const GTK::Color& current);
IPtr<UBitmap> makeHsvValStrip(const Point& size, const GTK::Color& current);
// Column i of w: the component at i / w × (to − from) + from (from above to runs backwards),
// the other two of the colour, opaque.
IPtr<UBitmap> makeLabHueStrip(const Point& size, const LAB::Color& color, uint16 from, uint16 to);
IPtr<UBitmap> makeLabChromaStrip(const Point& size, const LAB::Color& color, uint16 from, uint16 to);
IPtr<UBitmap> makeLabLightnessStrip(const Point& size, const LAB::Color& color, uint16 from, uint16 to);

} // namespace AppUI::Colors
} // namespace Quillmark
