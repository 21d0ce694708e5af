#pragma once
// Link collections: small XML files ("LinkCollection") of web links with a title per interface
// language and an optional category, read into entries; and the menu controller that shows a
// collection as menu items whose choice opens the link in the shared browser. The file is read
// on a serial queue of the installed dispatcher when there is one, else at once.

#include "base/CmObject.h"
#include "base/String.h"
#include "core/Dispatcher.h"
#include "core/IReference.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

class FNPath;
class IBStream;
class UMenu;

class ULinkCollectionEntry : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	ULinkCollectionEntry(std::string id, const String& title, const String& url, const String& category)
	: id(std::move(id)), title(title), url(url), category(category)
	{
	}

	// "Separator" stands for a menu separator.
	const std::string& getId() const { return id; }
	const String& getTitle() const { return title; }
	const String& getURL() const { return url; }
	// Empty for none.
	const String& getCategory() const { return category; }

private:
	std::string id;
	String title;
	String url;
	String category;
};

class ULinkCollection
{
public:
	ULinkCollection() = default;
	ULinkCollection(const ULinkCollection&) = delete;
	ULinkCollection& operator=(const ULinkCollection&) = delete;

	// Replaces the entries by those of the XML in the stream, for the interface language;
	// false (and no entries) for unreadable XML or another root than "LinkCollection".
	bool load(IBStream* stream);
	// The same for the given language code.
	bool load(IBStream* stream, const std::string& language);

	bool isEmpty() const { return entries.empty(); }
	int32 count() const { return static_cast<int32>(entries.size()); }
	// Null outside the range.
	ULinkCollectionEntry* getEntry(int32 index) const;
	// The first entry whose id equals the text byte for byte.
	ULinkCollectionEntry* findEntry(const char8* id) const;

private:
	std::vector<Core::ReferencePtr<ULinkCollectionEntry>> entries;
};

// Answers the folder relative file links are resolved against.
class ILinkBaseFolderProvider
{
public:
	virtual ~ILinkBaseFolderProvider() = default;
	// The folder's path (UTF-8, POSIX).
	virtual std::string getBaseFolder() = 0;
};

class LinkCollectionMenuController : public CmObject
{
public:
	SW_OBJECT_CLASS(LinkCollectionMenuController, CmObject)

	using Future = Dispatcher::Future<ULinkCollection>;

	// Takes over the provider (may be null).
	explicit LinkCollectionMenuController(int32 firstTag = 0, ILinkBaseFolderProvider* provider = nullptr);
	// Shares the collection; the copy has no base-folder provider.
	LinkCollectionMenuController(const LinkCollectionMenuController& other);
	~LinkCollectionMenuController() override;

	CmObject* clone() const override { return new LinkCollectionMenuController(*this); }

	// One file in the controller's life: later calls change nothing.
	void loadLinkCollectionFile(const FNPath* path);
	// Appends one item per entry (submenus per category); tags count from the first tag over
	// every entry. Waits for the load.
	void fillMenu(UMenu* menu);
	// "MenuSelect" with the tag of an entry opens it (1); anything else answers 0.
	int32 notify(FMessage* message) override;
	void triggerEntry(int32 index);
	void triggerFirstEntry();

	// Null before a load; waits for the load.
	const ULinkCollection* getCollection();
	bool hasLoad() const { return future != nullptr; }

	// "file://" but not "file:///".
	static bool isRelativeFileURL(const String& text);
	// Puts the base folder's URI text in front of a relative file link's path.
	void makeFileURLAbsolute(String& text);

private:
	int32 firstTag;
	std::shared_ptr<Future> future;
	std::unique_ptr<ILinkBaseFolderProvider> provider;
};

} // namespace Quillmark
