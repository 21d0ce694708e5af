/*
 * Drives a progress dialog through the plain progress interface. start creates the dialog, open
 * shows it, the setters write into values that the dialog's controller knows by name, and finish
 * or the destructor closes it. One object runs one dialog at a time; without one the calls after
 * start answer kNoDialog, and after finish a new start is possible. The multi-step flag chosen in
 * start decides which named values the setters reach. A named value that is missing is passed over
 * and the call still succeeds.
 */
#include "gui/controls/UPlugProgress.h"

#include "base/ClassFactory.h"
#include "base/Saturate.h"
#include "core/ProgressHook.h"
#include "gui/app/UController.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UProgressDialog.h"

namespace Quillmark {

namespace PlugProgressDetail {

// Also the answer of setValue when the user has aborted, so callers must not read it as a failure
// there.
constexpr tresult kNotApplicable = ResultFalse;
constexpr tresult kRefused = ResultInternalError;
constexpr tresult kNoDialog = ResultNotInitialized;

FUnknown* createPlugProgress()
{
	// The cast picks the interface's side of the object, since the class has two bases.
	return static_cast<IProgress*>(new UPlugProgress);
}

// Known by the interface's id alone, so that whoever holds only the interface can make one.
const MetaClass gPlugProgressClass(nullptr, createPlugProgress, &IProgress::iid);

} // namespace PlugProgressDetail

UPlugProgress::~UPlugProgress()
{
	dropDialog();
}

tresult UPlugProgress::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IProgress::iid)
	{
		addRef();
		*obj = static_cast<IProgress*>(this);
		// Other interfaces are left to the base class, which knows nothing of IProgress.
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

void UPlugProgress::dropDialog()
{
	if(UProgressDialog* held = dialog)
	{
		// Cleared before closing, so a call that comes back in while the dialog closes finds none
		// and cannot drop it twice.
		dialog = nullptr;
		held->closeAndRelease();
		held->release();
	}
}

Binding::Value* UPlugProgress::namedValue(const char8* name) const
{
	UProcessDialogController* values = dialog ? dialog->getProcessController() : nullptr;
	return values ? values->getValue(name) : nullptr;
}

Binding::Value* UPlugProgress::barValue() const
{
	return namedValue(multiStep ? "stepprogress" : "progress");
}

tresult UPlugProgress::start(int32 kind, const char16* title, bool* abortFlag)
{
	using namespace PlugProgressDetail;
	// A second start is refused, not queued: the running dialog must be finished first.
	if(UController::instance().isQuitting() || dialog)
		return kRefused;
	switch(kind)
	{
	case kWithTimeRemaining:
		multiStep = false;
		dialog = new UProgressDialog(title, abortFlag, UProgressDialog::kShowTimeRemaining);
		return ResultOk;
	case kAnimated:
		multiStep = false;
		dialog = new UProgressDialog(title, abortFlag, UProgressDialog::kAnimatedBar);
		return ResultOk;
	case kMultiStep:
		multiStep = true;
		dialog = new UMultiStepProgressDialog(title, abortFlag, 0);
		return ResultOk;
	// An unknown kind creates nothing and leaves the mode as it was.
	default:
		return kNotApplicable;
	}
}

tresult UPlugProgress::setMin(int32 minimum)
{
	if(!dialog)
		return PlugProgressDetail::kNoDialog;
	if(Binding::Value* value = barValue())
		value->setMin(minimum);
	return ResultOk;
}

tresult UPlugProgress::setMax(int32 maximum)
{
	if(!dialog)
		return PlugProgressDetail::kNoDialog;
	if(Binding::Value* value = barValue())
		value->setMax(maximum);
	return ResultOk;
}

tresult UPlugProgress::setValue(int32 newValue)
{
	if(!dialog)
		return PlugProgressDetail::kNoDialog;
	// Setting the value can run code that finishes the progress; this reference keeps the dialog
	// alive for the two calls that follow.
	IPtr<UProgressDialog> keep(dialog);
	if(Binding::Value* value = barValue())
		value->setValue(newValue);
	keep->updateTimeRemaining();
	return keep->isAborted() ? PlugProgressDetail::kNotApplicable : ResultOk;
}

tresult UPlugProgress::setText(const char16* text)
{
	if(!dialog)
		return PlugProgressDetail::kNoDialog;
	// In multi-step mode this names the step, and setInfoText fills the info line; otherwise the
	// text is the info line itself.
	if(Binding::Value* value = namedValue(multiStep ? "step" : "info"))
		value->fromString(text ? text : u"");
	// Comes last because the callback may run other code; no member is used after it.
	callProgressIdleCallback();
	return ResultOk;
}

tresult UPlugProgress::setStepCount(int32 count)
{
	if(!dialog)
		return PlugProgressDetail::kNoDialog;
	if(!multiStep)
		return PlugProgressDetail::kNotApplicable;
	// In multi-step mode "progress" counts the steps, while setMax acts on the bar within a step.
	if(Binding::Value* value = namedValue("progress"))
		value->setMax(count);
	return ResultOk;
}

tresult UPlugProgress::advance(int32 steps)
{
	if(!dialog)
		return PlugProgressDetail::kNoDialog;
	IPtr<UProgressDialog> keep(dialog);
	UControl* bar = keep->getProgressControl();
	// Added in 64 bits and clamped: 3 and 2 steps give 5, and a huge count stops at the int32
	// limit. Without a control the count starts from 0.
	const int64 now = bar ? int64(bar->getValue()->getValue()) : 0;
	if(Binding::Value* value = namedValue("progress"))
		value->setValue(saturateInt32(now + steps));
	keep->updateTimeRemaining();
	return ResultOk;
}

tresult UPlugProgress::setInfoText(const char16* text)
{
	if(!dialog)
		return PlugProgressDetail::kNoDialog;
	if(!multiStep)
		return PlugProgressDetail::kNotApplicable;
	if(Binding::Value* value = namedValue("info"))
		value->fromString(text ? text : u"");
	callProgressIdleCallback();
	return ResultOk;
}

tresult UPlugProgress::open()
{
	if(!dialog)
		return PlugProgressDetail::kNoDialog;
	dialog->open();
	return ResultOk;
}

tresult UPlugProgress::finish()
{
	if(!dialog)
		return PlugProgressDetail::kNoDialog;
	dropDialog();
	return ResultOk;
}

} // namespace Quillmark
