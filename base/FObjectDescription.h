#pragma once
// Candidates for a string matcher: an object with a title, which is matched, and a second text.

#include "base/FObject.h"
#include "base/IStringMatcher.h"
#include "base/String.h"

#include <vector>

namespace Quillmark {

class FObjectDescription : public FObject, public IObjectDescription
{
public:
	SW_OBJECT_CLASS(FObjectDescription, FObject)

	// Holds a reference to the object and copies both texts.
	FObjectDescription(FUnknown* object, const char16* title, const char16* secondText);
	~FObjectDescription() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	FUnknown* getObject() override { return object; }
	const char16* getTitle() override { return title.text16(); }
	const char16* getSecondText() override { return secondText.text16(); }

private:
	FUnknown* object;
	String title;
	String secondText;
};

class FObjectDescriptionList : public FObject, public IObjectDescriptionList
{
public:
	SW_OBJECT_CLASS(FObjectDescriptionList, FObject)

	// A new empty list with one reference, handed out through its interface.
	static IObjectDescriptionList* create();

	~FObjectDescriptionList() override { removeAll(); }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	bool addDescription(FUnknown* object, const char16* title, const char16* secondText) override;
	void removeAll() override;
	int32 getCount() override { return static_cast<int32>(descriptions.size()); }
	IObjectDescription* getDescription(int32 index) override;

private:
	std::vector<FObjectDescription*> descriptions;
};

} // namespace Quillmark
