/*
 * Keeps one integer as the selection in a tree of preset lists and turns it into actions: a
 * preset's index loads that preset, an index behind the presets runs a hook's command. walkTree
 * fixes the global numbering, resolveIndex translates it into a list and a local index, and menu
 * items carry it as tags that return through notify to setValue. getMax, setValue, toString and
 * createMenu count the hook entries separately, so their arithmetic must stay identical. In the
 * other direction, update compares an edited target with stored presets and moves the selection
 * without loading anything.
 */
#include "gui/controls/UPresetListValue.h"

#include "archive/FAttributes.h"
#include "base/ClassFactory.h"
#include "base/FMessage.h"
#include "base/IList.h"
#include "components/FPresetPointer.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "gui/dialogs/UCommonDialogController.h"
#include "gui/menus/UMenu.h"

#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>


namespace Quillmark {

SW_DEFINE_CLASS(UPresetListValue, Binding::Value)

namespace UPresetListValueDetail {

constexpr const char8* kContext = "UPresetListValue";

const TranslatedString& numberedText()
{
	static const TranslatedString text(u"Preset %d", kContext);
	return text;
}
const TranslatedString& overwriteQuestion()
{
	static const TranslatedString text(u"There already is a preset named\n\"%s\"!\nDo you want to overwrite it?", kContext);
	return text;
}
const TranslatedString& readOnlyNotice()
{
	static const TranslatedString text(
	    u"There already is a preset named\n\"%s\"!\nIt is read only. You cannot overwrite it!", kContext);
	return text;
}
const TranslatedString& overwriteText()
{
	static const TranslatedString text(u"Overwrite", kContext);
	return text;
}
const TranslatedString& invalidText()
{
	static const TranslatedString text(u"Preset is invalid!", kContext);
	return text;
}
const TranslatedString& nameText()
{
	static const TranslatedString text(u"Name", kContext);
	return text;
}
const TranslatedString& saveEllipsisText()
{
	static const TranslatedString text(u"Save Preset...", kContext);
	return text;
}
const TranslatedString& saveText()
{
	static const TranslatedString text(u"Save Preset", kContext);
	return text;
}
const TranslatedString& removeText()
{
	static const TranslatedString text(u"Remove Preset", kContext);
	return text;
}
const TranslatedString& renameText()
{
	static const TranslatedString text(u"Rename Preset", kContext);
	return text;
}
const TranslatedString& okText()
{
	static const TranslatedString text(u"OK", kContext);
	return text;
}
const TranslatedString& cancelText()
{
	static const TranslatedString text(u"Cancel", kContext);
	return text;
}

// The text with its first "%s" (or "%d") replaced.
std::u16string filledIn(const char16* pattern, const char16* marker, const std::u16string& with)
{
	std::u16string text(pattern ? pattern : u"");
	size_t at = text.find(marker);
	// The marker must be two characters long, since exactly two are replaced. A "%s" inside the
	// inserted name stays as typed.
	if(at != std::u16string::npos)
		text.replace(at, 2, with);
	return text;
}

std::u16string numberText(int32 number)
{
	const std::string digits = std::to_string(number);
	return std::u16string(digits.begin(), digits.end());
}

bool sameName(const char16* a, const char16* b)
{
	return std::u16string_view(a ? a : u"") == std::u16string_view(b ? b : u"");
}

bool askName(const char16* title, const char16* initial, String& name)
{
	return UCommonDialogController::runStringInput(title, nameText(), initial, name);
}

// One menu per list of the tree, the flat (breadth first) or the hierarchical (depth first)
// build, each item tagged with its preset's global index.
UMenu* buildMenu(FPresetList* root, bool hierarchical, int32 current, CmObject* target)
{
	auto* top = new UMenu(nullptr, UPresetListValue::kValueMenuFlag);
	if(!root)
		return top;
	// Tags come from walkTree in both builds, so the order in which items appear does not change
	// which preset they select. Lists beyond its depth limit are missing from this map and get no
	// submenu.
	std::unordered_map<FPresetList*, int32> offsets;
	for(const UPresetListValue::TreeEntry& entry : UPresetListValue::walkTree(root))
		offsets.emplace(entry.list, entry.offset);
	auto addPreset = [&](UMenu* menu, FPresetList* list, int32 local, bool mayCheck) {
		const char16* name = list->getPresetName(local);
		const int32 tag = offsets[list] + local;
		UCommandMenuItem* item = menu->addCommandItem(name ? name : u"", tag, target);
		if(item && mayCheck && tag == current)
			item->setChecked(true);
	};
	if(!hierarchical)
	{
		struct Pending
		{
			FPresetList* list;
			UMenu* menu;
		};
		std::deque<Pending> queue{{root, top}};
		std::unordered_set<FPresetList*> seen{root};
		while(!queue.empty())
		{
			Pending at = queue.front();
			queue.pop_front();
			for(int32 i = 0, n = at.list->countSubLists(); i < n; i++)
			{
				FPresetList* sub = at.list->getSubList(i);
				// insert answers false for a list already placed, so a list reachable twice gets
				// one submenu and a cycle ends.
				if(!sub || !offsets.count(sub) || !seen.insert(sub).second)
					continue;
				auto* menu = new UMenu(sub->getName().text16(), UPresetListValue::kValueMenuFlag);
				// A submenu that the parent refuses is released here, and its list is not queued,
				// so its presets do not appear.
				if(!at.menu->addItem(menu))
				{
					menu->release();
					continue;
				}
				queue.push_back({sub, menu});
			}
			for(int32 i = 0, n = at.list->countPresets(false); i < n; i++)
				addPreset(at.menu, at.list, i, true);
		}
		return top;
	}
	// Depth first with a stack of its own: trees from folders may be deep.
	struct Frame
	{
		FPresetList* list;
		UMenu* menu;
		// Position among sub-lists and presets together, while the next field counts presets
		// alone. With the entries preset, list, preset, the third has entry 2 but local index 1,
		// and the tag needs the latter.
		int32 entry;
		int32 preset;
		int32 depth;
	};
	std::vector<Frame> stack{{root, top, 0, 0, 0}};
	std::unordered_set<FPresetList*> seen{root};
	while(!stack.empty())
	{
		Frame& frame = stack.back();
		frame.list->countPresets(false);
		if(frame.entry >= frame.list->countEntries(true, true, false))
		{
			stack.pop_back();
			continue;
		}
		FPresetItem* item = frame.list->getPresetAt(frame.entry++, true, true);
		if(!item)
			continue;
		if(!item->isList())
		{
			addPreset(frame.menu, frame.list, frame.preset++, frame.depth <= 1);
			continue;
		}
		FPresetList* sub = item->asList();
		if(!sub || !offsets.count(sub) || !seen.insert(sub).second)
			continue;
		auto* menu = new UMenu(sub->getName().text16(), UPresetListValue::kValueMenuFlag);
		if(!frame.menu->addItem(menu))
		{
			menu->release();
			continue;
		}
		// push_back may move the frames and leave the reference dangling, so frame must not be
		// used after the push.
		const int32 depth = frame.depth + 1;
		stack.push_back({sub, menu, 0, 0, depth});
	}
	return top;
}

} // namespace UPresetListValueDetail

using namespace UPresetListValueDetail;

// ---- construction ----

UPresetListValue::UPresetListValue() : presetPointer(new FPresetPointer(nullptr, this))
{
}

UPresetListValue::UPresetListValue(CmObject* target, FPresetList* list, uint16 flags)
: presetList(list), noPresetText(u"-"), styleFlags(flags), presetPointer(new FPresetPointer(nullptr, this))
{
	makeHookList();
	keepList();
	if(target)
	{
		presetPointer->reset(target, this);
		// Muted, so that finding the starting preset sends no notice. With a folder-backed list or
		// in attributes mode, update does not reach followTarget and no matching preset is looked
		// for.
		setNotify(false);
		update(target, kChanged);
		setNotify(true);
	}
}

// The low four bits of the flags are the mode, which is forced to storage: 0x21 becomes 0x22 and
// keeps the hierarchical menu bit. The owner and the storage are kept as plain pointers without a
// reference, so both must outlive the value.
UPresetListValue::UPresetListValue(FUnknown* presetOwner, FPresetList* list, IPresetStorage* presetStorage, uint16 flags)
: presetList(list), noPresetText(u"-"), styleFlags(uint16((flags & 0xFFF0) | kStorageMode)),
  presetPointer(new FPresetPointer(nullptr, this)), owner(presetOwner), storage(presetStorage)
{
	makeHookList();
	keepList();
}

UPresetListValue::UPresetListValue(const UPresetListValue& other)
: Binding::Value(other), presetList(other.presetList), currentIndex(other.currentIndex),
  noPresetText(other.noPresetText), styleFlags(other.styleFlags), presetPointer(new FPresetPointer(nullptr, this)),
  owner(other.owner), storage(other.storage)
{
	// The copy keeps the list open for itself; hooks belong to the value they were added to.
	if(other.hooks)
		makeHookList();
	keepList();
	if(CmObject* target = other.getTarget())
		presetPointer->reset(target, this);
}

UPresetListValue::~UPresetListValue()
{
	if(presetList)
	{
		// The value's own reference goes first, so that a folder-backed list sees its last
		// user leave in releaseList.
		presetList->release();
		presetList->releaseList();
	}
	if(hooks)
	{
		// The adders' references go too: they only forget their hooks once the value is gone.
		while(hooks->getCount() > 0)
		{
			FUnknown* hook = hooks->getAt(0);
			hook->release();
			hooks->remove(hook);
		}
		hooks->release();
	}
	presetPointer->reset(nullptr, nullptr);
	presetPointer->release();
}

// Takes two holds on the list, which the destructor gives back with release and releaseList. A
// constructor that sets a list must call this exactly once.
void UPresetListValue::keepList()
{
	if(!presetList)
		return;
	presetList->retainList();
	// The list stays alive as long as the value points at it, whoever else lets it go.
	presetList->addRef();
}

void UPresetListValue::makeHookList()
{
	if(hooks)
		return;
	ClassFactory* factory = ClassFactory::instance();
	FUnknown* made = factory ? factory->createByCID(IList::iid) : nullptr;
	if(!made)
		return;
	void* face = nullptr;
	if(made->queryInterface(IList::iid, &face) == ResultOk && face)
		hooks = static_cast<IList*>(face);
	// queryInterface added the reference that hooks keeps, so the one from creation is dropped
	// whether or not the query succeeded.
	made->release();
}

CmObject* UPresetListValue::getTarget() const
{
	return presetPointer ? presetPointer->getObject() : nullptr;
}

// ---- the tree ----

std::vector<UPresetListValue::TreeEntry> UPresetListValue::walkTree(FPresetList* root)
{
	// Offsets are running sums in queue order. A root with 3 presets, its sub-lists A with 2 and B
	// with 4, and a list C with 1 inside A give the offsets 0, 3, 5 and 9. The set of seen lists
	// ends cycles and keeps a shared list from being counted twice.
	std::vector<TreeEntry> walked;
	if(!root)
		return walked;
	std::unordered_set<FPresetList*> seen{root};
	walked.push_back({root, 0, 0});
	int32 offset = 0;
	// The vector is the queue: entries behind the one at `next` wait their turn.
	for(size_t next = 0; next < walked.size(); next++)
	{
		TreeEntry& entry = walked[next];
		entry.offset = offset;
		// Copied out because push_back below may reallocate the vector, after which entry refers
		// to freed memory.
		FPresetList* list = entry.list;
		const int32 depth = entry.depth;
		offset += list->countPresets(false);
		// The root has depth 0, so with a limit of 32 the presets of a list at depth 31 still
		// count, but its sub-lists are left out.
		if(depth + 1 >= kMaxTreeDepth)
			continue;
		for(int32 i = 0, n = list->countSubLists(); i < n; i++)
			if(FPresetList* sub = list->getSubList(i))
				if(seen.insert(sub).second)
					walked.push_back({sub, 0, depth + 1});
	}
	return walked;
}

// The last list of the walk ends the numbering, so its offset plus its own count is the total: 9 +
// 1 = 10 in walkTree's example.
int32 UPresetListValue::countTreePresets(FPresetList* root)
{
	std::vector<TreeEntry> walked = walkTree(root);
	return walked.empty() ? 0 : walked.back().offset + walked.back().list->countPresets(false);
}

// Both arguments go in and out, and they change only when the walk finds the list: in walkTree's
// example, index 6 becomes list B with local index 1.
bool UPresetListValue::resolveIndex(int32& index, FPresetList*& list)
{
	if(index < 0 || !list)
		return false;
	// Saves the walk for indexes in the root. A list without sub-lists answers true even for an
	// index past its end, so callers still have to expect a null name or object.
	if(list->countSubLists() == 0 || index < list->countPresets(false))
		return true;
	for(const TreeEntry& entry : walkTree(list))
	{
		const int32 own = entry.list->countPresets(false);
		if(index >= entry.offset && index - entry.offset < own)
		{
			index -= entry.offset;
			list = entry.list;
			return true;
		}
	}
	return false;
}

int32 UPresetListValue::getListOffset(FPresetList* root, FPresetList* list)
{
	if(!list)
		return -1;
	if(list == root)
		return 0;
	for(const TreeEntry& entry : walkTree(root))
		if(entry.list == list)
			return entry.offset;
	return -1;
}

bool UPresetListValue::getCurrentPreset(FPresetList*& list, int32& localIndex)
{
	list = presetList;
	localIndex = currentIndex;
	return resolveIndex(localIndex, list);
}

// ---- hooks ----

void UPresetListValue::addValueHook(FUnknown* hook)
{
	if(!hook)
		return;
	makeHookList();
	if(hooks)
		hooks->append(hook);
}

void UPresetListValue::removeValueHook(FUnknown* hook)
{
	if(hook && hooks)
		hooks->remove(hook);
}

int32 UPresetListValue::countHooks() const
{
	return hooks ? hooks->getCount() : 0;
}

IPresetValueHook* UPresetListValue::hookAt(int32 index) const
{
	FUnknown* entry = hooks ? hooks->getAt(index) : nullptr;
	if(!entry)
		return nullptr;
	void* face = nullptr;
	// An entry without the hook interface yields null, and the loops over the hooks skip it
	// without advancing the numbering.
	if(entry->queryInterface(IPresetValueHook::iid, &face) != ResultOk || !face)
		return nullptr;
	// Borrowed: the list keeps the hook alive.
	auto* hook = static_cast<IPresetValueHook*>(face);
	hook->release();
	return hook;
}

// ---- the value ----

int32 UPresetListValue::getMin()
{
	return (flags & kSilent) ? 0 : -1;
}

// Each hook takes one index more than it has items, for the separator in front. With 5 presets and
// one hook of 3 items, 0 to 4 are presets, 5 is the separator, 6 to 8 are commands, and the
// maximum is 4 + 4 = 8.
int32 UPresetListValue::getMax()
{
	int32 maximum = countTreePresets(presetList) - 1;
	for(int32 i = 0, n = countHooks(); i < n; i++)
		if(IPresetValueHook* hook = hookAt(i))
			maximum += hook->countItems() + 1;
	return maximum;
}

void UPresetListValue::setValue(int32 value)
{
	if(flags & kSilent)
	{
		currentIndex = value;
		return;
	}
	value = constrain(value);
	const int32 presets = countTreePresets(presetList);
	if(value < presets)
	{
		// Choosing the current preset again reloads it, which undoes edits made since, but the
		// unchanged index is not announced.
		if(value == currentIndex)
		{
			applyCurrentPreset();
			return;
		}
		// Set first, because applyCurrentPreset reads it. For -1 that call returns false without
		// an alert, and after a failed load the index is already back at -1 when the notice below
		// goes out.
		currentIndex = value;
		applyCurrentPreset();
		changed(kChanged);
		return;
	}
	FUnknown* hookOwner = owner ? owner : static_cast<FUnknown*>(static_cast<FObject*>(this));
	int32 base = presets;
	// The index of a command is not stored in currentIndex. In getMax's example, value 7 passes
	// item 7 - 5 - 1 = 1 to the hook.
	for(int32 i = 0, n = countHooks(); i < n; i++)
	{
		IPresetValueHook* hook = hookAt(i);
		if(!hook)
			continue;
		const int32 end = base + hook->countItems() + 1;
		if(value < end)
		{
			// The separator's index selects item -1: nothing.
			hook->selectItem(value - base - 1, hookOwner, storage);
			return;
		}
		base = end;
	}
}

// Returns true once the preset's data was obtained, even if no storage or target took it. A
// folder-backed list hands out an object that this method must release, while other lists only
// lend theirs.
bool UPresetListValue::applyCurrentPreset()
{
	FPresetList* list = nullptr;
	int32 local = -1;
	if(!getCurrentPreset(list, local))
		return false;
	const bool fromFiles = list->getKind() == FPresetList::kFolder;
	CmObject* data = list->getPresetObject(local);
	if(!data)
	{
		Alert::show(Alert::kWarning, invalidText());
		currentIndex = -1;
		changed(kChanged);
		return false;
	}
	if(mode() == kStorageMode && storage)
		storage->applyPresetData(owner, data);
	else if(CmObject* target = getTarget())
	{
		if(mode() == kAttributesMode)
		{
			if(auto* attributes = castTo<FAttributes>(data))
			{
				target->readAttributes(*attributes);
				target->changed(kChanged);
			}
		}
		else
		{
			// The target takes a copy, so that editing it leaves the stored preset alone;
			// a folder-backed list handed out a fresh object already.
			CmObject* handed = fromFiles ? data : data->clone();
			// Only a clone is released right after the handover; a folder's object is released at
			// the end through data, so each path releases once.
			presetPointer->replaceTarget(handed, this);
			if(!fromFiles)
				handed->release();
		}
	}
	if(fromFiles)
		data->release();
	return true;
}

void UPresetListValue::update(CmObject* changedObject, int32 message)
{
	CmObject* target = getTarget();
	// Folder-backed lists are excluded because followTarget releases nothing, while
	// getPresetObject returns a new reference there on each call. In attributes mode the presets
	// hold attributes, which are not comparable with the target object.
	if(!changedObject || changedObject != target || !presetList || presetList->getKind() == FPresetList::kFolder ||
	   mode() == kAttributesMode)
	{
		Binding::Value::update(changedObject, message);
		return;
	}
	followTarget();
}

// Sets currentIndex directly, since setValue would load the preset over the object that was just
// edited. Only the root list is searched, where local and global indexes are the same. Of equal
// presets the first wins, and without a match the index becomes -1.
void UPresetListValue::followTarget()
{
	CmObject* target = getTarget();
	int32 found = -1;
	for(int32 i = 0, n = presetList->countPresets(false); i < n && target; i++)
	{
		// The preset's own position, also when presets before it hold no state.
		CmObject* stored = presetList->getPresetObject(i);
		if(stored && stored->isEqual(target))
		{
			found = i;
			break;
		}
	}
	if(found == currentIndex)
		return;
	currentIndex = found;
	changed(kChanged);
}

int32 UPresetListValue::notify(FMessage* message)
{
	if(message && message->getName() && std::strcmp(message->getName(), "MenuSelect") == 0)
	{
		int64 tag = 0;
		if(message->getInt("Tag", tag) == ResultOk)
			setValue(int32(tag));
	}
	return 1;
}

void UPresetListValue::setNoPresetText(const char16* text)
{
	noPresetText = text ? text : u"";
}

void UPresetListValue::toString(String& text)
{
	if(currentIndex < 0)
	{
		text = noPresetText;
		return;
	}
	const int32 presets = countTreePresets(presetList);
	if(currentIndex < presets)
	{
		FPresetList* list = nullptr;
		int32 local = -1;
		std::u16string name;
		if(getCurrentPreset(list, local))
			if(const char16* stored = list->getPresetName(local))
				name = stored;
		// The substitute number is the global index plus one: an unnamed preset at global index 4
		// reads "Preset 5", even if it is the first of its sub-list.
		if(name.empty())
			name = filledIn(numberedText(), u"%d", numberText(currentIndex + 1));
		if(list && list != presetList && !(styleFlags & kNoListPrefix))
			name = std::u16string(list->getName().text16() ? list->getName().text16() : u"") + u" - " + name;
		text = name.c_str();
		return;
	}
	int32 base = presets;
	for(int32 i = 0, n = countHooks(); i < n; i++)
	{
		IPresetValueHook* hook = hookAt(i);
		if(!hook)
			continue;
		const int32 end = base + hook->countItems() + 1;
		if(currentIndex < end)
		{
			const int32 item = currentIndex - base - 1;
			const char16* title = item < 0 ? u"~-~" : hook->getItemTitle(item);
			text = title ? title : u"";
			return;
		}
		base = end;
	}
	text = u"";
}

void UPresetListValue::fromString(const char16* text)
{
	for(int32 i = 0, n = countTreePresets(presetList); i < n; i++)
	{
		FPresetList* list = presetList;
		int32 local = i;
		// The null test matters because sameName takes null for empty, so an empty text would
		// otherwise select an unnamed preset. Bare names are compared, without the list prefix
		// that toString may add, and the first match in global order wins.
		if(resolveIndex(local, list) && list->getPresetName(local) && sameName(list->getPresetName(local), text))
		{
			setValue(i);
			return;
		}
	}
	setValue(-1);
}

// ---- presets ----

int32 UPresetListValue::checkPresetName(FPresetList* list, const char16* name, bool allowOverwrite)
{
	if(!name || !*name || !list)
		return kNameAskAgain;
	// A name the list cannot keep (too long for a file) is asked for again.
	if(!list->acceptsName(name))
		return kNameAskAgain;
	// Only this list is searched, so the same name elsewhere in the tree is no conflict.
	for(int32 i = 0, n = list->countPresets(false); i < n; i++)
	{
		if(!sameName(list->getPresetName(i), name))
			continue;
		if(!allowOverwrite || !list->canModifyPreset(i))
		{
			const std::u16string message = filledIn(readOnlyNotice(), u"%s", name);
			return Alert::show(Alert::kWarning, message.c_str(), okText(), cancelText()) == 1 ? kNameAskAgain
			                                                                                      : kNameCancelled;
		}
		const std::u16string message = filledIn(overwriteQuestion(), u"%s", name);
		return Alert::show(Alert::kWarning, message.c_str(), overwriteText(), cancelText()) == 1 ? i : kNameCancelled;
	}
	return kNameFree;
}

bool UPresetListValue::storePreset(const char16* dialogTitle)
{
	if(!presetList)
		return false;
	IPtr<CmObject> data;
	if(mode() == kStorageMode)
	{
		if(!storage)
			return false;
		// The reference from createPresetData passes to data if the object is a CmObject;
		// otherwise it is released by hand below.
		FObject* made = storage->createPresetData(owner);
		data = owned(castTo<CmObject>(made ? objectCast<CmObject>(made) : nullptr));
		if(!data)
		{
			if(made)
				made->release();
			return false;
		}
	}
	FPresetList* list = nullptr;
	int32 local = -1;
	// The preset goes into the list that holds the current one, or into the root when nothing is
	// selected.
	const bool resolved = getCurrentPreset(list, local);
	if(!resolved)
		list = presetList;
	String initial;
	if(resolved && list->canModifyPreset(local))
		if(const char16* name = list->getPresetName(local))
			initial = name;

	String name;
	int32 check = kNameAskAgain;
	while(check == kNameAskAgain)
	{
		name = u"";
		if(!askName(dialogTitle ? dialogTitle : saveText().text(), initial.text16(), name))
			return false;
		check = checkPresetName(list, name.text16(), true);
	}
	if(check == kNameCancelled)
		return false;

	const bool toFiles = list->getKind() == FPresetList::kFolder;
	IPtr<CmObject> object;
	if(mode() == kStorageMode)
		object = data;
	else
	{
		CmObject* target = getTarget();
		if(!target)
			return false;
		if(mode() == kAttributesMode)
		{
			IPtr<FAttributes> attributes = owned(new FAttributes);
			if(!target->writeAttributes(*attributes))
				return false;
			object = attributes.get();
		}
		else
			object = toFiles ? IPtr<CmObject>(target) : owned(target->clone());
	}
	// Lists that keep the object take the reference handed over; a folder-backed list writes
	// it out and keeps none.
	if(!toFiles)
		object->addRef();
	int32 position = -1;
	if(check >= 0)
	{
		// Written over the old preset in one step, so that a failure leaves it as it was.
		if(list->replacePreset(check, object))
			position = check;
	}
	else
		position = list->addPreset(object, name.text16(), true, -1);
	if(position < 0)
	{
		// The list did not keep the object, so the reference added for it is taken back.
		if(!toFiles)
			object->release();
		return false;
	}
	// The position counts inside its list, so the list's offset is added: position 2 in a list
	// that starts at 5 becomes 7. setValue is not used, as it would load the preset that was just
	// written.
	currentIndex = position + getListOffset(presetList, list);
	changed(kChanged);
	return true;
}

bool UPresetListValue::removeCurrentPreset()
{
	FPresetList* list = nullptr;
	int32 local = -1;
	if(currentIndex < 0 || !getCurrentPreset(list, local))
		return false;
	if(!list->canModifyPreset(local) || !list->removePreset(local))
		return false;
	// Removal shifts the later presets down, so the old index would now mean a neighbour.
	// Selecting -1 loads nothing, and the edited target keeps its state.
	setValue(-1);
	return true;
}

bool UPresetListValue::getCurrentPresetName(String& name)
{
	FPresetList* list = nullptr;
	int32 local = -1;
	if(!getCurrentPreset(list, local))
		return false;
	const char16* stored = list->getPresetName(local);
	if(!stored)
		return false;
	name = stored;
	return true;
}

bool UPresetListValue::renameCurrentPreset(const char16* newName)
{
	FPresetList* list = nullptr;
	int32 local = -1;
	if(!getCurrentPreset(list, local) || !list->canModifyPreset(local))
		return false;
	const char16* old = list->getPresetName(local);
	String name;
	if(newName)
		name = newName;
	else if(!askName(renameText(), old, name))
		return false;
	// Tested before checkPresetName, which would find the preset's own name in the list and treat
	// it as taken.
	if(sameName(name.text16(), old))
		return true;
	if(checkPresetName(list, name.text16(), false) != kNameFree)
		return false;
	if(!list->renamePreset(local, name.text16()))
		return false;
	// The index is the same, but the text shown for it is new.
	changed(kChanged);
	return true;
}

bool UPresetListValue::isCurrentPresetWritable()
{
	FPresetList* list = nullptr;
	int32 local = -1;
	return getCurrentPreset(list, local) && list->canModifyPreset(local);
}

// ---- menus ----

UMenu* UPresetListValue::createMenu()
{
	return createMenu((styleFlags & kHierarchicalMenu) != 0);
}

UMenu* UPresetListValue::createMenu(bool hierarchical)
{
	UMenu* menu = buildMenu(presetList, hierarchical, currentIndex, this);
	int32 base = countTreePresets(presetList);
	for(int32 i = 0, n = countHooks(); i < n; i++)
	{
		IPresetValueHook* hook = hookAt(i);
		if(!hook)
			continue;
		// The separator's place in the numbering is base, though its tag is 0, which is also the
		// first preset's index; it is added without a target. The commands start at base + 1.
		menu->addCommandItem(u"~-~", 0, nullptr);
		const int32 items = hook->countItems();
		for(int32 j = 0; j < items; j++)
		{
			const char16* title = hook->getItemTitle(j);
			menu->addCommandItem(title ? title : u"", base + j + 1, this);
		}
		base += items + 1;
	}
	return menu;
}

CmObject* UPresetListValue::popupPresetMenu(const Point& where, FPresetList* list)
{
	if(!list)
		return nullptr;
	// Index -1 checks no item, and without a target the choice comes back through tag alone. Tags
	// count from the given list, so resolveIndex starts there too.
	IPtr<UMenu> menu = owned(buildMenu(list, false, -1, nullptr));
	int32 tag = -1;
	if(menu->popup(where, nullptr, -1, &tag) < 0)
		return nullptr;
	FPresetList* holder = list;
	if(!resolveIndex(tag, holder))
		return nullptr;
	return holder->getPresetObject(tag);
}

// ---- the command hook ----

tresult UPresetControllerHook::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IPresetValueHook)
	return CmObject::queryInterface(iid, obj);
}

const char16* UPresetControllerHook::getItemTitle(int32 index)
{
	// These positions must match the cases in selectItem and the count in countItems.
	switch(index)
	{
	case 0: return ellipsis ? saveEllipsisText().text() : saveText().text();
	case 1: return removeText().text();
	case 2: return renameText().text();
	default: return nullptr;
	}
}

// The owner and storage arguments are ignored, because the value has its own. True means only that
// a value was set: a cancelled dialog or the separator's -1 returns it too.
bool UPresetControllerHook::selectItem(int32 index, FUnknown*, IPresetStorage*)
{
	if(!value)
		return false;
	switch(index)
	{
	case 0: value->storePreset(nullptr); break;
	case 1: value->removeCurrentPreset(); break;
	case 2:
		if(value->isCurrentPresetWritable())
			value->renameCurrentPreset(nullptr);
		break;
	default: break;
	}
	return true;
}

} // namespace Quillmark
