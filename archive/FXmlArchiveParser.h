#pragma once
// Reads the XML documents of FXmlArchive back into attribute trees, element by element, on the
// framework's tokenizer: each element that holds values of its own is read with a context of
// its own, and the objects read are linked to their references at the end.

#include "archive/FXmlObject.h"
#include "archive/xml/FXmlParser.h"

#include <string>

namespace Quillmark {

class CmHashTable;
class FAttributes;
class FXmlArchive;

class FXmlArchiveParser : public FXmlParser
{
public:
	// What an element's content is read into.
	enum ContextKind : int32
	{
		kObjectContent = 0,
		kMemberContent = 1,
		kBinaryContent = 2,
		kIntItems = 3,
		kFloatItems = 4,
		kStringItems = 5,
		kObjectItems = 6,
		kTreeItems = 7,
		kTreeItemContent = 8,
		kDocument = 9,
		kTextContent = 10
	};

	// Reads into the target (single-tree documents) or into the two root lists (root-objects
	// documents); with a wanted root only that root and its object are read.
	FXmlArchiveParser(FXmlArchive& archive, FAttributes* target, FAttributes** rootObjects,
	                  FAttributes** rootAttributeOwners, const char8* wantedRoot = nullptr);
	~FXmlArchiveParser() override;

	// Parses the document under the root name; true when the parse succeeded and the root
	// element was met. The references read are linked afterwards.
	bool read(const char8* rootName);

	bool startElement(const char8* name, CmArray& attributes, bool isEmpty, void* userData) override;
	bool endElement(const char8* name, void* userData) override { return true; }
	void characters(const char8* text, int32 length, void* userData) override;

	bool isRootSeen() const { return rootSeen; }

private:
	struct Context;

	// Reads the element's content with a context of the kind and value; false when it fails.
	bool readContent(int32 kind, CmObject* value, bool isEmpty);
	void skipContent(bool isEmpty);
	// The element's character content with its entities decoded, without the blanks and line
	// breaks around it.
	bool readText(std::string& text);
	FXmlReference* newReference(uint64 id);

	bool startRoot(CmArray& attributes, bool isEmpty);
	bool startObject(CmArray& attributes, bool isEmpty, Context& context);
	bool startMember(CmArray& attributes, bool isEmpty, Context& context);
	bool startList(CmArray& attributes, bool isEmpty, Context& context);
	bool startItem(CmArray& attributes, bool isEmpty, Context& context);
	bool startString(CmArray& attributes, bool isEmpty, Context& context);
	bool startBinary(CmArray& attributes, bool isEmpty, Context& context);

	FAttributes* target;
	FAttributes** rootObjects;
	FAttributes** rootAttributeOwners;
	const char8* wantedRoot;
	uint64 wantedId = 0;
	CmHashTable* instances;
	FXmlObjectLinker linker;
	int32 referenceCount = 0;
	int32 depth = 0;
	bool rootSeen = false;
};

} // namespace Quillmark
