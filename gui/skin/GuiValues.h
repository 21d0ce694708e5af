#pragma once
// The values a skin declares itself ("valuedefine"): shared by the whole program or made per
// controller, looked up by name, and kept in the settings group "GuiValues" under their
// persistence key.

#include "base/CmObject.h"

#include <map>
#include <string>
#include <utility>

namespace Quillmark {

class FTagNode;
class IController;

namespace Binding {
class Value;
}

class GuiValues : public CmObject
{
public:
	SW_OBJECT_CLASS(GuiValues, CmObject)

	// Types and scopes of "valuedefine".
	enum Type : int32
	{
		kInactive = 101,
		kBool = 102,
		kInt = 103,
		kScroll = 104,
		kString = 105
	};

	static GuiValues* getInstance();

	GuiValues();
	GuiValues(const GuiValues&) = delete;
	GuiValues& operator=(const GuiValues&) = delete;
	~GuiValues() override;

	// Defines the node's value unless one of that scope and name exists.
	void defineValue(FTagNode* node, IController* controller);
	// No reference for the caller.
	Binding::Value* lookup(const char8* name, IController* controller) const;
	// One reference for the caller: a fresh local value hands over its creation reference.
	Binding::Value* takeValue(const char8* name, IController* controller);

	void update(FUnknown* changed, int32 message) override;
	// Writes every persistent value's number to the settings.
	void saveAll();

private:
	struct Entry
	{
		Binding::Value* value = nullptr;
		FUnknown* identity = nullptr;
		std::string persistence;
		int32 stored = -1000;
		bool fresh = false;
		bool local = false;
	};
	using Key = std::pair<const IController*, std::string>;

	std::map<Key, Entry> entries;
};

} // namespace Quillmark
