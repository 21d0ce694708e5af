#pragma once
// What a support request needs, gathered in one text the user can copy: the installed content,
// the content that is missing, and the application's and the helper's logs.

#include <string>

namespace Quillmark {

class WQDState;

namespace WQD {

// The three sections, each under its header: installed content (JSON), missing content
// (JSON) and the log files.
std::string buildSupportText(const WQDState& model);

// Shows the support text in the "System Information" dialog, whose Cancel button copies it:
// every end but OK puts exactly the built text on the clipboard (edits made in the dialog are
// not taken over); OK leaves the clipboard alone.
void showSupportInformation(const WQDState& model);

} // namespace WQD
} // namespace Quillmark
