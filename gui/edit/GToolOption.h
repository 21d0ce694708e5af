#pragma once
// One sub-mode of a tool: its title, its tag (its identity inside the tool), the skin name of its
// icon and cursor resource, the key by which the tool controller finds it across tools, and the
// cursor shown while it is current.

#include "base/CmObject.h"
#include "base/FString.h"

#include <string>

namespace Quillmark {

class UCursor;

class GToolOption : public CmObject
{
public:
	SW_OBJECT_CLASS(GToolOption, CmObject)

	// Holds one reference on the cursor (which may be null).
	GToolOption(const char16* title, int32 tag, const char8* iconName, UCursor* cursor, const std::string& key);
	GToolOption(const GToolOption& other);
	GToolOption& operator=(const GToolOption&) = delete;
	~GToolOption() override;
	CmObject* clone() const override { return new GToolOption(*this); }

	const FString& getTitle() const { return title; }
	int32 getTag() const { return tag; }
	const std::string& getIconName() const { return iconName; }
	const std::string& getKey() const { return key; }
	UCursor* getCursor() const { return cursor; }

private:
	FString title;
	int32 tag;
	std::string iconName;
	std::string key;
	UCursor* cursor; // one reference
};

} // namespace Quillmark
