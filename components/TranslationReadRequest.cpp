/*
 * Picks one of two parsers for a translation text, runs it and carries its error back in the
 * request. readTranslationText checks the request, lets looksLikeXml judge the first bytes, then
 * hands over to readXml or readOld. Both feed the request's receiver while parsing, so entries
 * delivered before a failure are not taken back here.
 */
#include "components/TranslationReadRequest.h"

#include "base/StringObject.h"
#include "components/TranslationParserOld.h"
#include "components/TranslationXmlHandlerNew.h"
#include "core/AlertDialog.h"
#include "files/FMemoryStream.h"

#include <cctype>
#include <cstring>

namespace Quillmark {

namespace {

// The XML form declares its encoding as UTF-8 near the start; anything else is the older form.
bool looksLikeXml(const char8* data, int32 size)
{
	// Very short texts count as XML, so the three-byte test below stays within the data.
	if(size <= 3)
		return true;
	const uint8* bytes = reinterpret_cast<const uint8*>(data);
	if(bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
		return true;
	static const char8 kDeclaration[] = "encoding=\"utf-8\"";
	const size_t wanted = sizeof(kDeclaration) - 1;
	int32 limit = size < 127 ? size : 127;
	int32 length = 0;
	while(length < limit && data[length])
		length++;
	for(int32 start = 0; start + int32(wanted) <= length; start++)
	{
		size_t i = 0;
		// Each byte is lowered before the comparison, so encoding="UTF-8" matches, but the same
		// text in single quotes does not. The uint8 cast keeps bytes above 127 valid for tolower.
		while(i < wanted && std::tolower(static_cast<uint8>(data[start + int32(i)])) == kDeclaration[i])
			i++;
		if(i == wanted)
			return true;
	}
	return false;
}

bool readXml(TranslationReadRequest& request)
{
	TranslationXmlHandlerNew* handler = new TranslationXmlHandlerNew(request.receiver, request.acceptLanguages);
	FXmlParser2* parser = new FXmlParser2(handler, "UTF-8");
	FMemoryStream* stream = new FMemoryStream(const_cast<char8*>(request.data), request.size);
	bool read = parser->parse(stream);
	if(!read)
	{
		StringObject* error = new StringObject;
		parser->getErrorText(error);
		request.errorText = *error;
		error->release();
		request.errorLine = parser->getErrorLine();
	}
	stream->release();
	parser->release();
	handler->release();
	return read;
}

bool readOld(TranslationReadRequest& request)
{
	TranslationParserOld parser(request.receiver, request.data, request.size, request.acceptLanguages == 1);
	if(parser.parse())
		return true;
	request.errorText = parser.getErrorText();
	request.errorLine = parser.getErrorLine();
	return false;
}

} // namespace

bool readTranslationText(TranslationReadRequest& request, bool reportErrors)
{
	// A size of zero with a data pointer passes and goes to the XML reader. A request refused here
	// gets its error text but no alert, even with reportErrors.
	if(!request.data || request.size < 0)
	{
		request.errorText = "No translation text";
		request.errorLine = 0;
		return false;
	}
	bool read = looksLikeXml(request.data, request.size) ? readXml(request) : readOld(request);
	if(!read && reportErrors)
		Alert::show(Alert::kCritical, request.errorText.text16());
	return read;
}

} // namespace Quillmark
