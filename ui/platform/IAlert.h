#pragma once
// The platform's message box: a description with up to three buttons, an optional suppression
// box and an optional accessory view, run modally; the pressed button goes to a callback. The
// platform factory answers IDialog through getPlatformService.

#include "base/FUnknown.h"

namespace Quillmark {
class IPlugView;
}

namespace Quillmark::UI::Platform::Alert {

class ICallback : public FUnknown
{
public:
	SW_INTERFACE_IID(0x208710A2, 0x411A4389, 0xA28FC28D, 0xE75D4175)

	// 1, 2 or 3 for the first, second or third button actually shown, 0 for any other end;
	// suppressed only when the suppression box was shown and is checked at the end.
	virtual void onResult(int32 button, bool suppressed) = 0;

protected:
	~ICallback() = default;
};

// A text with a count of 0 counts as absent.
struct AlertText
{
	const char16* text = nullptr;
	uint64 length = 0;

	bool isPresent() const { return text && length > 0; }
};

struct AlertDescription
{
	enum Style : int32
	{
		kError = 0, // and every value other than 1 and 2
		kWarning = 1,
		kInformation = 2
	};

	int32 style = kError;
	AlertText message;
	AlertText informativeText;
	AlertText buttons[3];
	bool showSuppressionBox = false;
	bool suppressionChecked = false;
	IPlugView* accessoryView = nullptr;
	ICallback* callback = nullptr; // must be given
	// 0 none; 1, 2 or 3 names the button that the Esc key presses.
	int32 escapeButton = 0;
};

class IDialog : public FUnknown
{
public:
	SW_INTERFACE_IID(0xCF851CF8, 0x64954EC8, 0xB94BF976, 0x0C1EB924)

	// Shows the alert modally, calls the callback once with the result; 0 when done, 2 without
	// callback.
	virtual tresult run(const AlertDescription& description) = 0;

protected:
	~IDialog() = default;
};

} // namespace Quillmark::UI::Platform::Alert
