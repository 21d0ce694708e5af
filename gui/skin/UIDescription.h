#pragma once
// A loaded skin: the node tree under its root, the file system and path its resources and
// includes come from, and the look-ups of sections, templates and resources. Copies are further
// handles on the same tree and file system, which they share by counted references.

#include "base/CmObject.h"
#include "files/FPath.h"
#include "gui/skin/SkinNodes.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class FFileSystem;
class IFileSystemScaledBitmapProvider;
class UBitmap;
class UBitmapCollection;
class UBitmapFont;
class UCursor;
class UPropertyCollection;
class UTagList;
class UScheme;
class SkinMask;

class UIDescription : public CmObject
{
public:
	SW_OBJECT_CLASS(UIDescription, CmObject)

	// An include of the root: its folder ("" or ending in "/") and file name.
	struct IncludePath
	{
		std::string folder;
		std::string file;
	};

	// An empty description with a root node and no sections.
	UIDescription();
	// Shares the tree and the file system; copies the path, the resources flag and the help
	// prefixes.
	UIDescription(const UIDescription& other);
	UIDescription& operator=(const UIDescription&) = delete;
	~UIDescription() override;

	CmObject* clone() const override { return new UIDescription(*this); }

	FSkinNode* getRoot() const;
	// Keeps a reference to the file system and a copy of the skin file's path.
	void setFileSystem(FFileSystem* fileSystem, const FPath& skinPath);
	FFileSystem* getFileSystem() const { return fileSystem; }
	const FPath& getSkinPath() const { return skinPath; }

	// The section of a kind among the root's children, created at the end when missing and
	// create is set.
	FTagNode* getSection(SkinNodeKind kind, bool create) const;
	// Creates the header, resources, scheme, definitions and templates sections the root lacks,
	// then finishes the templates and the custom settings resources.
	void createMissingSections();
	// Moves the other's header, resources, scheme, definitions and templates entries into this
	// one's sections; the other keeps empty sections.
	void merge(UIDescription& other);
	// The includes of the root whose condition holds for the shared wizard.
	int32 getIncludes(std::vector<IncludePath>& out) const;

	// Null for an empty name or when absent.
	FTemplateNode* getTemplate(const char8* name) const;
	// The resource node of a name (any resource kind), null when absent.
	FTagNode* findResource(const char8* name) const;
	FTagNode* findResource(const char8* name, SkinNodeKind kind) const;
	// A colour entry of the scheme section.
	bool findColor(const char8* name, GTK::Color& color) const;
	// The scheme section, created when missing.
	FSchemeNode* getSchemeNode() const;
	// Writes a scheme's colours, metrics and fonts into the scheme section in place of the
	// section's entries of those kinds; the main scheme when none is given.
	void storeScheme(UScheme* scheme = nullptr);
	bool hasSchemeDefinitions() const;
	// The data text of a "define" entry of the definitions section, null when absent.
	const char8* getDefinition(const char8* name) const;
	// The value of a header "info" entry ("Skin-Name", "Preview-Bitmap", ...), null when absent.
	const char8* getHeaderInfo(const char8* key) const;
	// A new list of the "taglist" resource of a name (the caller owns it), null when absent or
	// without items.
	UTagList* getTagList(const char8* name) const;
	// A new collection of the properties of a "propertycollection" resource whose condition
	// holds; the caller owns it; null when absent.
	UPropertyCollection* getPropertyCollection(const char8* name) const;
	// The "windowcomposer" resource of a name, null when absent.
	FTagNode* findWindowComposer(const char8* name) const;

	// The help prefixes of the templates being built, innermost last. The texts belong to the
	// template nodes.
	void pushHelpPrefix(const char8* text);
	void popHelpPrefix();
	// The innermost prefix, null when none.
	std::string_view getHelpPrefix() const;
	const std::deque<std::string_view>& getHelpPrefixes() const { return helpPrefixes; }

	// ---- resources; the objects answered belong to the description ----
	// The provider of the skin's picture files, made on first use; null without a file system.
	IFileSystemScaledBitmapProvider* getBitmapProvider();
	// The bitmap of a named bitmap, film strip, dynamic bitmap or section resource, loaded on
	// first use (with load false only when already loaded); null for an empty or unknown name or
	// a file that is no picture.
	UBitmap* getBitmap(const char8* name, bool load = true);
	UBitmap* getNodeBitmap(FTagNode* node);
	// The mask made once from the bitmap resource of the name; null for a name without a
	// bitmap or without a renderer environment. Counted: holders keep their own reference.
	SkinMask* getMask(const char8* name);
	// A dynamic bitmap's "size" comes from the skin file, which users may bring themselves: it
	// is bounded as decoded pictures are (each side 1 to 32,767 pixels, 8192 × 8192 pixels in
	// all), so that a skin cannot make the program allocate gigabytes; a larger one is refused
	// and logged.
	static constexpr int32 kMaxDynamicBitmapSide = 32767;
	static constexpr int64 kMaxDynamicBitmapPixels = int64(1) << 26;
	// The bitmap the header's "Preview-Bitmap" names.
	UBitmap* getPreviewBitmap() { return getBitmap(getHeaderInfo("Preview-Bitmap")); }
	UBitmapCollection* getBitmapCollection(const char8* name);
	UBitmapFont* getBitmapFont(const char8* name);
	// The cursor resource of a name, else the named system cursor, else null.
	UCursor* getCursor(const char8* name);

	// Preparation steps run when a description is adopted, in this order.
	void registerPresets();
	void loadCursors();
	void loadIconFonts();
	// Loads every bitmap resource once.
	void loadResources();
	bool areResourcesLoaded() const { return resourcesLoaded; }
	// The resources this description refused while loading them, one message each that names
	// the resource; the messages also go to the "skin" logger.
	const std::vector<std::string>& getLoadLog() const { return loadLog; }

protected:
	void logLoad(const std::string& message);

	struct SharedTree;

	std::shared_ptr<SharedTree> tree;
	FFileSystem* fileSystem = nullptr;
	FPath skinPath;
	bool resourcesLoaded = false;
	std::deque<std::string_view> helpPrefixes;
	IFileSystemScaledBitmapProvider* bitmapProvider = nullptr;
	// Loaded resource objects by their node, one reference each.
	std::map<const FTagNode*, CmObject*> loadedObjects;
	std::map<const FTagNode*, FObject*> loadedFonts;
	std::map<const FTagNode*, SkinMask*> loadedMasks; // one reference each
	std::vector<std::string> loadLog;
};

} // namespace Quillmark
