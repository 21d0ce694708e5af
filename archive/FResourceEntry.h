#pragma once
// One node of a resource archive's directory: a folder with its children, or a file with the
// position and sizes of its stored bytes.

#include "archive/FFileArchive.h"
#include "base/String.h"

namespace Quillmark {

class FStream;

class FResourceEntry : public FFileArchiveNode
{
public:
	SW_OBJECT_CLASS(FResourceEntry, FFileArchiveNode)
	SW_CLASS_RECORD

	// Record flags as stored in the directory.
	enum Flags : int32
	{
		kFolder = 1,
		kFile = 2,
		kCompressed = 4,
		kNameRule = 8
	};

	// Flags of the node in memory, never stored, besides those of every archive node.
	enum EntryNodeFlags : int32
	{
		kLocalData = kLocal,
		kStoreUncompressed = 4
	};

	static constexpr int32 kMaxNameLength = 2047;

	explicit FResourceEntry(bool isFolder = false);
	FResourceEntry(const FResourceEntry& other);
	~FResourceEntry() override;

	CmObject* clone() const override { return new FResourceEntry(*this); }

	bool isFolder() const override { return (flags & kFolder) != 0; }
	int32 getFlags() const { return flags; }
	void setFlags(int32 value) { flags = value; }

	const String& getName() const override { return name; }
	void getName(String& out) const { out = name; }
	uint64 getNameHash() const override { return nameHash; }
	void setName(const String& text);
	void setName(const char16* text) override { setName(text, -1); }
	void setName(const char16* text, int32 length);

	int64 getOffset() const override { return offset; }
	int64 getSize() const override { return storedSize; }
	int64 getDataSize() const override { return uncompressedSize; }
	int64 getStoredSize() const { return storedSize; }
	int64 getUncompressedSize() const { return uncompressedSize; }
	void setOffset(int64 value) { offset = value; }
	void setSizes(int64 stored, int64 uncompressed)
	{
		storedSize = stored;
		uncompressedSize = uncompressed;
	}

	// Children, in directory order; every node of a resource archive is an entry.
	FResourceEntry* getChild(int32 index) const { return static_cast<FResourceEntry*>(getChildNode(index)); }
	FResourceEntry* getParentEntry() const { return static_cast<FResourceEntry*>(getParent()); }
	// By name hash, then by name; null when absent.
	FResourceEntry* findChild(const String& childName) const;

	using FFileArchiveNode::write;
	// One directory record; false on a short write or a name of 2048 units or more, in which case
	// nothing is written.
	bool write(FStream& stream, int32 version) const;
	// The node's text and whether the entry is stored compressed.
	void describe(String& out) const override;

private:
	int32 flags;
	int64 offset = 0;
	int64 storedSize = 0;
	int64 uncompressedSize = 0;
	uint64 nameHash;
	String name;
};

} // namespace Quillmark
