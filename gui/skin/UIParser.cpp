/*
 * Turns the tokenizer's element events into the nodes of a new description. openNodes holds the
 * path from the outermost open element to the current one: startElement adds to its last entry and
 * endElement takes that entry off. When anything fails, parse drops the half-built tree, so
 * takeDescription gives either a complete description or null. It has to be called after parse and
 * hands over the parser's only reference, so a second call gives null.
 */
#include "gui/skin/UIParser.h"

#include "files/FMemoryStream.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/skin/SkinTagTable.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"

#include <cstring>

namespace Quillmark {

namespace {

// Kinds that read their "condition" themselves, at view creation or include time.
bool readsOwnCondition(SkinNodeKind kind)
{
	switch(kind)
	{
	case kSkinVariant:
	case kSkinFor:
	case kSkinMutable:
	case kSkinProperty:
	case kSkinInclude:
	case kSkinCustomItem:
		return true;
	default:
		return false;
	}
}

} // namespace

UIParser::UIParser(FStream* stream, FFileSystem* fileSystem) : FXmlParser(stream), fileSystem(fileSystem)
{
	reportErrors = false;
}

UIParser::UIParser(const char8* text, int32 length) : FXmlParser(nullptr)
{
	reportErrors = false;
	if(text && length < 0)
		length = static_cast<int32>(std::strlen(text));
	if(text && length > 0)
		textCopy.assign(text, static_cast<size_t>(length));
	textStream = new FMemoryStream(textCopy.data(), static_cast<int64>(textCopy.size()));
	setStream(textStream);
}

UIParser::~UIParser()
{
	// The base destructor runs after this body, so the stream is detached before the text stream
	// is released.
	setStream(nullptr);
	if(textStream)
		textStream->release();
	if(description)
		description->release();
}

bool UIParser::failWith(const std::string& message)
{
	// The first message is kept, as later failures may only follow from it. The error code is set
	// too, because characters returns nothing and has no other way to report a failure.
	if(ownError.empty())
		ownError = message;
	if(errorCode == kNoError)
		errorCode = kUnexpectedTag;
	return false;
}

String UIParser::getErrorMessage() const
{
	if(!ownError.empty())
		return String(ownError.c_str(), kCP_UTF8, -1, true);
	return FXmlParser::getErrorMessage();
}

bool UIParser::parse(void* userData)
{
	ownError.clear();
	openNodes.clear();
	if(description)
		description->release();
	description = new UIDescription;
	bool ok = FXmlParser::parse(userData);
	if(ok && !openNodes.empty())
	{
		errorCode = kUnexpectedEnd;
		ok = false;
	}
	// A document whose outermost element is passed over by its condition makes no node, and fails
	// here instead of giving an empty skin.
	if(ok && nodeCount == 0)
	{
		errorCode = kUnexpectedEnd;
		ok = false;
	}
	if(ok)
	{
		std::string error;
		if(!description->getRoot()->resolve(error))
			ok = failWith(error);
	}
	// These are plain pointers into the tree, so they are cleared before a failed description is
	// released.
	openNodes.clear();
	if(!ok)
	{
		description->release();
		description = nullptr;
	}
	return ok;
}

UIDescription* UIParser::takeDescription(bool createMissing)
{
	UIDescription* result = description;
	description = nullptr;
	if(result && createMissing)
		result->createMissingSections();
	return result;
}

bool UIParser::startElement(const char8* name, CmArray& attributes, bool isEmpty, void* userData)
{
	if(skipping)
		return true;
	if(!description)
		return failWith("No description to parse into");
	if(std::strlen(name) > static_cast<size_t>(kMaxNameLength))
		return failWith("Element name longer than 47 bytes");
	// Tested before the element is added: with 256 elements open, a further one is refused even
	// when it is empty.
	if(static_cast<int32>(openNodes.size()) >= kMaxNesting)
		return failWith("Elements nested deeper than 256 levels");
	if(nodeCount >= nodeBudget)
		return failWith("More than 1000000 elements in the skin");

	SkinNodeKind kind = SkinTagTable::findKind(name);
	// A window composer's item names a condition of the controller around the composer.
	const bool composerItem =
	    kind == kSkinItem && !openNodes.empty() && openNodes.back() && openNodes.back()->getKind() == kSkinWindowComposer;
	if(!readsOwnCondition(kind) && !composerItem)
		if(const char8* condition = XmlAttributeList::findValue(attributes, "condition"))
		{
			auto* wizard = static_cast<UIWizard*>(userData);
			bool holds = wizard ? wizard->evaluateCondition(condition, nullptr)
			                    : UIWizard().evaluateCondition(condition, nullptr);
			if(!holds)
			{
				// An empty element has no content to pass over. Elements dropped here add nothing
				// to nodeCount.
				if(!isEmpty)
					parseSilently(userData);
				return errorCode == kNoError;
			}
		}

	FSkinNode* root = description->getRoot();
	FTagNode* node = nullptr;
	// An outermost root element fills the root that the description already has. Text without one
	// works as well: a lone template goes into the templates section, other elements directly
	// under the root.
	if(openNodes.empty() && kind == kSkinRoot)
	{
		root->readAttributes(attributes);
		node = root;
	}
	else
	{
		// Names outside the tag table may be types of the newer control layer.
		if(kind < 0)
			node = AppUI::createAppNode(name, attributes);
		if(!node)
		{
			node = SkinTagTable::createNodeForElement(name);
			node->readAttributes(attributes);
		}
		if(!openNodes.empty())
			openNodes.back()->addChild(node);
		else if(kind == kSkinTemplate)
			description->getSection(kSkinTemplates, true)->addChild(node);
		else
			root->addChild(node);
	}
	nodeCount++;
	if(!isEmpty)
		openNodes.push_back(node);
	return true;
}

void UIParser::characters(const char8* text, int32 length, void* userData)
{
	// Inside an element the tokenizer reads on to the element's own end tag, so nested
	// elements after a text would be lost without a word.
	if(length > 0 && std::memchr(text, '<', static_cast<size_t>(length)))
		failWith("Text inside an element may not hold elements");
}

bool UIParser::endElement(const char8* name, void* userData)
{
	if(openNodes.empty())
		return failWith("End tag without start tag");
	openNodes.pop_back();
	return true;
}

} // namespace Quillmark
