#pragma once
// The framework's plain binary object archive: each class is written once by name with its
// version, and an object written again becomes a back-reference to its first occurrence.

#include "archive/FArchive.h"

#include <unordered_map>
#include <vector>

namespace Quillmark {

class FSimpleArchive : public FArchive
{
public:
	// Objects read inside objects end here: deeper data is treated as damaged.
	static constexpr int32 kMaxDepth = 64;

	// A non-zero mode writes.
	FSimpleArchive(FStream* stream, int32 mode, IArchiveListener* listener = nullptr);
	~FSimpleArchive() override;

	using FArchive::readObject;
	using FArchive::writeObject;
	bool writeObject(CmObject* object, bool track) override;
	CmObject* readObject(const char8* expectedClass, bool track) override;
	int32 getVersion() const override { return version; }
	bool writeClass(const MetaClass* metaClass) override;
	const MetaClass* readClass() override;

	// The number an object received in this archive, or 0.
	int32 getObjectNumber(CmObject* object) const;
	// Gives an object the next number without writing anything.
	void registerObject(CmObject* object);

private:
	struct Loaded
	{
		int16 version = 0;
		const MetaClass* metaClass = nullptr;
		CmObject* object = nullptr;
	};

	const MetaClass* readClass(int32& tag, int16& classVersion);
	void abort();

	std::vector<Loaded> loaded;
	std::unordered_map<const void*, int32> numbers;
	int32 nextNumber = 1;
	int32 depth = 0;
};

} // namespace Quillmark
