#pragma once
// What the tests of the text renderers, symbols and state colours share: a skin written to a
// temporary folder and loaded for the test, a property bag with extended properties, and a
// controller that publishes values by name.

#include "base/values/Value.h"
#include "gui/appui/core/Properties.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Quillmark::AppUI::RenderTesting {

// The skin is the body of a <skin> element; the description is emptied again at the end.
class TestSkin
{
public:
	explicit TestSkin(const std::string& body)
	{
		char pattern[] = "/tmp/appui-skin-XXXXXX";
		folder = mkdtemp(pattern);
		write(body);
	}
	~TestSkin()
	{
		IPtr<UIDescription> empty = owned(new UIDescription);
		UIWizard::getInstance()->setDescription(empty);
		std::error_code ignored;
		std::filesystem::remove_all(folder, ignored);
	}
	void write(const std::string& body) const { std::ofstream(folder + "/skin.xml", std::ios::trunc) << "<skin>" << body << "</skin>"; }
	bool load() const { return UIWizard::getInstance()->loadSkin(folder + "/skin.xml"); }
	bool reload() const { return UIWizard::getInstance()->reloadDescription(); }
	// A file in the skin's folder.
	void writeFile(const std::string& name, const std::string& bytes) const
	{
		std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
	}

	std::string folder;
};

class TestProperties : public Core::ReferenceImpl<IProperties, std::atomic<int>>
{
public:
	void setExtended(uint64 hash, std::string value) { extended.push_back({hash, std::move(value), {}}); }
	std::string_view findValue(const char8*) const override { return {}; }
	std::string_view findExtendedValue(const char8* name) const override { return findExtendedValueByHash(hashPropertyName(name)); }
	std::string_view findValueByHash(uint64) const override { return {}; }
	std::string_view findExtendedValueByHash(uint64 hash) const override
	{
		for(const PropertyEntry& entry : extended)
			if(entry.nameHash == hash)
				return entry.value;
		return {};
	}
	bool hasValues() const override { return false; }
	bool hasExtendedValues() const override { return !extended.empty(); }
	const std::vector<PropertyEntry>& getValues() const override { return none; }
	const std::vector<PropertyEntry>& getExtendedValues() const override { return extended; }
	bool hasTips() const override { return false; }
	uint32 countTips() const override { return 0; }
	std::u16string_view getTip(uint32) const override { return u"Error"; }
	const std::vector<TipEntry>& getTips() const override { return tips; }

private:
	std::vector<PropertyEntry> extended;
	std::vector<PropertyEntry> none;
	std::vector<TipEntry> tips;
};

// Publishes values by name; holds one reference to each until it is dropped.
class TestController : public FController
{
public:
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name ? name : "");
		return found == values.end() ? nullptr : found->second.get();
	}
	std::map<std::string, IPtr<Binding::Value>> values;
};

} // namespace Quillmark::AppUI::RenderTesting
