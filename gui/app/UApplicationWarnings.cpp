// The warnings gathered while a document loads, shown in one alert and exported as a text file.

#include "gui/app/UApplication.h"

#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "core/ApplicationIdentity.h"
#include "files/FFileType.h"
#include "archive/ReplaceFile.h"
#include "gui/preferences/PathBrowser.h"

#include <ctime>
#include <string>

namespace Quillmark {

namespace UApplicationWarningsDetail {

const TranslatedString& exportText()
{
	static const TranslatedString text(u"Export Warnings", "UApplication");
	return text;
}

const TranslatedString& okText()
{
	static const TranslatedString text(u"OK", "UApplication");
	return text;
}

// Converts a copy, so the caller's string keeps its form. A string without text gives an empty
// result.
std::u16string wide(const String& text)
{
	String copy(text);
	copy.toWideString();
	return copy.text16() ? std::u16string(copy.text16()) : std::u16string();
}

std::u16string today()
{
	const std::time_t now = std::time(nullptr);
	std::tm local{};
	localtime_r(&now, &local);
	char buffer[64] = {};
	// %x writes the date in the form of the current C locale.
	std::strftime(buffer, sizeof(buffer), "%x", &local);
	return wide(String(buffer));
}

} // namespace UApplicationWarningsDetail

// Writes a heading, the document's path if there is one, and the warnings between two rules. The
// result is that of the file write.
bool UApplication::exportWarnings(const std::string& file, const String& documentPath)
{
	using namespace UApplicationWarningsDetail;
	const std::u16string rule(54, u'-');
	const std::u16string name = wide(String(getApplicationIdentity().productName.c_str()));
	// The byte order mark comes first, so that a reader can tell the byte order of the 16-bit
	// text.
	std::u16string content(1, u'\xFEFF');
	auto line = [&content](const std::u16string& text) {
		content += text;
		content += u'\r';
	};
	line(name + u" Warnings" + u" (" + today() + u")");
	if(!documentPath.isEmpty())
		line(u"On loading: " + wide(documentPath));
	line(rule);
	line(u"");
	for(const String& warning : warnings)
		line(wide(warning));
	line(u"");
	line(rule);
	// The size is given in bytes, not characters: 100 characters are passed as 200.
	return ReplaceFile::write(file, content.data(), content.size() * sizeof(char16));
}

void UApplication::showWarnings(const String& documentTitle, const String& documentPath)
{
	using namespace UApplicationWarningsDetail;
	if(warnings.empty())
		return;
	Alert::Configuration configuration;
	configuration.kind = Alert::kWarning;
	configuration.firstButton = okText().text();
	configuration.secondButton = exportText().text();
	Alert::IDialog* dialog = Alert::getDialog();
	// Without a dialog the answer is -1: nothing is exported, but the list is still emptied below.
	const int32 answer = dialog ? dialog->run(configuration).answer : -1;
	// The second button exports.
	if(answer == 2)
	{
		std::u16string proposal = wide(String(getApplicationIdentity().productName.c_str())) + u" Warnings";
		if(!documentTitle.isEmpty())
			proposal += u" - " + wide(documentTitle);
		String extension(FFileType::textFile().getExtension());
		proposal += u"." + wide(extension);
		PathBrowser::Request request;
		request.kind = PathBrowser::Request::kSaveFile;
		request.title = "Export Warnings";
		request.fileTypes.push_back(FFileType::textFile());
		request.fileName = proposal;
		PathBrowser::PathSet chosen = PathBrowser::getFactory()->run(request);
		// An empty set or a null first entry means that no file was chosen.
		if(!chosen.empty() && chosen.front())
			exportWarnings(chosen.front()->getPosixText(), documentPath);
	}
	// Runs whatever the answer was. It also forgets the keys already warned about, so the next
	// document can raise the same warnings again.
	clearWarnings();
}

} // namespace Quillmark
