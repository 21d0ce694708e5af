#pragma once
// Up to four numbers as a shared object, so that a vector value (a size, a point) can travel
// where only objects pass, such as a filter's object parameters. Every setter announces a change.

#include "base/FObject.h"
#include "platform/flatcanvas/IBitmapFilter.h"

namespace Quillmark::Graphics {

class Vector : public FObject, public IVector
{
public:
	SW_OBJECT_CLASS(Vector, FObject)

	Vector() = default;
	// A size: two components.
	Vector(double width, double height) : count(2), components{width, height, 0, 0} {}

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	int32 getCount() const override { return count; }
	void setCount(int32 value) override;
	void setX(double value) override { set(0, value); }
	void setY(double value) override { set(1, value); }
	void setZ(double value) override { set(2, value); }
	void setW(double value) override { set(3, value); }
	double getX() const override { return components[0]; }
	double getY() const override { return components[1]; }
	double getZ() const override { return components[2]; }
	double getW() const override { return components[3]; }

private:
	void set(int32 index, double value);

	int32 count = 0;
	double components[4] = {};
};

} // namespace Quillmark::Graphics
