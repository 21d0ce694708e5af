#include "platform/headless/HeadlessDialogs.h"

#include "base/IBStream.h"
#include "platform/host/HostText.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace Quillmark::UI::Platform::Headless {

namespace HeadlessDialogsDetail {

std::u16string textOf(const Alert::AlertText& text)
{
	if(!text.isPresent())
		return {};
	// A count beyond what a text can hold is cut at 2^31 units.
	return std::u16string(text.text, size_t(std::min<uint64>(text.length, 0x7FFFFFFF)));
}

std::string utf8Of(const std::u16string& text)
{
	std::string result;
	for(char16 unit : text)
		result += unit < 0x80 ? char(unit) : '?';
	return result;
}

} // namespace HeadlessDialogsDetail

using namespace HeadlessDialogsDetail;

tresult HeadlessDialogs::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == Alert::IDialog::iid || iid == FUnknown::iid)
	{
		*object = static_cast<Alert::IDialog*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

void HeadlessDialogs::answerAlert(AlertAnswer answer)
{
	alertAnswers.push_back([answer](const AlertRecord&) { return answer; });
}

void HeadlessDialogs::answerAlert(AlertFunction function)
{
	alertAnswers.push_back(std::move(function));
}

void HeadlessDialogs::answerPathBrowser(PathBrowserAnswer answer)
{
	pathBrowserAnswers.push_back([answer](const PathBrowserRecord&) { return answer; });
}

void HeadlessDialogs::answerPathBrowser(PathBrowserFunction function)
{
	pathBrowserAnswers.push_back(std::move(function));
}

int32 HeadlessDialogs::endingButton(const AlertRecord& record)
{
	const int32 count = int32(record.buttons.size());
	if(record.escapeButton >= 1 && record.escapeButton <= count)
		return record.escapeButton;
	for(const char16* title : {u"Cancel", u"Ok", u"OK"})
		for(int32 index = 0; index < count; index++)
			if(record.buttons[size_t(index)] == title)
				return index + 1;
	return count > 0 ? count : 1;
}

tresult HeadlessDialogs::run(const Alert::AlertDescription& description)
{
	if(!description.callback)
		return ResultInvalidArgument;
	IPtr<Alert::ICallback> callback(description.callback);
	AlertRecord record;
	record.style = description.style;
	record.message = textOf(description.message);
	record.informativeText = textOf(description.informativeText);
	for(const Alert::AlertText& title : description.buttons)
		if(title.isPresent())
			record.buttons.push_back(textOf(title));
	record.showSuppressionBox = description.showSuppressionBox;
	record.suppressionChecked = description.suppressionChecked;
	record.hasAccessoryView = description.accessoryView != nullptr;
	record.escapeButton = description.escapeButton;

	announceModalPhase(true);
	AlertAnswer answer;
	if(!alertAnswers.empty())
	{
		AlertFunction function = std::move(alertAnswers.front());
		alertAnswers.pop_front();
		answer = function(record);
	}
	else if(int32 button = 0; alertShower && alertShower(description, button, answer.suppress))
		answer.button = button;
	else
	{
		// Nobody answers: the first button, unless the same question came right after that
		// answer twice already. A step that asks again after its first button (Retry) would
		// otherwise ask for ever; from the third time on the button that ends it answers, and
		// the alert is told once more, with its count, and then no longer.
		std::u16string question = record.message + u'\0' + record.informativeText;
		for(const std::u16string& title : record.buttons)
			question += u'\0' + title;
		repeats = question == lastQuestion ? repeats + 1 : 1;
		lastQuestion = std::move(question);
		if(repeats >= kRepeatsBeforeEnding)
			answer.button = endingButton(record);
		const bool told = repeats <= kRepeatsBeforeEnding;
		if(told && unansweredAlert)
		{
			std::string text;
			Host::encodeText(Host::kTextEncodingUTF8, record.message.data(), record.message.size(), text, true);
			if(!record.informativeText.empty())
			{
				std::string informative;
				Host::encodeText(Host::kTextEncodingUTF8, record.informativeText.data(), record.informativeText.size(),
				                 informative, true);
				text += "\n" + informative;
			}
			if(repeats == kRepeatsBeforeEnding)
				text += "\n(asked " + std::to_string(repeats) + " times: answered \"" +
				        utf8Of(record.buttons.empty() ? std::u16string() : record.buttons[size_t(answer.button - 1)]) +
				        "\" from now on)";
			unansweredAlert(text);
		}
		else if(told)
			std::fprintf(stderr, "Unanswered alert: \"%s\" \"%s\" -> first button\n", utf8Of(record.message).c_str(),
			             utf8Of(record.informativeText).c_str());
		answer.suppress = record.suppressionChecked;
	}
	// An alert without titles shows one default button.
	const int32 shown = record.buttons.empty() ? 1 : int32(record.buttons.size());
	record.result = answer.button >= 1 && answer.button <= shown ? answer.button : 0;
	record.suppressed = record.showSuppressionBox && answer.suppress;
	alerts.push_back(record);
	callback->onResult(record.result, record.suppressed);
	announceModalPhase(false);
	return ResultOk;
}

tresult HeadlessDialogs::runPathBrowser(const PathBrowserConfiguration* configuration, PathBrowserResult* result)
{
	if(!configuration || !result)
		return ResultInvalidArgument;
	PathBrowserRecord record;
	record.kind = configuration->kind;
	if(configuration->title)
		record.title.assign(configuration->title, configuration->titleLength);
	if(configuration->startPath)
		record.startPath.assign(configuration->startPath, configuration->startPathLength);
	record.startPathKindUnknown = configuration->startPathKindUnknown;
	record.fileTypeCount = configuration->fileTypes ? configuration->fileTypes->getCount() : 0;
	record.hasAccessoryView = configuration->accessoryView != nullptr;
	for(int32 i = 0; i < 6; ++i)
		record.options[i] = configuration->options[i];
	IPtr<IPathBrowserCallback> callback(configuration->callback);
	if(IBStream* settings = configuration->settings)
	{
		uint8 chunk[256];
		int32 got = 0;
		while(settings->read(chunk, int32(sizeof(chunk)), &got) == 0 && got > 0)
			record.settingsRead.insert(record.settingsRead.end(), chunk, chunk + got);
	}

	announceModalPhase(true);
	PathBrowserAnswer answer;
	answer.ok = false;
	if(!pathBrowserAnswers.empty())
	{
		PathBrowserFunction function = std::move(pathBrowserAnswers.front());
		pathBrowserAnswers.pop_front();
		answer = function(record);
	}
	if(answer.resultCode != 0)
	{
		pathBrowsers.push_back(record);
		announceModalPhase(false);
		return answer.resultCode;
	}
	if(callback)
	{
		for(const std::u16string& folder : answer.folders)
			callback->onFolderChanged(folder.c_str(), uint32(folder.size()));
		for(const std::u16string& selection : answer.selections)
			callback->onSelectionChanged(selection.c_str(), uint32(selection.size()));
		for(int32 choice : answer.fileTypeChoices)
		{
			FileTypeEntry entry;
			if(configuration->fileTypes && configuration->fileTypes->getEntry(choice, entry) == ResultOk)
				callback->onFileTypeChanged(entry);
		}
	}
	if(configuration->settings && !answer.settingsWritten.empty())
		configuration->settings->write(answer.settingsWritten.data(), int32(answer.settingsWritten.size()), nullptr);
	record.ok = answer.ok;
	if(answer.ok && result->paths)
	{
		// Only one path for the choosers of one file or folder.
		const size_t most = configuration->kind == PathBrowserConfiguration::kOpenFiles ? SIZE_MAX : 1;
		size_t handed = 0;
		for(const std::u16string& path : answer.paths)
			if(handed++ < most)
				result->paths->add(path.c_str(), uint32(path.size()));
		for(const std::string& path : answer.nativePaths)
			if(handed++ < most)
				result->paths->addNativePath(path.c_str(), uint32(path.size()));
	}
	result->selectedFileType = answer.ok ? answer.selectedFileType : -1;
	pathBrowsers.push_back(record);
	if(callback)
		callback->onFinished(answer.ok);
	announceModalPhase(false);
	return ResultOk;
}

} // namespace Quillmark::UI::Platform::Headless
