#pragma once
// Named pixel filters of the graphics library, and the vector value through which a filter
// takes sizes and points as an object parameter.

#include "base/FVariant.h"

namespace Quillmark::Graphics {

// Up to four numbers; a size holds two (width, height).
class IVector : public FUnknown
{
public:
	SW_INTERFACE_IID(0x1AD542F1, 0xB17B4D81, 0xB1BE77BE, 0xF48BDC93)

	virtual int32 getCount() const = 0;
	virtual void setCount(int32 count) = 0;
	virtual void setX(double value) = 0;
	virtual void setY(double value) = 0;
	virtual void setZ(double value) = 0;
	virtual void setW(double value) = 0;
	virtual double getX() const = 0;
	virtual double getY() const = 0;
	virtual double getZ() const = 0;
	virtual double getW() const = 0;

protected:
	~IVector() = default;
};

// A filter takes its input bitmap as the object parameter "Bitmap" and hands its result out
// under the same name. The filters, their parameters and their arithmetic are listed in
// docs/GRAPHICS.md.
class IBitmapFilter : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3BB10F70, 0xD60744A8, 0x9C1B2FD0, 0xD822C434)

	// The value is copied (an object gets a reference); 2 for an unknown name or a wrong type.
	virtual tresult setParameter(const char8* name, const FVariant& value) = 0;
	// Fills an empty variant; an object comes with one reference, owned by the variant. Reading
	// "Bitmap" runs the filter. 0 on success.
	virtual tresult getParameter(const char8* name, FVariant& value, int32 flags) = 0;

protected:
	~IBitmapFilter() = default;
};

class IFilterFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0x79505F3A, 0x390F4D2E, 0xA49B2A2C, 0xE78122F2)

	// A new filter with one reference for the caller; null for an unknown name.
	virtual IBitmapFilter* createFilter(const char8* name) = 0;

protected:
	~IFilterFactory() = default;
};

} // namespace Quillmark::Graphics
