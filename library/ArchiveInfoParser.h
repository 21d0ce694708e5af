#pragma once
// Reads the description entry of a bank file: "info" elements of name and value inside an
// "ArchiveInfo" element, mapped onto an archive-information record.

#include "archive/xml/FXmlParser.h"

namespace Quillmark {

namespace QuMedia {
class ArchiveInfo;
}

class ArchiveInfoParser : public FXmlParser
{
public:
	// Elements nest at most this deep; a deeper document fails to read.
	static constexpr int32 kMaxDepth = 256;

	// Keeps a reference on the target (a new record without one) and sets the values every bank
	// file has before anything is read.
	ArchiveInfoParser(FStream* stream, QuMedia::ArchiveInfo* target);
	~ArchiveInfoParser() override;

	QuMedia::ArchiveInfo* getTarget() const { return target; }

	bool startElement(const char8* name, CmArray& attributes, bool isEmpty, void* userData) override;
	bool endElement(const char8* name, void* userData) override;

private:
	void take(const String& name, const String& value);

	QuMedia::ArchiveInfo* target;
	bool insideArchiveInfo = false;
};

} // namespace Quillmark
