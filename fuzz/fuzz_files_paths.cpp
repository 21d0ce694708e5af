// Path and URL texts and stored native paths from outside: parsing, composing, escaping and
// reading a stored path must neither crash nor read out of bounds.

#include "archive/FNewArchive.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"
#include "files/FUrl.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;

// The first input byte picks one of four scenarios, and the remaining bytes become its text,
// stream or record. Two scenarios parse text as a URL or a native path and then edit it, while the
// other two read stored forms through an archive. Results are discarded, since only a crash or a
// sanitizer report counts as failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	uint8_t mode = data[0];
	const uint8_t* rest = data + 1;
	size_t restSize = size - 1;
	std::string bytes(reinterpret_cast<const char*>(rest), restSize);
	std::u16string units;
	// Low byte first: 41 00 becomes u'A'. An odd last byte is dropped.
	for(size_t i = 0; i + 1 < restSize; i += 2)
		units += char16(rest[i] | (rest[i + 1] << 8));

	switch(mode % 4)
	{
		case 0:
		{
			FUrl url(units.c_str());
			String text;
			url.getText(text);
			url.descend(u"x y", FPath::kFile);
			url.ascend();
			String escaped(units.c_str());
			FUrl::encodeEscapes(escaped);
			FUrl::decodeEscapes(escaped);
			String decoded(units.c_str());
			// Decoding the raw units reaches malformed escapes that the encoder's own output would
			// not contain.
			FUrl::decodeEscapes(decoded);
			break;
		}
		case 1:
		{
			// No length is passed, so text after an embedded zero byte goes unseen.
			FNPath path(bytes.c_str());
			char8 buffer[FNPath::kPosixBufferSize];
			path.getPosixPath(buffer);
			path.ascend();
			path.descend(u"n", FPath::kFile);
			path.getPosixPath(buffer);
			char16 wide[IPath::kPathBufferSize];
			path.asIPath()->getPath(wide);
			path.asIPath()->getName(wide);
			path.asIPath()->getFolder(wide);
			path.asIPath()->getExtension(wide, true);
			break;
		}
		case 2:
		{
			FMemoryStream stream(const_cast<uint8_t*>(rest), int64(restSize));
			FNewArchive archive(&stream, false);
			FNPath path;
			path.read(archive);
			char8 buffer[FNPath::kPosixBufferSize];
			path.getPosixPath(buffer);
			break;
		}
		default:
		{
			FMemoryStream stream(const_cast<uint8_t*>(rest), int64(restSize));
			FNewArchive archive(&stream, false);
			FUrl url;
			url.read(archive);
			String text;
			url.getText(text);
			FileTypeRecord record;
			// Zero filling keeps the record's tail defined when the input is shorter than it.
			std::vector<uint8_t> raw(sizeof(record), 0);
			for(size_t i = 0; i < raw.size() && i < restSize; i++)
				raw[i] = rest[i];
			std::memcpy(&record, raw.data(), sizeof(record));
			FFileType type(record);
			break;
		}
	}
	return 0;
}
