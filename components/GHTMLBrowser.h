#pragma once
// The way out of the application towards the system: web addresses, mail links and local files
// open with the user's default programs ("xdg-open"), and texts can be tested for looking like
// a web or mail address. The process keeps one shared browser, `gBrowser`.

#include "base/CmObject.h"

#include <string>

namespace Quillmark {

class FNPath;

// Takes URLs before the browser opens them.
class IURLHandler
{
public:
	virtual ~IURLHandler() = default;
	// True when it has handled the URL; the browser then does nothing more.
	virtual bool handleURL(const char16* url) = 0;
};

class GHTMLBrowser : public CmObject
{
public:
	SW_OBJECT_CLASS(GHTMLBrowser, CmObject)
	SW_CLASS_RECORD

	// The argument is the caller's kind of browser; every kind behaves alike here.
	explicit GHTMLBrowser(int32 kind = 0);
	GHTMLBrowser(const GHTMLBrowser& other);
	// Takes the messages still queued for it along.
	~GHTMLBrowser() override;

	CmObject* clone() const override { return new GHTMLBrowser(*this); }

	// Offers the text to the URL handler first; otherwise hands it to the desktop's opener,
	// without a shell and without waiting for it, when it is a URL (a scheme that begins with a
	// letter, then ":", no blanks or control characters). Always true.
	bool openURL(const char16* text);
	// Opens "mailto:" (unless the address holds it already), the address and, when given,
	// "?subject=..." and "body=..." joined by "&", unescaped. Always true.
	bool mailTo(const char16* address, const char16* subject = nullptr, const char16* body = nullptr);
	// Opens the file's URL (offered to the URL handler first), with "#" and the anchor when one
	// is given. A missing file shows the file-not-found alert and answers false.
	bool openFile(const FNPath& path, const char16* anchor = nullptr);

	// A scheme before the first ":", a "/" somewhere, and after two characters past the first
	// "/" a rest whose part after its last "." is not empty. Nothing else is checked.
	static bool isValidURL(const char16* text);
	// A local part before the first "@" and a domain whose part after its last "." is not empty.
	static bool isValidMailAddress(const char16* text);

	// Queue "openURL" or "mailTo" with the attribute "address" for the receiver.
	static void postOpenURL(FUnknown* receiver, const char16* address);
	static void postMailTo(FUnknown* receiver, const char16* address);

	// "openURL" and "mailTo" open their "address" (when it is not empty) and answer 1; other
	// messages answer 0.
	int32 notify(FMessage* message) override;

	// Not owned; null clears it.
	void setURLHandler(IURLHandler* handler) { urlHandler = handler; }
	IURLHandler* getURLHandler() const { return urlHandler; }

	// The shared browser: made with the kind on first use, destroyed with the process's
	// singletons, which also clear `gBrowser`. Main thread only.
	static GHTMLBrowser* getShared(int32 kind);

	// The text opened for a URL that is handed to the desktop; empty when it is not a URL.
	static std::string launchableURL(const char16* text);

private:
	static bool launch(const std::string& url);

	IURLHandler* urlHandler = nullptr;
};

// The shared browser; null until someone made it and after the process's end.
extern GHTMLBrowser* gBrowser;

} // namespace Quillmark
