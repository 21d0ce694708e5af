#pragma once
// What the document application asks of a document: its path, whether it may be saved, and the
// steps around reading and writing it. The document classes themselves belong to the program;
// one is read back from an archive as an object of this class.

#include "base/CmObject.h"
#include "base/String.h"

namespace Quillmark {

class FNPath;

class GDocument : public CmObject
{
public:
	SW_OBJECT_CLASS(GDocument, CmObject)
	SW_CLASS_RECORD

	// Held; null forgets the path.
	virtual void setPath(FNPath* path) = 0;
	// Null while the document was never saved.
	virtual FNPath* getPath() const = 0;
	// A path to propose when the document has none.
	virtual void getDefaultPath(FNPath& path) = 0;
	virtual bool canSave() = 0;
	// After it was written under its own path.
	virtual void saved() = 0;
	virtual void close() = 0;
	// After reading; false: the document cannot be used.
	virtual bool opened() = 0;
	virtual void show(int32 mode) = 0;
	// The title a warnings export names.
	virtual String getTitle() const { return String(); }
};

} // namespace Quillmark
