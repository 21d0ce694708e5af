/*
 * Keeps a skin as a tree of nodes and answers look-ups by name in it, turning resource nodes into
 * bitmaps, fonts, cursors and masks. Look-ups go through getSection to a section under the root
 * and then scan its children, where the first match wins. getNodeBitmap is where bitmap loading
 * comes together: it resolves a node's file against the skin path, reads it through the provider
 * of the current file system and stores the result under the node. Copies share the tree, so a
 * change through one shows in the others, but the loaded objects belong to one copy. setFileSystem
 * has to run before resources with files are asked for, because failures are remembered too.
 */
#include "gui/skin/UIDescription.h"

#include "core/Logging.h"

#include "files/FFileSystem.h"
#include "graphics/painters/PainterRegistry.h"
#include "gui/painters/PainterLoader.h"
#include "graphics/FileSystemAdapter.h"
#include "graphics/IconFonts.h"
#include "graphics/ScaledBitmapProvider.h"
#include "graphics/UBitmap.h"
#include "graphics/UBitmapCollection.h"
#include "graphics/UBitmapFont.h"
#include "graphics/UCursor.h"
#include "graphics/UFilmStrip.h"
#include "gui/skin/SkinMask.h"
#include "gui/skin/SkinTagTable.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/skin/UTagList.h"
#include "gui/view/UScheme.h"

#include "base/ToUtf8String.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

// The tree every copy of a description shares. The root answers the first description still
// holding it.
struct UIDescription::SharedTree
{
	~SharedTree() { delete root; }

	FSkinNode* root = nullptr;
	// Uncounted back pointers in order of joining. The constructors add their description and the
	// destructor takes it out, so no entry outlives its object.
	std::vector<UIDescription*> holders;
};

namespace {

const SkinNodeKind sectionKinds[] = {kSkinHeader, kSkinResources, kSkinScheme, kSkinDefinitions, kSkinTemplates};

// A null name matches nothing, so a look-up may be handed an absent attribute as it is.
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

// The loaded objects and the load log start empty, because the destructor releases one reference
// per entry and copied pointers would be released twice. The file system and the provider are
// copied as pointers and therefore get a further reference here.
UIDescription::UIDescription(const UIDescription& other)
: CmObject(), tree(other.tree), fileSystem(other.fileSystem), skinPath(other.skinPath),
  resourcesLoaded(other.resourcesLoaded), helpPrefixes(other.helpPrefixes), bitmapProvider(other.bitmapProvider)
{
	tree->holders.push_back(this);
	if(fileSystem)
		fileSystem->addRef();
	if(bitmapProvider)
		bitmapProvider->retain();
}

UIDescription::~UIDescription()
{
	auto& holders = tree->holders;
	holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
	// With holders A and B, destroying A leaves the root answering B, and destroying B as well
	// sets null. The root still exists here even for the last holder, since the shared pointer to
	// the tree goes only after this body has run.
	tree->root->setDescription(holders.empty() ? nullptr : holders.front());
	for(auto& loaded : loadedObjects)
		if(loaded.second)
			loaded.second->release();
	for(auto& loaded : loadedFonts)
		if(loaded.second)
			loaded.second->release();
	for(auto& loaded : loadedMasks)
		if(loaded.second)
			loaded.second->release();
	if(bitmapProvider)
		bitmapProvider->release();
	if(fileSystem)
		fileSystem->release();
}

FSkinNode* UIDescription::getRoot() const
{
	return tree->root;
}

void UIDescription::setFileSystem(FFileSystem* newFileSystem, const FPath& path)
{
	// The new reference is taken before the old one is dropped, so passing the file system already
	// held cannot destroy it in between.
	if(newFileSystem)
		newFileSystem->addRef();
	if(fileSystem)
		fileSystem->release();
	fileSystem = newFileSystem;
	skinPath = path;
	// The provider reads through the file system it was made with. Dropping it lets
	// getBitmapProvider make one for the new file system on next use; objects already loaded stay.
	if(bitmapProvider)
		bitmapProvider->release();
	bitmapProvider = nullptr;
}

// Const only for this handle: with create set, the new section goes into the shared tree and the
// other copies see it too. Of two sections of one kind the first is used.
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
	// The loop above has made sure that this section exists, so the pointer needs no check.
	// Loading a skin file comes here only after its includes are merged, so that templates and
	// settings from includes are finished too.
	getSection(kSkinTemplates, false)->completeNode();
	if(FTagNode* resources = getSection(kSkinResources, false))
	{
		for(FTagNode* child : resources->getChildren())
			if(child->isKind(kSkinCustomSettings))
				child->completeNode();
		if(Painters::isAvailable())
			if(FTagNode* painters = resources->findChild("picturemillmap", kSkinPropertyCollection))
				Painters::loadFromDescription(this, painters);
	}
}

void UIDescription::merge(UIDescription& other)
{
	// Copies share one tree, so merging with one would move a section's children onto the section
	// itself.
	if(&other == this || other.tree == tree)
		return;
	for(SkinNodeKind kind : sectionKinds)
	{
		FTagNode* source = other.getSection(kind, false);
		// An empty source is skipped before the target is looked up, so a merge creates no section
		// that has nothing to receive.
		if(!source || source->countChildren() == 0)
			continue;
		source->moveChildrenTo(*getSection(kind, true));
	}
}

// The count covers the paths added by this call, while out may already hold others. Conditions are
// evaluated here because the parser leaves an include's condition alone. An include without a file
// name is passed over.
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
	// A negative kind accepts any resource. isKind also takes the more special kinds, so asking
	// for kSkinBitmap finds film strips, dynamic bitmaps and sections as well, which comparing
	// getKind would not.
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
			// The search ends at the first colour of that name even when it holds no value, and
			// color then stays as the caller set it.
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

void UIDescription::storeScheme(UScheme* scheme)
{
	if(!scheme)
		scheme = UScheme::getDefault();
	FSchemeNode* node = getSchemeNode();
	scheme->writeColorsToSkin(*node, true);
	scheme->writeMetricsToSkin(*node, true);
	scheme->writeFontsToSkin(*node, true);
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
			// The "value" attribute wins over the node's data text. The text belongs to the node,
			// so a caller must not keep the pointer beyond the tree.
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

// Conditions go to the wizard on top of the stack, which may be an alternate one, at the time of
// the call, so two calls can give different properties. The collection gets copies, since the
// nodes themselves stay in the tree.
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
	// A null text still pushes an entry, so that a push can be paired with a pop. Only a view is
	// kept: the text has to stay alive until it is popped.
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

IFileSystemScaledBitmapProvider* UIDescription::getBitmapProvider()
{
	// Without a file system nothing is remembered, so a call after setFileSystem can still make
	// the provider.
	if(!bitmapProvider && fileSystem)
	{
		FileSystemAdapter* adapter = FileSystemAdapter::create(fileSystem);
		bitmapProvider = ScaledBitmapProvider::create(adapter);
		adapter->release();
	}
	return bitmapProvider;
}

namespace {

// The path of a resource file inside the skin's file system: relative to the skin file's folder.
std::string resourcePath(const FPath& skinPath, const char8* file)
{
	if(!file || !*file)
		return std::string();
	if(file[0] == '/')
		return file;
	// For a skin in the folder "/themes", "knob.png" becomes "/themes/knob.png"; an empty folder
	// gives "/knob.png". A file that starts with "/" has already been returned unchanged.
	std::string folder = toUtf8String(skinPath.getFolder());
	if(folder.empty() || folder.back() != '/')
		folder += '/';
	return folder + file;
}

} // namespace

UBitmap* UIDescription::getBitmap(const char8* name, bool load)
{
	FTagNode* node = findResource(name);
	if(!node || !(node->isKind(kSkinBitmap)))
		return nullptr;
	// Without load, null can mean not loaded yet or tried and failed; the caller cannot tell the
	// two apart.
	if(!load)
	{
		auto found = loadedObjects.find(node);
		return found == loadedObjects.end() ? nullptr : static_cast<UBitmap*>(found->second);
	}
	return getNodeBitmap(node);
}

SkinMask* UIDescription::getMask(const char8* name)
{
	FTagNode* node = findResource(name);
	if(!node || !node->isKind(kSkinBitmap))
		return nullptr;
	// Masks have a map of their own because loadedObjects already uses the same node as the key of
	// its bitmap.
	auto found = loadedMasks.find(node);
	if(found != loadedMasks.end())
		return found->second;
	UBitmap* bitmap = getNodeBitmap(node);
	SkinMask* mask = bitmap ? SkinMask::create(*bitmap) : nullptr;
	// Only a mask that was made is remembered: an environment installed later still gets one.
	if(mask)
		loadedMasks[node] = mask;
	return mask;
}

// The result stays owned by loadedObjects, so whoever keeps it longer needs a further reference. A
// failed load is stored as null and not tried again, so a refused resource is logged once.
UBitmap* UIDescription::getNodeBitmap(FTagNode* node)
{
	if(!node || !node->isKind(kSkinBitmap))
		return nullptr;
	auto found = loadedObjects.find(node);
	if(found != loadedObjects.end())
		return static_cast<UBitmap*>(found->second);
	// Marks the node while it loads, so that a section naming itself ends.
	loadedObjects[node] = nullptr;

	UBitmap* bitmap = nullptr;
	if(node->getKind() == kSkinSection)
	{
		Rect rect;
		// For sections A and B that name each other, asking for A reaches B, whose look-up of A
		// finds the null marker. B then ends as null and so does A.
		UBitmap* source = getBitmap(node->findAttribute("bitmap"));
		XmlAttributeList section;
		XmlAttributeList::setValue(section, "rect", node->findAttribute("rect"));
		if(source && XmlAttributeList::getRect(section, "rect", rect))
			bitmap = source->createSection(rect);
	}
	else if(node->getKind() == kSkinDynamicBitmap)
	{
		int32 size[2] = {0, 0};
		const bool parsed = parseCommaSeparatedInts(node->findAttribute("size"), size, 2) == 2;
		// The sides are tested first, so the product is formed only from positive, bounded values.
		// 8192 x 8192 gives 67,108,864 and just passes; 32767 x 2049 gives 67,139,583 and is
		// refused although both sides are in range.
		const bool bounded = size[0] > 0 && size[1] > 0 && size[0] <= kMaxDynamicBitmapSide &&
		                     size[1] <= kMaxDynamicBitmapSide && int64(size[0]) * size[1] <= kMaxDynamicBitmapPixels;
		if(parsed && bounded)
			bitmap = UBitmap::create(size[0], size[1], 1.0);
		else
		{
			const std::string reason = !parsed ? std::string("no size of two whole numbers")
			                                   : "a size of " + std::to_string(size[0]) + " x " + std::to_string(size[1]) +
			                                         " pixels, outside 1 to " + std::to_string(kMaxDynamicBitmapSide) +
			                                         " a side or over " + std::to_string(kMaxDynamicBitmapPixels) + " in all";
			logLoad("Skin resource \"" + std::string(node->getName()) + "\" refused: " + reason);
		}
	}
	else
	{
		std::string path = resourcePath(skinPath, node->findAttribute("file"));
		IFileSystemScaledBitmapProvider* provider = path.empty() ? nullptr : getBitmapProvider();
		if(provider)
		{
			auto* loaded = new UBitmap(provider, provider->findOrAddBitmap(path.c_str()), 1.0);
			// The object is made before it is known whether the file holds a picture, so its
			// validity and size decide whether it is kept or released.
			if(loaded->isValid() && loaded->getWidth() > 0 && loaded->getHeight() > 0)
				bitmap = loaded;
			else
				loaded->release();
		}
		int32 frames = 0;
		// A film strip without a readable frame count stays a plain bitmap. One whose count does
		// not fit ends as null, since the strip replaces the bitmap either way.
		if(bitmap && node->getKind() == kSkinFilmStrip && parseSkinInt(node->findAttribute("frames"), frames))
		{
			UFilmStrip* strip = UFilmStrip::create(bitmap, frames);
			if(!strip)
				logLoad("Skin resource \"" + std::string(node->getName()) + "\" refused: " + std::to_string(frames) +
				        " frames do not fit its height of " + std::to_string(bitmap->getHeight()) + " points");
			bitmap->release();
			bitmap = strip;
		}
	}
	loadedObjects[node] = bitmap;
	return bitmap;
}

void UIDescription::logLoad(const std::string& message)
{
	loadLog.push_back(message);
	if(Logging::ILogger* logger = Logging::getLogger("skin"))
	{
		logger->log(3, message.c_str());
		Logging::releaseLogger(logger);
	}
}

UBitmapCollection* UIDescription::getBitmapCollection(const char8* name)
{
	FTagNode* node = findResource(name, kSkinBitmapCollection);
	if(!node)
		return nullptr;
	auto found = loadedObjects.find(node);
	if(found != loadedObjects.end())
		return static_cast<UBitmapCollection*>(found->second);
	auto* collection = new UBitmapCollection;
	for(FTagNode* child : node->getChildren())
	{
		if(!child->isKind(kSkinBitmap))
			continue;
		// An entry with a "file" is loaded as a resource in its own right. Otherwise "bitmap"
		// names the resource, and when that gives nothing the entry's own name is tried.
		UBitmap* bitmap = child->hasAttribute("file") ? getNodeBitmap(child) : getBitmap(child->findAttribute("bitmap"));
		if(!bitmap && !child->hasAttribute("file"))
			bitmap = getBitmap(child->getName());
		collection->addBitmap(bitmap);
	}
	loadedObjects[node] = collection;
	return collection;
}

UBitmapFont* UIDescription::getBitmapFont(const char8* name)
{
	FTagNode* node = findResource(name, kSkinBitmapFont);
	if(!node)
		return nullptr;
	auto found = loadedFonts.find(node);
	if(found != loadedFonts.end())
		return static_cast<UBitmapFont*>(found->second);
	UBitmapFont::Definition definition;
	UBitmapFont* font = nullptr;
	int32 cell[2] = {0, 0};
	if(UBitmap* sheet = getBitmap(node->findAttribute("bitmap")))
		if(parseCommaSeparatedInts(node->findAttribute("size"), cell, 2) == 2)
		{
			definition.sheet = IPtr<UBitmap>(sheet);
			definition.cellWidth = cell[0];
			definition.cellHeight = cell[1];
			parseSkinInt(node->findAttribute("first"), definition.firstCharacter);
			int32 widths[256];
			// The limit of 256 matches the buffer. Only the first count values are filled; the
			// rest of the array is uninitialised and must not be copied.
			int32 count = parseCommaSeparatedInts(node->findAttribute("widths"), widths, 256);
			definition.widths.assign(widths, widths + count);
			font = UBitmapFont::create(definition);
		}
	// Null is stored as well, for instance when the sheet or the cell size is missing, so a font
	// that cannot be made is not tried again.
	loadedFonts[node] = font;
	return font;
}

UCursor* UIDescription::getCursor(const char8* name)
{
	FTagNode* node = findResource(name, kSkinCursor);
	// A cursor resource hides the system cursor of the same name; only a name without a resource
	// reaches the system cursors.
	if(!node)
		return name ? UCursor::getNamedCursor(name) : nullptr;
	auto found = loadedFonts.find(node);
	if(found != loadedFonts.end())
		return static_cast<UCursor*>(found->second);
	UCursor* cursor = nullptr;
	std::string path = resourcePath(skinPath, node->findAttribute("file"));
	IFileSystemScaledBitmapProvider* provider = path.empty() ? nullptr : getBitmapProvider();
	if(provider)
	{
		auto* bitmap = new UBitmap(provider, provider->findOrAddBitmap(path.c_str()), 1.0);
		int32 hotSpot[2] = {0, 0};
		parseCommaSeparatedInts(node->findAttribute("hotspot"), hotSpot, 2);
		cursor = UCursor::createCustom(bitmap, Point(hotSpot[0], hotSpot[1]));
		bitmap->release();
	}
	loadedFonts[node] = cursor;
	return cursor;
}

void UIDescription::registerPresets()
{
	// Preset resources join their lists once the preset pool takes skin presets; until then
	// they stay in the tree for whoever reads them.
}

void UIDescription::loadCursors()
{
	FTagNode* resources = getSection(kSkinResources, false);
	if(!resources)
		return;
	for(FTagNode* child : resources->getChildren())
		if(child->getKind() == kSkinCursor)
			getCursor(child->getName());
}

void UIDescription::loadIconFonts()
{
	FTagNode* resources = getSection(kSkinResources, false);
	if(!resources)
		return;
	for(FTagNode* child : resources->getChildren())
	{
		if(child->getKind() != kSkinIconFont)
			continue;
		GTK::Font font;
		if(const char8* face = child->findAttribute("face"))
			font.setName(String(face, kCP_UTF8, -1, true));
		double size = 12;
		// A size that is missing or not between 0 and 10000 is passed over, and the font keeps the
		// size it was constructed with.
		if(parseCommaSeparatedDoubles(child->findAttribute("size"), &size, 1) == 1 && size > 0 && size < 10000)
			font.setSize(static_cast<float>(size));
		std::map<std::string, std::string> glyphs;
		for(FTagNode* glyph : child->getChildren())
			if(glyph->getKind() == 11)
				glyphs[glyph->getName()] = glyph->getAttributeText("code");
		IconFonts::registerIconFont(child->getName(), font, std::move(glyphs));
	}
}

void UIDescription::loadResources()
{
	if(resourcesLoaded)
		return;
	// Set before any work, so a description without a resources section counts as loaded too, and
	// a second call returns at once even if some bitmaps failed.
	resourcesLoaded = true;
	FTagNode* resources = getSection(kSkinResources, false);
	if(!resources)
		return;
	for(FTagNode* child : resources->getChildren())
		if(child->isKind(kSkinBitmap))
			getNodeBitmap(child);
}

} // namespace Quillmark
