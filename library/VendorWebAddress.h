#pragma once
// The vendor web address of a library row: the shared browser, the repair of addresses written
// without a scheme, the validity test and the opening. Main thread only.

#include <string>

namespace Quillmark {

class GHTMLBrowser;
class String;

namespace WQD {

// The process's one browser, made on first use and ended with the process's singletons.
GHTMLBrowser* getBrowser();

// Puts "http://" in front of a UTF-8 address that the browser does not take as a URL, does not
// begin with "http" in any case, and becomes a URL that way; otherwise leaves it alone.
void normalizeWebAddress(std::string& address);

// Whether the browser takes the text as a URL.
bool hasValidUrl(const String& text);

// Opens the text in the system browser when it is a valid URL; otherwise does nothing.
void openUrl(const String& text);

} // namespace WQD
} // namespace Quillmark
