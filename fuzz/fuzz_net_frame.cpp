// The frame reader on arbitrary connection bytes, read through a socket stream as the message
// receiver reads them: a frame is refused or gives a message of plain values that travels
// again unchanged.
#include "base/CmString.h"
#include "base/FMessage.h"
#include "files/FMemoryStream.h"
#include "net/NSocket.h"
#include "net/NStream.h"
#include "net/NetWireFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace Quillmark;

namespace {

// The values that travel again: a frame may mark some as never archived.
int32 countArchived(FMessage& message)
{
	FStrIDAttributeList& attributes = message.getAttributes();
	int32 count = 0;
	for(int32 i = 0; i < attributes.count(); i++)
		if(!(attributes.at(i)->getFlags() & FAttributeValue::kNotArchived))
			count++;
	return count;
}

void checkPlainValues(FMessage& message)
{
	FStrIDAttributeList& attributes = message.getAttributes();
	for(int32 i = 0; i < attributes.count(); i++)
	{
		FStringIDAttribute* attribute = attributes.at(i);
		switch(attribute->type())
		{
			case FAttributeValue::kInteger:
			case FAttributeValue::kFloat:
			case FAttributeValue::kText:
				break;
			case FAttributeValue::kObject:
				if(attribute->getObject() && !attribute->getObject()->isTypeOf(CmString::kClassName))
					std::abort();
				break;
			default:
				std::abort();
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0 || size > 65536)
		return 0;
	// The first byte chooses a byte limit for the connection (none, or a small one).
	const int64 limit = data[0] < 128 ? 0 : int64(data[0]) * 4;
	data++;
	size--;
	NStream::setNetworkEnabled(true);

	int ends[2];
	if(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
		return 0;
	int buffer = int(size) + 4096;
	setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
	setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
	size_t sent = 0;
	while(sent < size)
	{
		ssize_t count = send(ends[0], data + sent, size - sent, MSG_NOSIGNAL);
		if(count <= 0)
			break;
		sent += size_t(count);
	}
	close(ends[0]);

	NStream* stream = new NStream(new NSocket(ends[1]));
	stream->setReadBounds(limit, 0);
	String receiver;
	FMessage* message = nullptr;
	if(NetWire::readFrame(*stream, receiver, message))
	{
		checkPlainValues(*message);
		receiver.toMultiByte(kCP_UTF8);
		FMemoryStream again;
		again.setByteOrder(FStreamer::kBigEndian);
		if(!NetWire::writeFrame(again, receiver.text8(), *message))
			std::abort();
		again.rewind();
		String receiverAgain;
		FMessage* messageAgain = nullptr;
		if(!NetWire::readFrame(again, receiverAgain, messageAgain))
			std::abort();
		if(messageAgain->getAttributes().count() != countArchived(*message))
			std::abort();
		messageAgain->release();
		message->release();
	}
	stream->release();
	return 0;
}
