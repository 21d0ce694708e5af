// The announcement parser on arbitrary datagrams: whatever it gives must name a peer by an
// address inside the receiver's subnets and a port a socket can have.
#include "base/CmString.h"
#include "base/FMessage.h"
#include "net/NetWireFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quillmark;

namespace {

// Stands in for the name service: some names resolve, to an address inside or outside.
bool resolveFuzzedName(const char8* name, int32 index, std::string& address)
{
	const size_t length = std::string(name).size();
	if(length % 3 == 0)
		return false;
	address = length % 3 == 1 ? "127.0.0.4" : "203.0.113.9";
	return true;
}

std::string textOf(FMessage* message, const char8* key)
{
	CmObject* object = message->getObject(key);
	if(!object)
		return std::string();
	if(!object->isTypeOf(CmString::kClassName))
		std::abort();
	const char8* text = static_cast<CmString*>(object)->text8();
	return text ? text : "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	// The first byte chooses the selector and where the datagram seems to come from.
	const uint8_t mode = data[0];
	data++;
	size--;
	if(size > size_t(NetWire::kDatagramSize))
		size = NetWire::kDatagramSize;

	NetWire::AnnouncementContext context;
	context.ownHostName = "FUZZHOST";
	context.hasSelector = (mode & 1) != 0;
	context.subnets = {{0x7F000000u, 0xFF000000u}};
	if(!context.hasSelector)
		context.subnets.push_back({0x0A000000u, 0xFF000000u});
	context.resolveHost = resolveFuzzedName;
	const char8* source = (mode & 2) ? "127.0.0.9" : "198.51.100.1";

	std::vector<FMessage*> messages =
	    NetWire::parseAnnouncement(context, reinterpret_cast<const char8*>(data), int32(size), source);
	for(FMessage* message : messages)
	{
		if(!message->nameEquals(NetWire::kAvailableMessage) && !message->nameEquals(NetWire::kByeByeMessage))
			std::abort();
		const int64 port = message->getInt(NetWire::kRemotePort);
		if(port < 1 || port > 65535)
			std::abort();
		uint32 address = 0;
		if(!parseIPv4(textOf(message, NetWire::kRemoteAddress).c_str(), address) ||
		   !isInSubnets(address, context.subnets))
			std::abort();
		textOf(message, NetWire::kProgramName);
		textOf(message, NetWire::kProgramVersion);
		textOf(message, NetWire::kSender);
		message->release();
	}
	return 0;
}
