/*
 * Keeps an archive entry's name together with its hash and turns the entry into a directory
 * record. Both setName overloads store the name as wide text and hash that form, and findChild
 * prepares its argument the same way, so equal names meet under equal hashes. A record is made of
 * flags, position, sizes and name, in that order.
 */
#include "archive/FResourceEntry.h"

#include "base/StringConvert.h"
#include "files/FStream.h"

#include <string>

namespace Quillmark {

SW_DEFINE_CLASS(FResourceEntry, FFileArchiveNode)

FResourceEntry::FResourceEntry(bool isFolder) : flags(isFolder ? kFolder : kFile), nameHash(hashName(nullptr, 0))
{
	name.assign(u"");
}

FResourceEntry::FResourceEntry(const FResourceEntry& other)
: FFileArchiveNode(other), flags(other.flags), offset(other.offset), storedSize(other.storedSize),
  uncompressedSize(other.uncompressedSize), nameHash(other.nameHash), name(other.name)
{
}

FResourceEntry::~FResourceEntry() = default;

// A null text gives an empty name. The hash is renewed with each change, as lookups go by it
// first.
void FResourceEntry::setName(const char16* text, int32 length)
{
	name.assign(text ? text : u"", length);
	name.toWideString();
	nameHash = hashName(name.text16(), name.length());
}

void FResourceEntry::setName(const String& text)
{
	name = text;
	name.toWideString();
	nameHash = hashName(name.text16(), name.length());
}

FResourceEntry* FResourceEntry::findChild(const String& childName) const
{
	String wide(childName);
	wide.toWideString();
	uint64 hash = hashName(wide.text16(), wide.length());
	return static_cast<FResourceEntry*>(FFileArchiveNode::findChild(wide, hash));
}

// The name is encoded before the first write, so a name that is too long or cannot be converted
// leaves the stream untouched. In version 3 an uncompressed "a.wav" takes 4 + 8 + 8 + 6 = 26
// bytes, a compressed one 34.
bool FResourceEntry::write(FStream& stream, int32 version) const
{
	int32 length = name.length();
	if(length > kMaxNameLength)
		return false;
	const char16* units = name.text16();
	bool ascii = true;
	for(int32 i = 0; i < length && ascii; i++)
		ascii = units[i] < 0x80;
	std::string bytes;
	if(ascii)
	{
		for(int32 i = 0; i < length; i++)
			bytes += static_cast<char>(units[i]);
	}
	else
	{
		// The UTF-8 byte order mark sets such a name apart from a plain ASCII one.
		bytes = "\xEF\xBB\xBF";
		std::string utf8;
		if(!StringConvert::toCodePage(units, length, kCP_UTF8, utf8))
			return false;
		bytes += utf8;
	}
	bytes += '\0';

	bool ok = stream.writeInt32(flags | kNameRule);
	if(version >= 3)
	{
		ok = ok && stream.writeInt64(offset) && stream.writeInt64(storedSize);
		if(flags & kCompressed)
			ok = ok && stream.writeInt64(uncompressedSize);
	}
	else
	{
		ok = ok && stream.writeInt32(static_cast<int32>(offset)) && stream.writeInt32(static_cast<int32>(storedSize));
		if(flags & kCompressed)
			ok = ok && stream.writeInt32(static_cast<int32>(uncompressedSize));
	}
	return ok && stream.writeRaw(bytes.data(), static_cast<int64>(bytes.size())) == static_cast<int64>(bytes.size());
}

void FResourceEntry::describe(String& out) const
{
	FFileArchiveNode::describe(out);
	out.append(", compressed = ").append((flags & kCompressed) ? "true" : "false");
}

} // namespace Quillmark
