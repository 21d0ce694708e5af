/*
 * Keeps named variant values in one ordered array, and copies, merges and compares such sets
 * through the attribute interface. Look-ups by name run through indexOf and entryAt; the array is
 * made when first needed, so a null array stands for an empty set. Depending on the options, a
 * removed entry is erased or stays in place with a mark: get and has then treat it as absent,
 * while count, getIDAt and the flag calls still see it. Saving puts the set into an attribute tree
 * and writes the tree; loading reads a tree first and touches the present entries only once that
 * has succeeded.
 */
#include "library/PAttributes.h"

#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "archive/FFileSystemAdapter.h"
#include "base/ClassFactory.h"
#include "base/CmOrderedArray.h"
#include "base/CmVariant.h"
#include "library/PStringIDMediaAttribute.h"

#include <cstring>
#include <string>

namespace Quillmark::QuMedia {

SW_DEFINE_CLASS(PAttributes, CmObject)

namespace {

FUnknown* newMediaAttributesInterface()
{
	// The cast picks one of the several FUnknown bases the class has; without it the conversion
	// would be ambiguous.
	return static_cast<IAttributes*>(new PAttributes);
}

// Components that ask the registry for the interface's class id get an empty set.
MetaClass gMediaAttributesInterface(nullptr, newMediaAttributesInterface, &IAttributes::iid);

// The two lists nest: a stream's tree holds the whole set under kStreamList, and the set's own
// entries go under kEntryList. Data already saved is found by these names.
constexpr const char8* kEntryList = "PAttr";
constexpr const char8* kStreamList = "PAttributes";

// A live entry's value as the destination should hold it: CmObject values cloned (the clone
// passes to the destination), everything else as it is (objects shared).
void storeCopy(IAttributes* destination, const std::string& name, FVariant& value, uint32 flags)
{
	if((value.getType() & ~FVariant::kOwner) == FVariant::kObject)
		if(auto* object = dynamic_cast<CmObject*>(objectCast(value.getObject())))
			if(CmObject* copy = object->clone())
			{
				// The cast names the path to FUnknown. With kTakeOverObject among the flags, set
				// adds no reference of its own unless the variant owns one, so the clone's first
				// reference becomes the entry's.
				FVariant cloned(static_cast<FUnknown*>(static_cast<IDependent*>(copy)));
				destination->set(name.c_str(), cloned, flags | PStringIDMediaAttribute::kTakeOverObject);
				return;
			}
	destination->set(name.c_str(), value, flags);
}

} // namespace

PAttributes::PAttributes(const PAttributes& other) : CmObject(other), options(other.options)
{
	if(!other.entries)
		return;
	// Entries flagged kNotCopied are left out, so the copy can hold fewer entries than its source.
	CmOrderedArray& made = madeEntries();
	for(int32 i = 0; i < other.entries->count(); i++)
	{
		PStringIDMediaAttribute* entry = other.entryAt(i);
		if(!(entry->getFlags() & FAttributeValue::kNotCopied))
			made.add(entry->clone());
	}
}

PAttributes::~PAttributes()
{
	if(entries)
		entries->release();
}

tresult PAttributes::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IAttributes)
	SW_QUERY_INTERFACE(iid, obj, IStreamable)
	return CmObject::queryInterface(iid, obj);
}

// The array owns its entries, which is why the destructor releases the array alone and insert
// passes a new entry on without keeping a reference.
CmOrderedArray& PAttributes::madeEntries()
{
	if(!entries)
	{
		entries = new CmOrderedArray(0, 10);
		entries->setOwnership(1);
	}
	return *entries;
}

void PAttributes::insert(PStringIDMediaAttribute* entry)
{
	madeEntries().add(entry);
}

// Any index out of range gives null, the -1 of indexOf included, so find and remove can chain the
// two without a check between them.
PStringIDMediaAttribute* PAttributes::entryAt(int32 index) const
{
	if(!entries || index < 0 || index >= entries->count())
		return nullptr;
	return static_cast<PStringIDMediaAttribute*>(entries->at(index));
}

int32 PAttributes::indexOf(const char8* name) const
{
	if(!name || !entries)
		return -1;
	// The array is searched by comparing entries, so the name is wrapped in a search key that
	// lives for this call only.
	FStringIDAttribute probe(name, FStringIDAttribute::SearchKey{});
	return entries->findIndex(&probe);
}

PStringIDMediaAttribute* PAttributes::find(const char8* name) const
{
	return entryAt(indexOf(name));
}

bool PAttributes::has(const char8* name)
{
	PStringIDMediaAttribute* entry = find(name);
	return entry && !entry->isRemoved();
}

// Fails alike for a missing entry, one marked removed and one whose value cannot be fetched.
tresult PAttributes::get(const char8* name, FVariant& value)
{
	PStringIDMediaAttribute* entry = find(name);
	if(!entry || entry->isRemoved())
		return ResultFalse;
	return entry->fetchValue(value) ? ResultOk : ResultFalse;
}

tresult PAttributes::set(const char8* name, const FVariant& value, uint32 flags)
{
	if(!name)
		return ResultOk;
	// The owner bit is masked off, so an owned and a borrowed object count as the same kind. A
	// null object is as empty as no value: without kKeepEmptyValues, setting either one removes
	// the entry, and the answer is ResultOk even if there was none.
	uint16 kind = value.getType() & ~FVariant::kOwner;
	bool empty = kind == 0 || (kind == FVariant::kObject && !value.getObject());
	if(empty && !(options & kKeepEmptyValues))
	{
		remove(name);
		return ResultOk;
	}
	// The reference the entry will hold, taken before anything is released: the value may be
	// the object this very entry holds.
	FUnknown* reference = kind == FVariant::kObject ? value.getObject() : nullptr;
	if(reference)
	{
		// The entry needs one reference of its own. When sharing, it adds one. When taking over
		// from a variant that does not own, it uses the caller's, so the count stays at 1; an
		// owning variant gives its reference up by itself, so one is added here (1 to 2) and the
		// entry's remains after that.
		bool takeOver = (flags & PStringIDMediaAttribute::kTakeOverObject) || !(options & kShareObjects);
		if(!takeOver || value.isOwner())
			reference->addRef();
	}
	PStringIDMediaAttribute* entry = find(name);
	// An entry marked removed is not revived: it leaves the array and a fresh one takes its place.
	if(entry && entry->isRemoved())
	{
		entries->removeAt(indexOf(name));
		entry = nullptr;
	}
	if(entry)
		entry->setEntryFlags(flags);
	else
	{
		entry = new PStringIDMediaAttribute(name, flags);
		insert(entry);
	}
	entry->storeValue(value, reference);
	return ResultOk;
}

tresult PAttributes::remove(const char8* name)
{
	int32 index = indexOf(name);
	PStringIDMediaAttribute* entry = entryAt(index);
	if(!entry)
		return ResultFalse;
	if(options & kEraseOnRemove)
		entries->removeAt(index);
	else
	{
		// The emptied entry keeps its index and name, so the entries after it do not move.
		// Removing it a second time answers ResultOk again.
		entry->setEmpty();
		entry->setEntryFlags(entry->getEntryFlags() | PStringIDMediaAttribute::kRemoved);
	}
	return ResultOk;
}

int32 PAttributes::count()
{
	return entries ? entries->count() : 0;
}

const char8* PAttributes::getIDAt(int32 index)
{
	PStringIDMediaAttribute* entry = entryAt(index);
	return entry ? entry->getKey() : nullptr;
}

// Null does not mean the end: an entry whose value cannot be fetched gives null too, with its
// flags already written. Callers therefore loop up to count and skip nulls. Passing no value
// pointer reads the name and flags alone.
const char8* PAttributes::getAt(int32 index, uint32& flags, FVariant* value)
{
	PStringIDMediaAttribute* entry = entryAt(index);
	if(!entry)
		return nullptr;
	flags = entry->getEntryFlags();
	if(value && !entry->fetchValue(*value))
		return nullptr;
	return entry->getKey();
}

// Finds entries marked removed as well, unlike get.
tresult PAttributes::getFlags(const char8* name, uint32& flags)
{
	PStringIDMediaAttribute* entry = find(name);
	if(!entry)
		return ResultFalse;
	flags = entry->getEntryFlags();
	return ResultOk;
}

tresult PAttributes::setFlags(const char8* name, uint32 flags)
{
	PStringIDMediaAttribute* entry = find(name);
	if(!entry)
		return ResultFalse;
	entry->setEntryFlags(flags);
	return ResultOk;
}

int32 PAttributes::compare(const CmObject* other) const
{
	if(other == this)
		return 0;
	if(!other || !other->isTypeOf(kClassName, true))
		return 1;
	auto* self = const_cast<PAttributes*>(this);
	auto* that = const_cast<PAttributes*>(static_cast<const PAttributes*>(other));
	// With no receivers the comparison writes to neither set and stops at the first difference,
	// which is what makes the const casts above acceptable.
	if(compareAttributes(self, that, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
		return 0;
	return this < other ? 1 : -1;
}

bool PAttributes::writeAttributes(FAttributes& attributes)
{
	for(int32 i = 0; i < count(); i++)
	{
		PStringIDMediaAttribute* entry = entryAt(i);
		uint32 flags = entry->getEntryFlags();
		// kNeverPersisted holds back an entry whatever the options say; kTransient does so only
		// while kPersistTransient is off.
		if((flags & PStringIDMediaAttribute::kNeverPersisted) ||
		   ((flags & PStringIDMediaAttribute::kTransient) && !(options & kPersistTransient)))
			continue;
		// The reference added here goes to the list with the entry, and is taken back if the list
		// refuses it.
		entry->addRef();
		if(!attributes.addToObjectList(kEntryList, entry, true))
			entry->release();
	}
	return true;
}

bool PAttributes::readAttributes(FAttributes& attributes)
{
	if(entries)
		entries->removeAll();
	attributes.rewindList(kEntryList);
	// Each entry read becomes one of this set's own: the tree may hold it elsewhere too.
	while(CmObject* read = attributes.nextFromObjectList(kEntryList, PStringIDMediaAttribute::kClassName))
	{
		insert(static_cast<PStringIDMediaAttribute*>(read->clone()));
		read->release();
	}
	return true;
}

bool PAttributes::write(FArchive& archive)
{
	IPtr<FAttributes> tree(new FAttributes, false);
	return writeAttributes(*tree) && tree->write(archive);
}

bool PAttributes::read(FArchive& archive)
{
	IPtr<FAttributes> tree(new FAttributes, false);
	return tree->read(archive) && readAttributes(*tree);
}

tresult PAttributes::saveToStream(IBStream* stream)
{
	if(!stream)
		return ResultFalse;
	IPtr<IStreamProxy> proxy(new IStreamProxy(stream), false);
	int32 previous = options;
	// A stream carries transient entries too, which write leaves out by default. The option has to
	// stay on until the archive has written the tree.
	options |= kPersistTransient;
	IPtr<FAttributes> tree(new FAttributes, false);
	addRef();
	bool ok = tree->addToObjectList(kStreamList, this, true);
	if(!ok)
		release();
	FBinArchive archive(proxy, FAttributeArchiveBase::kWrite);
	ok = ok && archive.writeAttributes(*tree);
	// Puts back this one bit and no other: options 0x02 become 0x0A during the save and 0x02
	// again, while 0x08 set beforehand stays set.
	options = (options & ~kPersistTransient) | (previous & kPersistTransient);
	return ok ? ResultOk : ResultFalse;
}

tresult PAttributes::loadFromStream(IBStream* stream)
{
	if(!stream)
		return ResultFalse;
	IPtr<IStreamProxy> proxy(new IStreamProxy(stream), false);
	IPtr<FAttributes> tree(new FAttributes, false);
	FBinArchive archive(proxy, FAttributeArchiveBase::kRead);
	if(!archive.readAttributes(*tree))
		return ResultFalse;
	tree->rewindList(kStreamList);
	CmObject* first = tree->nextFromObjectList(kStreamList);
	auto* loaded = first && first->isTypeOf(kClassName, true) ? static_cast<PAttributes*>(first) : nullptr;
	if(!loaded)
	{
		if(first)
			first->release();
		return ResultFalse;
	}
	// The loaded set's array is moved over, not copied; clearing its pointer keeps its destructor
	// from releasing the array. This set keeps its own options, whatever the loaded one has.
	CmOrderedArray* taken = loaded->entries;
	loaded->entries = nullptr;
	if(entries)
		entries->release();
	entries = taken;
	madeEntries();
	loaded->release();
	return ResultOk;
}

// Entries are added or overwritten; those the other set lacks stay as they are.
bool PAttributes::copyFrom(PAttributes& other, bool withTransient)
{
	return copyAttributes(&other, this, withTransient ? 0u : uint32(PStringIDMediaAttribute::kTransient));
}

bool PAttributes::copyAttribute(const char8* name, PAttributes& source)
{
	if(&source == this)
		return true;
	FVariant value;
	uint32 flags = 0;
	if(!name || source.get(name, value) != ResultOk || source.getFlags(name, flags) != ResultOk)
		return false;
	storeCopy(this, name, value, flags);
	return true;
}

bool copyAttributes(IAttributes* source, IAttributes* destination, uint32 skipMask)
{
	if(!source || !destination)
		return false;
	for(int32 i = 0; i < source->count(); i++)
	{
		FVariant value;
		uint32 flags = 0;
		const char8* name = source->getAt(i, flags, &value);
		if(name && !(flags & skipMask))
			storeCopy(destination, name, value, flags);
	}
	return true;
}

int32 copyNamedAttributes(IAttributes* source, IAttributes* destination, const char8* const* names, int32 count)
{
	if(!source || !destination || !names)
		return 0;
	int32 copied = 0;
	for(int32 i = 0; i < source->count(); i++)
	{
		FVariant value;
		uint32 flags = 0;
		const char8* name = source->getAt(i, flags, &value);
		if(!name)
			continue;
		for(int32 n = 0; n < count; n++)
			if(names[n] && std::strcmp(names[n], name) == 0)
			{
				storeCopy(destination, name, value, flags);
				copied++;
				// A name listed twice is copied and counted once: names a, a, x against a source
				// holding a and b give 1.
				break;
			}
	}
	return copied;
}

int32 mergeAttributes(IAttributes* source, IAttributes* destination, uint32 mode)
{
	if(!source || !destination)
		return 0;
	// Runs backwards because a removal may erase the entry and shift the later ones down: erasing
	// index 3 of 5 moves 4 to 3, already visited, and the walk goes on at 2.
	for(int32 i = destination->count() - 1; i >= 0; i--)
	{
		FVariant value;
		uint32 flags = 0;
		const char8* found = destination->getAt(i, flags, &value);
		if(!found)
			continue;
		// Copied, because the name may belong to the entry that the calls below remove.
		std::string name(found);
		if(source->has(name.c_str()))
		{
			FVariant update;
			uint32 updateFlags = 0;
			if((mode & 0x02) && source->get(name.c_str(), update) == ResultOk &&
			   source->getFlags(name.c_str(), updateFlags) == ResultOk)
				destination->set(name.c_str(), update, updateFlags);
		}
		else if(mode & 0x04)
			destination->remove(name.c_str());
	}
	// With a destination of a and b and a source of b and c, 0x02 updates b, 0x04 removes a, and
	// 0x01 sets b and c and answers 2. Without 0x01 the answer is 0 even if entries changed.
	if(!(mode & 0x01))
		return 0;
	for(int32 i = 0; i < source->count(); i++)
	{
		FVariant value;
		uint32 flags = 0;
		const char8* found = source->getAt(i, flags, &value);
		if(!found)
			continue;
		std::string name(found);
		// A removal marked in the source is carried over as a removal, not as a value.
		if(flags & PStringIDMediaAttribute::kRemoved)
			destination->remove(name.c_str());
		else
			destination->set(name.c_str(), value, flags);
	}
	return source->count();
}

bool compareAttributes(IAttributes* a, IAttributes* b, IAttributes* same, IAttributes* changedA,
                       IAttributes* changedB, IAttributes* flagsA, IAttributes* flagsB, IAttributes* onlyA,
                       IAttributes* onlyB)
{
	if(!a || !b)
		return !a && !b;
	bool equal = true;
	// A difference goes to its receiver; without one the comparison ends.
	auto differs = [&equal](IAttributes* receiver, const std::string& name, const FVariant& value, uint32 flags) {
		// The result turns false even when a receiver takes the difference and the walk goes on.
		equal = false;
		if(!receiver)
			return false;
		receiver->set(name.c_str(), value, flags);
		return true;
	};
	struct Pass
	{
		IAttributes* from;
		IAttributes* other;
		IAttributes* only;
		IAttributes* changed;
		IAttributes* flags;
		IAttributes* same;
	} passes[] = {{a, b, onlyA, changedA, flagsA, same}, {b, a, onlyB, changedB, flagsB, nullptr}};
	// The first pass finds what b lacks or holds differently, the second what a lacks. A changed
	// entry is met in both, each time with that side's value; the second pass has no receiver for
	// equal entries, so they are not stored twice.
	for(const Pass& pass : passes)
		for(int32 i = 0; i < pass.from->count(); i++)
		{
			FVariant value;
			uint32 flags = 0;
			const char8* found = pass.from->getAt(i, flags, &value);
			if(!found)
				continue;
			std::string name(found);
			FVariant otherValue;
			uint32 otherFlags = 0;
			if(pass.other->get(name.c_str(), otherValue) != ResultOk)
			{
				if(!differs(pass.only, name, value, flags))
					return false;
			}
			else if(compareFVariants(value, otherValue, false, 0) != 0)
			{
				if(!differs(pass.changed, name, value, flags))
					return false;
			}
			else if(pass.other->getFlags(name.c_str(), otherFlags) == ResultOk)
			{
				if(pass.same)
					pass.same->set(name.c_str(), value, flags);
			}
			else if(!differs(pass.flags, name, value, flags))
				return false;
		}
	return equal;
}

} // namespace Quillmark::QuMedia
