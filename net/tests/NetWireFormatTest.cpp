#include "NetTestSupport.h"

#include "archive/FSimpleArchive.h"
#include "base/ClassFactory.h"
#include "base/CmString.h"
#include "base/CmUID.h"
#include "components/FComponentRegistry.h"
#include "net/NetWireFormat.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace NetTest;

namespace {

// Counts how often the registry made it.
class NetCountedObject : public CmObject
{
public:
	SW_OBJECT_CLASS(NetCountedObject, CmObject)
	SW_CLASS_RECORD

	NetCountedObject() { made++; }
	CmObject* clone() const override { return new NetCountedObject; }
	static inline std::atomic<int> made{0};
};
SW_DEFINE_CLASS(NetCountedObject, CmObject)

// An interface value: stored by class id and made by the component registry when read.
constexpr FUID kNetCountedComponentId(0x4E455443, 0x4F554E54, 0x45444944, 0x00000001);

class NetCountedComponent : public CmObject, public IPersistent
{
public:
	SW_OBJECT_CLASS(NetCountedComponent, CmObject)

	NetCountedComponent() { made++; }
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IPersistent)
		return CmObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	tresult classId(uint8* id) override
	{
		std::memcpy(id, kNetCountedComponentId.bytes(), 16);
		return ResultOk;
	}
	tresult storeAttributes(IAttributes*) override { return ResultOk; }
	tresult restoreAttributes(IAttributes*) override { return ResultOk; }
	static inline std::atomic<int> made{0};
};

FUnknown* makeNetCountedComponent(FUnknown*, FComponentDescription*)
{
	return static_cast<IPersistent*>(new NetCountedComponent);
}

std::string textOf(FMessage* message, const char* key)
{
	CmObject* object = message->getObject(key);
	return object ? static_cast<CmString*>(object)->text8() : "<none>";
}

bool resolvePeerHost(const char8* name, int32, std::string& address)
{
	if(std::string(name) != "peerhost")
		return false;
	address = "127.0.0.4";
	return true;
}

NetWire::AnnouncementContext testContext(bool selector = false)
{
	NetWire::AnnouncementContext context;
	context.ownHostName = "OWNHOST";
	context.hasSelector = selector;
	context.subnets = {{0x7F000000u, 0xFF000000u}};
	context.resolveHost = resolvePeerHost;
	return context;
}

// The messages of a datagram as "name address port sender|..." lines.
std::string parsed(const std::string& datagram, const char* source = "127.0.0.9", bool selector = false)
{
	std::vector<FMessage*> messages =
	    NetWire::parseAnnouncement(testContext(selector), datagram.data(), int32(datagram.size()), source);
	std::string lines;
	for(FMessage* message : messages)
	{
		lines += std::string(message->getName()) + " " + textOf(message, "kMsgRemoteIPAddr") + " " +
		         std::to_string(message->getInt("kMsgRemotePort")) + " " + textOf(message, "Sender") + " " +
		         textOf(message, "kNetProgramName") + "/" + textOf(message, "kNetProgramVersion") + "|";
		message->release();
	}
	return lines;
}

} // namespace

TEST(NetWireFormat, AnnouncementAndGoodbyeBytes)
{
	const String name("Sound Lab");
	const String version("1.2 beta");
	using namespace std::string_literals;
	EXPECT_EQ(NetWire::formatAnnouncement(false, name, version, 6991, {"192.168.1.5", "10.0.0.7"}),
	          "pock...pock...QUILLMARK Sound_Lab 1.2_beta 6991  192.168.1.5 10.0.0.7\0"s);
	EXPECT_EQ(NetWire::formatAnnouncement(true, name, version, 6991, {"192.168.1.5"}),
	          "bye byeSound_Lab 1.2_beta 6991  192.168.1.5\0"s);
	// Without an address the sender field says so; a failed bind announces its port as 65535.
	EXPECT_EQ(NetWire::formatAnnouncement(false, name, version, 0xFFFF, {}),
	          "pock...pock...QUILLMARK Sound_Lab 1.2_beta 65535 unknown\0"s);
}

TEST(NetWireFormat, ParsingAnnouncements)
{
	const std::string p = NetWire::kAnnouncementPrefix;
	const std::string main = "kNetAvailableMessage ";
	struct Case
	{
		std::string datagram;
		std::string expected;
		const char* source = "127.0.0.9";
		bool selector = false;
	} cases[] = {
	    {p + "Sound_Lab 1.2_beta 6991  127.0.0.2", main + "127.0.0.2 6991  Sound Lab/1.2 beta|"},
	    {std::string("bye byeSound_Lab 1.2_beta 6991  127.0.0.2"),
	     "kNetByeByeMessage 127.0.0.2 6991  Sound Lab/1.2 beta|"},
	    // Leading non-digits of the port are skipped; white space around the text is not read.
	    {"\t " + p + "A B abc6991  127.0.0.2 \n", main + "127.0.0.2 6991  A/B|"},
	    {p + "A B 6991  127.0.0.2" + std::string(1, '\0') + " 127.0.0.3", main + "127.0.0.2 6991  A/B|"},
	    // Too few fields, or none.
	    {p, ""},
	    {p + "A B 6991", ""},
	    {"hello " + p + "A B 6991  127.0.0.2", ""},
	    // Ports a socket cannot have.
	    {p + "A B 0  127.0.0.2", ""},
	    {p + "A B -5  127.0.0.2", ""},
	    {p + "A B 70000  127.0.0.2", ""},
	    {p + "A B 65535  127.0.0.2", main + "127.0.0.2 65535  A/B|"},
	    // An address named twice gives one message, every other one a message of its own.
	    {p + "A B 6991  127.0.0.2 127.0.0.3 127.0.0.2",
	     main + "127.0.0.2 6991  A/B|" + main + "127.0.0.3 6991 <none> A/B|"},
	    // The own host, in any case, is not a peer.
	    {p + "A B 6991 ownhost 127.0.0.2", ""},
	    // Addresses outside every local subnet name no peer: the sender's own address stands
	    // in, when it is local itself.
	    {p + "A B 6991  203.0.113.7", main + "127.0.0.9 6991  A/B|"},
	    {p + "A B 6991  203.0.113.7 127.0.0.3", main + "127.0.0.9 6991  A/B|" + main + "127.0.0.3 6991 <none> A/B|"},
	    {p + "A B 6991  203.0.113.7", "", "203.0.113.8"},
	    {p + "A B 6991  127.0.0.2x", main + "127.0.0.9 6991  A/B|"},
	    // Without address fields the sender field is looked up, then the source taken.
	    {p + "A B 6991 peerhost", main + "127.0.0.4 6991 peerhost A/B|"},
	    {p + "A B 6991 unknown", main + "127.0.0.9 6991 unknown A/B|"},
	    {p + "A B 6991 unknown", "", "0.0.0.0"},
	    // With a selector: the first address in its subnet, and only that one.
	    {p + "A B 6991  10.1.1.1 127.0.0.5 127.0.0.6", main + "127.0.0.5 6991  A/B|", "127.0.0.9", true},
	    {p + "A B 6991  10.1.1.1", "", "127.0.0.9", true},
	    // An address written with leading zeros is passed on as the address that was checked,
	    // in plain decimal, never as its text (which a reader of octal would send elsewhere).
	    {p + "A B 6991  0127.0.0.2 127.000.0.03 127.0.0.2",
	     main + "127.0.0.2 6991  A/B|" + main + "127.0.0.3 6991 <none> A/B|"},
	    {p + "A B 6991  010.0.0.1 0127.0.0.5", main + "127.0.0.5 6991  A/B|", "127.0.0.9", true},
	};
	for(const Case& c : cases)
		EXPECT_EQ(parsed(c.datagram, c.source, c.selector), c.expected) << c.datagram;
	// The receiving buffer's length bounds the text even without a closing zero.
	const std::string whole = p + "A B 6991  127.0.0.2";
	std::vector<FMessage*> cut =
	    NetWire::parseAnnouncement(testContext(), whole.data(), int32(p.size() + 6), "127.0.0.9");
	EXPECT_TRUE(cut.empty());
}

TEST(NetWireFormat, FramesCarryPlainValues)
{
	FMessage message("Hello");
	message.setInt("count", 3);
	message.setFloat("ratio", 0.5);
	message.setString16("text", u"Gr\u00FC\u00DFe");
	message.setObject("object", new CmString("kept"), 1);
	const std::string bytes = frameBytes("Receiver", message);
	// The receiver name as a counted, terminated text, then the code 0, all big-endian.
	using namespace std::string_literals;
	EXPECT_EQ(bytes.substr(0, 17), "\0\0\0\x09Receiver\0\0\0\0\0"s);

	FMemoryStream stream(const_cast<char*>(bytes.data()), int64(bytes.size()));
	stream.setByteOrder(FStreamer::kBigEndian);
	String receiver;
	FMessage* read = nullptr;
	ASSERT_TRUE(NetWire::readFrame(stream, receiver, read));
	EXPECT_STREQ(receiver.text8(), "Receiver");
	EXPECT_TRUE(read->nameEquals("Hello"));
	EXPECT_EQ(read->getInt("count"), 3);
	EXPECT_EQ(read->getFloat("ratio"), 0.5);
	EXPECT_EQ(std::u16string(read->getString16("text")), u"Gr\u00FC\u00DFe");
	EXPECT_EQ(textOf(read, "object"), "kept");
	read->release();
}

TEST(NetWireFormat, FramesNamingOtherClassesAreDroppedBeforeAnythingIsMade)
{
	FComponentRegistry::instance()->registerComponent("Net Test", u"Counted", makeNetCountedComponent, 1,
	                                                  kNetCountedComponentId);
	struct Case
	{
		const char* what;
		std::function<void(FMessage&)> fill;
		std::atomic<int>& made;
	} cases[] = {
	    {"object", [](FMessage& m) { m.setObject("x", new NetCountedObject, 1); }, NetCountedObject::made},
	    {"interface",
	     [](FMessage& m) {
		     auto* component = new NetCountedComponent;
		     m.setUnknown("x", static_cast<IPersistent*>(component));
		     component->release();
	     },
	     NetCountedComponent::made},
	};
	for(Case& c : cases)
	{
		FMessage message("Hostile");
		c.fill(message);
		std::string bytes = frameBytes("Receiver", message);
		// Read as any archive would, the frame makes the object ...
		{
			FMemoryStream stream(bytes.data(), int64(bytes.size()));
			stream.setByteOrder(FStreamer::kBigEndian);
			FSimpleArchive archive(&stream, 0);
			String receiver;
			readStringFromArchive(receiver, &archive);
			stream.skip(4);
			c.made = 0;
			FMessage plain;
			plain.read(archive);
			EXPECT_EQ(c.made, 1) << c.what;
		}
		// ... while a frame from the network makes nothing and is dropped whole.
		FMemoryStream stream(bytes.data(), int64(bytes.size()));
		stream.setByteOrder(FStreamer::kBigEndian);
		String receiver;
		FMessage* read = nullptr;
		c.made = 0;
		EXPECT_FALSE(NetWire::readFrame(stream, receiver, read)) << c.what;
		EXPECT_EQ(read, nullptr);
		EXPECT_EQ(c.made, 0) << c.what;
	}
}

TEST(NetWireFormat, DamagedFramesAreDropped)
{
	FMessage message("Whole");
	message.setInt("n", 1);
	message.setObject("s", new CmString("text"), 1);
	const std::string bytes = frameBytes("Receiver", message);
	std::string otherCode = bytes;
	otherCode[16] = 1;
	for(const std::string& damaged : {otherCode, bytes.substr(0, bytes.size() - 3), bytes.substr(0, 15)})
	{
		FMemoryStream stream(const_cast<char*>(damaged.data()), int64(damaged.size()));
		stream.setByteOrder(FStreamer::kBigEndian);
		String receiver;
		FMessage* read = nullptr;
		EXPECT_FALSE(NetWire::readFrame(stream, receiver, read)) << damaged.size();
		EXPECT_EQ(read, nullptr);
	}
}
