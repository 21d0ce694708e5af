#include "gui/skin/UIDescription.h"

#include "files/FFileSystem.h"
#include "gui/skin/SkinTagTable.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/skin/UTagList.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

// The tree every copy of a description shares. The root answers the first description still
// holding it.
struct UIDescription::SharedTree
{
	~SharedTree() { delete root; }

	FSkinNode* root = nullptr;
	std::vector<UIDescription*> holders;
};

namespace {

const SkinNodeKind sectionKinds[] = {kSkinHeader, kSkinResources, kSkinScheme, kSkinDefinitions, kSkinTemplates};

bool nameIs(const FTagNode& node, const char8* name)
{
	return name && std::strcmp(node.getName(), name) == 0;
}

} // namespace

UIDescription::UIDescription() : tree(std::make_shared<SharedTree>())
{
	tree->root = new FSkinNode;
	tree->root->setDescription(this);
	tree->holders.push_back(this);
}

UIDescription::UIDescription(const UIDescription& other)
: CmObject(), tree(other.tree), fileSystem(other.fileSystem), skinPath(other.skinPath),
  resourcesLoaded(other.resourcesLoaded), helpPrefixes(other.helpPrefixes)
{
	tree->holders.push_back(this);
	if(fileSystem)
		fileSystem->addRef();
}

UIDescription::~UIDescription()
{
	auto& holders = tree->holders;
	holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
	tree->root->setDescription(holders.empty() ? nullptr : holders.front());
	if(fileSystem)
		fileSystem->release();
}

FSkinNode* UIDescription::getRoot() const
{
	return tree->root;
}

void UIDescription::setFileSystem(FFileSystem* newFileSystem, const FPath& path)
{
	if(newFileSystem)
		newFileSystem->addRef();
	if(fileSystem)
		fileSystem->release();
	fileSystem = newFileSystem;
	skinPath = path;
}

FTagNode* UIDescription::getSection(SkinNodeKind kind, bool create) const
{
	FSkinNode* root = getRoot();
	for(FTagNode* child : root->getChildren())
		if(child->getKind() == kind)
			return child;
	if(!create)
		return nullptr;
	FTagNode* section = SkinTagTable::createNode(kind);
	root->addChild(section);
	return section;
}

void UIDescription::createMissingSections()
{
	for(SkinNodeKind kind : sectionKinds)
		getSection(kind, true);
	getSection(kSkinTemplates, false)->completeNode();
	if(FTagNode* resources = getSection(kSkinResources, false))
		for(FTagNode* child : resources->getChildren())
			if(child->isKind(kSkinCustomSettings))
				child->completeNode();
}

void UIDescription::merge(UIDescription& other)
{
	if(&other == this || other.tree == tree)
		return;
	for(SkinNodeKind kind : sectionKinds)
	{
		FTagNode* source = other.getSection(kind, false);
		if(!source || source->countChildren() == 0)
			continue;
		source->moveChildrenTo(*getSection(kind, true));
	}
}

int32 UIDescription::getIncludes(std::vector<IncludePath>& out) const
{
	int32 count = 0;
	for(FTagNode* child : getRoot()->getChildren())
	{
		if(child->getKind() != kSkinInclude)
			continue;
		auto* include = static_cast<FIncludeNode*>(child);
		const char8* condition = include->getCondition();
		if(condition && !UIWizard::getInstance()->evaluateCondition(condition, nullptr))
			continue;
		IncludePath path;
		include->getIncludePath(path.folder, path.file);
		if(path.file.empty())
			continue;
		out.push_back(std::move(path));
		count++;
	}
	return count;
}

FTemplateNode* UIDescription::getTemplate(const char8* name) const
{
	if(!name || !*name)
		return nullptr;
	FTagNode* templates = getSection(kSkinTemplates, false);
	if(!templates)
		return nullptr;
	for(FTagNode* child : templates->getChildren())
		if(child->getKind() == kSkinTemplate && nameIs(*child, name))
			return static_cast<FTemplateNode*>(child);
	return nullptr;
}

FTagNode* UIDescription::findResource(const char8* name) const
{
	return findResource(name, -1);
}

FTagNode* UIDescription::findResource(const char8* name, SkinNodeKind kind) const
{
	if(!name || !*name)
		return nullptr;
	FTagNode* resources = getSection(kSkinResources, false);
	if(!resources)
		return nullptr;
	for(FTagNode* child : resources->getChildren())
		if(nameIs(*child, name) && (kind < 0 || child->isKind(kind)))
			return child;
	return nullptr;
}

bool UIDescription::findColor(const char8* name, GTK::Color& color) const
{
	FTagNode* scheme = getSection(kSkinScheme, false);
	if(!scheme || !name)
		return false;
	for(FTagNode* child : scheme->getChildren())
		if(child->getKind() == kSkinColor && nameIs(*child, name))
		{
			auto* node = static_cast<FColorNode*>(child);
			if(!node->hasColor())
				return false;
			color = node->getColor();
			return true;
		}
	return false;
}

FSchemeNode* UIDescription::getSchemeNode() const
{
	return static_cast<FSchemeNode*>(getSection(kSkinScheme, true));
}

bool UIDescription::hasSchemeDefinitions() const
{
	FTagNode* scheme = getSection(kSkinScheme, false);
	return scheme && scheme->countChildren() > 0;
}

const char8* UIDescription::getDefinition(const char8* name) const
{
	FTagNode* definitions = getSection(kSkinDefinitions, false);
	if(!definitions || !name)
		return nullptr;
	for(FTagNode* child : definitions->getChildren())
		if(child->getKind() == kSkinDefine && nameIs(*child, name))
		{
			const char8* value = child->findAttribute("value");
			return value ? value : child->getData();
		}
	return nullptr;
}

const char8* UIDescription::getHeaderInfo(const char8* key) const
{
	FTagNode* header = getSection(kSkinHeader, false);
	if(!header || !key)
		return nullptr;
	for(FTagNode* child : header->getChildren())
		if(child->getKind() == kSkinInfo && nameIs(*child, key))
		{
			const char8* value = child->findAttribute("value");
			return value ? value : child->getData();
		}
	return nullptr;
}

UTagList* UIDescription::getTagList(const char8* name) const
{
	FTagNode* resources = getSection(kSkinResources, true);
	for(FTagNode* child : resources->getChildren())
		if(child->getKind() == kSkinTagList && nameIs(*child, name))
			return UTagList::fromNode(*child);
	return nullptr;
}

UPropertyCollection* UIDescription::getPropertyCollection(const char8* name) const
{
	FTagNode* node = findResource(name, kSkinPropertyCollection);
	if(!node)
		return nullptr;
	auto* collection = new UPropertyCollection;
	collection->setName(node->getName());
	UIWizard* wizard = UIWizard::getActiveWizard();
	for(FTagNode* child : node->getChildren())
	{
		if(child->getKind() != kSkinProperty)
			continue;
		const char8* condition = child->findAttribute("condition");
		if(condition && !wizard->evaluateCondition(condition, nullptr))
			continue;
		collection->addChild(child->createCopy());
	}
	return collection;
}

FTagNode* UIDescription::findWindowComposer(const char8* name) const
{
	return findResource(name, kSkinWindowComposer);
}

void UIDescription::pushHelpPrefix(const char8* text)
{
	helpPrefixes.emplace_back(text ? text : "");
}

void UIDescription::popHelpPrefix()
{
	if(!helpPrefixes.empty())
		helpPrefixes.pop_back();
}

std::string_view UIDescription::getHelpPrefix() const
{
	return helpPrefixes.empty() ? std::string_view() : helpPrefixes.back();
}

} // namespace Quillmark
