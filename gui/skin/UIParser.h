#pragma once
// The skin parser: reads skin XML through the framework's tokenizer into a description's node
// tree. Elements whose condition does not hold for the parsing wizard are passed over; nesting
// and the number of nodes are bounded; size expressions are computed when the parse ends.

#include "archive/xml/FXmlParser.h"

#include <string>
#include <vector>

namespace Quillmark {

class FFileSystem;
class FMemoryStream;
class FTagNode;
class UIDescription;

class UIParser : public FXmlParser
{
public:
	static constexpr int32 kMaxNesting = 256;
	static constexpr int32 kMaxNodes = 1000000;

	UIParser(FStream* stream, FFileSystem* fileSystem);
	// Parses a copy of the text.
	UIParser(const char8* text, int32 length);
	~UIParser() override;

	// The user data is the wizard whose symbols decide the elements' conditions (may be null).
	bool parse(void* userData);
	// The parsed description with its reference (null after a failed parse); with
	// createMissing the missing sections are made first.
	UIDescription* takeDescription(bool createMissing);

	// The message of the last failure: the tokenizer's, or the parser's own.
	String getErrorMessage() const;
	// Nodes made so far may not exceed the budget (shared along an include chain).
	void setNodeBudget(int32 budget) { nodeBudget = budget; }
	int32 getNodeCount() const { return nodeCount; }
	// The file system the skin file came from (null for text).
	FFileSystem* getFileSystem() const { return fileSystem; }

	bool startElement(const char8* name, CmArray& attributes, bool isEmpty, void* userData) override;
	bool endElement(const char8* name, void* userData) override;
	// Text is not kept; a text run that swallowed tags fails the parse.
	void characters(const char8* text, int32 length, void* userData) override;

private:
	bool failWith(const std::string& message);

	FFileSystem* fileSystem = nullptr;
	FMemoryStream* textStream = nullptr;
	std::string textCopy;
	UIDescription* description = nullptr;
	std::vector<FTagNode*> openNodes;
	std::string ownError;
	int32 nodeCount = 0;
	int32 nodeBudget = kMaxNodes;
};

} // namespace Quillmark
