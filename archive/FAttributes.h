#pragma once
// The attribute tree: named integers, floats, texts, blocks, objects, typed lists and nested
// trees, in order of storing. Objects keep their state in one (writeAttributes / readAttributes),
// and it is stored in binary form inside object archives and as XML documents.

#include "archive/IAttributes.h"
#include "base/CmObject.h"
#include "base/String.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quillmark {

class CmArray;
class CmContainer;
class CmHashTable;
class CmOrderedArray;
class FAttributeValue;
class FStringIDAttribute;
class FAttrList;
template <class Attribute, class Key, class Container>
class FAttributeList;
using FSortedAttributeList = FAttributeList<FStringIDAttribute, const char8*, CmOrderedArray>;

class FAttributes : public CmObject, public IAttributes2
{
public:
	SW_OBJECT_CLASS(FAttributes, CmObject)
	SW_CLASS_RECORD

	// Option bits of the setters.
	enum Options : int32
	{
		kNotArchived = 1,  // left out by saveAdditionalAttributes
		kNotCopied = 2,    // left out by the copy constructor
		kAppend = 4,       // a new attribute even when the name exists
		kMarked = 8        // kept with the value only
	};

	// How an object value holds its object.
	enum Ownership : int32
	{
		kBorrowed = 0,  // no reference
		kAdopted = 1,   // the caller's reference passes to the tree
		kShared = 2     // the tree adds a reference of its own
	};

	FAttributes() = default;
	// Copies (clones) every attribute not stored with kNotCopied.
	FAttributes(const FAttributes& other);
	FAttributes& operator=(const FAttributes&) = delete;
	~FAttributes() override;

	// FUnknown, shared by the object and its interface face.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	CmObject* clone() const override { return new FAttributes(*this); }
	// The binary attribute form on the archive's stream.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	// The target shares this tree's attributes (a value stored into either is seen by both).
	bool writeAttributes(FAttributes& target) override;
	// This tree shares the source's attributes.
	bool readAttributes(FAttributes& source) override;

	// Scalar setters. Without copy a text is only pointed at and the caller keeps it alive.
	bool setInt64(const char8* name, int64 value, int32 options = 0);
	bool setFloat(const char8* name, double value, int32 options = 0);
	bool setString(const char8* name, const ConstString& text, bool copy = true, int32 options = 0);
	// A null text removes the first attribute of the name and answers false.
	bool setString8(const char8* name, const char8* text, bool copy = true, int32 options = 0);
	bool setString16(const char8* name, const char16* text, bool copy = true, int32 options = 0);
	bool setText16(const char8* name, const char16* text, bool copy = true, int32 options = 0)
	{
		return setString16(name, text, copy, options);
	}
	bool setStringObject8(const char8* name, const std::string& text, int32 options = 0);
	bool setStringObject16(const char8* name, const std::u16string& text, int32 options = 0);
	// A null object removes the first attribute of the name; succeeds either way.
	bool setObject(const char8* name, CmObject* object, int32 ownership, int32 options = 0);
	// A null object does nothing.
	bool setObjectOptional(const char8* name, CmObject* object, int32 ownership, int32 options = 0);
	// With copy the bytes are copied into a CmBuffer, else only pointed at (FAttrBuffer).
	bool setBinary(const char8* name, const void* data, int32 size, bool copy = true, int32 options = 0);
	// Stores a new tree the object wrote its state into; false (nothing stored) when it fails.
	bool saveObject(const char8* name, CmObject* object, int32 options = 0);
	// Appends the object's state to the sub-list of the name; with detach the state is made
	// self-contained first.
	bool saveObjectShared(const char8* name, CmObject* object, bool detach);

	// Scalar getters; the output is left alone when they answer false.
	bool getInt64(const char8* name, int64& value);
	bool getInt8(const char8* name, int8& value) { return getNarrow(name, value); }
	bool getInt16(const char8* name, int16& value) { return getNarrow(name, value); }
	bool getInt32(const char8* name, int32& value) { return getNarrow(name, value); }
	bool getUInt8(const char8* name, uint8& value) { return getNarrow(name, value); }
	bool getUInt16(const char8* name, uint16& value) { return getNarrow(name, value); }
	bool getUInt32(const char8* name, uint32& value) { return getNarrow(name, value); }
	bool getUInt64(const char8* name, uint64& value) { return getNarrow(name, value); }
	// True for numbers above 0.
	bool getBool(const char8* name, bool& value);
	int64 getInt64Value(const char8* name);
	bool getFloat(const char8* name, double& value);
	bool getFloat32(const char8* name, float& value);
	double getFloatValue(const char8* name);
	bool getString(const char8* name, String& text);
	bool getStdString8(const char8* name, std::string& text);
	bool getStdString16(const char8* name, std::u16string& text);
	// The text in that width (converted and kept converted when stored in the other); null when
	// missing or not a text.
	const char8* getString8(const char8* name);
	const char16* getString16(const char8* name);
	const char16* getText16(const char8* name) { return getString16(name); }
	std::optional<std::string_view> getStringView8(const char8* name);
	std::optional<std::u16string_view> getStringView16(const char8* name);
	// The bytes of a block value (memory stream, buffer or view).
	const void* getBinaryPointer(const char8* name);
	int32 getBinarySize(const char8* name);
	// Copies exactly size bytes when the block holds at least that many.
	bool getBinary(const char8* name, void* data, uint32 size);
	// The object (an archived one made live), with a reference for the caller; with a class
	// name only an object of that class (or a derived one).
	CmObject* getObject(const char8* name, const char8* className = nullptr);
	// The nested tree, without a reference.
	FAttributes* getAttributes(const char8* name);
	bool loadObject(const char8* name, CmObject* object);
	// The state an archived object still holds.
	FAttributes* getInstanceAttributes(const char8* name);
	bool contains(const char8* name) const { return findIndex(name) >= 0; }
	bool remove(const char8* name);
	bool removeAll();

	// Lists, made under the name when missing (replacing another value of the name).
	bool addToIntList(const char8* name, int64 value);
	bool addToFloatList(const char8* name, double value);
	// Refused when the list's owning flag differs from copy.
	bool addToStringList16(const char8* name, const char16* text, bool copy = true);
	bool addToStringList8(const char8* name, const char8* text);
	bool addToObjectList(const char8* name, CmObject* object, bool owning);
	// Adopts the tree.
	bool addToSubList(const char8* name, FAttributes* tree);
	// The element at the cursor, which then advances; at the end the cursor goes back to the
	// start and they answer false.
	bool nextFromIntList(const char8* name, int64& value);
	bool nextFromIntList(const char8* name, int32& value);
	bool nextFromIntList(const char8* name, int16& value);
	bool nextFromFloatList(const char8* name, double& value);
	bool nextFromStringList(const char8* name, String& text);
	bool nextFromStringList(const char8* name, std::u16string& text);
	// With a reference for the caller; an element that is missing or of another class gives
	// null (the cursor still advances).
	CmObject* nextFromObjectList(const char8* name, const char8* className = nullptr);
	// With a reference for the caller.
	FAttributes* nextFromSubList(const char8* name);
	bool loadObjectFromSubList(const char8* name, CmObject* object);
	// The state of the first archived object (of the class) in the object list.
	FAttributes* findInstanceAttributes(const char8* name, const char8* className = nullptr);
	int32 countListItems(const char8* name);
	bool rewindList(const char8* name);
	void rewindAllLists();

	// Paths of names separated by '|', through nested trees, archived objects and the
	// elements of sub-lists and object lists, depth first.
	FAttributes* findAttributes(const char8* path);
	// Texts are borrowed.
	bool findValue(const char8* path, FVariant& value);

	// IAttributes2
	tresult setValue(AttrID id, const FVariant& value) override;
	tresult queueValue(AttrID id, const FVariant& value) override;
	tresult setBinaryValue(AttrID id, const void* data, uint32 size, bool copy) override;
	tresult getValue(AttrID id, FVariant& value) override;
	tresult unqueueValue(AttrID id, FVariant& value) override;
	int32 getQueueCount(AttrID id) override { return countListItems(id); }
	tresult rewindQueue(AttrID id) override { return rewindList(id) ? ResultOk : ResultFalse; }
	tresult rewindAllQueues() override
	{
		rewindAllLists();
		return ResultOk;
	}
	tresult getBinaryValue(AttrID id, void* data, uint32 size) override
	{
		return getBinary(id, data, size) ? ResultOk : ResultFalse;
	}
	uint32 getBinaryValueSize(AttrID id) override { return static_cast<uint32>(getBinarySize(id)); }
	int32 getAttributeCount() override;
	AttrID getAttributeName(int32 index) override;

	// The loose properties of an object (its name-keyed attribute list): the integers, floats,
	// texts (borrowed) and objects (borrowed) not marked "not archived" go into one nested tree,
	// stored under the name ("Additional Attributes" when null); nothing is stored when none
	// qualifies.
	bool saveAdditionalAttributes(const FSortedAttributeList& list, const char8* name = nullptr);
	// Copies the values of that nested tree into the list (texts copied, objects shared); with
	// keepExisting a name the list holds already is left alone. False when there is no tree.
	bool loadAdditionalAttributes(FSortedAttributeList& list, const char8* name = nullptr, bool keepExisting = false);
	// The same for a container of FIntIDAttribute: an id is named by its four bytes, lowest
	// first, up to the first zero byte when they are all plain ASCII, else "IntID:<id>".
	bool saveAdditionalIntAttributes(const CmContainer& list, const char8* name = nullptr);
	bool loadAdditionalIntAttributes(CmContainer& list, const char8* name = nullptr, bool keepExisting = false);
	static constexpr const char8* kAdditionalAttributes = "Additional Attributes";

	// Makes the tree self-contained for writing: every object becomes an archived instance
	// (found again through the table, so that one met twice becomes a reference), borrowed
	// texts and views become copies. False when an object cannot give its state.
	static bool detach(FAttributes& tree, CmHashTable& instances);

	// The attributes in order (null before the first value); used by the archives.
	CmArray* getList() const { return list; }
	int32 count() const;
	FStringIDAttribute* attributeAt(int32 index) const;
	// Appends a value with the option bits, creating the list when missing.
	FStringIDAttribute* appendAttribute(const char8* name, int32 options);
	// The first attribute of the name, or a new one (kAppend always makes a new one).
	FStringIDAttribute* storeTarget(const char8* name, int32 options);
	int32 findIndex(const char8* name) const;
	FStringIDAttribute* find(const char8* name) const;
	// The object a value stands for: an object, or an interface that is a CmObject; null else.
	static CmObject* objectOf(FAttributeValue& value);
	// The same with an archived object made live.
	static CmObject* resolvedObjectOf(FAttributeValue& value);
	// The stored object (not resolved) when it is of the class or derived from it; no reference.
	CmObject* objectNamed(const char8* name, const char8* className) const;

private:
	CmArray* list = nullptr;

	CmArray* makeList();
	template <class T>
	bool getNarrow(const char8* name, T& value)
	{
		int64 wide = 0;
		if(!getInt64(name, wide))
			return false;
		value = static_cast<T>(wide);
		return true;
	}
	// The list of that class under the name, made (and stored adopted) when missing.
	template <class T, class... Args>
	T* listFor(const char8* name, Args... args);
	FAttrList* attrListOf(const char8* name) const;
};

} // namespace Quillmark
