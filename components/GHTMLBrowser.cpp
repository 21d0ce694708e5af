#include "components/GHTMLBrowser.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/ToUtf8String.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "core/AlertDialog.h"
#include "core/SingletonList.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "platform/host/HostWorkspace.h"

#include <string_view>

namespace Quillmark {

SW_DEFINE_CLASS(GHTMLBrowser, CmObject)

GHTMLBrowser* gBrowser = nullptr;

namespace {

using Text16 = std::u16string_view;

Text16 viewOf(const char16* text)
{
	return text ? Text16(text) : Text16();
}

const TranslatedString& fileNotFoundText()
{
	static const FString context = makeTranslationContext(__FILE__);
	static const TranslatedString text(u"The file %s could not be found. You may want to check your installation...",
	                                   context.text8());
	return text;
}

// Ends the shared browser with the process's singletons.
class SharedBrowserEnd : public Core::ISingleton
{
public:
	bool terminate() override { return true; }
	~SharedBrowserEnd() override
	{
		GHTMLBrowser* browser = gBrowser;
		gBrowser = nullptr;
		if(browser)
			browser->release();
	}
};

bool isSchemeCharacter(unsigned char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The bytes an anchor keeps in a URL's fragment; everything else is escaped.
bool isFragmentCharacter(unsigned char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
	       std::string_view("-._~!$&'()*+,;=:@/?").find(char(c)) != std::string_view::npos;
}

} // namespace

GHTMLBrowser::GHTMLBrowser(int32 kind)
{
	(void)kind;
}

GHTMLBrowser::GHTMLBrowser(const GHTMLBrowser& other) : CmObject(other), urlHandler(other.urlHandler)
{
}

GHTMLBrowser::~GHTMLBrowser()
{
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<FUnknown*>(this), static_cast<FMessage*>(nullptr));
}

std::string GHTMLBrowser::launchableURL(const char16* text)
{
	Text16 view = viewOf(text);
	if(view.empty())
		return std::string();
	// What the system's URL parser would refuse is not handed over: the opener must never
	// take the text for an option or for something other than a URL.
	std::string url = utf16ToUtf8(view.data(), view.size());
	if(url.empty())
		return std::string();
	unsigned char first = static_cast<unsigned char>(url[0]);
	if(!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
		return std::string();
	size_t colon = url.find(':');
	if(colon == std::string::npos)
		return std::string();
	for(size_t i = 1; i < colon; i++)
		if(!isSchemeCharacter(static_cast<unsigned char>(url[i])))
			return std::string();
	for(char c : url)
	{
		unsigned char byte = static_cast<unsigned char>(c);
		if(byte <= 0x20 || byte == 0x7F)
			return std::string();
	}
	return url;
}

bool GHTMLBrowser::launch(const std::string& url)
{
	if(url.empty())
		return false;
	// An argument vector, never a shell; the opener is not waited for on the main thread.
	return Host::runProgram("xdg-open", {url}, false) == 0;
}

bool GHTMLBrowser::openURL(const char16* text)
{
	if(urlHandler && urlHandler->handleURL(text))
		return true;
	launch(launchableURL(text));
	return true;
}

bool GHTMLBrowser::mailTo(const char16* address, const char16* subject, const char16* body)
{
	Text16 to = viewOf(address);
	Text16 subjectText = viewOf(subject);
	Text16 bodyText = viewOf(body);
	std::u16string url;
	if(to.find(u"mailto:") == Text16::npos)
		url = u"mailto:";
	if(!to.empty())
	{
		url += to;
		if(!subjectText.empty() || !bodyText.empty())
			url += u"?";
		if(!subjectText.empty())
		{
			url += u"subject=";
			url += subjectText;
			if(!bodyText.empty())
			{
				url += u"&body=";
				url += bodyText;
			}
		}
		else if(!bodyText.empty())
		{
			url += u"body=";
			url += bodyText;
		}
	}
	openURL(url.c_str());
	return true;
}

bool GHTMLBrowser::openFile(const FNPath& path, const char16* anchor)
{
	FNPath probe(path);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!fileSystem || !fileSystem->fileExists(&probe))
	{
		std::u16string message(fileNotFoundText().text());
		std::string posix = path.getPosixText();
		String posixText(posix.c_str(), kCP_UTF8, -1, true);
		size_t at = message.find(u"%s");
		if(at != std::u16string::npos)
			message.replace(at, 2, posixText.text16() ? posixText.text16() : u"");
		Alert::showError(message.c_str());
		return false;
	}
	std::string url = path.createFileUrl();
	Text16 anchorText = viewOf(anchor);
	if(!anchorText.empty())
	{
		static const char kHex[] = "0123456789ABCDEF";
		url += '#';
		for(char c : utf16ToUtf8(anchorText.data(), anchorText.size()))
		{
			unsigned char byte = static_cast<unsigned char>(c);
			if(isFragmentCharacter(byte))
				url += c;
			else
			{
				url += '%';
				url += kHex[byte >> 4];
				url += kHex[byte & 0x0F];
			}
		}
	}
	std::u16string wide;
	{
		String converted(url.c_str(), kCP_UTF8, -1, true);
		if(converted.text16())
			wide = converted.text16();
	}
	// Through the URL handler like every other URL.
	openURL(wide.c_str());
	return true;
}

bool GHTMLBrowser::isValidURL(const char16* text)
{
	Text16 view = viewOf(text);
	if(view.empty())
		return false;
	size_t colon = view.find(u':');
	if(colon == Text16::npos)
		return false;
	Text16 scheme = view.substr(0, colon);
	size_t slash = view.find(u'/');
	if(slash == Text16::npos)
		return false;
	Text16 rest = slash + 2 < view.size() ? view.substr(slash + 2) : Text16();
	size_t dot = rest.rfind(u'.');
	Text16 top = dot == Text16::npos ? rest : rest.substr(dot + 1);
	return !scheme.empty() && !rest.empty() && !top.empty();
}

bool GHTMLBrowser::isValidMailAddress(const char16* text)
{
	Text16 view = viewOf(text);
	size_t at = view.find(u'@');
	if(view.empty() || at == Text16::npos)
		return false;
	Text16 local = view.substr(0, at);
	Text16 domain = view.substr(at + 1);
	size_t dot = domain.rfind(u'.');
	Text16 top = dot == Text16::npos ? domain : domain.substr(dot + 1);
	return !local.empty() && !domain.empty() && !top.empty();
}

namespace {

void postAddress(FUnknown* receiver, const char8* name, const char16* address)
{
	FMessenger* messenger = FMessenger::instance();
	if(!messenger)
		return;
	FMessage* message = new FMessage(name);
	message->setString16("address", address ? address : u"");
	messenger->postMessage(receiver, message, false, 0);
}

} // namespace

void GHTMLBrowser::postOpenURL(FUnknown* receiver, const char16* address)
{
	postAddress(receiver, "openURL", address);
}

void GHTMLBrowser::postMailTo(FUnknown* receiver, const char16* address)
{
	postAddress(receiver, "mailTo", address);
}

int32 GHTMLBrowser::notify(FMessage* message)
{
	if(!message)
		return 0;
	bool open = message->nameEquals("openURL");
	if(!open && !message->nameEquals("mailTo"))
		return 0;
	std::u16string address;
	if(const char16* text = message->getString16("address"))
		address = text;
	if(!address.empty())
	{
		if(open)
			openURL(address.c_str());
		else
			mailTo(address.c_str());
	}
	return 1;
}

GHTMLBrowser* GHTMLBrowser::getShared(int32 kind)
{
	if(gBrowser)
		return gBrowser;
	gBrowser = new GHTMLBrowser(kind);
	Core::registerSingleton(std::make_unique<SharedBrowserEnd>());
	return gBrowser;
}

} // namespace Quillmark
