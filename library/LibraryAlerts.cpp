#include "library/LibraryAlerts.h"

#include "base/String.h"
#include "core/AlertDialog.h"
#include "library/ApplicationLog.h"

namespace Quillmark::WQD {

namespace {

std::u16string libraryAlertText(const std::string& text)
{
	if(text.empty())
		return std::u16string();
	String converted;
	converted.fromUTF8(text.c_str());
	return std::u16string(converted.text16());
}

} // namespace

int32 runAlert(int32 kind, const std::string& message, const std::string& firstButton,
               const std::string& secondButton, const std::string& thirdButton, bool* suppression)
{
	// What the user was told, for whoever reads the log after the alert has gone.
	log("alert: " + logText(message), 0);
	Alert::Configuration configuration;
	configuration.kind = kind;
	configuration.message = libraryAlertText(message);
	configuration.firstButton = libraryAlertText(firstButton);
	configuration.secondButton = libraryAlertText(secondButton);
	configuration.thirdButton = libraryAlertText(thirdButton);
	return answerFromService(Alert::fillAndRun(configuration, suppression));
}

} // namespace Quillmark::WQD
