/*
 * Turns one integer into display text according to a kind fixed at construction. toString picks
 * the format, with translated words for some kinds. Reading text back is special for points in
 * time alone; the other kinds use the plain integer parser.
 */
#include "gui/values/UFormatedValue.h"

#include "base/CmDate.h"
#include "base/CmTime.h"
#include "base/FString.h"
#include "base/values/ValueTexts.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "platform/host/HostDateFormat.h"

#include <climits>
#include <string>

namespace Quillmark {

namespace {

const FString& formatContext()
{
	static const FString context = makeTranslationContext(__FILE__);
	return context;
}

const char16* word(int32 index)
{
	// The order must match the Word enumerators below, which serve as indexes into this table.
	static const TranslatedString words[] = {{u"%.3f kHz", formatContext().text8()},
	                                         {u"%d kBit/s", formatContext().text8()},
	                                         {u"Mono", formatContext().text8()},
	                                         {u"Stereo", formatContext().text8()},
	                                         {u"Channels", formatContext().text8()}};
	return words[index].text();
}

enum Word
{
	kKiloHertz,
	kKiloBits,
	kMono,
	kStereo,
	kChannelsWord
};

} // namespace

// A point in time keeps its seconds as an unsigned 32-bit count in the signed value, so late times
// are negative: 3000000000 is held as -1294967296, and the cast in toString restores it. A
// narrower range would cut such times off.
UFormatedValue::UFormatedValue(int32 kind, int32 minimum, int32 maximum)
: IntValue(kind == kPointInTime ? INT_MIN : minimum, kind == kPointInTime ? INT_MAX : maximum), kind(kind)
{
}

void UFormatedValue::toString(String& text)
{
	text.assign(u"");
	const int32 v = value;
	switch(kind)
	{
	case kPlain: text.printf("%lld", static_cast<long long>(v)); break;
	case kSampleRate: text.printf(word(kKiloHertz), double(v) / 1000.0); break;
	case kChannels:
		if(v == 1)
			text.assign(word(kMono));
		else if(v == 2)
			text.assign(word(kStereo));
		else
			text.printf(u"%d %s", v, word(kChannelsWord));
		break;
	case kBitDepth:
		if(v == 32)
			text.assign("32 bit float");
		else
			text.printf("%d bit", v);
		break;
	// Whole division drops the rest: 128000 shows 128, and 1999 shows 1.
	case kBitRate: text.printf(word(kKiloBits), v / 1000); break;
	case kSize: formatSizeText(text, double(v)); break;
	case kPointInTime:
	{
		CmTime moment;
		moment.setSeconds(static_cast<uint32>(v));
		CmDate date;
		date.setFromTime(moment);
		Host::LocalDateTime local;
		local.year = int32(date.getYear());
		local.month = int32(date.getMonth());
		local.day = int32(date.getDay());
		local.hour = int32(moment.getHour());
		local.minute = int32(moment.getMinute());
		local.second = moment.getSecond();
		std::u16string formatted;
		// When formatting fails, the text stays as it was reset at the top.
		if(Host::formatLocalDateTime(local, Host::kStyleMedium, Host::kStyleMedium, formatted))
			text.assign(formatted.c_str());
		break;
	}
	case kDuration: formatDurationText(text, static_cast<uint32>(v), true); break;
	case kHexadecimal: text.printf("%X", static_cast<unsigned>(v)); break;
	default: break;
	}
}

void UFormatedValue::fromString(const char16* text)
{
	if(kind != kPointInTime || !text)
	{
		IntValue::fromString(text);
		return;
	}
	Host::LocalDateTime local;
	// The styles must be the ones toString uses, or its own output might not be read back. Text
	// that can't be parsed leaves the value unchanged.
	if(!Host::parseLocalDateTime(text, Host::kStyleMedium, Host::kStyleMedium, local))
		return;
	CmDate date(uint32(local.day), uint32(local.month), uint32(local.year));
	CmTime moment(date, local.hour, local.minute, local.second);
	setValue(static_cast<int32>(moment.getSeconds()));
}

} // namespace Quillmark
