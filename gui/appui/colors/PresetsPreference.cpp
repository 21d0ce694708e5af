/*
 * Offers fixed scene colours as clickable swatches in the preferences. registerPresetsPreference
 * files a preference that stores nothing, together with a controller that owns one value per
 * preset. A changed value comes back to the controller's update, where its tag picks the colour
 * for the callback. The swatches come from createCustomRenderer, which reads the preset index from
 * the control's parameters; tag and index both point into kColorPresets.
 */
#include "gui/appui/colors/PresetsPreference.h"

#include "components/TranslatedString.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Pen.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Params.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreferenceTexts.h"

#include <string>

namespace Quillmark::AppUI::Colors::Preference {

namespace PresetsPreferenceDetail {

// Built with the other texts at start-up.
const TranslatedString presetsTitle(u"Application Color Presets", "AppUI::Colors::Preference");

} // namespace PresetsPreferenceDetail

// ---- PresetsPreference ----

tresult PresetsPreference::queryInterface(const FUID& iid, void** obj)
{
	if(obj && (iid == Preferences::IPreference::iid || iid == FUnknown::iid))
	{
		addRef();
		*obj = static_cast<Preferences::IPreference*>(this);
		return ResultOk;
	}
	if(obj)
		*obj = nullptr;
	return ResultNoInterface;
}

uint32 PresetsPreference::release()
{
	// The result is kept in a local because the member is gone after delete this. The count starts
	// at 1, the reference that owned takes over.
	const int32 now = --count;
	if(now == 0)
		delete this;
	return uint32(now);
}

std::u16string_view PresetsPreference::getName()
{
	return PresetsPreferenceDetail::presetsTitle.getDefaultText();
}

std::u16string_view PresetsPreference::getTitle()
{
	return PresetsPreferenceDetail::presetsTitle.text();
}

// ---- PresetsPreferenceController ----

PresetsPreferenceController::PresetsPreferenceController(PresetApplyCallback apply)
: apply(std::move(apply)), values(owned(new UValueContainer))
{
	// The index serves as tag and as name suffix, and update relies on the tag: "preset2" carries
	// 2 and leads to {240, 15, 25, 1}. The listener face makes this controller the one told of
	// changes.
	for(int32 index = 0; index < kPresetCount; index++)
		values->insertValue(new Binding::Value, listenerFace(), index, ("preset" + std::to_string(index)).c_str());
}

PresetsPreferenceController::~PresetsPreferenceController()
{
	// The values were given this object as their listener, so they are taken out while it is still
	// whole.
	values->removeAll();
	apply = nullptr;
}

tresult PresetsPreferenceController::queryInterface(const FUID& iid, void** obj)
{
	if(obj && iid == Preferences::IPreferenceController::iid)
	{
		addRef();
		*obj = static_cast<Preferences::IPreferenceController*>(this);
		return ResultOk;
	}
	if(obj && iid == Controls::ICustomRendererProvider::iid)
	{
		addRef();
		*obj = static_cast<Controls::ICustomRendererProvider*>(this);
		return ResultOk;
	}
	return FController::queryInterface(iid, obj);
}

void PresetsPreferenceController::update(CmObject* sender, int32 message)
{
	// The class check has to come before the cast below, since update receives any sender as a
	// plain CmObject.
	if(message != kChanged || !sender || !sender->isTypeOf(Binding::Value::kClassName, true))
		return;
	const int32 index = static_cast<Binding::Value*>(sender)->getTag();
	if(index < 0 || index >= kPresetCount || !apply)
		return;
	// A copy: the callback may end the preferences page and with it this controller.
	PresetApplyCallback call = apply;
	call(kColorPresets[size_t(index)]);
}

Renderers::RendererPtr PresetsPreferenceController::createCustomRenderer(Controls::IParams& params)
{
	// Only the first part is checked here. "preset|7" still gets a renderer, which keeps its
	// default colours because 7 is outside the table.
	if(!params.hasEntries() || !params.textEquals(0, "preset"))
		return {};
	return Renderers::RendererPtr::adopt(new ColorPresetCustomRenderer(params));
}

// ---- ColorPresetCustomRenderer ----

ColorPresetCustomRenderer::ColorPresetCustomRenderer(const Controls::IParams& params)
{
	if(!params.textEquals(0, "preset"))
		return;
	// Checked as int64 before it is narrowed to an array index, so that a huge number cannot wrap
	// into the valid range.
	const int64 index = params.getNumber(1);
	if(index < 0 || index >= kPresetCount)
		return;
	fill = GTK::Color(labToRgb(kColorPresets[size_t(index)]));
	frame = GTK::Color(blendColors(fill.toARGB(), 0xFF000000u, 50));
}

void ColorPresetCustomRenderer::updateLayout(IProduct* product)
{
	// Without a product the rectangle of the last layout stays in force.
	if(!product)
		return;
	Rect gadget;
	product->getPartRect(Renderers::kGadgetPart, gadget);
	rect = gadget.inset(5);
}

void ColorPresetCustomRenderer::draw(GTK::ViewDrawPort& port)
{
	GTK::IDevice* device = port.getDevice();
	if(!device)
		return;
	// The fill goes first, so that the frame drawn over the same rectangle stays visible on its
	// edge.
	device->setBrush(GTK::Brush(fill, false));
	device->fillRoundRect(rect, 1);
	device->setPen(GTK::Pen(frame, 1, false));
	device->frameRoundRect(rect, 1);
}

// ---- registration ----

void registerPresetsPreference(PresetApplyCallback apply)
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager || !apply)
		return;
	using Preferences::PreferenceText;
	Preferences::Path path;
	path.setCategory(Preferences::preferenceText(PreferenceText::appearance))
	    .setPage(Preferences::preferenceText(PreferenceText::userInterface))
	    .setSection(Preferences::preferenceText(PreferenceText::colorScheme));
	// Both smart pointers give up their reference when this function returns; preference and
	// controller live on through the references held elsewhere.
	auto preference = owned(new PresetsPreference);
	auto controller = owned(new PresetsPreferenceController(std::move(apply)));
	manager->addPreference(preference.get(), static_cast<Preferences::IPreferenceController*>(controller.get()), path);
}

} // namespace Quillmark::AppUI::Colors::Preference
