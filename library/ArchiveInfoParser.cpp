#include "library/ArchiveInfoParser.h"

#include "archive/xml/FXmlAttribute.h"
#include "base/CmArray.h"
#include "library/ArchiveInfo.h"

#include <cstring>

namespace Quillmark {

using QuMedia::ArchiveInfo;

ArchiveInfoParser::ArchiveInfoParser(FStream* stream, ArchiveInfo* record)
: FXmlParser(stream), target(record ? record : new ArchiveInfo)
{
	if(record)
		record->addRef();
	parseOptions = kXmlReportComments;
	target->set(ArchiveInfo::kArchiveInfoVersion, String("1"));
	target->set(ArchiveInfo::kVersion, String("1"));
	target->set(ArchiveInfo::kBrowseable, String("1"));
	target->set(ArchiveInfo::kLongFamilyName, String("Carvel 3.x Rodarid"));
	target->set(ArchiveInfo::kShortFamilyName, String("Carvel3 Rodarid"));
}

ArchiveInfoParser::~ArchiveInfoParser()
{
	target->release();
}

void ArchiveInfoParser::take(const String& name, const String& value)
{
	struct Mapping
	{
		const char8* name;
		ArchiveInfo::Field field;
	};
	static const Mapping mappings[] = {{"FriendlyName", ArchiveInfo::kLongName},
	                                   {"ShortName", ArchiveInfo::kShortName},
	                                   {"Manufacturer", ArchiveInfo::kManufacturer},
	                                   {"Comment", ArchiveInfo::kComment},
	                                   {"EncryptionKey", ArchiveInfo::kEncryptionKey},
	                                   {"Website", ArchiveInfo::kWebsite}};
	if(name.compare(ConstString("GUID"), kCaseSensitive) == 0)
	{
		// The braced form; any other text leaves the GUID zero.
		String text(value);
		text.toMultiByte(kCP_System);
		FUID guid;
		if(!guid.fromRegistryString(text.text8()))
			guid = FUID();
		target->setGUID(guid);
		return;
	}
	for(const Mapping& mapping : mappings)
		if(name.compare(ConstString(mapping.name), kCaseSensitive) == 0)
		{
			target->set(mapping.field, value);
			return;
		}
}

bool ArchiveInfoParser::startElement(const char8* name, CmArray& attributes, bool isEmpty, void* userData)
{
	// Each level of nesting is one more parse on the stack.
	if(getDepth() > kMaxDepth)
	{
		errorCode = kMalformed;
		return false;
	}
	if(!insideArchiveInfo)
	{
		if(std::strcmp(name, "ArchiveInfo") == 0)
			insideArchiveInfo = true;
	}
	else if(std::strcmp(name, "info") == 0)
	{
		const String* infoName = nullptr;
		const String* infoValue = nullptr;
		for(int32 i = 0; i < attributes.count(); i++)
		{
			auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i));
			if(!infoName && attribute->name.compare(ConstString("name"), kCaseSensitive) == 0)
				infoName = &attribute->value;
			else if(!infoValue && attribute->name.compare(ConstString("value"), kCaseSensitive) == 0)
				infoValue = &attribute->value;
		}
		if(infoName && infoValue && !infoName->isEmpty() && !infoValue->isEmpty())
			take(*infoName, *infoValue);
	}
	return isEmpty || parse(userData);
}

bool ArchiveInfoParser::endElement(const char8* name, void* userData)
{
	if(std::strcmp(name, "ArchiveInfo") == 0)
		insideArchiveInfo = false;
	return true;
}

} // namespace Quillmark
