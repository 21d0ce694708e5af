// Feeds outside text (a container's "Website") to the web-address repair, the URL test and the
// check before the desktop's opener; nothing is opened. The repair either keeps the address or
// puts "http://" in front of it, and then only to make a valid URL; whatever passes the opener
// check begins with a letter, has a scheme and holds no blank or control byte.
#include "base/String.h"
#include "components/GHTMLBrowser.h"
#include "library/VendorWebAddress.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quillmark;

namespace {

void checkLaunchable(const char16* text)
{
	std::string url = GHTMLBrowser::launchableURL(text);
	if(url.empty())
		return;
	unsigned char first = static_cast<unsigned char>(url[0]);
	if(!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) || url.find(':') == std::string::npos)
		std::abort();
	for(char c : url)
		if(static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
			std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string address(reinterpret_cast<const char*>(data), size);
	std::string repaired = address;
	WQD::normalizeWebAddress(repaired);
	if(repaired != address)
	{
		if(repaired != "http://" + address)
			std::abort();
		if(!WQD::hasValidUrl(String(repaired.c_str(), kCP_UTF8, int32(repaired.size()), false)))
			std::abort();
	}

	String text(address.c_str(), kCP_UTF8, int32(address.size()), false);
	GHTMLBrowser::isValidURL(text.text16());
	checkLaunchable(text.text16());

	// The same bytes taken as UTF-16 units, unpaired surrogates included.
	std::u16string units(size / 2, u'\0');
	for(size_t i = 0; i < units.size(); i++)
		units[i] = char16(data[2 * i] | (data[2 * i + 1] << 8));
	GHTMLBrowser::isValidURL(units.c_str());
	GHTMLBrowser::isValidMailAddress(units.c_str());
	checkLaunchable(units.c_str());
	return 0;
}
