#include "gui/view/USystemScheme.h"

#include "gui/skin/UIWizard.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/PlatformServices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quillmark {

namespace {

UI::Platform::IScheme* platformScheme()
{
	UI::Platform::IFactory* factory = UI::Platform::getFactory();
	return factory ? factory->getScheme() : nullptr;
}

} // namespace

// The platform scheme's listener; owned by the scheme, so its counting does nothing.
struct USystemScheme::Impl final : public UI::Platform::ISchemeListener
{
	explicit Impl(USystemScheme& owner) : owner(owner)
	{
		if(UI::Platform::IScheme* scheme = platformScheme())
		{
			int32 value = 0;
			if(scheme->getAppearance(value) == ResultOk)
				appearance = value;
			scheme->setListener(this);
		}
	}
	~Impl()
	{
		if(UI::Platform::IScheme* scheme = platformScheme())
			scheme->setListener(nullptr);
	}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == FUnknown::iid)
		{
			*obj = static_cast<FUnknown*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	void appearanceChanged() override { owner.platformAppearanceChanged(); }

	USystemScheme& owner;
	std::vector<ISystemSchemeChangeListener*> listeners;
	int32 appearance = 0;
	bool notifying = false;
};

USystemScheme::USystemScheme() : impl(std::make_unique<Impl>(*this))
{
	acceptsSkin = 0;
	USchemeClass::registerScheme("system", this);
}

USystemScheme::~USystemScheme()
{
	impl.reset();
}

bool USystemScheme::addSystemSchemeListener(ISystemSchemeChangeListener* listener)
{
	if(!listener || std::find(impl->listeners.begin(), impl->listeners.end(), listener) != impl->listeners.end())
		return false;
	impl->listeners.push_back(listener);
	return true;
}

bool USystemScheme::removeSystemSchemeListener(ISystemSchemeChangeListener* listener)
{
	auto found = std::find(impl->listeners.begin(), impl->listeners.end(), listener);
	if(found == impl->listeners.end())
		return false;
	// Removing during a notification only marks the entry.
	if(impl->notifying)
		*found = nullptr;
	else
		impl->listeners.erase(found);
	return true;
}

int32 USystemScheme::getAppearance() const
{
	return impl->appearance >= 1 && impl->appearance <= 4 ? impl->appearance : 0;
}

void USystemScheme::platformAppearanceChanged()
{
	UI::Platform::IScheme* scheme = platformScheme();
	int32 value = 0;
	if(!scheme || scheme->getAppearance(value) != ResultOk || value == impl->appearance)
		return;
	impl->appearance = value;
	resetColors();
	resetFonts();
	impl->notifying = true;
	for(size_t index = 0; index < impl->listeners.size(); ++index)
		if(ISystemSchemeChangeListener* listener = impl->listeners[index])
			listener->onSystemSchemeChanged();
	impl->notifying = false;
	impl->listeners.erase(std::remove(impl->listeners.begin(), impl->listeners.end(), nullptr), impl->listeners.end());
}

const GTK::Font& USystemScheme::getFont(int32 role) const
{
	return UScheme::getFont(role == 5 || role == 6 ? 0 : role);
}

bool USystemScheme::resetColors()
{
	UScheme::resetColors();
	UI::Platform::IScheme* scheme = platformScheme();
	for(int32 index = 0; index < kColorCount && scheme; ++index)
	{
		uint32 argb = 0;
		if(scheme->getSystemColor(index, argb) == ResultOk)
			setColor(index, GTK::Color(argb));
	}
	return true;
}

bool USystemScheme::resetFonts()
{
	UScheme::resetFonts();
	const GTK::Color label = getColor(kLabelColor).getColor();
	for(int32 role = 0; role < kFontCount; ++role)
		setFontColor(role, label);
	return true;
}

bool USystemScheme::resetMetrics()
{
	UI::Platform::IScheme* scheme = platformScheme();
	if(!scheme)
		return true;
	double value = 0;
	if(scheme->getMetric(0, value) == ResultOk && std::isfinite(value))
		setMetric(6, int32(std::clamp(std::round(value), -2147483648.0, 2147483647.0)));
	if(scheme->getMetric(1, value) == ResultOk && std::isfinite(value))
		setMetric(12, int32(std::clamp(std::round(value), -2147483648.0, 2147483647.0)));
	return true;
}

GTK::Color USystemScheme::getPlatformColor(const char8* name)
{
	UI::Platform::IScheme* scheme = platformScheme();
	uint32 argb = 0;
	if(!scheme || !name || scheme->getNamedColor(name, argb) != ResultOk)
		return GTK::Color(GTK::kRedColor);
	return GTK::Color(argb);
}

void USystemScheme::drawArrow(GTK::IDevice& device, const Rect& rect, int32 direction)
{
	const int32 kind = direction >= 1 && direction <= 3 ? direction : 0;
	if((kind != 2 && kind != 3) || rect.getHeight() < 15)
		return UScheme::drawArrow(device, rect, direction);
	const Rect inner(rect.left + 3, rect.top + 4, rect.right - 3, rect.bottom - 4);
	const int32 cx = inner.left + inner.getWidth() / 2;
	const int32 h = inner.getHeight() / 2;
	device.moveTo(Point(inner.left, inner.top + h - 2));
	device.lineTo(Point(cx, inner.top));
	device.lineTo(Point(inner.right, inner.top + h - 2));
	device.moveTo(Point(inner.left, inner.top + h + 2));
	device.lineTo(Point(cx, inner.bottom));
	device.lineTo(Point(inner.right, inner.top + h + 2));
}

} // namespace Quillmark
