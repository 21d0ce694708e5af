/*
 * Shows the modal alerts of the library operations and words the advice for failed moves. runAlert
 * turns the UTF-8 texts into UTF-16, runs the alert and passes its answer through
 * answerFromService, while moveFailureAdvice shows nothing and only builds text for a caller to
 * use.
 */
#include "library/LibraryAlerts.h"

#include "base/String.h"
#include "core/AlertDialog.h"
#include "library/ApplicationLog.h"
#include "platform/host/HostText.h"

namespace Quillmark::WQD {

std::u16string alertText(const std::string& text)
{
	return Host::decodeUtf8Lossy(text.data(), text.size());
}

int32 runAlert(int32 kind, const std::string& message, const std::string& firstButton,
               const std::string& secondButton, const std::string& thirdButton, bool* suppression)
{
	Alert::Configuration configuration;
	configuration.kind = kind;
	configuration.message = alertText(message);
	configuration.firstButton = alertText(firstButton);
	configuration.secondButton = alertText(secondButton);
	configuration.thirdButton = alertText(thirdButton);
	// An answer of 2 stays 2 and -1 becomes 0, so callers compare with button numbers and need no
	// separate error test.
	return answerFromService(Alert::fillAndRun(configuration, suppression));
}

std::string moveFailureAdvice(FailureCause cause, bool root)
{
	std::string text = "The containers that were not moved stay where they were.";
	// Causes that break get the closing request to move again, so kFull gives three lines: what
	// stays, make room, move again. There is no default, so an enumerator without a case would get
	// the first and last lines alone.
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
		// Replaces the opening sentence instead of adding to it, as unfinished moves may still
		// change where containers lie.
		case FailureCause::kUndecided:
			return "The containers that were not moved stay where they were; those whose moves the helper has not ended stay as "
			       "its moves leave them.\nOnce the helper answers again, move the library again: the run settles them.";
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
