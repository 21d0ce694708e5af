#include "base/values/StringValue.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmString.h"

namespace Quillmark::Binding {

namespace {

FUnknown* createStringInterface()
{
	return (new StringValue)->asValue2();
}

constexpr FUID kStringClassId(0x6E2A90C1, 0x57B84D0F, 0x8C4B3E7A, 0x21D9F604);

MetaClass gStringByClassId(nullptr, &createStringInterface, &kStringClassId);

} // namespace

MetaClass StringValue::classRecord("UStringValue", newInstanceOf<StringValue>, nullptr, &Value::classRecord);

StringValue::StringValue(const char16* initial)
{
	if(initial)
		text.assign(initial);
}

bool StringValue::read(FArchive& archive)
{
	readStringFromArchive(text, &archive);
	commit();
	changed(kChanged);
	return archive.checkResult() == 0;
}

bool StringValue::write(FArchive& archive)
{
	writeStringToArchive(text, &archive);
	return archive.checkResult() == 0;
}

void StringValue::toString(String& result)
{
	if(representationText(result))
		return;
	result.assign(text);
}

void StringValue::fromString(const char16* newText)
{
	if(representationParse(newText))
		return;
	setStringAndCommit(newText);
}

void StringValue::copyValueFrom(Value* source)
{
	if(!source || !source->isTypeOf(kClassName, true))
		return;
	StringValue* other = static_cast<StringValue*>(source);
	String copy(other->getText());
	copy.toWideString(kCP_UTF8);
	setStringAndCommit(copy.text16());
}

void StringValue::setString(const char16* newText)
{
	const char16* given = newText ? newText : u"";
	if(text.compare(ConstString(given), kCaseSensitive) == 0)
		return;
	text.assign(given);
	changed(kChanged);
}

void StringValue::setStringAndCommit(const char16* newText)
{
	setString(newText);
	commit();
}

bool StringValue::writeAttributes(FAttributes& attributes)
{
	attributes.setString("String", text);
	return true;
}

bool StringValue::readAttributes(FAttributes& attributes)
{
	bool found = attributes.getString("String", text);
	changed(kChanged);
	return found;
}

} // namespace Quillmark::Binding
