// Feeds outside bytes to the typed-stream readers, the object archive, attribute values,
// messages, variants read from attribute trees and variant expressions. The first byte picks
// the reader and the byte order; the rest is the stream.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "archive/FNewArchive.h"
#include "base/CmObject.h"
#include "base/CmVariant.h"
#include "base/CmVariantExprParser.h"
#include "base/FAttributeValue.h"
#include "base/FMessage.h"
#include "base/FStreamer.h"
#include "files/FMemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// Runs one reader per input and mostly drops the results, since making the calls is the point. The
// entry point sets the byte order on a memory stream, then hands that stream to the chosen helper,
// which reads from its start; only the expression helper takes the raw bytes instead. Where a
// helper gets an object, message or expression tree, it also gives it up before returning.
void readTyped(FMemoryStream& stream)
{
	while(stream.tell() < stream.getSize())
	{
		uint8 op = 0;
		if(!stream.readInt8u(op))
			return;
		// The same byte picks the call and its length, with each remainder kept within the local
		// array. For example 35 gives case 3 (35 % 8) and a count of 8 (35 % 9), which fills
		// values exactly, while 27 gives case 3 with a count of 0.
		switch(op % 8)
		{
			case 0:
				std::free(stream.readStr8());
				break;
			case 1:
			{
				char8 line[64];
				stream.readString8(line, op % 64 + 1);
				break;
			}
			case 2:
			{
				char16 text[48];
				stream.readStringUtf8(text, op % 48 + 1);
				break;
			}
			case 3:
			{
				int64 values[8];
				stream.readInt64Array(values, op % 9);
				break;
			}
			case 4:
			{
				FStreamSizeBlock block(stream);
				block.beginRead();
				// The distance of 0 to 4 bytes ignores whatever beginRead found, so endRead also
				// runs when the position does not match the block.
				stream.skip(op % 5);
				block.endRead();
				break;
			}
			case 5:
			{
				double d;
				float f;
				bool b;
				stream.readDouble(d);
				stream.readFloat(f);
				stream.readBool(b);
				break;
			}
			case 6:
			{
				int16 values[4];
				stream.readInt16Array(values, 4);
				break;
			}
			default:
				stream.skip(op % 3);
				break;
		}
	}
}

void readObjects(FMemoryStream& stream, int32 offsetForm)
{
	FNewArchive archive(&stream, false, nullptr, offsetForm);
	// The cap ends the loop even when a read leaves the position where it was.
	for(int i = 0; i < 64 && stream.tell() < stream.getSize(); i++)
	{
		CmObject* object = archive.readObject(nullptr, true);
		if(object)
			object->release();
		if(archive.checkResult() == FArchive::kAborted)
			break;
	}
}

void readAttributes(FMemoryStream& stream)
{
	FNewArchive archive(&stream, false);
	FStrIDAttributeList list;
	list.read(archive);
	for(int32 i = 0; i < list.count(); i++)
	{
		FStringIDAttribute* attribute = list.at(i);
		attribute->getInt();
		attribute->getFloat();
		attribute->getString8();
		attribute->getString16();
	}
	FStrIDAttributeList copy(list);
	// Reads on from where the list stopped, as both share the archive.
	FIntIDAttribute single;
	single.read(archive);
}

void readMessage(FMemoryStream& stream)
{
	FNewArchive archive(&stream, false);
	FMessage* message = new FMessage;
	if(message->read(archive))
	{
		message->getName();
		CmObject* copy = message->clone();
		FMemoryStream out;
		FNewArchive writer(&out, true);
		copy->write(writer);
		copy->release();
	}
	// Stands outside the test so that a message whose read failed is released too.
	message->release();
}

// A binary attribute tree read as a variant, which is then used as callers use one.
void readVariant(FMemoryStream& stream)
{
	FAttributes tree;
	FBinArchive archive(&stream, FAttributeArchiveBase::kRead);
	// The result is not tested: a tree left empty or half filled is still offered to the variant.
	archive.readAttributes(tree);
	CmVariant variant;
	if(!variant.readAttributes(tree))
		return;
	String text;
	variant.toString(text);
	variant.getInt();
	variant.getFloat();
	CmVariant copy(variant);
	copy.equals(variant);
	copy.compareTo(variant);
	FVariant tagged = variant.toFVariant();
	FAttributes written;
	variant.writeAttributes(written);
}

// The bytes as a variant expression, parsed and evaluated.
void evaluateExpression(const std::vector<uint8>& bytes)
{
	// The parser gets only a pointer, so the terminator that c_str supplies marks the end of the
	// text.
	std::string text(bytes.begin(), bytes.end());
	CmVariantExprParser parser;
	const char8* cursor = text.c_str();
	FExpressionNode<CmVariant>* tree = parser.parse(&cursor);
	if(!tree)
		return;
	tree->evaluate(nullptr);
	FExpressionNode<CmVariant>* copy = tree->clone();
	// The original goes first, so a clone that still shared nodes with it would show up when the
	// copy is deleted.
	delete tree;
	delete copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1)
		return 0;
	uint8 mode = data[0];
	std::vector<uint8> bytes(data + 1, data + size);
	FMemoryStream stream(bytes.data(), int64(bytes.size()));
	// Must precede the switch, as the readers take the order from the stream. A first byte of 0x82
	// means big-endian and case 2.
	stream.setByteOrder((mode & 0x80) ? FStreamer::kBigEndian : FStreamer::kLittleEndian);
	switch(mode & 0x7F)
	{
		case 0:
			readTyped(stream);
			break;
		case 1:
			readObjects(stream, FNewArchive::kOffsets32);
			break;
		case 2:
			readObjects(stream, FNewArchive::kOffsets64);
			break;
		case 3:
			readAttributes(stream);
			break;
		case 4:
			readMessage(stream);
			break;
		case 5:
			readVariant(stream);
			break;
		case 6:
			evaluateExpression(bytes);
			break;
		default:
			readTyped(stream);
			break;
	}
	return 0;
}
