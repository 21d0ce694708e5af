#pragma once
// The progress interface over the progress dialogs, for code that only knows the interface.

#include "base/CmObject.h"
#include "gui/controls/IProgress.h"

namespace Quillmark {

namespace Binding {
class Value;
}

class UProgressDialog;

class UPlugProgress : public CmObject, public IProgress
{
public:
	SW_OBJECT_CLASS(UPlugProgress, CmObject)

	UPlugProgress() = default;
	~UPlugProgress() override;
	UPlugProgress(const UPlugProgress&) = delete;
	UPlugProgress& operator=(const UPlugProgress&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	tresult start(int32 kind, const char16* title, bool* abortFlag) override;
	tresult setMin(int32 minimum) override;
	tresult setMax(int32 maximum) override;
	tresult setValue(int32 value) override;
	tresult setText(const char16* text) override;
	tresult setStepCount(int32 count) override;
	tresult advance(int32 steps) override;
	tresult setInfoText(const char16* text) override;
	tresult open() override;
	tresult finish() override;

	UProgressDialog* getDialog() const { return dialog; }
	bool isMultiStep() const { return multiStep; }

private:
	UProgressDialog* dialog = nullptr;
	bool multiStep = false;

	// The value the bar shows: "stepprogress" in multi-step mode, else "progress".
	Binding::Value* barValue() const;
	Binding::Value* namedValue(const char8* name) const;
	void dropDialog();
};

} // namespace Quillmark
