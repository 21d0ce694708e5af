#include "library/VendorWebAddress.h"

#include "base/String.h"
#include "components/GHTMLBrowser.h"

#include <strings.h>

namespace Quillmark::WQD {

namespace {

bool acceptsUtf8(const std::string& text)
{
	String wide(text.c_str(), kCP_UTF8, int32(text.size()), false);
	return GHTMLBrowser::isValidURL(wide.text16());
}

} // namespace

GHTMLBrowser* getBrowser()
{
	return GHTMLBrowser::getShared(1);
}

void normalizeWebAddress(std::string& address)
{
	if(acceptsUtf8(address))
		return;
	// Whatever follows, a leading "http" counts as a scheme ("https:", and even "httpx").
	if(address.size() >= 4 && ::strncasecmp(address.c_str(), "http", 4) == 0)
		return;
	std::string prefixed = "http://" + address;
	if(acceptsUtf8(prefixed))
		address = prefixed;
}

bool hasValidUrl(const String& text)
{
	return GHTMLBrowser::isValidURL(text.text16());
}

void openUrl(const String& text)
{
	if(!hasValidUrl(text))
		return;
	if(GHTMLBrowser* browser = getBrowser())
		browser->openURL(text.text16());
}

} // namespace Quillmark::WQD
