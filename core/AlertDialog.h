#pragma once
// Alerts shown through whatever dialog service is registered; without one nothing is shown
// and every alert answers -1.

#include "base/FUnknown.h"
#include "core/ComponentProvider.h"

#include <string>

namespace Quillmark::Alert {

enum Kind : int32
{
	kCritical = 0,
	kWarning = 1,
	kInformational = 2,
};

// What an alert shows.
class Configuration
{
public:
	Configuration() = default;
	// Releases the callback.
	~Configuration();
	Configuration(const Configuration&) = delete;
	Configuration& operator=(const Configuration&) = delete;

	// Holds a reference on the callback (null allowed).
	void setCallback(FUnknown* newCallback);
	FUnknown* getCallback() const { return callback; }
	// A view shown below the message (a reference is held; null allowed). Dialogs that cannot
	// show views leave it out.
	void setAccessoryView(FUnknown* view);
	FUnknown* getAccessoryView() const { return accessoryView; }

	int32 kind = kCritical;
	std::u16string message;
	std::u16string firstButton;
	std::u16string secondButton;
	std::u16string thirdButton;
	uint8 showSuppression = 0;

private:
	FUnknown* callback = nullptr;
	FUnknown* accessoryView = nullptr;
};

struct Result
{
	// 1, 2 or 3 for the first, second or third button shown, 0 when the alert was closed
	// another way, -1 when none could be shown.
	int32 answer = -1;
	// Handed to the caller, who releases it.
	FUnknown* object = nullptr;
	uint8 suppressionState = 0;
};

class IDialog
{
public:
	static constexpr const char8* interfaceName = "Alert::IDialog";
	virtual Result run(const Configuration& configuration) = 0;

protected:
	~IDialog() = default;
};

IDialog* getDialog(bool force = false);

void showInformation(const char16* message);
void showInformation(const char16* message, const char16* firstButton);
void showError(const char16* message);
void showError(const char16* message, const char16* firstButton);
// True when the first button (answer 1) was chosen.
bool askCritical(const char16* message, const char16* firstButton, const char16* secondButton);
bool askWarning(const char16* message, const char16* firstButton, const char16* secondButton);
// Null button texts leave the buttons empty; with a suppression pointer the alert offers the
// check box and its final state is written back. Answers the chosen button as Result does.
int32 show(int32 kind, const char16* message, const char16* firstButton = nullptr,
           const char16* secondButton = nullptr, const char16* thirdButton = nullptr, bool* suppression = nullptr);
int32 show(int32 kind, FUnknown* callback, const char16* firstButton = nullptr, const char16* secondButton = nullptr,
           const char16* thirdButton = nullptr, bool* suppression = nullptr);
// Runs the configuration on the dialog service; see `show`.
int32 fillAndRun(Configuration& configuration, bool* suppression);

} // namespace Quillmark::Alert

namespace Quillmark::Model {

class NoAlertDialog : public Alert::IDialog
{
public:
	Alert::Result run(const Alert::Configuration&) override { return {}; }
};

} // namespace Quillmark::Model
