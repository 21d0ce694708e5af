/*
 * Encodes and decodes the byte formats used for data transfer: URI lists of local files, a private
 * format that names objects of this process, and a check for UTF-8 text. The private format is a
 * process token, a serial and an object count joined by colons; the reader accepts it only with
 * this process's own token, so data written by another process is turned down. Incoming bytes are
 * read with an explicit length and need no terminator.
 */
#include "platform/gtk3/Gtk3TransferData.h"

#include <glib.h>

#include <cstdio>
#include <cstring>

namespace Quillmark::UI::Platform::Gtk3 {

const char* const kTargetUtf8String = "UTF8_STRING";
const char* const kTargetPlainText = "text/plain;charset=utf-8";
const char* const kTargetRtf = "text/rtf";
const char* const kTargetUriList = "text/uri-list";
const char* const kTargetPng = "image/png";

namespace Gtk3TransferDataDetail {

int hexValue(char c)
{
	if(c >= '0' && c <= '9')
		return c - '0';
	if(c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if(c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
	return g_ascii_strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The path of one line, or empty when it is not a usable local file URI.
std::string pathOfUri(const std::string& uri)
{
	if(!startsWithNoCase(uri, "file:"))
		return {};
	size_t at = 5;
	if(uri.compare(at, 2, "//") == 0)
	{
		at += 2;
		const size_t slash = uri.find('/', at);
		if(slash == std::string::npos)
			return {};
		const std::string host = uri.substr(at, slash - at);
		if(!host.empty() && g_ascii_strcasecmp(host.c_str(), "localhost") != 0)
			return {};
		at = slash;
	}
	if(at >= uri.size() || uri[at] != '/')
		return {};
	std::string path;
	path.reserve(uri.size() - at);
	for(; at < uri.size(); ++at)
	{
		char c = uri[at];
		if(c == '%')
		{
			// Both hex digits must lie within the text. An escape such as %20 becomes the byte 32,
			// a space.
			if(at + 2 >= uri.size())
				return {};
			const int high = hexValue(uri[at + 1]), low = hexValue(uri[at + 2]);
			if(high < 0 || low < 0)
				return {};
			c = char(high * 16 + low);
			// A zero byte would cut the path short wherever it is used as a C string.
			if(c == '\0')
				return {};
			at += 2;
		}
		else if(c == '?' || c == '#')
			break;
		path += c;
	}
	return path;
}

} // namespace Gtk3TransferDataDetail

using namespace Gtk3TransferDataDetail;

const char* privateTargetName()
{
	// The buffer's own address becomes part of the name, which is built on the first call and
	// stays the same for the life of the process.
	static char name[64] = {};
	if(!name[0])
		std::snprintf(name, sizeof(name), "com.quillmark.pasteboardtype.%p", static_cast<void*>(name));
	return name;
}

std::vector<std::string> parseUriList(const char* bytes, size_t count)
{
	std::vector<std::string> paths;
	if(!bytes)
		return paths;
	size_t entries = 0;
	size_t start = 0;
	while(start < count && entries < kMaxUriListEntries)
	{
		const void* newline = std::memchr(bytes + start, '\n', count - start);
		const size_t end = newline ? size_t(static_cast<const char*>(newline) - bytes) : count;
		size_t length = end - start;
		// Lines should end in CR LF, but a bare LF is accepted too.
		if(length && bytes[start + length - 1] == '\r')
			length--;
		// A 0 byte ends the text, as senders that terminate their data do.
		if(const void* zero = std::memchr(bytes + start, '\0', length))
			length = size_t(static_cast<const char*>(zero) - (bytes + start));
		if(length && bytes[start] != '#')
		{
			// Unusable and overlong lines count as well, so the limit bounds the work and not just
			// the number of paths returned. Blank lines and # comments are not counted.
			entries++;
			if(length <= kMaxUriLength)
			{
				std::string path = pathOfUri(std::string(bytes + start, length));
				if(!path.empty())
					paths.push_back(std::move(path));
			}
		}
		if(!newline)
			break;
		start = end + 1;
	}
	return paths;
}

std::string makeUriList(const std::vector<std::string>& paths)
{
	static const char* const digits = "0123456789ABCDEF";
	std::string list;
	for(const std::string& path : paths)
	{
		// Only absolute paths can be written as file URIs; others are left out, so the list may
		// hold fewer entries than were passed.
		if(path.empty() || path[0] != '/')
			continue;
		list += "file://";
		for(unsigned char c : path)
		{
			if(g_ascii_isalnum(c) || std::strchr("/-._~!$&'()*+,;=:@", c))
				list += char(c);
			else
			{
				list += '%';
				list += digits[c >> 4];
				list += digits[c & 15];
			}
		}
		list += "\r\n";
	}
	return list;
}

const std::string& processToken()
{
	// Created once on first use; writer and reader must see the same token, or the process would
	// not recognise its own data.
	static const std::string token = [] {
		// GLib seeds its generator from the system's random source.
		char text[33] = {};
		std::snprintf(text, sizeof(text), "%08x%08x%08x%08x", g_random_int(), g_random_int(), g_random_int(),
		              g_random_int());
		return std::string(text);
	}();
	return token;
}

std::string makePrivateData(uint64 serial, uint32 count)
{
	std::string data = processToken() + ":" + std::to_string(serial) + ":" + std::to_string(count);
	return data;
}

bool parsePrivateData(const char* bytes, size_t count, PrivateObjects& objects)
{
	objects = PrivateObjects();
	const std::string& token = processToken();
	// The shortest valid tail is four bytes, a colon and one digit twice. The length is checked
	// before the comparison, which reads the whole token.
	if(!bytes || count < token.size() + 4 || count > 64 || std::memcmp(bytes, token.data(), token.size()) != 0 ||
	   bytes[token.size()] != ':')
		return false;
	std::string rest(bytes + token.size() + 1, count - token.size() - 1);
	const size_t colon = rest.find(':');
	if(colon == std::string::npos || colon == 0 || colon + 1 >= rest.size())
		return false;
	uint64 serial = 0, objectCount = 0;
	for(size_t i = 0; i < rest.size(); ++i)
	{
		if(i == colon)
			continue;
		const char c = rest[i];
		// This also rejects a second colon in the tail, since only the first one is skipped.
		if(c < '0' || c > '9')
			return false;
		uint64& value = i < colon ? serial : objectCount;
		// Stops before value * 10 + 9 could exceed 64 bits and wrap to a wrong number.
		if(value > (UINT64_MAX - 9) / 10)
			return false;
		value = value * 10 + uint64(c - '0');
	}
	// No data source offers more objects than this; a larger count is not ours.
	if(objectCount > 1000000)
		return false;
	objects.serial = serial;
	// The count stands for the indices from 0 up: a tail of 7:3 gives serial 7 and indices 0, 1
	// and 2.
	for(uint32 i = 0; i < uint32(objectCount); ++i)
		objects.indices.push_back(i);
	return true;
}

bool isUtf8Text(const char* bytes, size_t count)
{
	if(!bytes)
		return false;
	// Senders that end their text with a 0 byte send text all the same.
	while(count && bytes[count - 1] == '\0')
		count--;
	// With an explicit length GLib rejects zero bytes inside the text, so only trailing ones are
	// tolerated. Empty text counts as valid.
	return g_utf8_validate(bytes, gssize(count), nullptr);
}

} // namespace Quillmark::UI::Platform::Gtk3
