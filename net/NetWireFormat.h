#pragma once
// What the network messenger puts on the wire: the announcement and goodbye datagrams on the
// broadcast port, and the one message frame per connection on the message port.

#include "base/String.h"
#include "net/NetAddress.h"

#include <string>
#include <vector>

namespace Quillmark {

class FMessage;
class FStream;

namespace NetWire {

constexpr uint16 kBroadcastPort = 6990;
constexpr uint16 kMessagePort = 6991;
constexpr int32 kDatagramSize = 1024;
constexpr const char8* kAnnouncementPrefix = "pock...pock...QUILLMARK ";
constexpr const char8* kGoodbyePrefix = "bye bye";
// The sender field when no local address was found.
constexpr const char8* kUnknownSender = "unknown";

constexpr const char8* kAvailableMessage = "kNetAvailableMessage";
constexpr const char8* kByeByeMessage = "kNetByeByeMessage";
constexpr const char8* kProgramName = "kNetProgramName";
constexpr const char8* kProgramVersion = "kNetProgramVersion";
constexpr const char8* kRemotePort = "kMsgRemotePort";
constexpr const char8* kRemoteAddress = "kMsgRemoteIPAddr";
constexpr const char8* kSender = "Sender";

// The datagram's bytes, the closing zero included. Blanks in the name and version become "_";
// the sender field is empty when addresses follow and "unknown" when there are none.
std::string formatAnnouncement(bool goodbye, const String& productName, const String& version, uint16 port,
                               const std::vector<std::string>& addresses);

// What a receiver knows when it reads a datagram.
struct AnnouncementContext
{
	// Upper case; a datagram whose sender field names it is the receiver's own.
	std::string ownHostName;
	// With an interface selector, the first address field in its subnet names the sender.
	bool hasSelector = false;
	int32 addressIndex = 0;
	// Where an address from the network may lie (getUsableSubnets).
	std::vector<IPv4Subnet> subnets;
	// Looks a sender field up by name when no address field follows it.
	bool (*resolveHost)(const char8* hostName, int32 index, std::string& address) = lookupHostAddress;
};

// The messages a received datagram gives, the main one first, each with one reference for the
// caller; none when the datagram is to be ignored. Only an address that parses and lies in one
// of the context's subnets names a peer.
std::vector<FMessage*> parseAnnouncement(const AnnouncementContext& context, const char8* data, int32 length,
                                         const char8* sourceAddress);

// Writes a frame; the stream should swap (big-endian integers).
bool writeFrame(FStream& stream, const char8* receiverName, FMessage& message);
// Reads one frame: its values may be integers, floats and texts only, so that nothing from the
// network names a class to create. False, with nothing made, for a code other than 0 or a
// message that cannot be read whole.
bool readFrame(FStream& stream, String& receiverName, FMessage*& message);

} // namespace NetWire

} // namespace Quillmark
