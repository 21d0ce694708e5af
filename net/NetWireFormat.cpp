/*
 * Builds and parses the text by which a host announces itself or says goodbye, and writes and
 * reads the binary frame that carries one message. After its prefix an announcement has fields
 * separated by blanks: product, version, port, sender, then addresses. The parser turns them into
 * messages for the caller to release, and each address it passes on has gone through
 * usableAddressOf. A frame is the receiver's name, a zero and the message; writeFrame and
 * readFrame must keep to the same order.
 */
#include "net/NetWireFormat.h"

#include "archive/FSimpleArchive.h"
#include "base/CmString.h"
#include "base/FMessage.h"
#include "files/FStream.h"

#include <cstring>

namespace Quillmark::NetWire {

namespace {

// The only class a frame may name: the text objects of messages.
const char8* const kFrameClasses[] = {CmString::kClassName, nullptr};

std::string wireTextOf(const String& text)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	std::string bytes(copy.text8() ? copy.text8() : "");
	// A blank would end the field. The parser turns each underscore back into a blank, so "My App"
	// travels as "My_App" and returns as "My App", as does a name that really has an underscore.
	for(char& c : bytes)
		if(c == ' ')
			c = '_';
	return bytes;
}

void setTextObject(FMessage& message, const char8* key, const std::string& text)
{
	message.setObject(key, new CmString(text.c_str()), 1);
}

bool isWhiteSpace(char8 c)
{
	return ConstString::isCharWhiteSpace(c);
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
	return String(a.c_str()).compare(ConstString(b.c_str()), kCaseInsensitive) == 0;
}

// The port field: leading non-digits skipped, read as a 64-bit number narrowed to 32 bits.
// Only a port a socket can have is taken.
bool readPortField(const std::string& field, uint16& port)
{
	int32 value = 0;
	if(!String(field.c_str()).scanInt32(value, 0, true) || value < 1 || value > 65535)
		return false;
	port = uint16(value);
	return true;
}

// The address as peers are stored and reached: the value that passed the subnet test, written
// back in plain dotted decimal; empty when the text is no address of a usable subnet. The text
// itself is never passed on, since another reader may take it for another address ("010.0.0.1"
// is 8.0.0.1 to a reader of octal).
std::string usableAddressOf(const AnnouncementContext& context, const std::string& text)
{
	uint32 address = 0;
	if(!parseIPv4(text.c_str(), address) || !isInSubnets(address, context.subnets))
		return std::string();
	return formatIPv4(address);
}

FMessage* makeMessage(const char8* name, const std::vector<std::string>& fields, uint16 port)
{
	// The caller has to make sure that the first two fields exist.
	FMessage* message = new FMessage(name);
	setTextObject(*message, kProgramName, fields[0]);
	setTextObject(*message, kProgramVersion, fields[1]);
	message->setInt(kRemotePort, port);
	return message;
}

} // namespace

std::string formatAnnouncement(bool goodbye, const String& productName, const String& version, uint16 port,
                               const std::vector<std::string>& addresses)
{
	std::string text = goodbye ? kGoodbyePrefix : kAnnouncementPrefix;
	text += wireTextOf(productName);
	text += ' ';
	text += wireTextOf(version);
	text += ' ';
	text += std::to_string(unsigned(port));
	text += ' ';
	// With addresses the sender field is left empty: the two blanks in a row keep the first
	// address at field 4, where the parser looks for it.
	text += addresses.empty() ? kUnknownSender : "";
	for(const std::string& address : addresses)
	{
		text += ' ';
		text += address;
	}
	// The ending zero becomes part of the string and counts in its size; the parser stops at it.
	text += '\0';
	return text;
}

std::vector<FMessage*> parseAnnouncement(const AnnouncementContext& context, const char8* data, int32 length,
                                         const char8* sourceAddress)
{
	std::vector<FMessage*> messages;
	if(!data || length <= 0)
		return messages;
	size_t end = 0;
	// The text ends at the first zero or at length, whichever comes first, so the data needs no
	// ending zero.
	while(end < size_t(length) && data[end] != 0)
		end++;
	size_t begin = 0;
	while(begin < end && isWhiteSpace(data[begin]))
		begin++;
	while(end > begin && isWhiteSpace(data[end - 1]))
		end--;
	std::string text(data + begin, end - begin);

	const char8* name = nullptr;
	size_t fieldsStart = 0;
	if(text.compare(0, std::strlen(kAnnouncementPrefix), kAnnouncementPrefix) == 0)
	{
		name = kAvailableMessage;
		fieldsStart = std::strlen(kAnnouncementPrefix);
	}
	else if(text.compare(0, std::strlen(kGoodbyePrefix), kGoodbyePrefix) == 0)
	{
		name = kByeByeMessage;
		fieldsStart = std::strlen(kGoodbyePrefix);
	}
	else
		return messages;

	// Each blank ends a field: two blanks in a row give an empty one.
	std::vector<std::string> fields;
	if(fieldsStart < text.size())
	{
		size_t from = fieldsStart;
		for(size_t blank = text.find(' ', from); blank != std::string::npos; blank = text.find(' ', from))
		{
			fields.push_back(text.substr(from, blank - from));
			from = blank + 1;
		}
		fields.push_back(text.substr(from));
	}
	// Product, version, port and sender are required; addresses may be absent.
	if(fields.size() < 4)
		return messages;
	for(int i = 0; i < 2; i++)
		for(char& c : fields[size_t(i)])
			if(c == '_')
				c = ' ';
	// Drops the host's own announcements. An empty own name must not be compared, as it would
	// match every announcement whose sender field is empty.
	if(!context.ownHostName.empty() && equalsIgnoringCase(context.ownHostName, fields[3]))
		return messages;
	uint16 port = 0;
	if(!readPortField(fields[2], port))
		return messages;

	std::string chosen;
	if(context.hasSelector && fields.size() >= 5)
	{
		// With a selector the first listed address in a usable subnet wins and gives the only
		// message. When none fits, the announcement is dropped without trying the source address.
		for(size_t i = 4; i < fields.size() && chosen.empty(); i++)
			chosen = usableAddressOf(context, fields[i]);
		if(chosen.empty())
			return messages;
		FMessage* main = makeMessage(name, fields, port);
		setTextObject(*main, kSender, fields[3]);
		setTextObject(*main, kRemoteAddress, chosen);
		messages.push_back(main);
		return messages;
	}

	const std::string source(sourceAddress ? sourceAddress : "");
	if(fields.size() >= 5)
		chosen = usableAddressOf(context, fields[4]);
	else
	{
		std::string resolved;
		// Without a listed address the sender's name is looked up, and the result has to pass the
		// same subnet test.
		if(context.resolveHost && context.resolveHost(fields[3].c_str(), context.addressIndex, resolved))
			chosen = usableAddressOf(context, resolved);
	}
	// The address the data came from is the last resort, used when the first listed or the
	// resolved one is not usable.
	if(chosen.empty())
		chosen = usableAddressOf(context, source);
	if(chosen.empty())
		return messages;

	FMessage* main = makeMessage(name, fields, port);
	setTextObject(*main, kSender, fields[3]);
	setTextObject(*main, kRemoteAddress, chosen);
	messages.push_back(main);
	for(size_t i = 4; i < fields.size(); i++)
	{
		const std::string address = usableAddressOf(context, fields[i]);
		if(address.empty() || address == chosen)
			continue;
		FMessage* extra = makeMessage(name, fields, port);
		setTextObject(*extra, kRemoteAddress, address);
		messages.push_back(extra);
	}
	return messages;
}

bool writeFrame(FStream& stream, const char8* receiverName, FMessage& message)
{
	FSimpleArchive archive(&stream, 1);
	// Stops at the first step that fails; by then part of the frame may already be in the stream.
	return writeStringToArchive(String(receiverName ? receiverName : ""), &archive) && stream.writeInt32(0) &&
	       message.write(archive) && archive.checkResult() == FArchive::kOk;
}

bool readFrame(FStream& stream, String& receiverName, FMessage*& message)
{
	message = nullptr;
	FSimpleArchive archive(&stream, 0);
	// Has to be set before the message is read, since the frame itself names the classes of the
	// objects in it.
	archive.setClassAllowList(kFrameClasses);
	if(!readStringFromArchive(receiverName, &archive))
		return false;
	int32 code = 0;
	stream.readInt32(code);
	// writeFrame puts 0 here; a frame with another code is refused before a message is made.
	if(code != 0)
		return false;
	FMessage* read = new FMessage;
	if(!read->read(archive) || archive.checkResult() != FArchive::kOk)
	{
		// A partly read message is released and the caller's pointer stays null, though
		// receiverName may already have changed.
		read->release();
		return false;
	}
	message = read;
	return true;
}

} // namespace Quillmark::NetWire
