// The helper's wire format: requests and replies inside frames.

#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/RodaridInstallerHelperObject.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;

namespace {

// Puts the payload's length in front of it as four bytes, lowest first: the four bytes "\x01/x\0"
// become 04 00 00 00 and then themselves. Built by hand, so the reader's test does not rest on the
// helper's own frame writer.
std::string frame(const std::string& payload)
{
	std::string bytes;
	uint32_t length = static_cast<uint32_t>(payload.size());
	for(int i = 0; i < 4; i++)
		bytes.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
	return bytes + payload;
}

} // namespace

// Sends one request of every method, and a reply to each, through encode and decode. The index
// into requests is the method's number on the wire, so a renumbered method needs its values moved
// here too.
TEST(HelperMessage, EveryRequestAndReplySurvivesItsEncoding)
{
	HelperRequest requests[kHelperMethodCount];
	for(uint8_t i = 0; i < kHelperMethodCount; i++)
		requests[i].method = static_cast<HelperMethod>(i);
	requests[0].path = "/a.kpxsound";
	requests[0].secondPath = "/b.kpxsound";
	requests[1].path = "/folder with ünïcode";
	requests[3].path = "s.kpxsound";
	requests[3].secondPath = "";
	requests[3].doCopy = true;
	// Negative and wider than 32 bits: a lost sign or a cut to 32 bits would change it.
	requests[4].moveId = -0x123456789abcLL;
	// Longer than 65535 bytes, more than a 16-bit length could count.
	requests[6].text = std::string(70000, 't');
	requests[8].path = "/from/s.kpxsound";
	requests[8].secondPath = "/to/s.kpxsound";
	requests[9].items = {{HelperMethod::deleteRodaridFile, "/old/link.kpxsound", "", false},
	                     {HelperMethod::moveRodaridFile, "/from/s.kpxsound", "/to/s.kpxsound", true},
	                     {HelperMethod::createLink, "/to/s.kpxsound", "/links/s.kpxsound", false}};
	for(const HelperRequest& request : requests)
	{
		std::string payload;
		ASSERT_TRUE(request.encode(payload));
		HelperRequest decoded;
		ASSERT_TRUE(HelperRequest::decode(payload, decoded)) << int(request.method);
		EXPECT_EQ(decoded.method, request.method);
		EXPECT_EQ(decoded.path, request.path);
		EXPECT_EQ(decoded.secondPath, request.secondPath);
		EXPECT_EQ(decoded.text, request.text);
		EXPECT_EQ(decoded.moveId, request.moveId);
		EXPECT_EQ(decoded.doCopy, request.doCopy);
		// Stops the test on a mismatch, since the loop below indexes decoded.items by the
		// request's count.
		ASSERT_EQ(decoded.items.size(), request.items.size());
		for(size_t i = 0; i < request.items.size(); i++)
		{
			EXPECT_EQ(decoded.items[i].method, request.items[i].method);
			EXPECT_EQ(decoded.items[i].path, request.items[i].path);
			EXPECT_EQ(decoded.items[i].secondPath, request.items[i].secondPath);
			EXPECT_EQ(decoded.items[i].doCopy, request.items[i].doCopy);
		}

		HelperReply reply;
		reply.method = request.method;
		reply.success = true;
		reply.moveId = 0x7fffffffffffffffLL;
		reply.value = -7;
		reply.minor = 12;
		// Only a batch has items, so the other replies carry no results. Among the results only a
		// move's carries an id: the others are given 0 and must read back as 0.
		for(const HelperBatchItem& item : request.items)
			reply.results.push_back({item.method, true, item.method == HelperMethod::moveRodaridFile ? 77 : 0, 1});
		// payload still holds the request here; encode has to replace it, or the reply would be
		// decoded from the request's bytes.
		reply.encode(payload);
		HelperReply back;
		ASSERT_TRUE(HelperReply::decode(payload, back));
		EXPECT_EQ(back.method, reply.method);
		ASSERT_EQ(back.results.size(), reply.results.size());
		for(size_t i = 0; i < reply.results.size(); i++)
		{
			EXPECT_EQ(back.results[i].method, reply.results[i].method);
			EXPECT_EQ(back.results[i].moveId, reply.results[i].moveId);
		}
	}

	// A batch of the most items it may carry fits a frame, with paths as long as the client sends.
	HelperRequest full;
	full.method = HelperMethod::performRodaridBatch;
	// Each path takes 1022 bytes and its NUL, so an item is 1 + 1023 + 1023 + 1 = 2048 bytes with
	// its method and copy flag. The method and the two-byte count of the batch come on top.
	full.items.assign(HelperProtocol::kMaxBatchItems,
	                  {HelperMethod::moveRodaridFile, std::string(1022, 'a'), std::string(1022, 'b'), false});
	std::string fullPayload;
	ASSERT_TRUE(full.encode(fullPayload));
	EXPECT_TRUE(HelperFrameReader::isAcceptableLength(fullPayload.size()));
	full.items.push_back(full.items.front());
	EXPECT_FALSE(full.encode(fullPayload)) << "one item more than a batch carries";
	HelperRequest nested;
	nested.method = HelperMethod::performRodaridBatch;
	EXPECT_FALSE(nested.encode(fullPayload)) << "an empty batch";
	nested.items = {{HelperMethod::getVersion, "", "", false}};
	EXPECT_FALSE(nested.encode(fullPayload)) << "a method no batch carries";

	HelperRequest withNul;
	withNul.method = HelperMethod::createFolder;
	// The length is given because a string built from the bare literal would end at the NUL and
	// hold just "a".
	withNul.path = std::string("a\0b", 3);
	std::string payload;
	EXPECT_FALSE(withNul.encode(payload)) << "a C string cannot carry a NUL";
}

// Each payload breaks one rule of the format, and decode must refuse it rather than fill in what
// is absent or ignore what is left over.
TEST(HelperMessage, MalformedPayloadsDoNotDecode)
{
	// The explicit lengths keep embedded NULs and leave out the literal's own: "\x01" "abc" with 5
	// instead of 4 would be a whole path. Literals are split where a letter such as 'a' would
	// otherwise be read as part of the hex escape. A batch's count is two bytes, lowest first, so
	// 02 00 announces two items.
	const std::string cases[] = {
	    std::string(),                       // no method
	    std::string("\x0a", 1),              // beyond the last method
	    std::string("\x08" "a\0b\0", 5),     // the move with its result, without its copy flag
	    std::string("\x05\x00", 2),          // bytes behind getVersion
	    std::string("\x01" "abc", 4),        // path without its NUL
	    std::string("\x00" "a\0", 3),        // createLink without its link path
	    std::string("\x03" "a\0b\0\x02", 6), // a BOOL that is neither 0 nor 1
	    std::string("\x03" "a\0b\0", 5),     // move without its copy flag
	    std::string("\x04\x01\x02\x03", 4),  // a short move id
	    // Batches: no count, a count of none or of more than it may carry, fewer items than
	    // counted, more bytes than the items, an item of a method no batch carries (a batch in a
	    // batch too), an item without its values.
	    std::string("\x09", 1),
	    std::string("\x09\x00\x00", 3),
	    std::string("\x09\x01\x01" "\x02" "a\0", 6),
	    std::string("\x09\x02\x00" "\x02" "a\0", 6),
	    std::string("\x09\x01\x00" "\x02" "a\0" "x", 7),
	    std::string("\x09\x01\x00" "\x05", 4),
	    std::string("\x09\x01\x00" "\x09\x01\x00" "\x02" "a\0", 9),
	    std::string("\x09\x01\x00" "\x03" "a\0b\0", 8),
	    std::string("\x09\xff\xff", 3),
	};
	for(const std::string& payload : cases)
	{
		HelperRequest request;
		EXPECT_FALSE(HelperRequest::decode(payload, request)) << payload.size();
	}
	HelperReply reply;
	// The replies here stop one value short. After the method, this one has four bytes, enough for
	// the first value only; the next has the eight bytes of an id and no result.
	EXPECT_FALSE(HelperReply::decode(std::string("\x05\x01\x00\x00\x00", 5), reply)) << "getVersion replies two values";
	EXPECT_FALSE(HelperReply::decode(std::string("\x08\x01\x00\x00\x00\x00\x00\x00\x00", 9), reply))
	    << "the move with its result replies its id and the result";
	EXPECT_FALSE(HelperReply::decode(std::string("\x09\x01\x00" "\x03" "\x01\x00\x00\x00\x00\x00\x00\x00", 12), reply))
	    << "a batch's move replies its id and its result";
	EXPECT_FALSE(HelperReply::decode(std::string("\x09\x00\x00", 3), reply)) << "a batch answers at least one item";
	// The smallest whole batch reply: the method, a count of 1 in two bytes, then createLink's
	// method and its success byte.
	EXPECT_TRUE(HelperReply::decode(std::string("\x09\x01\x00" "\x00\x01", 5), reply));
}

TEST(HelperMessage, TheFrameReaderWaitsForWholeFramesAndStopsAtABadOne)
{
	// The frames take 5 and 8 bytes, so they come out at the 5th and the 13th byte.
	std::string stream = frame("\x05") + frame(std::string("\x01/x\0", 4));
	HelperFrameReader reader;
	std::string payload;
	// Byte by byte: a frame comes out only when it is whole.
	int frames = 0;
	for(char byte : stream)
	{
		reader.append(&byte, 1);
		while(reader.next(payload) == HelperFrameReader::kFrame)
			frames++;
	}
	EXPECT_EQ(frames, 2);
	// The loop above calls next once more after the last frame, so this also shows that a call
	// without a frame leaves payload as it was.
	EXPECT_EQ(payload, std::string("\x01/x\0", 4));

	std::string oversized("\x01\x00\x40\x00", 4); // 4 MiB + 1
	reader.append(oversized.data(), oversized.size());
	// The length alone decides: the reader refuses before a single payload byte has come.
	EXPECT_EQ(reader.next(payload), HelperFrameReader::kBadFrame);
	std::string good = frame("\x05");
	reader.append(good.data(), good.size());
	EXPECT_EQ(reader.next(payload), HelperFrameReader::kBadFrame) << "nothing behind a bad frame is trusted";

	// A new reader, because the first one stays at its bad frame. A length of zero is refused, as
	// a payload has at least its method byte.
	HelperFrameReader empty;
	empty.append("\0\0\0\0", 4);
	EXPECT_EQ(empty.next(payload), HelperFrameReader::kBadFrame);
	// The limit itself is still accepted.
	EXPECT_TRUE(HelperFrameReader::isAcceptableLength(HelperProtocol::kMaxFramePayload));
}

// The extension with its dot is nine bytes, compared without regard to case and with no name
// needed before it. A trailing slash shifts the last nine bytes to "kpxsound/", which fails, and
// "kpxsound" alone is one byte short. The longest path that passes has 9999 bytes.
TEST(HelperContainerExtension, OnlyTheLastNineBytesCount)
{
	struct Case
	{
		std::string path;
		bool passes;
	};
	const Case cases[] = {
	    {".kpxsound", true},
	    {"A.KPXSOUND", true},
	    {"relative/x.KpXsOuNd", true},
	    {"/Library/a.kpxsound", true},
	    {"x.kpxsound/", false},
	    {"kpxsound", false},
	    {"", false},
	    {"/a.kpxsounds", false},
	    {"/a.qzb", false},
	    {std::string(9990, 'a') + ".kpxsound", true},  // 9999 bytes
	    {std::string(9991, 'a') + ".kpxsound", false}, // 10000 bytes
	    {std::string(20000, 'a') + ".kpxsound", false},
	};
	// A failure prints the size, which tells the long paths apart, and no more than 30 bytes of
	// the path.
	for(const Case& c : cases)
		EXPECT_EQ(RodaridInstallerHelperObject::hasContainerExtension(c.path.c_str()), c.passes) << c.path.size() << " " << c.path.substr(0, 30);
	// A null path is answered with no, like an empty one.
	EXPECT_FALSE(RodaridInstallerHelperObject::hasContainerExtension(nullptr));
}
