#include "gui/app/UDialogHook.h"

#include "base/values/IntValue.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UProgressDialog.h"

namespace Quillmark {

namespace DialogHookDetail {

constexpr int32 kIndeterminateStyle = 0x4;

// The progress dialog of a hook. The dialog's own abort state is a plain bool of the GUI
// thread; a press is passed on into the hook's byte, which a worker polls.
class HookProgressDialog : public UProgressDialog
{
public:
	HookProgressDialog(const char16* title, int32 style) : UProgressDialog(title, nullptr, style) {}

	// A null flag makes the dialog uncancellable again (its Abort button stays).
	void useAbortFlag(char8* flag, SharedAbortFlag* holder)
	{
		mirror = flag;
		keepMirror = holder;
		setAbortFlag(flag ? &pressed : nullptr);
	}

	void update(CmObject* changed, int32 message) override
	{
		UProgressDialog::update(changed, message);
		passOnAbort();
	}

	bool onKeyDown(const UKeyCode& key) override
	{
		const bool consumed = UProgressDialog::onKeyDown(key);
		passOnAbort();
		return consumed;
	}

private:
	bool pressed = false;
	char8* mirror = nullptr;
	Core::ReferencePtr<SharedAbortFlag> keepMirror;

	void passOnAbort()
	{
		if(pressed)
			SharedAbortFlag::set(mirror);
	}
};

} // namespace DialogHookDetail

UDialogHook::UDialogHook(const char16* title, int32 dialogStyle) : title(title ? title : u""), dialogStyle(dialogStyle)
{
}

UDialogHook::~UDialogHook()
{
	if(IPtr<UProgressDialog> closing = dialog)
	{
		forgetDialog();
		closing->close();
	}
}

UProgressDialog* UDialogHook::createDialog()
{
	forgetDialog();
	dialog = IPtr<UProgressDialog>(new DialogHookDetail::HookProgressDialog(title.text16(), dialogStyle), false);
	UControl* control = dialog->getProgressControl();
	setTarget(control ? castTo<Binding::IntValue>(control->getValue()) : nullptr);
	handFlagToDialog();
	return dialog.get();
}

void UDialogHook::forgetDialog()
{
	setTarget(nullptr);
	dialog.reset();
}

void UDialogHook::handFlagToDialog()
{
	auto* hookDialog = static_cast<DialogHookDetail::HookProgressDialog*>(dialog.get());
	if(!hookDialog)
		return;
	char8* flag = getAbortFlag();
	SharedAbortFlag* holder = sharedAbort && sharedAbort->data() == flag ? sharedAbort.get() : nullptr;
	if(flag || hookDialog->getAbortFlag())
		hookDialog->useAbortFlag(flag, holder);
}

void UDialogHook::begin()
{
	ProgressHook::begin();
	if(nesting != 1)
		return;
	if(!dialog)
		createDialog();
	IPtr<UProgressDialog> keep = dialog;
	keep->open();
}

void UDialogHook::end()
{
	ProgressHook::end();
	if(nesting != 0)
		return;
	if(IPtr<UProgressDialog> closing = dialog)
	{
		forgetDialog();
		closing->close();
	}
}

void UDialogHook::setInfoText(const char16* text)
{
	if(dialog)
		dialog->setInfo(text);
}

void UDialogHook::setAbortFlag(char8* flag)
{
	ProgressHook::setAbortFlag(flag);
	if(sharedAbort && sharedAbort->data() != flag)
		sharedAbort.reset();
	handFlagToDialog();
}

void UDialogHook::setSharedAbortFlag(SharedAbortFlag* flag)
{
	Core::ReferencePtr<SharedAbortFlag> keep(flag);
	sharedAbort = keep;
	setAbortFlag(flag ? flag->data() : nullptr);
}

void UDialogHook::setProgress(int32 progress)
{
	if(dialog)
		dialog->setProgress(progress);
}

void UDialogHook::advance(int32 delta)
{
	if(dialog && target)
		dialog->setProgress(Binding::truncateToInt32(double(target->getValue()) + delta));
}

void UDialogHook::setIndeterminate(bool on)
{
	ProgressHook::setIndeterminate(on);
	UControl* control = dialog ? dialog->getProgressControl() : nullptr;
	if(!control)
		return;
	const int32 style = control->getStyle();
	control->setStyle(on ? (style | DialogHookDetail::kIndeterminateStyle) : (style & ~DialogHookDetail::kIndeterminateStyle));
}

} // namespace Quillmark
