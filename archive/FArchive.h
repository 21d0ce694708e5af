#pragma once
// The base of the object archives: a stream in one direction, a result code and the error
// codes met so far.

#include "base/Types.h"

#include <string>
#include <vector>

namespace Quillmark {

class CmObject;
class FStream;
class MetaClass;

// Told of every error code an archive sets. The detail is a text (a class name) or null.
class IArchiveListener
{
public:
	virtual ~IArchiveListener() = default;
	virtual void archiveError(int32 code, const char8* detail) = 0;
};

class FArchive
{
public:
	// Result codes of the archives.
	enum Result : int32
	{
		kOk = 0,
		kOffsetOutOfRange = -96,
		kValueUnreadable = -97,
		kUnknownClass = -98,
		kBadObject = -99,
		kAborted = -100
	};

	// The archive borrows stream and listener.
	FArchive(FStream* stream, bool storing, IArchiveListener* listener = nullptr);
	virtual ~FArchive();
	FArchive(const FArchive&) = delete;
	FArchive& operator=(const FArchive&) = delete;

	virtual CmObject* readObject(const char8* expectedClass = nullptr) { return readObject(expectedClass, true); }
	virtual bool writeObject(CmObject* object) { return writeObject(object, true); }
	// Writes the object behind its class header; with shared set an object written before
	// becomes a back reference.
	virtual bool writeObject(CmObject* object, bool shared) = 0;
	// A new object with one reference for the caller, or null.
	virtual CmObject* readObject(const char8* expectedClass, bool shared) = 0;
	virtual int32 getVersion() const { return version; }
	virtual int32 getClassVersion(const char8* className) { return 0; }
	// The bytes left of the body of the object being read; -1 where the form does not frame
	// bodies or no object is being read.
	virtual int64 getRemainingBodySize() const { return -1; }
	virtual bool addObjectReference(CmObject* object) { return false; }
	virtual bool writeClass(const MetaClass* metaClass) = 0;
	virtual const MetaClass* readClass() = 0;

	FStream* getStream() const { return stream; }
	bool isStoring() const { return storing; }
	bool isLoading() const { return !storing; }
	IArchiveListener* getListener() const { return listener; }
	void setListener(IArchiveListener* newListener) { listener = newListener; }

	// Tells the listener, makes the code the result unless the archive was aborted, and notes
	// the code in the error list once.
	void setError(int32 code, const char8* detail = nullptr);
	void addError(int32 code, const char8* text) { setError(code, text); }
	// The result, turned into an abort once the stream has failed.
	int32 checkResult();
	int32 getResult() const { return result; }
	// Formats forget an earlier error other than an abort when they start on the next object.
	void resetResult()
	{
		if(result != kAborted)
			result = kOk;
	}
	const std::vector<int32>& getErrors() const { return errors; }

	// Texts in the stream text form on the archive's stream: an int32 byte count, then the
	// bytes; UTF-16 texts travel as UTF-8 marked with a byte-order mark.
	bool readStringUtf8(std::string& text);
	bool readString16(std::u16string& text);
	bool writeStringUtf8(const char8* text);
	bool writeString16(const char16* text, int32 length);

	// A reader of outside data names the only classes the archive may create (a null-terminated
	// list the caller keeps alive; null allows every class). An object of any other class, and
	// an interface value, which is made by class id, then abort the read before anything is
	// made. FSimpleArchive honours the list.
	void setClassAllowList(const char8* const* names) { allowList = names; }
	bool allowsClass(const char8* name) const;
	bool allowsInterfaceValues() const { return allowList == nullptr; }

	// Process-wide callbacks without arguments, called in order of appending.
	static void appendCallback(void (*callback)());
	static void callCallbacks();

protected:
	FStream* stream;
	bool storing;
	int32 version = 0;
	IArchiveListener* listener;
	int32 result = kOk;
	std::vector<int32> errors;
	const char8* const* allowList = nullptr;
};

} // namespace Quillmark
