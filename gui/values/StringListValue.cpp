/*
 * Keeps a list of owned texts and an integer that selects one of them by index. The methods that
 * add a single text wrap it with makeEntry, set the range to 0 up to count - 1 and then send a
 * change message, so the list and its limits move together. toString goes from index to text,
 * fromString searches for a text and edits the index. The recent list gets its order from the same
 * remove and insert methods.
 */
#include "gui/values/StringListValue.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmString.h"
#include "files/FStream.h"

namespace Quillmark::Binding {

namespace {

FUnknown* createStringListInterface()
{
	return (new StringListValue)->asValue2();
}

constexpr FUID kStringListClassId(0x0F8C2D71, 0xB3E54A26, 0x8D91C4E0, 0x5A7B3F19);

MetaClass gStringListByClassId(nullptr, &createStringListInterface, &kStringListClassId);

const ConstString& textOf(CmObject* entry)
{
	return *static_cast<CmString*>(entry);
}

// A null text gets the same replacement as in makeEntry, so an entry made from null is found again
// with null. A missing entry matches nothing.
bool sameText(CmObject* entry, const char16* text)
{
	return entry && textOf(entry).compare(ConstString(text ? text : u""), kCaseSensitive) == 0;
}

} // namespace

MetaClass StringListValue::classRecord("UStringListValue", newInstanceOf<StringListValue>, nullptr,
                                       &IntDefValue::classRecord);
MetaClass RecentStringListValue::classRecord("URecentStringListValue", newInstanceOf<RecentStringListValue>,
                                             nullptr, &StringListValue::classRecord);

StringListValue::StringListValue(const char16* const* texts) : IntDefValue(-1, -1, 0)
{
	strings.setOwnership(CmContainer::kOwned);
	value = -1;
	// Inside this constructor the virtual addString resolves to this class's version, even while a
	// RecentStringListValue is being built. Initial texts are therefore appended in the given
	// order, without that class's duplicate check or cap.
	addStrings(texts);
	flags = kEnabled | 3;
}

StringListValue::StringListValue(const StringListValue& other) : IntDefValue(other), IStringList()
{
	// Ownership must be set before the copy: an owning list clones what addAll gives it, so the
	// two values don't share entries.
	strings.setOwnership(CmContainer::kOwned);
	strings.addAll(other.strings);
}

tresult StringListValue::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IStringList)
	return IntDefValue::queryInterface(iid, obj);
}

CmString* StringListValue::makeEntry(const char16* text)
{
	return new CmString(text ? text : u"");
}

void StringListValue::renewRange()
{
	setMin(0);
	setMax(strings.count() - 1);
}

void StringListValue::addString(const char16* text)
{
	strings.add(makeEntry(text));
	renewRange();
	changed(kChanged);
}

// Expects a list already in case-sensitive order. The search stops at the first greater text, so
// an equal one goes behind those present: b into a, b, c stops at index 2.
void StringListValue::addStringSorted(const char16* text)
{
	ConstString given(text ? text : u"");
	int32 index = 0;
	int32 count = strings.count();
	for(; index < count; index++)
		if(textOf(strings.at(index)).compare(given, kCaseSensitive) > 0)
			break;
	strings.insertAt(index, makeEntry(text));
	renewRange();
	changed(kChanged);
}

void StringListValue::addStrings(const char16* const* texts)
{
	if(!texts)
		return;
	for(; *texts; texts++)
		addString(*texts);
}

bool StringListValue::setStringAt(int32 index, const char16* text)
{
	if(index < 0 || index >= strings.count())
		return false;
	if(!sameText(strings.at(index), text))
	{
		strings.replaceAt(index, makeEntry(text));
		changed(kChanged);
	}
	return true;
}

void StringListValue::addStringFirst(const char16* text)
{
	strings.addFirst(makeEntry(text));
	renewRange();
	// The old entries have moved up by one, so the index follows to keep the same text selected: 1
	// becomes 2.
	value++;
	changed(kChanged);
}

bool StringListValue::insertStringAt(int32 index, const char16* text)
{
	CmString* entry = makeEntry(text);
	bool inserted = strings.insertAt(index, entry);
	// A list that refuses the entry hasn't taken it over, so it is released here.
	if(!inserted)
		entry->release();
	renewRange();
	changed(kChanged);
	return inserted;
}

void StringListValue::removeAllStrings()
{
	strings.removeAll();
	setMin(-1);
	setMax(-1);
	changed(kChanged);
}

bool StringListValue::removeStringAt(int32 index)
{
	if(!strings.removeAt(index))
		return false;
	setMax(strings.count() - 1);
	return true;
}

int32 StringListValue::getCount()
{
	return strings.count();
}

const char16* StringListValue::getStringAt(int32 index)
{
	// The text is converted inside the stored entry and the returned pointer comes from that
	// entry, so don't keep it across changes to the list.
	CmObject* entry = index >= 0 ? strings.at(index) : nullptr;
	if(!entry)
		return nullptr;
	CmString* text = static_cast<CmString*>(entry);
	text->toWideString(kCP_UTF8);
	return text->text16();
}

bool StringListValue::containsString(const char16* text)
{
	return indexOfString(text) >= 0;
}

int32 StringListValue::indexOfString(const char16* text)
{
	int32 count = strings.count();
	for(int32 i = 0; i < count; i++)
		if(sameText(strings.at(i), text))
			return i;
	return -1;
}

void StringListValue::copyStringsTo(CmContainer& target)
{
	target.addAll(strings);
}

void StringListValue::toString(String& text)
{
	if(representationText(text))
		return;
	text.assign(u"");
	if(value < min)
		return;
	if(const char16* entry = getStringAt(value - min))
		text.assign(entry);
}

void StringListValue::fromString(const char16* text)
{
	if(representationParse(text))
		return;
	if(max == -1)
		return;
	for(int32 i = min; i <= max; i++)
		if(sameText(i >= 0 ? strings.at(i) : nullptr, text))
		{
			performEdit(i);
			return;
		}
}

bool StringListValue::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	int32 count = 0;
	if(!stream || !stream->readInt32(count))
		count = 0;
	// Each entry reads itself; a short or failing stream ends the list where it fails.
	for(int32 i = 0; i < count && archive.checkResult() == 0; i++)
	{
		// The entry joins the list after it has been read, so a failed one still belongs to this
		// method and must be released.
		CmString* entry = new CmString;
		if(!entry->read(archive))
		{
			entry->release();
			break;
		}
		strings.add(entry);
	}
	setMax(strings.count() - 1);
	commit();
	changed(kChanged);
	return archive.checkResult() == 0;
}

bool StringListValue::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(stream)
		stream->writeInt32(strings.count());
	int32 count = strings.count();
	for(int32 i = 0; i < count; i++)
		strings.at(i)->write(archive);
	return archive.checkResult() == 0;
}

void RecentStringListValue::addString(const char16* text)
{
	// The equal entry goes first, so that repeating a text in a full list costs no other one. With
	// a cap of 5 and a, b, c, d, e, adding c gives c, a, b, d, e, while adding f drops e and gives
	// f, a, b, c, d.
	int32 existing = indexOfString(text);
	if(existing >= 0)
		removeStringAt(existing);
	if(getCount() >= maxRecent)
		removeStringAt(maxRecent - 1);
	insertStringAt(0, text);
}

void RecentStringListValue::setMaxRecent(int32 n)
{
	// Trims from the end, where the oldest texts are. The second condition ends the loop on an
	// empty list when n is negative.
	while(getCount() > n && getCount() > 0)
		removeStringAt(getCount() - 1);
	maxRecent = n;
}

bool StringListValue::writeAttributes(FAttributes& attributes)
{
	IntDefValue::writeAttributes(attributes);
	int32 count = strings.count();
	for(int32 i = 0; i < count; i++)
		attributes.addToStringList16("Strings", getStringAt(i));
	return true;
}

bool StringListValue::readAttributes(FAttributes& attributes)
{
	IntDefValue::readAttributes(attributes);
	strings.removeAll();
	String text;
	while(attributes.nextFromStringList("Strings", text))
	{
		text.toWideString(kCP_UTF8);
		strings.add(makeEntry(text.text16()));
	}
	return true;
}

bool RecentStringListValue::writeAttributes(FAttributes& attributes)
{
	StringListValue::writeAttributes(attributes);
	attributes.setInt64("Max Recent", maxRecent);
	return true;
}

bool RecentStringListValue::readAttributes(FAttributes& attributes)
{
	StringListValue::readAttributes(attributes);
	// Without a stored cap the current one stays, which is 5 unless it was changed.
	int32 stored = 0;
	if(attributes.getInt32("Max Recent", stored))
		maxRecent = stored;
	return true;
}

} // namespace Quillmark::Binding
