/*
 * Puts the FXmlParser tokenizer behind the IXmlParser2 interface and passes its callbacks on to
 * one IXmlParserHandler. init has to come first: it stores the handler and gives the tokenizer its
 * stream, and parse and stop return 5 while no handler is set. During a parse the base class calls
 * startElement, endElement and characters here, which forward to the handler.
 */
#include "archive/xml/FPlugXmlParser.h"

#include "base/ClassFactory.h"
#include "files/FStream.h"

namespace Quillmark {

namespace {

FUnknown* newPlugParser()
{
	return static_cast<IXmlParser2*>(new FPlugXmlParser);
}

MetaClass gParserById1(nullptr, newPlugParser, &IXmlParser::iid);
MetaClass gParserById2(nullptr, newPlugParser, &IXmlParser2::iid);

} // namespace

FPlugXmlParser::FPlugXmlParser() : FXmlParser(nullptr)
{
}

tresult FPlugXmlParser::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == FUnknown::iid || iid == IXmlParser::iid || iid == IXmlParser2::iid)
	{
		addRef();
		*obj = static_cast<IXmlParser2*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 FPlugXmlParser::addRef()
{
	return ++refCount;
}

uint32 FPlugXmlParser::release()
{
	// The new count is kept in a local because the object may be gone after the delete.
	uint32 left = --refCount;
	if(left == 0)
		delete this;
	return left;
}

tresult FPlugXmlParser::init(FUnknown* stream, IXmlParserHandler* newHandler)
{
	if(handler)
		return ResultFalse;
	handler = newHandler;
	if(!stream)
		return ResultInvalidArgument;
	// The tokenizer reads through FStream itself, so any other kind of stream object is refused.
	FStream* direct = objectCast<FStream>(stream);
	if(!direct)
		return ResultInvalidArgument;
	setStream(direct);
	return ResultOk;
}

tresult FPlugXmlParser::parse(void* userData)
{
	if(!handler)
		return 5;
	return FXmlParser::parse(userData) ? ResultOk : ResultFalse;
}

tresult FPlugXmlParser::stop(int32 reason)
{
	if(!handler)
		return 5;
	// A set errorCode ends the loop in FXmlParser::parse. That method clears the code when it
	// starts, so a stop counts only while a parse is running.
	errorCode = reason == 1 ? kUnexpectedTag : kMalformed;
	return ResultOk;
}

tresult FPlugXmlParser::getCurrentElementName(const char8** name)
{
	if(name)
	{
		const char8* text = getCurrentStartTag().text8();
		*name = text ? text : "";
	}
	return ResultOk;
}

tresult FPlugXmlParser::setLineBreaksOnly(bool state)
{
	if(state)
		parseOptions |= kXmlLineBreaksOnly;
	else
		parseOptions &= ~static_cast<uint32>(kXmlLineBreaksOnly);
	return ResultOk;
}

tresult FPlugXmlParser::setStopAtRootEnd()
{
	parseOptions |= kXmlStopAtRootEnd;
	return ResultOk;
}

tresult FPlugXmlParser::syncStreamPosition()
{
	FXmlParser::syncStreamPosition();
	return ResultOk;
}

bool FPlugXmlParser::startElement(const char8* name, CmArray& attributes, bool isEmpty, void* userData)
{
	int32 count = attributes.count();
	// The limit guards the two stack arrays: 50 attributes pass, 51 return false and the base ends
	// the parse with kUnexpectedTag.
	if(!handler || count > kMaxAttributes)
		return false;
	const char8* names[kMaxAttributes];
	const char8* values[kMaxAttributes];
	for(int32 i = 0; i < count; i++)
	{
		auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i));
		const char8* key = attribute ? attribute->name.text8() : nullptr;
		const char8* value = attribute ? attribute->value.text8() : nullptr;
		names[i] = key ? key : "";
		values[i] = value ? value : "";
	}
	// Both arrays end with this call and the attributes then return to the pool, so the handler
	// must copy what it wants to keep.
	return handler->startElement(this, name, count, names, values, isEmpty, userData);
}

bool FPlugXmlParser::endElement(const char8* name, void* userData)
{
	return !handler || handler->endElement(this, name, userData);
}

void FPlugXmlParser::characters(const char8* text, int32 length, void* userData)
{
	if(handler)
		handler->characters(this, text, length, userData);
}

} // namespace Quillmark
