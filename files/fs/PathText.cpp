/*
 * Splits and joins path texts purely as text, without touching the disk or resolving "." and "..".
 */
#include "files/fs/PathText.h"

namespace Quillmark::FS {

namespace {

bool isAsciiLetter(char8 c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool isAbsolutePath(Core::StringView path)
{
	std::string_view text = path.view();
	if(text.empty())
		return false;
	if(text[0] == '/')
		return true;
	// "C:" and "C:/a" are absolute, "C:a" is not.
	return text.size() >= 2 && isAsciiLetter(text[0]) && text[1] == ':' && (text.size() == 2 || text[2] == '/');
}

Core::String joinPath(Core::StringView folder, Core::StringView relative)
{
	Core::String result(folder.view());
	std::string_view rest = relative.view();
	if(rest.empty())
		return result;
	// "a/" with "//b" gives "a/b". An empty folder takes the other branch, so "b" becomes "/b".
	if(!result.empty() && result.back() == '/')
	{
		size_t first = rest.find_first_not_of('/');
		rest = first == std::string_view::npos ? std::string_view() : rest.substr(first);
	}
	else if(rest.front() != '/')
		result += '/';
	result.append(rest);
	return result;
}

Core::String pathFileName(Core::StringView path)
{
	std::string_view text = path.view();
	size_t slash = text.rfind('/');
	if(slash == std::string_view::npos)
		return Core::String(text);
	return Core::String(text.substr(slash + 1));
}

Core::String pathStem(Core::StringView path)
{
	Core::String name = pathFileName(path);
	if(name == "." || name == "..")
		return name;
	size_t dot = name.rfind('.');
	if(dot == Core::String::npos)
		return name;
	// Only the last extension goes: "a.tar.gz" gives "a.tar", and ".profile" gives an empty text.
	return name.substr(0, dot);
}

} // namespace Quillmark::FS
