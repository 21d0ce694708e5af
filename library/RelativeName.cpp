#include "library/RelativeName.h"

namespace Quillmark {

namespace {

std::string nameUtf8(const ConstString& text)
{
	String copy(text);
	if(!copy.toMultiByte(kCP_UTF8) || copy.isWideString())
		return std::string(1, '\0'); // a text that cannot be had in UTF-8 never passes
	return copy.text8() ? std::string(copy.text8(), static_cast<size_t>(copy.length())) : std::string();
}

bool isControlAt(std::string_view bytes, size_t at)
{
	auto byte = static_cast<uint8>(bytes[at]);
	if(byte < 0x20 || byte == 0x7F)
		return true;
	// U+0080 to U+009F, the C1 controls: C2 80 to C2 9F.
	return byte == 0xC2 && at + 1 < bytes.size() && static_cast<uint8>(bytes[at + 1]) >= 0x80 &&
	       static_cast<uint8>(bytes[at + 1]) <= 0x9F;
}

} // namespace

bool RelativeName::isSafeComponent(std::string_view name)
{
	if(name.empty() || name == "." || name == ".." || name.size() > kMaxComponentBytes)
		return false;
	for(size_t i = 0; i < name.size(); i++)
		if(name[i] == '/' || isControlAt(name, i))
			return false;
	return true;
}

bool RelativeName::isSafe(std::string_view name)
{
	if(name.empty() || name.size() > kMaxBytes || name.front() == '/')
		return false;
	size_t start = 0;
	for(;;)
	{
		size_t slash = name.find('/', start);
		std::string_view component = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
		if(!isSafeComponent(component))
			return false;
		if(slash == std::string_view::npos)
			return true;
		start = slash + 1;
	}
}

bool RelativeName::isSafe(const ConstString& text)
{
	return isSafe(std::string_view(nameUtf8(text)));
}

bool RelativeName::isSafeComponent(const ConstString& text)
{
	return isSafeComponent(std::string_view(nameUtf8(text)));
}

} // namespace Quillmark
