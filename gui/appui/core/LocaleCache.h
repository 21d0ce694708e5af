#pragma once
// The scope in which a controller builds a view while the locale data of the view's node is
// current, so that what it builds inside sees the skin's layout defaults.

#include "core/IReference.h"
#include "gui/appui/core/LocaleData.h"

#include <functional>

namespace Quillmark {

class FTagNode;
class UView;

namespace AppUI::LocaleCache {

// The most recently made one is current; destroying any of them leaves none current.
class FactoryLocalData : public LocaleData, public Core::ReferenceImpl<Core::IReference>
{
public:
	FactoryLocalData();
	explicit FactoryLocalData(const LocaleData& data);

protected:
	~FactoryLocalData() override;
};

using MakeFunction = std::function<UView*(const LocaleData* localeData)>;

// Calls the function with the node's locale data current, or with null (and none current) when
// no "locale" element encloses the node; answers what it made.
UView* makeLocalData(const FTagNode* node, const MakeFunction& make);
// The same with a copy of given locale data, always current.
UView* makeLocalDataFrom(const LocaleData& localeData, const MakeFunction& make);
// False when none is current.
bool getCurrentLocalData(LocaleData& out);

} // namespace AppUI::LocaleCache
} // namespace Quillmark
