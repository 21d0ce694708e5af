/*
 * Reads link collections from XML and offers them as menu items. The controller starts a single
 * load into a shared Future, and filling the menu, answering a selection and opening a link all
 * reach the entries through getCollection, which waits for that load. An entry's index ties menu
 * and collection together: fillMenu hands out firstTag plus the index, and notify subtracts
 * firstTag again. A menu filled before loadLinkCollectionFile was called stays as it is.
 */
#include "gui/app/ULinkCollection.h"

#include "archive/xml/XmlDocument.h"
#include "base/FMessage.h"
#include "base/ToUtf8String.h"
#include "components/GHTMLBrowser.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FStream.h"
#include "gui/app/UOnlineHelp.h"
#include "gui/menus/UMenu.h"

#include <cstring>
#include <limits>

namespace Quillmark {

namespace LinkCollectionDetail {

std::string utf8Of(const String& text)
{
	String copy(text);
	const char16* units = copy.text16();
	// A string without UTF-16 units becomes an empty result, so callers need no null check.
	return units ? utf16ToUtf8(units, static_cast<size_t>(copy.length())) : std::string();
}

bool named(const Xml::Node* node, const char16* name)
{
	return node->name.compare(ConstString(name)) == 0;
}

Xml::Element* asElement(Xml::Node* node)
{
	return dynamic_cast<Xml::Element*>(node);
}

String childText(const Xml::Element& block, const char16* name)
{
	String text;
	// Looks at direct children only; without a match the text stays empty, which for a category
	// means no submenu.
	for(int32 i = 0; i < block.countChildren(); i++)
		if(Xml::Element* child = asElement(block.getChild(i)); child && named(child, name))
		{
			// A later one of the same name replaces an earlier one.
			text = String();
			child->getText(text);
		}
	return text;
}

// The bytes a URI path keeps; every other byte is percent-encoded.
std::string percentEncodedPath(const std::string& path)
{
	static const char kHex[] = "0123456789ABCDEF";
	std::string out;
	for(char c : path)
	{
		// Plain char may be signed; without the cast a byte from 0x80 up could shift to a negative
		// index into kHex.
		unsigned char byte = static_cast<unsigned char>(c);
		bool keep = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
		            std::strchr("-._~!$&'()*+,;=:@/", c) != nullptr;
		// strchr also finds the terminating zero of its list, so a zero byte passes the test above
		// and has to be excluded here; it becomes "%00".
		if(keep && byte != 0)
			out.push_back(c);
		else
		{
			// A space (0x20) gives "%20", and a two-byte UTF-8 character such as C3 A9 gives
			// "%C3%A9".
			out.push_back('%');
			out.push_back(kHex[byte >> 4]);
			out.push_back(kHex[byte & 0x0F]);
		}
	}
	return out;
}

} // namespace LinkCollectionDetail

// ---- the collection ----------------------------------------------------------------------------

ULinkCollectionEntry* ULinkCollection::getEntry(int32 index) const
{
	// The sign is tested before the cast, since a negative index would turn into a huge size_t.
	return index >= 0 && static_cast<size_t>(index) < entries.size() ? entries[size_t(index)].get() : nullptr;
}

ULinkCollectionEntry* ULinkCollection::findEntry(const char8* id) const
{
	if(!id)
		return nullptr;
	// Several entries may share an id, because load makes one per matching block; the earliest in
	// the file is returned.
	for(const auto& entry : entries)
		if(entry->getId() == id)
			return entry.get();
	return nullptr;
}

bool ULinkCollection::load(IBStream* stream)
{
	return load(stream, UOnlineHelp::interfaceLanguage());
}

bool ULinkCollection::load(IBStream* stream, const std::string& language)
{
	using namespace LinkCollectionDetail;
	// Emptied before anything can fail, so a failed load leaves no entries of an earlier one.
	while(!entries.empty())
		entries.pop_back();
	if(!stream)
		return false;
	IPtr<Xml::Document> document = owned(new Xml::Document);
	if(!document->load(stream, false))
		return false;
	Xml::Element* root = document->getRoot();
	if(!root || !named(root, u"LinkCollection"))
		return false;
	// Entries are only gathered here, because "languages" may follow them in the file and decides
	// which of their blocks count.
	std::vector<Xml::Element*> found;
	Xml::Element* languages = nullptr;
	for(int32 i = 0; i < root->countChildren(); i++)
		if(Xml::Element* child = asElement(root->getChild(i)))
		{
			if(named(child, u"entry"))
				found.push_back(child);
			else if(named(child, u"languages"))
				languages = child;
		}
	// The requested language is used only if "languages" has a child of that name. A request for
	// "de" where only "us" and "fr" are listed reads the "us" blocks.
	std::string chosen = "us";
	if(languages)
		for(int32 i = 0; i < languages->countChildren(); i++)
			if(Xml::Element* child = asElement(languages->getChild(i)); child && utf8Of(child->name) == language)
			{
				chosen = language;
				break;
			}
	String chosenName(chosen.c_str());
	for(Xml::Element* entry : found)
	{
		Xml::Attribute* id = entry->findAttribute(u"id");
		// An entry without an id is dropped with all its blocks.
		if(!id)
			continue;
		std::string idText = utf8Of(id->value);
		for(int32 i = 0; i < entry->countChildren(); i++)
		{
			Xml::Element* block = asElement(entry->getChild(i));
			// A block counts when it is named after the chosen language or "all". An entry that
			// has both gives two collection entries with the same id, in file order.
			if(!block || !(block->name.compare(chosenName) == 0 || named(block, u"all")))
				continue;
			entries.push_back(Core::ReferencePtr<ULinkCollectionEntry>::adopt(new ULinkCollectionEntry(
			    idText, childText(*block, u"title"), childText(*block, u"url"), childText(*block, u"category"))));
		}
	}
	return true;
}

// ---- the menu controller -----------------------------------------------------------------------

LinkCollectionMenuController::LinkCollectionMenuController(int32 firstTag, ILinkBaseFolderProvider* provider)
: firstTag(firstTag), provider(provider)
{
}

LinkCollectionMenuController::LinkCollectionMenuController(const LinkCollectionMenuController& other)
: CmObject(other), firstTag(other.firstTag), future(other.future)
{
}

LinkCollectionMenuController::~LinkCollectionMenuController() = default;

void LinkCollectionMenuController::loadLinkCollectionFile(const FNPath* path)
{
	// The future is set once and never replaced, so a second call returns here even if the first
	// file could not be read.
	if(!path || future)
		return;
	// Taken as text, because the path belongs to the caller and may be gone when the load runs.
	std::string file = path->getPosixText();
	// The language is the caller's, read before the load may move to another thread.
	std::string language = UOnlineHelp::interfaceLanguage();
	future = std::make_shared<Future>();
	// The lambda captures copies and not the controller, so the controller may be destroyed while
	// the load is still waiting or running.
	future->dispatch("FutureSerialQueue", [file, language](ULinkCollection& collection) {
		FNFileSystem* fileSystem = FNFileSystem::instance();
		FNPath opened(file, FPath::kFile);
		FStream* stream = fileSystem && !file.empty() ? fileSystem->openFile(&opened, FFileSystem::kModeRead, nullptr) : nullptr;
		if(!stream)
		{
			// A null stream makes load clear the collection and fail; readers then find it empty.
			collection.load(nullptr, language);
			return;
		}
		collection.load(stream, language);
		fileSystem->closeFile(stream);
	});
}

const ULinkCollection* LinkCollectionMenuController::getCollection()
{
	return future ? &future->get() : nullptr;
}

void LinkCollectionMenuController::fillMenu(UMenu* menu)
{
	const ULinkCollection* collection = getCollection();
	if(!menu || !collection)
		return;
	for(int32 i = 0; i < collection->count(); i++)
	{
		// Tags that would pass the int32 range are not given.
		if(int64(firstTag) + i > std::numeric_limits<int32>::max())
			break;
		ULinkCollectionEntry* entry = collection->getEntry(i);
		UMenu* target = menu;
		// A category is matched by title against the submenus already in the menu, including those
		// that were there before this call, so entries of one category gather in one submenu.
		if(!entry->getCategory().isEmpty())
		{
			UMenu* found = nullptr;
			for(const IPtr<UMenuItem>& item : menu->getItems())
			{
				UMenu* sub = item->getSubMenu();
				if(sub && sub != menu && sub->getTitle().compare(entry->getCategory()) == 0)
				{
					found = sub;
					break;
				}
			}
			if(!found)
			{
				auto* created = new UMenu(String(entry->getCategory()).text16());
				// When the menu refuses the new submenu, its reference is dropped below and the
				// entry goes into the main menu instead.
				if(menu->addItem(created))
					found = created;
				else
					created->release();
			}
			if(found)
				target = found;
		}
		// A separator uses up its index. With firstTag 100 and the entries link, separator, link,
		// the links get the tags 100 and 102.
		if(entry->getId() == "Separator")
		{
			target->addSeparator();
			continue;
		}
		String title(entry->getTitle());
		UCommandMenuItem* item = target->addCommandItem(title.text16(), firstTag + i, this);
		if(!item)
			continue;
		item->setFlag(UMenuItem::kManualEnable, true);
		// An entry without a URL is still shown, but cannot be chosen.
		if(entry->getURL().isEmpty())
			item->setEnabled(false);
	}
}

int32 LinkCollectionMenuController::notify(FMessage* message)
{
	if(!message || !message->nameEquals("MenuSelect") || !future)
		return 0;
	const ULinkCollection* collection = getCollection();
	// Worked out in 64 bits, so that a negative firstTag cannot overflow the subtraction. Tag 102
	// with firstTag 100 gives index 2.
	int64 index = message->getInt("Tag") - int64(firstTag);
	if(index < 0 || index >= collection->count() || !collection->getEntry(int32(index)))
		return 0;
	triggerEntry(int32(index));
	return 1;
}

void LinkCollectionMenuController::triggerEntry(int32 index)
{
	const ULinkCollection* collection = getCollection();
	ULinkCollectionEntry* entry = collection ? collection->getEntry(index) : nullptr;
	if(!entry)
		return;
	GHTMLBrowser* browser = gBrowser ? gBrowser : GHTMLBrowser::getShared(0);
	String url(entry->getURL());
	// Resolved at each opening and on a copy, so the entry keeps its relative link and the
	// provider is asked afresh.
	if(isRelativeFileURL(url))
		makeFileURLAbsolute(url);
	if(browser)
		browser->openURL(url.text16());
}

void LinkCollectionMenuController::triggerFirstEntry()
{
	const ULinkCollection* collection = getCollection();
	if(collection && !collection->isEmpty())
		triggerEntry(0);
}

bool LinkCollectionMenuController::isRelativeFileURL(const String& text)
{
	std::string utf8 = LinkCollectionDetail::utf8Of(text);
	return utf8.rfind("file://", 0) == 0 && utf8.rfind("file:///", 0) != 0;
}

void LinkCollectionMenuController::makeFileURLAbsolute(String& text)
{
	// Without a provider, as in a copied controller, the link stays relative.
	if(!provider)
		return;
	std::string folder = provider->getBaseFolder();
	// The folder as URI text: a path, percent-encoded where a path may not hold the byte.
	std::string folderText = LinkCollectionDetail::percentEncodedPath(folder);
	std::string link = LinkCollectionDetail::utf8Of(text);
	size_t prefix = link.find("file://");
	if(prefix != std::string::npos)
		link.erase(prefix, 7);
	link = "file://" + folderText + "/" + link;
	text = String(link.c_str(), kCP_UTF8, -1, true);
}

} // namespace Quillmark
