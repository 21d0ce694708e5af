#include "core/ProgressHook.h"

#include "base/values/StringValue.h"

namespace Quillmark {

namespace {

ProgressIdleCallback gIdleCallback = nullptr;

} // namespace

ProgressHook::ProgressHook() : indeterminateValue(new Binding::Value)
{
}

ProgressHook::~ProgressHook()
{
	indeterminateValue->release();
}

bool ProgressHook::isActive()
{
	return nesting > 0;
}

bool ProgressHook::isAborted()
{
	return abortFlag && *abortFlag != 0;
}

void ProgressHook::begin()
{
	nesting++;
}

void ProgressHook::end()
{
	nesting--;
}

void ProgressHook::setInfoText(const char16* text)
{
	if(infoValue)
		infoValue->fromString(text);
}

void ProgressHook::setAbortFlag(char8* flag)
{
	abortFlag = flag;
}

char8* ProgressHook::getAbortFlag()
{
	return abortFlag;
}

void ProgressHook::setMinimum(int32 minimum)
{
	if(target)
		target->setMin(minimum);
}

void ProgressHook::setMaximum(int32 maximum)
{
	if(target)
		target->setMax(maximum);
}

void ProgressHook::setProgress(int32 progress)
{
	if(target)
		target->setValue(progress);
}

int32 ProgressHook::getProgress()
{
	return target ? target->getValue() : 0;
}

void ProgressHook::advance(int32 delta)
{
	if(target)
		target->setValue(Binding::truncateToInt32(double(target->getValue()) + delta));
}

void ProgressHook::setIndeterminate(bool on)
{
	indeterminateValue->setValue(on ? 1 : 0);
}

bool ProgressHook::isIndeterminate()
{
	return indeterminateValue->getValue() != 0;
}

int32 ProgressHook::getDivisor()
{
	return divisor;
}

int32 ProgressHook::divisorForTotal(int64 total)
{
	int64 result = 1;
	// Past 10^9 the divisor itself would leave the int32 range; the maximum is capped instead.
	while(total / result > 2147483647 && result < 1000000000)
		result *= 10;
	return static_cast<int32>(result);
}

void ProgressHook::prepareForTotal(int64 total)
{
	int32 chosen = divisorForTotal(total);
	setDivisor(chosen);
	setMinimum(0);
	int64 maximum = total / chosen;
	setMaximum(maximum > 2147483647 ? 2147483647 : static_cast<int32>(maximum));
}

ProgressIntValue* ProgressIntValue::create()
{
	ProgressIntValue* value = new ProgressIntValue;
	value->setMin(0);
	value->setMax(1);
	return value;
}

void ProgressIntValue::setValue(int32 newValue)
{
	Binding::IntValue::setValue(newValue);
	callProgressIdleCallback();
}

void setProgressIdleCallback(ProgressIdleCallback callback)
{
	gIdleCallback = callback;
}

ProgressIdleCallback getProgressIdleCallback()
{
	return gIdleCallback;
}

void callProgressIdleCallback()
{
	if(ProgressIdleCallback callback = gIdleCallback)
		callback();
}

} // namespace Quillmark
