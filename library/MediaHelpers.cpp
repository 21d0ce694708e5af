#include "library/MediaHelpers.h"

#include "base/CmRational.h"
#include "base/IString.h"
#include "core/URI.h"
#include "files/FPath.h"
#include "files/fs/FilesystemBase.h"
#include "files/fs/Resolver.h"
#include "library/IAttributes.h"
#include "library/IMediaAdapter.h"
#include "library/IMedium.h"
#include "library/StdMedium.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace Quillmark::QuMedia {

namespace {

constexpr uint32 kFilePathFlags = 0x0A;
// Texts of values are cut to this many characters.
constexpr int32 kMaxValueText = 18;
constexpr int32 kMaxFloatPrecision = 16;

uint16 kindOf(const FVariant& value)
{
	return value.getType() & ~FVariant::kOwner;
}

// The float with as many decimals as leave about 17 significant digits.
String floatText(double number)
{
	int32 precision = kMaxFloatPrecision;
	if(std::isfinite(number) && number > 0)
	{
		double magnitude = std::floor(std::log10(number));
		if(magnitude > 0)
			precision = magnitude >= kMaxFloatPrecision ? 0 : kMaxFloatPrecision - static_cast<int32>(magnitude);
	}
	// Room for the longest double in fixed notation.
	char8 text[400];
	std::snprintf(text, sizeof text, "%.*f", precision, number);
	text[kMaxValueText] = 0;
	return String(text);
}

// The text an object offers as a string, a fraction or a path.
bool objectText(String& text, FUnknown* object)
{
	if(!object)
		return false;
	void* face = nullptr;
	if(object->queryInterface(IString::iid, &face) == ResultOk && face)
	{
		auto* string = static_cast<IString*>(face);
		if(string->isWideString())
			text.assign(string->getText16());
		else
			text.assign(string->getText8());
		string->release();
		return true;
	}
	if(object->queryInterface(IRational::iid, &face) == ResultOk && face)
	{
		auto* rational = static_cast<IRational*>(face);
		CmRational::formatText(rational->getNumerator(), rational->getDenominator(), text);
		rational->release();
		return true;
	}
	if(object->queryInterface(IPath::iid, &face) == ResultOk && face)
	{
		auto* path = static_cast<IPath*>(face);
		String whole;
		getPathText(path, whole);
		text = whole;
		path->release();
		return true;
	}
	return false;
}

IMediaAdapter* adapterOf(FUnknown* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(IMediaAdapter::iid, &face) != ResultOk)
		return nullptr;
	return static_cast<IMediaAdapter*>(face);
}

FS::FilesystemBase* localFiles()
{
	return FS::getLocalFilesystem();
}

// 1 yes, 0 no, -1 when the question could not be answered.
template <class Query>
int32 askLocal(const Core::URI& location, Query query)
{
	FS::FilesystemBase* files = localFiles();
	if(!files)
		return -1;
	auto result = query(*files, Core::Path(location.getFilePath()));
	return result.hasValue() ? (result.value() ? 1 : 0) : -1;
}

int32 existsAt(const Core::URI& location)
{
	return askLocal(location, [](FS::FilesystemBase& files, const Core::Path& path) { return files.exists(path); });
}

int32 isFolderAt(const Core::URI& location)
{
	return askLocal(location, [](FS::FilesystemBase& files, const Core::Path& path) { return files.isDirectory(path); });
}

int32 isEmptyAt(const Core::URI& location)
{
	return askLocal(location, [](FS::FilesystemBase& files, const Core::Path& path) { return files.isEmpty(path); });
}

} // namespace

String getUTCTimeText()
{
	char8 text[64] = {};
	std::timespec now{};
	std::tm parts{};
	if(clock_gettime(CLOCK_REALTIME, &now) != 0 || !gmtime_r(&now.tv_sec, &parts) ||
	   std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0)
		text[0] = 0;
	return String(text);
}

double variantToFloat(const FVariant& value)
{
	switch(kindOf(value))
	{
		case FVariant::kInteger:
			return static_cast<double>(value.getInt());
		case FVariant::kFloat:
			return value.getFloat();
		case FVariant::kString8:
			return value.getString8() ? std::atof(value.getString8()) : 0;
		case FVariant::kString16:
		{
			double number = 0;
			if(!value.getString16() || !ConstString(value.getString16()).scanFloat(number, 0, true))
				return 0;
			return number;
		}
		default:
			return 0;
	}
}

int64 variantToInt64(const FVariant& value)
{
	switch(kindOf(value))
	{
		case FVariant::kInteger:
			return value.getInt();
		case FVariant::kFloat:
		{
			double number = value.getFloat();
			if(std::isnan(number))
				return 0;
			// 2^63 is exactly representable; anything at or beyond it saturates.
			if(number >= 9223372036854775808.0)
				return std::numeric_limits<int64>::max();
			if(number < -9223372036854775808.0)
				return std::numeric_limits<int64>::min();
			return static_cast<int64>(number);
		}
		case FVariant::kString8:
			return value.getString8() ? static_cast<int64>(std::atoi(value.getString8())) : 0;
		case FVariant::kString16:
		{
			int64 number = 0;
			if(!value.getString16() || !ConstString(value.getString16()).scanInt64(number, 0, true))
				return 0;
			return number;
		}
		default:
			return 0;
	}
}

bool variantToString(String& text, const FVariant& value)
{
	switch(kindOf(value))
	{
		case FVariant::kInteger:
		{
			char8 digits[32];
			std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value.getInt()));
			text.assign(digits);
			return true;
		}
		case FVariant::kFloat:
			text = floatText(value.getFloat());
			return true;
		case FVariant::kObject:
			return objectText(text, value.getObject());
		default:
			return text.fromVariant(value);
	}
}

bool variantToIString(IString* target, const FVariant& value)
{
	String text;
	if(!target || !variantToString(text, value))
		return false;
	if(text.isWideString())
		target->setText16(text.text16() ? text.text16() : u"");
	else
		target->setText8(text.text8() ? text.text8() : "");
	return true;
}

bool variantToStringResult(IStringResult* target, const FVariant& value, uint32 codePage)
{
	String text;
	if(!target || !variantToString(text, value))
		return false;
	if(text.isWideString())
		text.toMultiByte(codePage);
	if(text.isWideString())
		text.toMultiByte(kCP_System);
	if(text.isWideString())
		text.assign("");
	target->setText(text.text8() ? text.text8() : "");
	return true;
}

void replaceNonAsciiChars(String& text, char16 fill)
{
	text.toWideString();
	for(int32 i = 0; i < text.length(); i++)
		if(text.getChar16(static_cast<uint32>(i)) >= 128)
			text.setChar16(static_cast<uint32>(i), fill);
	text.toMultiByte(kCP_System);
}

String mediaSourceFlagsToText(int32 flags)
{
	if(flags == 0)
		return String("None");
	String text("");
	if(flags & 0x02)
		text.append("KpxSound");
	if(flags & 0x04)
	{
		if(!text.isEmpty())
			text.append("|");
		text.append("FileSystem");
	}
	return text;
}

IPath* getFilePath(IAttributes* attributes)
{
	FVariant value;
	if(!attributes || attributes->get("FilePath", value) != ResultOk || kindOf(value) != FVariant::kObject ||
	   !value.getObject())
		return nullptr;
	void* face = nullptr;
	if(value.getObject()->queryInterface(IPath::iid, &face) != ResultOk)
		return nullptr;
	return static_cast<IPath*>(face);
}

IPath* getMediumFilePath(IMedium* medium)
{
	return medium ? getFilePath(medium->getAttributes()) : nullptr;
}

bool setFilePath(IAttributes* attributes, IPath* path)
{
	if(!attributes || !path)
		return false;
	return attributes->set("FilePath", FVariant(static_cast<FUnknown*>(path)), kFilePathFlags) == ResultOk;
}

bool setMediumFilePath(IMedium* medium, IPath* path)
{
	return medium && path && setFilePath(medium->getAttributes(), path);
}

IMedium* createMediumForPath(FPath* path)
{
	auto* medium = new StdMedium;
	if(path)
		if(auto* copy = static_cast<FPath*>(path->clone()))
			if(!setFilePath(medium->getAttributes(), copy->asIPath()))
				copy->release();
	return medium;
}

bool attributeEqualsText(IAttributes* attributes, const char8* name, const String& text)
{
	FVariant value;
	if(!attributes || attributes->get(name, value) != ResultOk)
		return false;
	uint16 kind = kindOf(value);
	if(kind != FVariant::kString8 && kind != FVariant::kString16)
		return false;
	String stored;
	stored.fromVariant(value);
	return stored.compare(text) == 0;
}

bool mediumAttributeEqualsText(IMedium* medium, const char8* name, const String& text)
{
	return medium && attributeEqualsText(medium->getAttributes(), name, text);
}

bool isFolderMedium(IMedium* medium)
{
	FVariant value;
	IAttributes* attributes = medium ? medium->getAttributes() : nullptr;
	if(!attributes || attributes->get("MediaType", value) != ResultOk)
		return false;
	String type;
	type.fromVariant(value);
	return type.compare(ConstString("Folder")) == 0;
}

FUnknown* adaptUnknown(const FUID& target, FUnknown* object, int32 option)
{
	IMediaAdapter* adapter = adapterOf(object);
	if(!adapter)
		return object;
	FUnknown* adapted = adapter->adapt(target, true, option);
	adapter->release();
	return adapted ? adapted : object;
}

void* adaptToPointer(const FUID& target, FUnknown* object, int32 option)
{
	IMediaAdapter* adapter = adapterOf(object);
	if(!adapter)
		return nullptr;
	void* adapted = adapter->adaptToPointer(target, true, option);
	adapter->release();
	return adapted;
}

bool locationExists(const Core::URI& location)
{
	return existsAt(location) == 1;
}

bool isNonEmptyFolder(const Core::URI& location)
{
	return existsAt(location) == 1 && isFolderAt(location) == 1 && isEmptyAt(location) == 0;
}

bool isUsableLocation(const Core::URI& location)
{
	if(existsAt(location) != 1)
		return false;
	int32 folder = isFolderAt(location);
	return folder == 0 || (folder == 1 && isEmptyAt(location) == 0);
}

} // namespace Quillmark::QuMedia
