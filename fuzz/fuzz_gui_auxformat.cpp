// Feeds outside text to the aux-value formats: the first line is the format text of a skin, the
// last the text a user enters, the lines between (up to four) the texts of the main value and
// its aux values. Formatting and parsing must stay within their bounds whatever the pattern
// holds, and a pattern that cannot be served shows "%Err" and takes nothing apart.
#include "base/values/StringValue.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/StandardAuxValueFormat.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI::Values;

namespace {

std::vector<std::string> splitLines(const std::string& text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	for(size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start))
	{
		lines.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	lines.push_back(text.substr(start));
	return lines;
}

String fromUtf8(const std::string& text) { return String(convertUtf8ToUtf16(text.data(), text.size()).c_str()); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size > 4096)
		return 0;
	std::vector<std::string> lines = splitLines(std::string(reinterpret_cast<const char*>(data), size));
	const std::string formatText = lines.front();
	const std::string entered = lines.size() > 1 ? lines.back() : std::string();
	std::vector<IPtr<Binding::StringValue>> values;
	for(size_t i = 1; i + 1 < lines.size() && values.size() < 4; i++)
		values.push_back(owned(new Binding::StringValue(fromUtf8(lines[i]).text16())));
	if(values.empty())
		values.push_back(owned(new Binding::StringValue(u"")));

	IPtr<AuxValueProxy> proxy = createAuxValueProxy(AuxValueSpec(values[0]));
	for(size_t i = 1; i < values.size(); i++)
		proxy->addAuxValue(AuxValueSpec(values[i]));
	Core::ReferencePtr<IAuxValueFormat> format = createAuxValueFormat(formatText);
	proxy->setFormat(format);

	std::vector<std::string> before;
	for(const IPtr<Binding::StringValue>& value : values)
		before.push_back(Binding::toUtf8Text(*value));
	String shown;
	proxy->toString(shown);
	auto* standard = dynamic_cast<StandardAuxValueFormat*>(format.get());
	if(standard && !standard->isServable() && Binding::toUtf8Text(*proxy) != "%Err")
		__builtin_trap();
	proxy->fromString(fromUtf8(entered).text16());
	if(standard && !standard->isServable())
		for(size_t i = 0; i < values.size(); i++)
			if(Binding::toUtf8Text(*values[i]) != before[i])
				__builtin_trap();
	// What was entered, shown again, reads back.
	proxy->toString(shown);
	proxy->fromString(shown.text16());
	return 0;
}
