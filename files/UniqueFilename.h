#pragma once
// Choosing a name that is not taken yet: an algorithm proposes candidate bases ("base-01",
// "base-02", ...) and a client answers whether a candidate exists and whether it is too long.

#include "base/FString.h"

namespace Quillmark {

class FNPath;

class IUniqueFilenameClient
{
public:
	virtual ~IUniqueFilenameClient() = default;
	virtual bool exists(const String& candidate, const String& extension) = 0;
	virtual bool isLengthValid(const String& candidate, const String& extension) = 0;
};

class IUniqueFilenameAlgorithm
{
public:
	virtual ~IUniqueFilenameAlgorithm() = default;
	// Writes the chosen base and answers true, or writes "?" and answers false.
	virtual bool makeUnique(IUniqueFilenameClient& client, const String& base, const String& extension,
	                        String& result) = 0;
};

// Keeps the existing names next to a native path; made on the stack by FNPath::makeUnique.
class UniqueFilenameHelper : public IUniqueFilenameClient
{
public:
	explicit UniqueFilenameHelper(FNPath& path) : path(path) {}
	bool exists(const String& candidate, const String& extension) override;
	bool isLengthValid(const String& candidate, const String& extension) override;

private:
	FNPath& path;
};

// Gallops over the taken numbers, then searches between the last taken and the first free one:
// O(log n) checks, assuming the taken numbers run unbroken from 1.
class UniqueFilenameAlgorithm : public IUniqueFilenameAlgorithm
{
public:
	// Mode 1 first strips a number suffix the base already carries.
	explicit UniqueFilenameAlgorithm(int32 mode = 0) : mode(mode) {}
	bool makeUnique(IUniqueFilenameClient& client, const String& base, const String& extension,
	                String& result) override;

	int32 mode;
};

// Counts up from one above the number the base carries; never answers the base itself.
class IncrementFilenameAlgorithm : public IUniqueFilenameAlgorithm
{
public:
	bool makeUnique(IUniqueFilenameClient& client, const String& base, const String& extension,
	                String& result) override;
};

namespace UniqueFilename {

// base + "-%02u" of the number.
String candidate(const String& base, uint32 number);
// Removes a trailing "-<digits>" from the base; answers the number, or -1 when there was none.
int32 stripSuffix(String& base);

} // namespace UniqueFilename

} // namespace Quillmark
