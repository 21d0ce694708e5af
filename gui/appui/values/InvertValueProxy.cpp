/*
 * Mirrors reads and writes around the middle of the target's range; applying the mirror twice
 * gives the first value back, so both directions share one function.
 */
#include "gui/appui/values/InvertValueProxy.h"

#include <algorithm>
#include <limits>

namespace Quillmark::AppUI::Values {

int32 InvertValueProxy::mirrored(int32 value)
{
	// With a range of 0..127, 100 becomes 27. The target must not be null here; callers check it.
	const int64 sum = int64(target->getMax()) + int64(target->getMin()) - int64(value);
	return int32(std::clamp<int64>(sum, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

int32 InvertValueProxy::getValue() { return target ? mirrored(target->getValue()) : ValueProxy::getValue(); }

void InvertValueProxy::setValue(int32 value)
{
	if(target)
		target->setValue(mirrored(value));
}

void InvertValueProxy::performEdit(int32 value)
{
	if(!target)
		return;
	// Already mirrors the value, so it must not be mirrored here too.
	setValue(value);
	commit();
}

float InvertValueProxy::getNormalized() { return target ? 1.f - target->getNormalized() : ValueProxy::getNormalized(); }

void InvertValueProxy::setNormalized(float normalized)
{
	if(target)
		target->setNormalized(1.f - normalized);
}

IPtr<InvertValueProxy> createInvertValueProxy(Binding::Value* value)
{
	return value ? owned(new InvertValueProxy(value)) : IPtr<InvertValueProxy>();
}

} // namespace Quillmark::AppUI::Values
