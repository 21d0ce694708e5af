#pragma once
// The list values of an attribute tree, each with a read cursor for the sequential getters, and
// the view on caller memory that a tree can hold in place of a copied block.

#include "base/CmArray.h"
#include "base/TArray.h"

namespace Quillmark {

class FAttrList : public CmObject
{
public:
	SW_OBJECT_CLASS(FAttrList, CmObject)

	FAttrList() = default;
	FAttrList(const FAttrList& other) : CmObject(other), cursor(other.cursor) {}

	virtual int32 count() const = 0;

	// The index of the next element the sequential getters hand out.
	int32 cursor = 0;
};

class FIntList : public FAttrList
{
public:
	SW_OBJECT_CLASS(FIntList, FAttrList)

	int32 count() const override { return values.total(); }
	CmObject* clone() const override { return new FIntList(*this); }

	int64 at(int32 index) const { return values[index]; }
	void append(int64 value) { values.add(value); }

	TArray<int64> values{0, -1};
};

class FFloatList : public FAttrList
{
public:
	SW_OBJECT_CLASS(FFloatList, FAttrList)

	int32 count() const override { return values.total(); }
	CmObject* clone() const override { return new FFloatList(*this); }

	double at(int32 index) const { return values[index]; }
	void append(double value) { values.add(value); }

	TArray<double> values{0, -1};
};

// Texts of an owning list are malloc'ed copies it frees; a borrowing list only points at texts
// its caller keeps alive.
class FStringList : public FAttrList
{
public:
	SW_OBJECT_CLASS(FStringList, FAttrList)

	explicit FStringList(bool owning = true) : owning(owning) {}
	// The copy always owns its texts, so that it outlives the original's caller.
	FStringList(const FStringList& other);
	~FStringList() override;

	int32 count() const override { return texts.total(); }
	CmObject* clone() const override { return new FStringList(*this); }

	const char16* at(int32 index) const { return texts[index]; }
	// An owning list takes over the text, which must come from malloc.
	void append(char16* text) { texts.add(text); }
	// Appends a malloc'ed copy (owning lists) or the pointer itself.
	bool appendText(const char16* text);
	bool isOwning() const { return owning; }
	// Replaces every borrowed text by an owned copy.
	void makeOwned();

	static char16* duplicate(const char16* text, int32 length = -1);

	TArray<char16*> texts{0, -1};
	bool owning;
};

class FObjectList : public FAttrList
{
public:
	SW_OBJECT_CLASS(FObjectList, FAttrList)

	// Owning lists take over the reference of each added object and release it.
	explicit FObjectList(bool owning = true) { objects.setOwnership(owning ? CmContainer::kOwned : CmContainer::kPlain); }
	FObjectList(const FObjectList& other) : FAttrList(other), objects(other.objects) {}

	int32 count() const override { return objects.count(); }
	CmObject* clone() const override { return new FObjectList(*this); }
	bool isOwning() const { return objects.getOwnership() == CmContainer::kOwned; }

	CmArray objects;
};

// Nested trees, owned.
class FSubList : public FAttrList
{
public:
	SW_OBJECT_CLASS(FSubList, FAttrList)

	FSubList() { trees.setOwnership(CmContainer::kOwned); }
	FSubList(const FSubList& other) : FAttrList(other), trees(other.trees) {}

	int32 count() const override { return trees.count(); }
	CmObject* clone() const override { return new FSubList(*this); }

	CmArray trees;
};

// A view on memory the caller keeps alive; never copied or freed here.
class FAttrBuffer : public CmObject
{
public:
	SW_OBJECT_CLASS(FAttrBuffer, CmObject)

	FAttrBuffer(const void* data = nullptr, int32 size = 0) : data(data), size(size) {}
	FAttrBuffer(const FAttrBuffer& other) : CmObject(other), data(other.data), size(other.size) {}

	CmObject* clone() const override { return new FAttrBuffer(*this); }

	const void* data;
	int32 size;
};

} // namespace Quillmark
