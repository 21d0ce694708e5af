#pragma once
// One manual of the documentation list: the title shown in the menu and the manual's path.

#include "base/CmObject.h"
#include "base/String.h"

#include <memory>

namespace Quillmark {

class FNPath;

class UDocumentationEntry : public CmObject
{
public:
	SW_OBJECT_CLASS(UDocumentationEntry, CmObject)
	SW_CLASS_RECORD

	UDocumentationEntry(const String& title = String(), const FNPath* path = nullptr);
	// The copy gets a path of its own.
	UDocumentationEntry(const UDocumentationEntry& other);
	~UDocumentationEntry() override;

	CmObject* clone() const override { return new UDocumentationEntry(*this); }

	const String& getTitle() const { return title; }
	void setTitle(const String& text) { title = text; }
	// Null when the entry has none.
	const FNPath* getPath() const { return path.get(); }
	void setPath(const FNPath* newPath);

private:
	String title;
	std::unique_ptr<FNPath> path;
};

} // namespace Quillmark
