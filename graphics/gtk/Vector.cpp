/*
 * Stores a component or the count first, then calls changed, even for an equal value; setting a
 * component leaves the count alone.
 */
#include "graphics/gtk/Vector.h"

namespace Quillmark::Graphics {

tresult Vector::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	SW_QUERY_INTERFACE(iid, obj, IVector)
	return FObject::queryInterface(iid, obj);
}

void Vector::setCount(int32 value)
{
	count = value;
	changed(kChanged);
}

void Vector::set(int32 index, double value)
{
	components[index] = value;
	changed(kChanged);
}

} // namespace Quillmark::Graphics
