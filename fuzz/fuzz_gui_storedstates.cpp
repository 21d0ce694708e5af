// Feeds outside bytes to the readers of small stored states, the first byte choosing one: the
// editor's follow-selection state ("EditorLinkState", as its settings file holds it) and a
// colour scene model's restored properties (each of the six stored as an integer, a float or a
// text from the input). What was read is written again and must read back the same.
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "files/FMemoryStream.h"
#include "fuzz/FuzzInput.h"
#include "gui/appui/colors/SceneUIModel.h"
#include "gui/appui/core/PropertyPackage.h"
#include "gui/edit/GEditFollowSelectionController.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI::Colors;

namespace {

void followSelection(const uint8_t* data, size_t size)
{
	std::vector<uint8> bytes(data, data + size);
	IPtr<GEditFollowSelectionController> read = owned(new GEditFollowSelectionController);
	{
		IPtr<FMemoryStream> stream = owned(new FMemoryStream(bytes.data(), int64(bytes.size())));
		FXmlArchive::loadObject(stream, "Editor", read);
	}
	IPtr<FAttributes> written = owned(new FAttributes);
	read->writeAttributes(*written);
	// A state that was never set is not written: a fresh controller then starts the same way.
	IPtr<GEditFollowSelectionController> again = owned(new GEditFollowSelectionController);
	if(written->contains("EditorLinkState"))
		again->setFollowingSelection(!read->isFollowingSelection());
	again->readAttributes(*written);
	if(again->isFollowingSelection() != read->isFollowingSelection())
		std::abort();
}

class StoredModel final : public SceneUIModel
{
public:
	using SceneUIModel::SceneUIModel;
	Scene* getScene() override { return nullptr; }
	void onPlatformThemeChanged(const ThemeInfo&) override {}
	void onSceneModeChanged(SceneMode) override {}
	void onSceneColorChanged(const LAB::Color&) override {}
	void onContrastChanged(float) override {}
	void onAccentColorChanged(const LAB::Color&) override {}
	void onAccentModeChanged(AccentMode) override {}
	void applyScene() override {}
};

// Made as a scene makes its model, with colours of its own before anything is restored.
IPtr<StoredModel> madeModel()
{
	IPtr<StoredModel> model = owned(new StoredModel("studio", 1));
	model->createValues();
	model->setSceneColorValue(LAB::Color{120, 30, 40, 1});
	model->setAccentColorValue(LAB::Color{300, 60, 70, 1});
	return model;
}

std::string stateOf(StoredModel& model)
{
	return std::to_string(model.getSceneMode()) + " " + std::to_string(model.getAccentMode()) + " " +
	       model.getSceneColorText() + " " + model.getAccentColorText();
}

void sceneModel(const uint8_t* data, size_t size)
{
	static const char* const kNames[] = {"sceneID", "sceneMode", "sceneColor", "accentMode", "accentColor", "sceneContrast"};
	FuzzInput input(data, size);
	auto package = Core::ReferencePtr<AppUI::Assets::PropertyPackage>::adopt(AppUI::Assets::PropertyPackage::create("studio"));
	for(const char* name : kNames)
	{
		const uint8_t kind = input.byte();
		uint32 bits = 0;
		for(int i = 0; i < 4; i++)
			bits = bits << 8 | input.byte();
		if(kind % 4 == 1)
			package->setInt(name, int32(bits));
		else if(kind % 4 == 2)
		{
			float number = 0;
			std::memcpy(&number, &bits, sizeof number);
			package->setFloat(name, number);
		}
		else if(kind % 4 == 3)
		{
			std::string text;
			for(uint32 length = bits % 24; length > 0; length--)
				text.push_back(char(input.byte()));
			package->setString(name, text);
		}
	}
	IPtr<StoredModel> model = madeModel();
	model->loadProperties(*package);
	if(model->getSceneMode() < SceneUIModel::kSystem || model->getSceneMode() > SceneUIModel::kLight ||
	   model->getAccentMode() < SceneUIModel::kAuto || model->getAccentMode() > SceneUIModel::kCustom ||
	   !(model->getContrast() >= 0 && model->getContrast() <= 1))
		std::abort();

	auto saved = Core::ReferencePtr<AppUI::Assets::PropertyPackage>::adopt(AppUI::Assets::PropertyPackage::create("studio"));
	model->saveProperties(*saved);
	IPtr<StoredModel> again = madeModel();
	again->loadProperties(*saved);
	// The contrast is kept in steps, and every step reads back as itself.
	if(stateOf(*again) != stateOf(*model) || again->getContrast() != model->getContrast())
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1 || size > 8192)
		return 0;
	if(data[0] & 1)
		followSelection(data + 1, size - 1);
	else
		sceneModel(data + 1, size - 1);
	return 0;
}
