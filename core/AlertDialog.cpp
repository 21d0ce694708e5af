/*
 * Turns plain arguments into an alert configuration, runs it on the dialog service and hands back
 * the number of the chosen button. The message, question and `show` functions differ only in what
 * they fill in; they all meet in fillAndRun, which makes the call to the service. Each
 * configuration lives on the stack of the function that fills it and drops its references when
 * that function returns.
 */
#include "core/AlertDialog.h"

namespace Quillmark::Alert {

Configuration::~Configuration()
{
	setCallback(nullptr);
	setAccessoryView(nullptr);
}

void Configuration::setAccessoryView(FUnknown* view)
{
	// The new view is retained before the old one is released, so setting the view already held
	// cannot destroy it in between.
	if(view)
		view->addRef();
	FUnknown* old = accessoryView;
	accessoryView = view;
	if(old)
		old->release();
}

void Configuration::setCallback(FUnknown* newCallback)
{
	if(newCallback)
		newCallback->addRef();
	FUnknown* old = callback;
	callback = newCallback;
	if(old)
		old->release();
}

IDialog* getDialog(bool force)
{
	return Core::getComponent<IDialog, Model::NoAlertDialog>(force);
}

namespace {

void assign(std::u16string& target, const char16* text)
{
	if(text)
		target = text;
	else
		target.clear();
}

int32 runSimple(int32 kind, const char16* message, const char16* first, const char16* second)
{
	Configuration configuration;
	configuration.kind = kind;
	assign(configuration.message, message);
	assign(configuration.firstButton, first);
	assign(configuration.secondButton, second);
	return fillAndRun(configuration, nullptr);
}

} // namespace

int32 fillAndRun(Configuration& configuration, bool* suppression)
{
	if(suppression)
		configuration.showSuppression = 1;
	Result result = getDialog(false)->run(configuration);
	// The result hands over one reference on its object; nothing here uses the object, so the
	// reference is dropped at once instead of leaking.
	if(result.object)
		result.object->release();
	// The caller's flag is overwritten even when no alert was shown: a default Result has state 0
	// and gives false.
	if(suppression)
		*suppression = result.suppressionState != 0;
	return result.answer;
}

void showInformation(const char16* message)
{
	runSimple(kInformational, message, nullptr, nullptr);
}

void showInformation(const char16* message, const char16* firstButton)
{
	runSimple(kInformational, message, firstButton, nullptr);
}

void showError(const char16* message)
{
	runSimple(kCritical, message, nullptr, nullptr);
}

void showError(const char16* message, const char16* firstButton)
{
	runSimple(kCritical, message, firstButton, nullptr);
}

bool askCritical(const char16* message, const char16* firstButton, const char16* secondButton)
{
	// Only answer 1 counts as consent: the second button (2), a closed alert (0) and a missing
	// dialog (-1) all give false.
	return runSimple(kCritical, message, firstButton, secondButton) == 1;
}

bool askWarning(const char16* message, const char16* firstButton, const char16* secondButton)
{
	return runSimple(kWarning, message, firstButton, secondButton) == 1;
}

int32 show(int32 kind, const char16* message, const char16* firstButton, const char16* secondButton,
           const char16* thirdButton, bool* suppression)
{
	Configuration configuration;
	configuration.kind = kind;
	assign(configuration.message, message);
	assign(configuration.firstButton, firstButton);
	assign(configuration.secondButton, secondButton);
	assign(configuration.thirdButton, thirdButton);
	return fillAndRun(configuration, suppression);
}

int32 show(int32 kind, FUnknown* callback, const char16* firstButton, const char16* secondButton,
           const char16* thirdButton, bool* suppression)
{
	Configuration configuration;
	configuration.kind = kind;
	// The configuration holds its own reference during the run; its message stays empty in this
	// overload.
	configuration.setCallback(callback);
	assign(configuration.firstButton, firstButton);
	assign(configuration.secondButton, secondButton);
	assign(configuration.thirdButton, thirdButton);
	return fillAndRun(configuration, suppression);
}

} // namespace Quillmark::Alert
