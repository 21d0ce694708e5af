/*
 * Carries what a path dialog remembers from one run to the next through the defaults pool.
 * loadRemembered picks the start path and decodes the stored text into the read buffer of a
 * settings stream; the platform reads those bytes and writes new ones into a separate buffer;
 * storeRemembered encodes that second buffer and saves it with the folder. What was read is
 * therefore not stored again unless the platform writes it.
 */
#include "gui/preferences/PathBrowserPlatformSettings.h"

#include "components/FDefaultPool.h"
#include "files/FNPath.h"

#include <cstring>
#include <limits>

namespace Quillmark::PathBrowser {

namespace PathBrowserSettingsDetail {

const char8 kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char8* const kDefaultGroup = "Default Paths";
const char8* const kGlobalEntry = "Global Default";
const char8* const kSettingsSuffix = "_PlatformSettings";

int32 sextet(char8 c)
{
	if(c >= 'A' && c <= 'Z')
		return c - 'A';
	if(c >= 'a' && c <= 'z')
		return c - 'a' + 26;
	if(c >= '0' && c <= '9')
		return c - '0' + 52;
	if(c == '+')
		return 62;
	if(c == '/')
		return 63;
	return -1;
}

const char8* groupName(const std::string& group)
{
	return group.empty() ? kDefaultGroup : group.c_str();
}

// The full text is the fallback for a path that has no platform spelling.
String fullText(const FNPath& path)
{
	String text;
	if(!path.getPlatformPath(text))
		text = path.getFullText();
	return text;
}

} // namespace PathBrowserSettingsDetail

std::vector<uint8> decodeBase64(std::string_view text)
{
	std::vector<uint8> bytes;
	if(text.size() % 4 != 0)
		return bytes;
	bytes.reserve(text.size() / 4 * 3);
	// Each character adds six bits, and a byte leaves as soon as eight are there. For "TWFu", T
	// and W (19 and 22) make 12 bits: the top eight are 77 and four stay; F completes 97 and u
	// completes 110. Older bits may run off the top, since only the lowest bitCount still matter.
	uint32 bits = 0;
	int32 bitCount = 0;
	for(char8 c : text)
	{
		// The end of the data: padding, or a character no encoder writes. Only the bytes
		// decoded so far are kept.
		const int32 value = PathBrowserSettingsDetail::sextet(c);
		if(value < 0)
			break;
		bits = (bits << 6) | uint32(value);
		bitCount += 6;
		if(bitCount >= 8)
		{
			bitCount -= 8;
			bytes.push_back(uint8((bits >> bitCount) & 0xFF));
		}
	}
	return bytes;
}

std::string encodeBase64(const uint8* bytes, size_t count)
{
	using PathBrowserSettingsDetail::kAlphabet;
	// Rounds up to whole groups: 1 to 3 bytes give 4 characters, 4 bytes give 8, none gives an
	// empty text. Because the text starts as all "=", the loop writes only characters that carry
	// data and the rest is already padding.
	std::string text((count + 2) / 3 * 4, '=');
	size_t out = 0;
	for(size_t index = 0; index < count; index += 3)
	{
		const size_t left = count - index;
		uint32 group = uint32(bytes[index]) << 16;
		if(left > 1)
			group |= uint32(bytes[index + 1]) << 8;
		if(left > 2)
			group |= uint32(bytes[index + 2]);
		text[out] = kAlphabet[(group >> 18) & 63];
		text[out + 1] = kAlphabet[(group >> 12) & 63];
		if(left > 1)
			text[out + 2] = kAlphabet[(group >> 6) & 63];
		if(left > 2)
			text[out + 3] = kAlphabet[group & 63];
		out += 4;
	}
	return text;
}

// ---- the stream ----

PathBrowserPlatformSettings::PathBrowserPlatformSettings(std::string_view base64)
{
	if(base64.size() <= kMaxStoredText)
		readBuffer = decodeBase64(base64);
}

tresult PathBrowserPlatformSettings::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultNoInterface;
	if(iid == IBStream::iid || iid == FUnknown::iid)
	{
		addRef();
		*obj = static_cast<IBStream*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 PathBrowserPlatformSettings::release()
{
	const int32 now = --count;
	if(now == 0)
		delete this;
	return uint32(now);
}

tresult PathBrowserPlatformSettings::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
	// readPosition never passes the size, so this cannot wrap. A short rest still succeeds: asked
	// for 10 bytes with 3 left, the call copies 3 and returns 0; the next returns 1 and leaves
	// numBytesRead untouched.
	const size_t left = readBuffer.size() - readPosition;
	if(numBytes <= 0 || left == 0 || !buffer)
		return 1;
	const size_t copied = std::min(size_t(numBytes), left);
	std::memcpy(buffer, readBuffer.data() + readPosition, copied);
	readPosition += copied;
	if(numBytesRead)
		*numBytesRead = int32(copied);
	return 0;
}

tresult PathBrowserPlatformSettings::write(const void* buffer, int32 numBytes, int32* numBytesWritten)
{
	if(numBytes < 0 || (numBytes > 0 && !buffer))
		return 2;
	const size_t needed = writeBuffer.size() + size_t(numBytes);
	if(needed > size_t(std::numeric_limits<int32>::max()))
		return 1;
	if(needed > writeBuffer.capacity())
	{
		// At least doubling keeps many small writes cheap: three writes of 3 bytes ask for room
		// for 4, 8 and 16. A large write asks for just what it needs.
		size_t grown = writeBuffer.capacity() ? writeBuffer.capacity() * 2 : 4;
		writeBuffer.reserve(std::max(grown, needed));
	}
	const auto* bytes = static_cast<const uint8*>(buffer);
	writeBuffer.insert(writeBuffer.end(), bytes, bytes + numBytes);
	if(numBytesWritten)
		*numBytesWritten = numBytes;
	return 0;
}

// ---- remembered folders ----

RememberedState loadRemembered(FDefaultPool& pool, const std::string& group, const std::string& key,
                               const FNPath* startPath, const std::u16string& fileName)
{
	using namespace PathBrowserSettingsDetail;
	RememberedState state;
	// Copied because descend below changes it. A given path wins over the remembered folders even
	// when empty, as only null counts as none.
	if(startPath)
		state.startPath = new FNPath(*startPath);
	if(!key.empty())
		if(FDefaults* defaults = pool.getDefaults(groupName(group), 0, true))
		{
			const char16* folder = defaults->getString16(key.c_str());
			if(!state.startPath && folder && *folder)
				state.startPath = new FNPath(folder, FPath::kFolder);
			if(const char8* stored = defaults->getString8((key + kSettingsSuffix).c_str()))
				state.settings = new PathBrowserPlatformSettings(stored);
		}
	if(!state.startPath)
		if(FDefaults* global = pool.getDefaults(kDefaultGroup, 0, true))
			if(const char16* folder = global->getString16(kGlobalEntry); folder && *folder)
				state.startPath = new FNPath(folder, FPath::kFolder);
	if(!fileName.empty())
	{
		if(state.startPath)
			state.startPath->descend(fileName.c_str(), FPath::kFile);
		else
			state.startPath = new FNPath(fileName.c_str(), FPath::kFile);
	}
	// The caller gets a stream in either case, so the writes of a first run can be stored too.
	if(!state.settings)
		state.settings = new PathBrowserPlatformSettings;
	return state;
}

void storeRemembered(FDefaultPool& pool, const std::string& group, const std::string& key, const FNPath& firstPath,
                     const PathBrowserPlatformSettings& settings)
{
	using namespace PathBrowserSettingsDetail;
	FNPath folder(firstPath);
	folder.ascend();
	String text = fullText(folder);
	// Without a key only the global folder is kept. With one, both entries are replaced on each
	// call, so earlier platform settings last only if the platform writes them again.
	if(!key.empty())
		if(FDefaults* defaults = pool.getDefaults(groupName(group), 0, true))
		{
			defaults->setString16(key.c_str(), text.text16());
			defaults->setString8((key + kSettingsSuffix).c_str(), settings.encodeWritten().c_str());
		}
	if(FDefaults* global = pool.getDefaults(kDefaultGroup, 0, true))
		global->setString16(kGlobalEntry, text.text16());
}

} // namespace Quillmark::PathBrowser
