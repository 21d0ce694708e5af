#pragma once
// One node of a resource archive's directory: a folder with its children, or a file with the
// position and sizes of its stored bytes.

#include "base/CmObject.h"
#include "base/String.h"

#include <vector>

namespace Quillmark {

class FStream;

class FResourceEntry : public CmObject
{
public:
	SW_OBJECT_CLASS(FResourceEntry, CmObject)
	SW_CLASS_RECORD

	// Record flags as stored in the directory.
	enum Flags : int32
	{
		kFolder = 1,
		kFile = 2,
		kCompressed = 4,
		kNameRule = 8
	};

	// Flags of the node in memory, never stored.
	enum NodeFlags : int32
	{
		kDeleted = 1,
		kLocalData = 2,
		kStoreUncompressed = 4
	};

	static constexpr int32 kMaxNameLength = 2047;

	explicit FResourceEntry(bool isFolder = false);
	FResourceEntry(const FResourceEntry& other);
	~FResourceEntry() override;

	CmObject* clone() const override { return new FResourceEntry(*this); }

	bool isFolder() const { return (flags & kFolder) != 0; }
	int32 getFlags() const { return flags; }
	void setFlags(int32 value) { flags = value; }
	int32 getNodeFlags() const { return nodeFlags; }
	void setNodeFlags(int32 value) { nodeFlags = value; }

	const String& getName() const { return name; }
	void getName(String& out) const { out = name; }
	uint64 getNameHash() const { return nameHash; }
	void setName(const String& text);
	void setName(const char16* text, int32 length = -1);

	int64 getOffset() const { return offset; }
	int64 getStoredSize() const { return storedSize; }
	int64 getUncompressedSize() const { return uncompressedSize; }
	void setOffset(int64 value) { offset = value; }
	void setSizes(int64 stored, int64 uncompressed)
	{
		storedSize = stored;
		uncompressedSize = uncompressed;
	}

	// Children, in directory order; the entry holds one reference to each.
	int32 countChildren() const { return static_cast<int32>(children.size()); }
	FResourceEntry* getChild(int32 index) const { return children[index]; }
	FResourceEntry* getParent() const { return parent; }
	// Takes over the caller's reference.
	void addChild(FResourceEntry* child);
	// By name hash, then by name; null when absent.
	FResourceEntry* findChild(const String& childName) const;

	// One directory record; false on a short write or a name of 2048 units or more, in which case
	// nothing is written.
	bool write(FStream& stream, int32 version) const;
	// The name and whether the entry is stored compressed.
	String describe() const;

	// 64-bit FNV-1a over the UTF-16 units, low byte first.
	static uint64 hashName(const char16* units, int32 length);

private:
	int32 flags;
	int32 nodeFlags = 0;
	int64 offset = 0;
	int64 storedSize = 0;
	int64 uncompressedSize = 0;
	uint64 nameHash;
	String name;
	FResourceEntry* parent = nullptr;
	std::vector<FResourceEntry*> children;
};

} // namespace Quillmark
