#pragma once
// The progress hook of a single-step progress from the step-progress factory: it shows its
// progress in a progress dialog, opened by the first begin and closed by the matching end.
// Lives and works on the GUI thread; the factory's progress objects carry calls to it there.

#include "base/String.h"
#include "core/IReference.h"
#include "core/ProgressHook.h"
#include "gui/app/SharedAbortFlag.h"

namespace Quillmark {

class UProgressDialog;

class UDialogHook : public ProgressHook
{
public:
	UDialogHook(const char16* title, int32 dialogStyle);
	// Closes the dialog when there is one.
	~UDialogHook() override;

	// A new dialog (not yet open) with the title and style and no abort flag; the hook's target
	// becomes its progress control's value. Answers the dialog.
	virtual UProgressDialog* createDialog();

	void begin() override;
	void end() override;
	void setInfoText(const char16* text) override;
	// The dialog gets an Abort button with its first flag; a press sets the flag.
	void setAbortFlag(char8* flag) override;
	void setProgress(int32 progress) override;
	void advance(int32 delta) override;
	void setIndeterminate(bool on) override;

	// The flag inside a counted holder, kept for as long as the hook and its dialog point into
	// it; null gives no flag.
	void setSharedAbortFlag(SharedAbortFlag* flag);
	UProgressDialog* getDialog() const { return dialog.get(); }
	int32 getDialogStyle() const { return dialogStyle; }

private:
	String title;
	IPtr<UProgressDialog> dialog;
	int32 dialogStyle = 0;
	Core::ReferencePtr<SharedAbortFlag> sharedAbort;

	void handFlagToDialog();
	void forgetDialog();
};

} // namespace Quillmark
