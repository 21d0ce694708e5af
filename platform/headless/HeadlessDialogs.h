#pragma once
// The headless platform's modal dialogs: the alert and the file and folder chooser. Each run is
// recorded; it takes the next scripted answer, a value or a function that runs inside the
// dialog's modal phase. Without a scripted answer an alert logs its texts and answers its
// first button, and a chooser cancels.

#include "ui/platform/IAlert.h"
#include "ui/platform/IPathBrowser.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Headless {

// An alert as it was shown.
struct AlertRecord
{
	int32 style = 0;
	std::u16string message;
	std::u16string informativeText;
	// The buttons shown, in order (absent titles left out).
	std::vector<std::u16string> buttons;
	bool showSuppressionBox = false;
	bool suppressionChecked = false;
	bool hasAccessoryView = false;
	int32 escapeButton = 0;
	// The answer given to the callback.
	int32 result = 0;
	bool suppressed = false;
};

struct AlertAnswer
{
	// 1, 2 or 3 for the button pressed (counted among the buttons shown), 0 for another end.
	int32 button = 1;
	// Checks the suppression box (it counts only when the box is shown).
	bool suppress = false;
};

// A chooser as it was run.
struct PathBrowserRecord
{
	int32 kind = 0;
	std::string title;
	std::string startPath;
	bool startPathKindUnknown = false;
	int32 fileTypeCount = 0;
	bool hasAccessoryView = false;
	uint8 options[6] = {};
	bool ok = false;
	// Everything the settings stream had to read.
	std::vector<uint8> settingsRead;
};

struct PathBrowserAnswer
{
	// False cancels.
	bool ok = true;
	std::vector<std::u16string> paths;
	int32 selectedFileType = -1;
	// Reported to the callback, in order, before the end.
	std::vector<std::u16string> selections;
	std::vector<std::u16string> folders;
	// Filters the user picked, by index into the configuration's file types, reported after
	// the folders and selections.
	std::vector<int32> fileTypeChoices;
	// Written to the settings stream before the end.
	std::vector<uint8> settingsWritten;
	// What the run answers; anything but 0 is a failed run that reports nothing.
	tresult resultCode = 0;
	// Handed after paths as the bytes on disk, as a platform whose file names are bytes does.
	std::vector<std::string> nativePaths;
};

class HeadlessDialogs : public Alert::IDialog
{
public:
	using AlertFunction = std::function<AlertAnswer(const AlertRecord& alert)>;
	using PathBrowserFunction = std::function<PathBrowserAnswer(const PathBrowserRecord& chooser)>;

	HeadlessDialogs() = default;
	HeadlessDialogs(const HeadlessDialogs&) = delete;
	HeadlessDialogs& operator=(const HeadlessDialogs&) = delete;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// 2 without callback; otherwise 0 after the callback heard the answer.
	tresult run(const Alert::AlertDescription& description) override;
	// The platform's chooser run (IFactory::runPathBrowser): 2 without configuration or result.
	tresult runPathBrowser(const PathBrowserConfiguration* configuration, PathBrowserResult* result);

	// Where the texts of an alert that no script answers go (UTF-8); empty: standard error.
	void setUnansweredAlertHandler(std::function<void(const std::string& text)> handler)
	{
		unansweredAlert = std::move(handler);
	}

	// Where an alert that no script answers is shown first (Options::showAlert); empty: nowhere.
	using AlertShower = std::function<bool(const Alert::AlertDescription& description, int32& button, bool& suppressed)>;
	void setAlertShower(AlertShower shower) { alertShower = std::move(shower); }

	// Scripted answers, taken in order.
	void answerAlert(AlertAnswer answer);
	void answerAlert(AlertFunction function);
	void answerPathBrowser(PathBrowserAnswer answer);
	void answerPathBrowser(PathBrowserFunction function);

	const std::vector<AlertRecord>& getAlerts() const { return alerts; }
	const std::vector<PathBrowserRecord>& getPathBrowsers() const { return pathBrowsers; }
	// Scripted answers not taken yet.
	size_t pendingAlertAnswers() const { return alertAnswers.size(); }
	size_t pendingPathBrowserAnswers() const { return pathBrowserAnswers.size(); }

private:
	// The unanswered alert that comes for this time in a row, with the same answer, is answered
	// with its ending button: Esc's, else "Cancel" or "Ok", else the last.
	static constexpr int32 kRepeatsBeforeEnding = 3;
	static int32 endingButton(const AlertRecord& record);

	std::u16string lastQuestion;
	int32 repeats = 0;
	std::deque<AlertFunction> alertAnswers;
	std::function<void(const std::string& text)> unansweredAlert;
	AlertShower alertShower;
	std::deque<PathBrowserFunction> pathBrowserAnswers;
	std::vector<AlertRecord> alerts;
	std::vector<PathBrowserRecord> pathBrowsers;
};

} // namespace Quillmark::UI::Platform::Headless
