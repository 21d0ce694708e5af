/*
 * Splits URL text into parts, joins them again and stores them. The parts are the master data:
 * after parse, setFile, descend, ascend or a read changes them, updatePath derives the folder,
 * name and path type that the inherited path operations use. One shared protocol list supplies
 * default ports and the factories with which openHandler makes a URL's handler. Escapes in the
 * file part stay as they are; the file handler decodes a copy of its own before it opens the file.
 */
#include "files/FUrl.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmString.h"
#include "base/OneTimeProcedure.h"
#include "files/FNPath.h"
#include "files/FStream.h"
#include "files/ReadOnlyFileStream.h"
#include "platform/host/HostText.h"

#include <cstring>
#include <memory>
#include <vector>

namespace Quillmark {

// Its class record carries 1 where the other path classes carry 0.
// Form 1 added the user and the password's slot.
MetaClass FUrl::classRecord(FUrl::kClassName, newInstanceOf<FUrl>, nullptr, &FPath::classRecord, 0, 1);

namespace {

constexpr char16 kUrlSlash = u'/';

// Built on the first call, so a registration that runs during start-up finds the list ready. The
// deleter gives entries up with release() instead of deleting them.
std::vector<std::unique_ptr<UrlMetaHandler, void (*)(UrlMetaHandler*)>>& protocols()
{
	static std::vector<std::unique_ptr<UrlMetaHandler, void (*)(UrlMetaHandler*)>> list;
	return list;
}

bool registerFileProtocol()
{
	FUrl::registerProtocol(u"file", 0, FUrlFileHandler::create);
	return true;
}

OneTimeProcedure fileProtocolProcedure(registerFileProtocol, "FUrlFileHandler", 50);

bool urlEndsWithSlash(const String& text)
{
	return text.length() > 0 && text.getChar16(uint32(text.length() - 1)) == kUrlSlash;
}

std::string urlUtf8(const String& text)
{
	String copy(text);
	const char16* units = copy.text16();
	std::string out;
	if(units)
		Host::encodeText(Host::kTextEncodingUTF8, units, size_t(copy.length()), out, true);
	return out;
}

void fromUtf8(String& text, const std::string& bytes)
{
	std::u16string units;
	if(!Host::decodeText(Host::kTextEncodingUTF8, bytes.data(), bytes.size(), units))
	{
		// Decoded escapes need not be UTF-8; keep each such byte as its own character.
		units.clear();
		// The byte 0xE9 alone is not valid UTF-8 and becomes U+00E9. Going through unsigned char
		// keeps bytes from 0x80 up from turning into negative values first.
		for(unsigned char c : bytes)
			units += char16(c);
	}
	text.assign(units.c_str(), int32(units.size()), false);
}

void setTrimmed(String& target, const char16* text)
{
	target.assign(text ? text : u"");
	target.toWideString();
	target.trim();
}

void setTrimmed8(String& target, const char8* text)
{
	target.assign(text ? text : "");
	target.toWideString();
	target.trim();
}

// The slash is kept so that path levels survive escaping. The percent sign is not, so text that is
// already escaped gets escaped again: "a%20b" becomes "a%2520b".
bool isKept(unsigned char c)
{
	if((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
		return true;
	// strchr also finds the closing zero of its list, so a zero byte has to be ruled out first.
	return c && std::strchr("-./_~&+=?", c) != nullptr;
}

// Takes both cases of the letters. Any other character counts as 0, so "%4g" decodes to 0x40, '@'.
int hexValue(char c)
{
	if(c >= '0' && c <= '9')
		return c - '0';
	if(c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if(c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return 0;
}

} // namespace

// Handlers ------------------------------------------------------------------------------------

FUrlFileHandler::FUrlFileHandler(const FUrlFileHandler& other) : FUrlHandler(other.url), size(other.size)
{
	// ownsStream stays false in the copy, so neither its close() nor its destructor releases the
	// shared stream. The pointer is good only while the original keeps that stream open.
	stream = other.stream;
}

FUrlFileHandler::~FUrlFileHandler()
{
	if(ownsStream)
		close();
}

bool FUrlFileHandler::open()
{
	if(!url)
		return false;
	// Decoding works in place, so it is done on a copy; the URL keeps its escaped form.
	String text(url->getFile());
	FUrl::decodeEscapes(text);
	text.toWideString();
	FNPath path(text.text16(), FPath::kFile);
	ReadOnlyFileStream* opened = ReadOnlyFileStream::open(path.getPosixText());
	if(!opened)
		return false;
	// The old stream is given up only once the new one is open, so a failed open() leaves the old
	// stream and size in place. It must happen before the assignment below, because close() clears
	// stream and ownsStream.
	if(ownsStream)
		close();
	stream = opened;
	ownsStream = true;
	size = opened->getSize();
	return true;
}

bool FUrlFileHandler::close()
{
	if(!stream || !ownsStream)
		return false;
	stream->release();
	stream = nullptr;
	ownsStream = false;
	return true;
}

// Construction --------------------------------------------------------------------------------

FUrl::FUrl(const char16* text) : FPath(kFolder)
{
	parse(text);
}

// Takes the parts as given, without parsing. A port of 0 stays 0; the registered default is not
// looked up here.
FUrl::FUrl(const char8* protocol, const char8* host, uint16 port, const char16* file, const char16* user,
           const char16* password)
: FPath(kFolder)
, port(port)
{
	this->protocol.assign(protocol ? protocol : "");
	this->protocol.toWideString();
	setTrimmed8(this->host, host);
	setTrimmed(this->file, file);
	this->user.assign(user ? user : u"");
	this->password.assign(password ? password : u"");
	updatePath();
}

FUrl::FUrl(const char8* protocol, const char8* host, const char16* file) : FPath(kFolder)
{
	this->protocol.assign(protocol ? protocol : "");
	this->protocol.toWideString();
	// An unregistered protocol leaves the port at 0.
	if(const UrlMetaHandler* entry = findProtocol(this->protocol))
		port = uint16(entry->defaultPort);
	setTrimmed8(this->host, host);
	setTrimmed(this->file, file);
	updatePath();
}

FUrl::FUrl(const FUrl& other)
: FPath(other)
, protocol(other.protocol)
, host(other.host)
, port(other.port)
, file(other.file)
, user(other.user)
, password(other.password)
{
	// A handler points back to the URL it was made for, so the copy has one made for itself
	// instead of taking over the pointer.
	if(other.handler)
		openHandler();
}

FUrl& FUrl::operator=(const FUrl& other)
{
	if(this == &other)
		return *this;
	FPath::operator=(other);
	protocol = other.protocol;
	host = other.host;
	port = other.port;
	file = other.file;
	user = other.user;
	password = other.password;
	if(!other.handler)
		releaseHandler();
	else if(!handler)
		openHandler();
	return *this;
}

FUrl::~FUrl()
{
	releaseHandler();
}

void FUrl::releaseHandler()
{
	if(handler)
	{
		handler->release();
		handler = nullptr;
	}
}

// Parts and text ------------------------------------------------------------------------------

bool FUrl::isFileUrl() const
{
	return protocol.compare(ConstString(u"file"), kCaseSensitive) == 0;
}

void FUrl::parse(const char16* text)
{
	String rest(text ? text : u"");
	rest.toWideString();
	rest.trim();
	protocol.assign(u"");
	host.assign(u"");
	port = 0;
	file.assign(u"");
	user.assign(u"");
	password.assign(u"");

	int32 separator = rest.findNext(0, ConstString(u"://"));
	if(separator >= 0)
	{
		rest.extract(protocol, 0, separator);
		protocol.toWideString();
		rest.remove(0, separator + 3);
	}
	if(isFileUrl())
	{
		file = rest;
		updatePath();
		return;
	}
	// The file part is cut off first so that an '@' or ':' in it is not taken for user details or
	// a port. Its leading slash is dropped; updatePath and getText put it back.
	int32 slash = rest.findNext(0, kUrlSlash);
	if(slash >= 0)
	{
		rest.extract(file, uint32(slash + 1));
		file.toWideString();
		rest.remove(uint32(slash));
	}
	// This must come before the search for the port, which would otherwise stop at the colon
	// between user and password.
	int32 at = rest.findNext(0, u'@');
	if(at >= 0)
	{
		String userInfo;
		rest.extract(userInfo, 0, at);
		userInfo.toWideString();
		rest.remove(0, at + 1);
		int32 colon = userInfo.findNext(0, u':');
		if(colon >= 0)
		{
			userInfo.extract(user, 0, colon);
			userInfo.extract(password, uint32(colon + 1));
		}
		else
			user = userInfo;
	}
	// A flag rather than a test for 0, so that a port read as 0 is kept. A colon without a
	// readable number after it falls back to the protocol's default.
	bool portGiven = false;
	int32 colon = rest.findNext(0, u':');
	if(colon >= 0)
	{
		uint64 number = 0;
		if(rest.scanUInt64(number, uint32(colon + 1), true))
		{
			port = uint16(number);
			portGiven = true;
		}
		rest.remove(uint32(colon));
	}
	host = rest;
	host.toWideString();
	if(!portGiven)
		lookupDefaultPort();
	updatePath();
}

void FUrl::updatePath()
{
	folder = protocol;
	folder.toWideString();
	folder.append(u"://");
	pathType = kFolder;
	if(!isFileUrl())
	{
		folder.append(host);
		// Port 0 stands for no port and is left out of the text.
		if(port != 0)
		{
			String number;
			number.printf(":%u", unsigned(port));
			folder.append(number);
		}
		if(file.isEmpty())
		{
			name.assign(u"");
			return;
		}
	}
	name = file;
	name.toWideString();
	if(urlEndsWithSlash(name))
		name.remove(uint32(name.length() - 1));
	else
		pathType = kFile;
	int32 slash = name.findPrev(-1, kUrlSlash);
	if(slash < 0)
		return;
	// The file of a "file" URL brings its own leading slash; for other protocols parse() dropped
	// it.
	if(!isFileUrl())
		folder.append(kUrlSlash);
	String front;
	name.extract(front, 0, slash);
	folder.append(front);
	name.remove(0, slash + 1);
}

bool FUrl::getText(String& text) const
{
	text = protocol;
	text.toWideString();
	text.append(u"://");
	if(isFileUrl())
	{
		text.append(file);
		return true;
	}
	text.append(host);
	if(port != 0)
	{
		String number;
		number.printf(":%u", unsigned(port));
		text.append(number);
	}
	if(!file.isEmpty())
	{
		text.append(kUrlSlash);
		text.append(file);
	}
	else if(!host.isEmpty())
		text.append(kUrlSlash);
	return !text.isEmpty();
}

void FUrl::setFile(const char16* text, bool escape)
{
	file.assign(text ? text : u"");
	file.toWideString();
	if(escape)
		encodeEscapes(file);
	updatePath();
}

void FUrl::setName(const char16* text)
{
	String escaped(text ? text : u"");
	escaped.toWideString();
	encodeEscapes(escaped);
	FPath::setName(escaped.text16());
}

// Text is escaped before it is added, and the closing slash is what makes updatePath see a folder:
// file "a" with "b c" and kFolder becomes "a/b%20c/". Slashes in text are kept, so it may span
// several levels.
void FUrl::descend(const char16* text, uint16 type)
{
	if(!file.isEmpty() && !urlEndsWithSlash(file))
		file.append(kUrlSlash);
	String escaped(text ? text : u"");
	escaped.toWideString();
	encodeEscapes(escaped);
	file.append(escaped);
	if(type == kFolder)
		file.append(kUrlSlash);
	updatePath();
}

bool FUrl::ascend()
{
	pathType = kFolder;
	if(file.isEmpty())
		return false;
	// The closing slash has to go first, or the search below would find it and "a/b/" would stay
	// as it is instead of becoming "a/".
	if(urlEndsWithSlash(file))
		file.remove(uint32(file.length() - 1));
	int32 slash = file.findPrev(-1, kUrlSlash);
	if(slash >= 0)
		file.remove(uint32(slash + 1));
	else
		file.assign(u"");
	updatePath();
	return true;
}

bool FUrl::isEqual(const CmObject* other) const
{
	if(!other || !other->isTypeOf(kClassName, true))
		return false;
	// The cast relies on the type test above. Parts are compared as stored, so "%2F" and "%2f"
	// differ; the handlers play no part.
	const FUrl& url = *static_cast<const FUrl*>(other);
	auto same = [](const String& a, const String& b) { return a.compare(b, kCaseSensitive) == 0; };
	return same(protocol, url.protocol) && same(host, url.host) && port == url.port && same(file, url.file) &&
	       same(user, url.user) && same(password, url.password);
}

// Escapes -------------------------------------------------------------------------------------

void FUrl::encodeEscapes(String& text)
{
	// Wide text is escaped by its UTF-8 bytes, so one character can give several escapes: U+00E9
	// becomes "%c3%a9". The text goes back in the width it came in.
	bool wide = text.isWideString();
	std::string bytes = wide ? urlUtf8(text) : std::string(text.text8() ? text.text8() : "");
	static const char kDigits[] = "0123456789abcdef";
	std::string out;
	out.reserve(bytes.size());
	for(unsigned char c : bytes)
	{
		if(isKept(c))
			out += char(c);
		else
		{
			out += '%';
			out += kDigits[c >> 4];
			out += kDigits[c & 15];
		}
	}
	if(wide)
		fromUtf8(text, out);
	else
		text.assign(out.c_str(), int32(out.size()));
	text.trim();
}

void FUrl::decodeEscapes(String& text)
{
	bool wide = text.isWideString();
	std::string bytes = wide ? urlUtf8(text) : std::string(text.text8() ? text.text8() : "");
	std::string out;
	out.reserve(bytes.size());
	for(size_t i = 0; i < bytes.size(); i++)
	{
		if(bytes[i] != '%')
		{
			out += bytes[i];
			continue;
		}
		// Digits missing at the end of the text count as 0.
		int high = i + 1 < bytes.size() ? hexValue(bytes[i + 1]) : 0;
		// A lone "%4" at the end therefore gives 0x40.
		int low = i + 2 < bytes.size() ? hexValue(bytes[i + 2]) : 0;
		out += char((high << 4) | low);
		// With the loop's own step this passes the percent sign and both digits.
		i += 2;
	}
	// Bytes are turned into characters only after all escapes are resolved, because one character
	// may be spread over several: "%c3%a9" has to be seen as a pair to give U+00E9.
	if(wide)
		fromUtf8(text, out);
	else
		text.assign(out.c_str(), int32(out.size()), false);
}

// Registry ------------------------------------------------------------------------------------

const UrlMetaHandler* FUrl::findProtocol(const String& protocol)
{
	// The first match wins, so registering a protocol again does not change its default port. The
	// entry returned lives only until clearProtocols().
	for(auto& entry : protocols())
		if(entry->protocol.compare(protocol, kCaseSensitive) == 0)
			return entry.get();
	return nullptr;
}

void FUrl::registerProtocol(const char16* protocol, int16 defaultPort, UrlMetaHandler::Factory factory)
{
	protocols().emplace_back(new UrlMetaHandler(protocol, defaultPort, factory),
	                         [](UrlMetaHandler* entry) { entry->release(); });
}

void FUrl::clearProtocols()
{
	protocols().clear();
}

bool FUrl::lookupDefaultPort()
{
	const UrlMetaHandler* entry = findProtocol(protocol);
	if(!entry)
		return false;
	// defaultPort is signed, so a port above 32767 is held as a negative number; the cast brings
	// it back, as -15536 gives 50000.
	port = uint16(entry->defaultPort);
	return true;
}

// Makes the handler but does not call its open(). An entry without a factory, or whose factory
// gives null, is passed over for a later one of the same protocol.
bool FUrl::openHandler()
{
	if(handler)
		return true;
	for(auto& entry : protocols())
	{
		if(entry->protocol.compare(protocol, kCaseSensitive) != 0 || !entry->factory)
			continue;
		if(FUrlHandler* made = entry->factory(this))
		{
			handler = made;
			return true;
		}
	}
	return false;
}

// Persistence ---------------------------------------------------------------------------------

bool FUrl::write(FArchive& archive)
{
	// The fields go out without names, so read() has to take them in this same order: protocol,
	// host, port, file, user, password slot.
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	if(!writeStringToArchive(protocol, &archive) || !writeStringToArchive(host, &archive))
		return false;
	if(!stream->writeInt16u(port))
		return false;
	if(!writeStringToArchive(file, &archive) || !writeStringToArchive(user, &archive))
		return false;
	// The password keeps its slot but is never written out.
	return writeStringToArchive(String(), &archive);
}

bool FUrl::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	readStringFromArchive(protocol, &archive);
	readStringFromArchive(host, &archive);
	stream->readInt16u(port);
	readStringFromArchive(file, &archive);
	// URLs written before the class had a form number carry 0 in front of the user's fields:
	// a body that goes on holds them.
	if(archive.getClassVersion(kClassName) >= 1 || archive.getRemainingBodySize() > 0)
	{
		readStringFromArchive(user, &archive);
		readStringFromArchive(password, &archive);
	}
	protocol.toWideString();
	host.toWideString();
	file.toWideString();
	user.toWideString();
	password.toWideString();
	// Folder, name and path type are not in the archive and have to be derived again.
	updatePath();
	return true;
}

bool FUrl::writeAttributes(FAttributes& attributes)
{
	attributes.setString("Protocol", protocol);
	attributes.setString("Host", host);
	attributes.setInt64("Port", port);
	// Empty file and user are left out; readAttributes turns a missing key back into empty text.
	if(!file.isEmpty())
		attributes.setString("File", file);
	if(!user.isEmpty())
		attributes.setString("User", user);
	// The password is never stored.
	return true;
}

bool FUrl::readAttributes(FAttributes& attributes)
{
	// Clearing on a missing key keeps an old value of this object from surviving the read.
	auto readText = [&](const char8* key, String& target) {
		if(!attributes.getString(key, target))
			target.assign(u"");
		target.toWideString();
	};
	readText("Protocol", protocol);
	readText("Host", host);
	uint16 number = 0;
	// A missing port becomes 0, not the protocol's default.
	if(!attributes.getUInt16("Port", number))
		number = 0;
	port = number;
	readText("File", file);
	readText("User", user);
	// writeAttributes puts out no such key, so after its output the password is empty.
	readText("Password", password);
	updatePath();
	return true;
}

} // namespace Quillmark
