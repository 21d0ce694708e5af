#include "base/values/ValueTexts.h"

#include "base/CmArray.h"
#include "base/CmString.h"
#include "base/CmTime.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"

namespace Quillmark {

namespace {

const FString& unitContext()
{
	static const FString context = makeTranslationContext(__FILE__);
	return context;
}

const TranslatedString& dayWord(bool plural)
{
	static const TranslatedString day(u"day", unitContext().text8());
	static const TranslatedString days(u"days", unitContext().text8());
	return plural ? days : day;
}

void appendPart(String& result, uint32 count, const char16* singular, const char16* plural)
{
	String part;
	part.printf(u"%d %s", int32(count), count == 1 ? singular : plural);
	if(result.length() > 0)
		result.append(u" ");
	result.append(part);
}

} // namespace

const char16* sizeUnitWord(int32 index)
{
	static const TranslatedString words[] = {{u"Bytes", unitContext().text8()},
	                                         {u"KB", unitContext().text8()},
	                                         {u"MB", unitContext().text8()},
	                                         {u"GB", unitContext().text8()},
	                                         {u"TB", unitContext().text8()}};
	if(index < 0 || index > 4)
		return nullptr;
	return words[index].text();
}

String& formatSizeText(String& result, double size)
{
	if(!(size > 1024.0))
		return result.printf(u"%d %s", static_cast<int32>(size), sizeUnitWord(0));
	double quotient = size / 1024.0;
	int32 unit = 1;
	while(quotient > 1024.0 && unit < 4)
	{
		quotient /= 1024.0;
		unit++;
	}
	return result.printf(u"%.2f %s", quotient, sizeUnitWord(unit));
}

String& formatDurationText(String& result, uint32 seconds, bool coarse)
{
	using Word = CmTime::UnitWord;
	if(seconds <= 60)
		return result.printf(u"%d %s", int32(seconds),
		                     CmTime::unitWord(seconds == 1 ? Word::second : Word::seconds));
	result.assign(u"");
	uint32 days = static_cast<uint32>(double(seconds) / 86400.0);
	uint32 hours = (seconds % 86400) / 3600;
	uint32 minutes = (seconds % 3600) / 60;
	uint32 rest = seconds % 60;
	if(days == 1 && seconds % 86400 < 3600)
	{
		days = 0;
		hours = 24;
	}
	if(days != 0)
	{
		if(coarse)
			minutes = rest = 0;
		appendPart(result, days, dayWord(false).text(), dayWord(true).text());
	}
	if(hours != 0)
	{
		if(coarse)
			rest = 0;
		appendPart(result, hours, CmTime::unitWord(Word::hour), CmTime::unitWord(Word::hours));
	}
	if(minutes != 0)
		appendPart(result, minutes, CmTime::unitWord(Word::minute), CmTime::unitWord(Word::minutes));
	if(rest != 0)
		appendPart(result, rest, CmTime::unitWord(Word::second), CmTime::unitWord(Word::seconds));
	return result;
}

void replaceDecimalComma(String& text)
{
	int32 at = text.isWideString() ? text.findPrev(-1, char16(u',')) : text.findPrev(-1, char8(','));
	if(at < 0)
		return;
	if(text.isWideString())
		text.setChar16(uint32(at), u'.');
	else
		text.setChar8(uint32(at), '.');
}

int32 parseVersion(const ConstString& text, int32& major, int32& minor, int32& patch)
{
	major = minor = patch = 0;
	String copy(text);
	CmArray pieces;
	int32 count = splitStringToArray(copy.text16(), &pieces, u'.', true, false);
	if(count <= 0)
		return -1;
	auto number = [&](int32 index, int32& value) {
		if(auto* piece = static_cast<CmString*>(pieces.at(index)))
			piece->scanInt32(value, 0, false);
	};
	number(0, major);
	if(count == 1)
		return 1;
	number(1, minor);
	if(count == 2)
		return 2;
	number(2, patch);
	return count;
}

bool parseVersionNumber(const ConstString& text, float& version)
{
	int32 major = 0, minor = 0, patch = 0;
	int32 count = parseVersion(text, major, minor, patch);
	if(count <= 0 || major < 0)
		return false;
	version = float(major);
	if(count >= 2)
	{
		if(minor < 0 || minor > 9)
			return false;
		version = float(major + minor / 10.0);
	}
	if(count >= 3)
	{
		if(patch < 0 || patch > 99)
			return false;
		version = float(major + minor / 10.0 + patch / 1000.0);
	}
	return true;
}

} // namespace Quillmark
