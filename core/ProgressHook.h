#pragma once
// Progress of long operations: the hook that producers report to, the integer value that
// progress bars bind to, and the process-wide idle callback that keeps the interface alive
// while an operation runs on the GUI thread.

#include "base/values/IntValue.h"
#include "core/IReference.h"

#include <atomic>

namespace Quillmark {

namespace Binding {
class StringValue;
}

class ProgressHook : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// Count 1, no target, no info value, no abort flag, nesting 0, divisor 1.
	ProgressHook();
	~ProgressHook() override;
	ProgressHook(const ProgressHook&) = delete;
	ProgressHook& operator=(const ProgressHook&) = delete;

	virtual bool isActive();
	virtual bool isAborted();
	virtual void begin();
	virtual void end();
	virtual void setInfoText(const char16* text);
	// The caller's byte; non-zero means the user asked to abort. The hook only reads it.
	virtual void setAbortFlag(char8* flag);
	virtual char8* getAbortFlag();
	virtual void setMinimum(int32 minimum);
	virtual void setMaximum(int32 maximum);
	virtual void setProgress(int32 progress);
	virtual int32 getProgress();
	virtual void advance(int32 delta);
	virtual void setIndeterminate(bool on);
	virtual bool isIndeterminate();
	virtual int32 getDivisor();

	// The values belong to the derived hook that sets them and must outlive their use here.
	void setTarget(Binding::IntValue* value) { target = value; }
	Binding::IntValue* getTarget() const { return target; }
	void setInfoValue(Binding::StringValue* value) { infoValue = value; }
	Binding::StringValue* getInfoValue() const { return infoValue; }
	void setDivisor(int32 value) { divisor = value; }
	int32 getNesting() const { return nesting; }

	// The power of ten that brings a 64-bit total into the int32 range (1 below 2^31).
	static int32 divisorForTotal(int64 total);
	// Chooses the divisor for the total, stores it, and sets the range 0 to total / divisor.
	void prepareForTotal(int64 total);

protected:
	Binding::IntValue* target = nullptr;
	Binding::StringValue* infoValue = nullptr;
	Binding::Value* indeterminateValue;
	char8* abortFlag = nullptr;
	int32 nesting = 0;
	int32 divisor = 1;
};

// The integer value progress bars bind to: every setValue calls the progress idle callback.
class ProgressIntValue : public Binding::IntValue
{
public:
	SW_OBJECT_CLASS(ProgressIntValue, Binding::IntValue)

	ProgressIntValue() = default;
	ProgressIntValue(const ProgressIntValue& other) = default;

	// Range 0 to 1, value 0, one reference for the caller.
	static ProgressIntValue* create();

	CmObject* clone() const override { return new ProgressIntValue(*this); }
	void setValue(int32 newValue) override;
};

using ProgressIdleCallback = void (*)();

// Read and written on the GUI thread.
void setProgressIdleCallback(ProgressIdleCallback callback);
ProgressIdleCallback getProgressIdleCallback();
void callProgressIdleCallback();

} // namespace Quillmark
