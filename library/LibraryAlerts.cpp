#include "library/LibraryAlerts.h"

#include "base/String.h"
#include "core/AlertDialog.h"
#include "library/ApplicationLog.h"
#include "platform/host/HostText.h"

namespace Quillmark::WQD {

namespace {

std::u16string libraryAlertText(const std::string& text)
{
	return alertText(text);
}

} // namespace

std::u16string alertText(const std::string& text)
{
	std::u16string out;
	if(Host::decodeText(Host::kTextEncodingUTF8, text.data(), text.size(), out))
		return out;
	out.clear();
	for(size_t at = 0; at < text.size();)
	{
		const unsigned char lead = static_cast<unsigned char>(text[at]);
		const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
		std::u16string piece;
		if(length && at + length <= text.size() && Host::decodeText(Host::kTextEncodingUTF8, text.data() + at, length, piece))
		{
			out += piece;
			at += length;
		}
		else
		{
			out += u'\uFFFD';
			at++;
		}
	}
	return out;
}

int32 runAlert(int32 kind, const std::string& message, const std::string& firstButton,
               const std::string& secondButton, const std::string& thirdButton, bool* suppression)
{
	Alert::Configuration configuration;
	configuration.kind = kind;
	configuration.message = libraryAlertText(message);
	configuration.firstButton = libraryAlertText(firstButton);
	configuration.secondButton = libraryAlertText(secondButton);
	configuration.thirdButton = libraryAlertText(thirdButton);
	return answerFromService(Alert::fillAndRun(configuration, suppression));
}

std::string moveFailureAdvice(FailureCause cause, bool root)
{
	std::string text = "The containers that were not moved stay where they were.";
	switch(cause)
	{
		case FailureCause::kRights:
			text += root ? "\nMake sure that\n- all files permissions allow read and write access."
			             : "\nMake sure that\n- all files permissions allow read and write access: the administrator can "
			               "change the rights of a file or folder that you may not read or write.";
			break;
		case FailureCause::kReadOnly:
			text += root ? "\nMount the volume for writing." : "\nThe administrator can mount the volume for writing.";
			break;
		case FailureCause::kFull:
			text += "\nMake room on the destination's volume.";
			break;
		case FailureCause::kInTheWay:
			text += "\nMove the file in the way elsewhere.";
			break;
		// What another owns is that owner's (or root's) to move, and the rest names no cause
		// that anything here could change.
		case FailureCause::kOwner:
		case FailureCause::kNoTrash:
		case FailureCause::kOther:
			return text;
	}
	return text + "\nThen move the library again.";
}

} // namespace Quillmark::WQD
